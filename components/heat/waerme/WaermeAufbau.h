#pragma once
// What the heat generator's calculation reads of the system structure beyond
// IAufBauEWerte, IAufBauEBetriebsweise and IAufBauERohr.
//
// The structure implements it beside its other model interfaces; the heat
// generator reaches it with a cross-cast of its settings object (document
// value 51), so this layer needs no header of the document. A structure that
// does not implement it has no air-transfer opening.

namespace kestrel {

class CModul;
class CWaerme;

class IAufBauEWaerme {
public:
    virtual ~IAufBauEWaerme() = default;
    // "Ueberstroem": the combustion air passes an air-transfer opening.
    virtual bool HatUeberstroem() const = 0;
};

// What the document does for a heat generator's pages: it marks the heat
// generator whose pages open, hands out its module tree, and acts when the
// pages were taken back.
class IWaermeDokument {
public:
    virtual ~IWaermeDokument() = default;
    // The document's current heat generator becomes this one.
    virtual void SetCurrentWaerme(const CModul& waerme) = 0;
    // The root of the module tree (null while there is none).
    virtual CModul* GetModulBaum() const = 0;
    // The heat exchanger's part-load values follow the heat generator's
    // part-load permission; in multiple occupancy its group takes it over.
    virtual void WaermeUebernommen(const CWaerme& waerme) = 0;
};

// The active document as the heat generator uses it, null without one.
IWaermeDokument* AktivesWaermeDokument();

}  // namespace kestrel
