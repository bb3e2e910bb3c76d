#pragma once
// The sketch graph as the builders of the document describe it.
//
// The clickable sketch of the view is a chain of nodes, one per component,
// from the head upstream to the heat generators. The builders hand each node
// to a node factory; the sketch of the view registers its own factory with
// the document, and without one the document records the chain (headless
// runs and tests read it back).

#include <cstddef>
#include <memory>
#include <vector>

namespace kestrel {

class CModul;

// The node kinds, named after the sketch's node classes.
enum class NavArt {
    KopfNeu,    // CNavKopfNeu: the head of single occupancy (and of multiple occupancy with "NavigateNeu")
    Kopf,       // CNavKopf: the head of multiple occupancy, which draws the whole occupancy picture
    SchornNeu,  // CNavSchornNeu: a chimney section
    Abzweige,   // CNavAbzweige: a junction
    AbgasABL,   // CNavAbgasABL: the flue-gas/exhaust-air mixing unit
    NebNeu,     // CNavNebNeu: the secondary-air device
    WTauscher,  // CNavWTauscher: the heat exchanger
    HoseNeu,    // CNavHoseNeu: the trouser piece
    RohrNeu,    // CNavRohrNeu: a connecting piece (kind 6: the joining piece of a further heat generator)
    WrzNeu,     // CNavWrzNeu: a heat generator
};

struct NavKnoten {
    NavArt art = NavArt::KopfNeu;
    int nummer = 0;             // the number the node shows (section i+1, piece j+1, heat generator k+1)
    int kind = 0;               // RohrNeu: 6 for the joining node of a further heat generator
    const CModul* modul = nullptr;  // the component behind the node; null for a node without one
    bool imSchornstein = false; // NebNeu: the device joins in the chimney
    bool platz3 = false;        // NebNeu: place 3
    std::vector<int> wrzProEtage;  // Kopf of multiple occupancy: heat generators per floor
};

inline NavKnoten Knoten(NavArt art, int nummer, int kind, const CModul* modul) {
    NavKnoten k;
    k.art = art;
    k.nummer = nummer;
    k.kind = kind;
    k.modul = modul;
    return k;
}

class INavFabrik {
public:
    virtual ~INavFabrik() = default;
    // Deletes the sketch graph.
    virtual void Loeschen() = 0;
    // Appends a node at the upstream end of the chain (CNavigate::AppendNode).
    virtual void AppendNode(const NavKnoten& node) = 0;
};

// The factory without a sketch: it keeps the chain as it was built.
class CNavAufzeichnung : public INavFabrik {
public:
    void Loeschen() override { m_Knoten.clear(); }
    void AppendNode(const NavKnoten& node) override { m_Knoten.push_back(node); }
    const std::vector<NavKnoten>& Knoten() const noexcept { return m_Knoten; }

private:
    std::vector<NavKnoten> m_Knoten;
};

}  // namespace kestrel
