#pragma once
// What the chimney head reads of the layers above it while it turns the
// state at the top into the result of a case: the installation room's
// required pressure, the document's components and calculation helpers, the
// first heat generator and the fan.
//
// The head lives below the heat generators and the document, so they
// implement these interfaces and the document hands the head its room and
// itself (CSKopf::SetAufRaum, CSKopf::SetDokument). A head without links
// falls back to the active document: document value 37 cross-cast to
// IKopfDokument, value 69 (the installation room of single occupancy) to
// IKopfAufstellraum. Without either the head computes with no room
// requirement, no fan, no correction and no second inner-wall temperature.

#include "components/flue/AbgasZustand.h"

namespace kestrel {

class CRohr;
class IAufBauEWerte;

// The installation room (CAufRaum::CalcPl): its required supply-air pressure, Pa.
class IKopfAufstellraum {
public:
    virtual ~IKopfAufstellraum() = default;
    virtual double CalcPl(const AbgasZustand& state, const IAufBauEWerte* structure) = 0;
};

// The first heat generator of the document.
class IKopfWaerme {
public:
    virtual ~IKopfWaerme() = default;
    // Its fuel belongs to fuel group A (the fan loss counts only then).
    virtual bool IsBrennstoffGruppeA() const = 0;
    // Its correction flag: the head corrects the required draught by CalcDifferenz.
    virtual bool HatKorrektur() const = 0;
    // The correction of the required draught for Pz - Pze (Pa).
    virtual double CalcDifferenz(int step, int caseCode, double difference) = 0;
};

// The fan (CSauger::CalcDruckZeta): its loss for a mass flow and density, Pa.
class IKopfSauger {
public:
    virtual ~IKopfSauger() = default;
    virtual double CalcDruckZeta(double massFlow, double density) = 0;
    // The fan's switch for the fan rule of DIN 18160-1 is set.
    virtual bool IsDin18160() const { return false; }
};

// The document's components and helpers the head calculation reads.
class IKopfDokument {
public:
    virtual ~IKopfDokument() = default;
    // CKestrelDoc::FindMinTiob: the smallest inner-wall temperature
    // at the outlet over the chimney sections but the last; 9999 for none.
    virtual double FindMinTiob(int step) const = 0;
    // Null when there is none.
    virtual IKopfWaerme* GetErsteWaerme() const = 0;
    virtual IKopfSauger* GetSauger() const = 0;
    // The document's secondary-air switch.
    virtual bool IsNebenluftAktiv() const = 0;
    // The connecting pieces and chimney sections in array order; null outside.
    virtual int GetVerbAnzahl() const = 0;
    virtual CRohr* GetVerb(int index) const = 0;
    virtual int GetSchornAnzahl() const = 0;
    virtual CRohr* GetSchorn(int index) const = 0;
};

}  // namespace kestrel
