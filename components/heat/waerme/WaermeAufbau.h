#pragma once
// What the heat generator's calculation reads of the system structure beyond
// IAufBauEWerte, IAufBauEBetriebsweise and IAufBauERohr.
//
// The structure implements it beside its other model interfaces; the heat
// generator reaches it with a cross-cast of its settings object (document
// value 51), so this layer needs no header of the document. A structure that
// does not implement it has no air-transfer opening.

namespace kestrel {

class IAufBauEWaerme {
public:
    virtual ~IAufBauEWaerme() = default;
    // "Ueberstroem": the combustion air passes an air-transfer opening.
    virtual bool HatUeberstroem() const = 0;
};

}  // namespace kestrel
