#pragma once
// What the chimney section and the connecting piece read of the system
// structure and of the document beyond what every pipe section reads
// (IAufBauEWerte, IAufBauERohr), the limits both kinds keep per run, and the
// pieces their input pages and tree entries share.
//
// The structure and the document live above this layer. The structure
// implements IAufBauEAbschnitt beside its other model interfaces, and a
// section reaches it with a cross-cast of its structure link; the document
// implements IAbschnittDokument and the section reaches it with a cross-cast
// of document value 37. Without them a section behaves as in a plain system
// with one section of each kind, and asks no questions.

#include "foundation/app/PageFactory.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

class CModul;
class CRohr;

class IAufBauEAbschnitt {
public:
    virtual ~IAufBauEAbschnitt() = default;
    // "Aufsatz" is "ja": the chimney carries a top extension.
    virtual bool HatAufsatz() const { return false; }
    // The gap digit of the structure code: 1 not rear-ventilated, 2
    // rear-ventilated, 3 combustion air in counterflow, 0 none.
    virtual int GetHinterlueftung() const { return 0; }
    // The two-section option (control 1407).
    virtual bool IsZweiAbschnitte() const { return false; }
    // The section option (control 1037, preset key "AbsSchorn").
    virtual bool IsAbschnittOption() const { return false; }
    // The trouser-piece flag (an integer item without control).
    virtual bool IsHosenstueckFlag() const { return false; }
    // Per occupancy (1 = the first): the number of heat generators and the cascade flag.
    virtual int GetWaermeAnzahl(int occupancy) const {
        (void)occupancy;
        return 1;
    }
    virtual bool IsKaskade(int occupancy) const {
        (void)occupancy;
        return false;
    }
};

// The document's operations the sections' pages and their acceptance use.
class IAbschnittDokument {
public:
    virtual ~IAbschnittDokument() = default;
    virtual int GetSchornAnzahl() const = 0;
    virtual int GetVerbAnzahl() const = 0;
    // The root of the module tree (null while there is none).
    virtual CModul* GetModulBaum() const = 0;
    // "VERB"/"StartIndex" as the project stores it.
    virtual int GetVerbStartIndex() const = 0;
    virtual void SetCurrentSchorn(const CRohr& section) = 0;
    virtual void SetCurrentVerb(const CRohr& section) = 0;
    virtual bool IsBauartChanged(const CRohr& section, const CRohr& copy) const = 0;
    virtual bool IsQuerschnittChanged(const CRohr& section, const CRohr& copy) const = 0;
    virtual void ApplyQuerschnittToAll(CRohr& source) = 0;
    virtual void ApplyBauartToAll(CRohr& source) = 0;
    virtual void CopySchornToGroup(CRohr& source) = 0;
    virtual void CopyVerbToGroup(CRohr& source) = 0;
};

// The structure of a section (its link, else the active document's), null
// when it does not answer the interface.
const IAufBauEAbschnitt* AbschnittAufbau(const CRohr& section);
// The active document as the sections use it, null without one.
IAbschnittDokument* AktivesAbschnittDokument();

// One child entry of a component's item in the tree of input masks.
struct ModulBaumEintrag {
    unsigned textId = 0;  // the entry's text
    int image = 0;        // the status it shows
    int data = 0;         // the entry code
    bool operator==(const ModulBaumEintrag&) const = default;
};

// The limits of one section kind, read once per run from the kind's profile
// section, with the shown units of its value groups.
struct AbschnittGrenzen {
    double Lmin = 0.0, Lmax = 0.0;
    double Hmin = 0.0, Hmax = 0.0;
    double Dhmin = 0.0, Dhmax = 0.0;
    double Wdwmax = 0.0;
    double Wamin = 0.0, Wamax = 0.0;
    double Rmin = 0.0, Rmax = 0.0;
    double R_VOR = -1.0;  // -1: not read yet
    // Shown units by control: 1036 lengths, 1039 inner pipe, 1196 wall, 1043
    // zone lengths, 1044 roughness, 1051 shaft, 1047 length above the shaft,
    // 1088 layer 1, 1198 shaft wall, 1089 insulation.
    static constexpr std::array<unsigned short, 10> kEinheitControls = {1036, 1039, 1196, 1043, 1044,
                                                                        1051, 1047, 1088, 1198, 1089};
    std::array<unsigned short, 10> einheiten{};
    unsigned short Einheit(unsigned short control) const;
};

// The default texts of a kind's limit keys, in the order of the struct.
struct AbschnittGrenzVorgaben {
    std::string_view Lmin, Lmax, Hmin, Hmax, Dhmin, Dhmax, Wdwmax, Wamin, Wamax, Rmin, Rmax, R_VOR;
};

// Reads the keys of profile section `section` and the unit choices stored
// under the class key.
AbschnittGrenzen LeseAbschnittGrenzen(std::string_view section, std::string_view classKey,
                                      const AbschnittGrenzVorgaben& vorgaben);

}  // namespace kestrel
