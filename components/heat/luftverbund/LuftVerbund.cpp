// The combustion-air composite: its records, rooms, tree, copy and storage.

#include "components/heat/luftverbund/LuftVerbund.h"

#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <utility>

namespace kestrel {

// Keeps the rooms of a combustion-air composite as a tree, together with one record per occupancy,
// and copies, edits and stores both. A node owns its first child and its next sibling, so a level
// of the tree is a chain of siblings. CLuftVerbund owns the root and holds a plain pointer to the
// current node, which must be set anew whenever the tree is replaced. Storing flattens the tree in
// pre-order and writes a path into every node; loading rebuilds the tree from these paths, or from
// occupancy and room numbers in files before version 39.
KESTREL_IMPLEMENT_DYNCREATE(CLVRaum, CObject, 1)
KESTREL_IMPLEMENT_DYNCREATE(CLuftVerbund, CObject, 1)

namespace {

constexpr unsigned short kUnitM3 = 0xD000;

// String ids.
constexpr unsigned kHintEinheit = 47;
constexpr unsigned kHintTuer = 266;
constexpr unsigned kHintErmitteln = 10558;
constexpr unsigned kHintOeffnung = 10578;
constexpr unsigned kRangeLeistung = 23;
constexpr unsigned kRangeVolumen = 10500;
constexpr unsigned kRangeVolumenstrom = 10501;
constexpr unsigned kRangeOberflaeche = 10576;
constexpr unsigned kRangeOeffnung = 10577;
constexpr unsigned kRangeLaenge = 10559;
constexpr unsigned kRangeBreite = 10560;
constexpr unsigned kRangeHoehe = 10561;
constexpr unsigned kRangeGrundflaeche = 10562;
constexpr unsigned kTextBelegung = 10503;
constexpr unsigned kTextProjekt = 10504;
constexpr unsigned kTextAufstellraum = 10505;

void choice(CWShort& item, unsigned short id, unsigned hint) {
    item.SetAttributes(id, 0, static_cast<unsigned short>(hint), WerteCaps::kHelp, WerteKind::kAny, 0, 0, 0,
                       kStateUser, 0, 0.0, 0.0, 0);
}

// The one unit goes into both unit parameters of SetAttributes, so values handled here start out
// shown in the unit they are kept in.
void number(CWDouble& item, unsigned short id, unsigned hint, unsigned short caps, unsigned short unit,
            unsigned range, double lo, double hi) {
    item.SetAttributes(id, 0, static_cast<unsigned short>(hint), caps, WerteKind::kUnsignedDecimal, unit, unit, 0,
                       kStateUser, static_cast<unsigned short>(range), lo, hi, 1);
}

void serializeInt(archive::CArchive& ar, std::int32_t& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// Only builds the error; the caller has to throw it.
archive::ArchiveError damaged(const std::string& what) {
    return archive::ArchiveError(archive::ArchiveError::Cause::BadLength, "combustion-air composite: " + what);
}

// Occupancy count of the records in a file of version v.
int recordCount(int v) { return v >= 97 ? OccupancyCount() : 5; }

}  // namespace

// --- LVBelegung -------------------------------------------------------------------------

LVBelegung::LVBelegung() {
    number(m_Leistung, 0, kHintEinheit, WerteCaps::kHelp | WerteCaps::kUnit, Unit::kW, kRangeLeistung, 0.1, 100.0);
    number(m_Oeffnung, 0, kHintOeffnung, WerteCaps::kHelp | WerteCaps::kUnit, Unit::m2, kRangeOeffnung, 0.001,
           100.0);
    number(m_Zuluftdruck, 0, kHintHilfe, WerteCaps::kHelp, Unit::Pa, 0, 0.0, 0.0);
}

void LVBelegung::CopyFrom(const LVBelegung& other) { *this = other; }

// Versions before 26 end after the two required amounts. The last two members then keep what the
// record held, which on loading is the default, because serializeMembers starts from fresh
// records.
void LVBelegung::Serialize(archive::CArchive& ar, int v) {
    m_Leistung.Serialize(ar);
    m_Oeffnung.Serialize(ar);
    m_Zuluftdruck.Serialize(ar);
    serializeInt(ar, m_nErster);
    serializeInt(ar, m_nGruppe);
    serializeInt(ar, m_nDritter);
    if (ar.IsStoring())
        ar << m_dVolumenBenoetigt << m_dLuftBenoetigt;
    else
        ar >> m_dVolumenBenoetigt >> m_dLuftBenoetigt;
    if (v >= 26) {
        if (ar.IsStoring())
            ar << m_strBrennstoff << m_dLuftVorhanden;
        else
            ar >> m_strBrennstoff >> m_dLuftVorhanden;
    }
}

// --- CRaum --------------------------------------------------------------------------------

CRaum::CRaum() {
    auto item = [](CWDouble& d, unsigned short id, unsigned short unit, unsigned range, double lo, double hi) {
        d.SetAttributes(id, 0, kHintHilfe, WerteCaps::kHelp, WerteKind::kUnsignedDecimal, unit, unit, 0, kStateUser,
                        static_cast<unsigned short>(range), lo, hi, 1);
    };
    // The limits of area and volume follow from those of the sides: 50 * 50 gives 2500 m2 and
    // times 10 m height 25000 m3; at the lower end 0.1 * 0.1 gives 0.01 and times 0.1 gives 0.001.
    // Changing a side's limit means changing these too.
    item(m_Laenge, 1218, Unit::m, kRangeLaenge, 0.1, 50.0);
    item(m_Breite, 1219, Unit::m, kRangeBreite, 0.1, 50.0);
    item(m_Grundflaeche, 1220, Unit::m2, kRangeGrundflaeche, 0.01, 2500.0);
    item(m_Hoehe, 1222, Unit::m, kRangeHoehe, 0.1, 10.0);
    item(m_Volumen, 1221, kUnitM3, kRangeHoehe, 0.001, 25000.0);
}

void CRaum::Serialize(archive::CArchive& ar) {
    for (CWDouble* d : {&m_Laenge, &m_Breite, &m_Grundflaeche, &m_Hoehe, &m_Volumen}) d->Serialize(ar);
    serializeInt(ar, m_nFlaecheEingegeben);
}

// Recomputes everything whichever item changed. Sides of 4 and 3 m give an area of 12 m2, and a
// height of 2.5 m makes that 30 m3. With the area entered directly the sides are set to zero,
// since they no longer describe it.
bool CRaum::OnValueChanged(CWerte&) {
    if (m_nFlaecheEingegeben) {
        m_Laenge.SetValue(0.0);
        m_Breite.SetValue(0.0);
    } else {
        m_Grundflaeche.SetValue(m_Laenge.GetValue() * m_Breite.GetValue());
    }
    m_Volumen.SetValue(m_Hoehe.GetValue() * m_Grundflaeche.GetValue());
    return true;
}

bool CRaum::Validate(std::string* message, std::vector<int>* failedIds) {
    // With an entered area the sides are 0.0, which lies below their minimum of 0.1, so they must
    // stay out of this check.
    if (m_nFlaecheEingegeben) return ValidateItems({&m_Hoehe, &m_Volumen}, message, failedIds);
    return ValidateItems({&m_Laenge, &m_Breite, &m_Hoehe, &m_Volumen}, message, failedIds);
}

// --- CLVRaum: values, copy, storage -------------------------------------------------------

CLVRaum::CLVRaum() { initItems(); }

CLVRaum::CLVRaum(int kind, int occupancy, std::string name)
    : m_strName(std::move(name)), m_nArt(kind), m_nBelegung(occupancy) {
    initItems();
}

CLVRaum::~CLVRaum() {
    // Unlink the subtree into a work list, so that a long chain of siblings
    // or children is released without deep recursion.
    std::vector<std::unique_ptr<CLVRaum>> pending;
    if (m_pChild) pending.push_back(std::move(m_pChild));
    if (m_pNext) pending.push_back(std::move(m_pNext));
    // Both links of a node are moved out before it goes out of scope, so its own destructor finds
    // no subtree and the call depth stays constant. The order of release does not matter.
    while (!pending.empty()) {
        std::unique_ptr<CLVRaum> node = std::move(pending.back());
        pending.pop_back();
        if (node->m_pChild) pending.push_back(std::move(node->m_pChild));
        if (node->m_pNext) pending.push_back(std::move(node->m_pNext));
    }
}

// Item ids are not unique within a node: three items share 1218. Code that must tell items apart
// therefore has to compare addresses, as CLuftVerbund::OnValueChanged does.
void CLVRaum::initItems() {
    const auto helpUnit = static_cast<unsigned short>(WerteCaps::kHelp | WerteCaps::kUnit);
    choice(m_FeuerArt, 1215, kHintHilfe);
    number(m_FeuerLeistung, 1218, kHintEinheit, helpUnit, Unit::kW, kRangeLeistung, 0.1, 100.0);
    number(m_FeuerOeffnung, 1218, kHintOeffnung, helpUnit, Unit::m2, kRangeOeffnung, 0.001, 100.0);
    number(m_Oberflaeche, 1218, kHintEinheit, helpUnit, Unit::m2, kRangeOberflaeche, 0.001, 100.0);
    choice(m_ZuluftArt, 1220, kHintHilfe);
    number(m_Zuluft, 1223, kHintErmitteln, WerteCaps::kHelp, Unit::m3_h, kRangeVolumenstrom, 1.0, 2000.0);
    choice(m_AbluftArt, 1221, kHintHilfe);
    number(m_Abluft, 1222, kHintHilfe, WerteCaps::kHelp, Unit::m3_h, kRangeVolumenstrom, 1.0, 2000.0);
    number(m_Volumen, 1219, kHintErmitteln, WerteCaps::kHelp, kUnitM3, kRangeVolumen, 0.001, 25000.0);
    choice(m_TuerArt, 1217, kHintTuer);
    choice(m_FensterArt, 1216, kHintHilfe);
}

// Copies the content of one node and leaves m_pChild and m_pNext of the target alone; CopyTree
// adds the links. The room dimensions and the duct are owned by the node, so each copy gets
// objects of its own, or none where the source has none.
void CLVRaum::CopyFrom(const CLVRaum& other) {
    if (&other == this) return;
    m_FeuerArt.CopyFrom(other.m_FeuerArt);
    m_FeuerLeistung.CopyFrom(other.m_FeuerLeistung);
    m_FeuerOeffnung.CopyFrom(other.m_FeuerOeffnung);
    m_Oberflaeche.CopyFrom(other.m_Oberflaeche);
    m_ZuluftArt.CopyFrom(other.m_ZuluftArt);
    m_Zuluft.CopyFrom(other.m_Zuluft);
    m_AbluftArt.CopyFrom(other.m_AbluftArt);
    m_Abluft.CopyFrom(other.m_Abluft);
    m_Volumen.CopyFrom(other.m_Volumen);
    m_TuerArt.CopyFrom(other.m_TuerArt);
    m_FensterArt.CopyFrom(other.m_FensterArt);
    m_WeiterWert.CopyFrom(other.m_WeiterWert);
    m_Anrechenbar.CopyFrom(other.m_Anrechenbar);
    m_strName = other.m_strName;
    m_strNummer = other.m_strNummer;
    m_nArt = other.m_nArt;
    m_nBelegung = other.m_nBelegung;
    m_pRaum = other.m_pRaum ? std::make_unique<CRaum>(*other.m_pRaum) : nullptr;
    m_pVerbLuft.reset();
    if (other.m_pVerbLuft) {
        m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
        m_pVerbLuft->CopyFrom(*other.m_pVerbLuft);
    }
}

// Copies this node with its children and also the siblings that follow it. Siblings are handled in
// the loop and only children by recursion, so the call depth grows with the nesting of rooms and
// not with the length of a chain.
std::unique_ptr<CLVRaum> CLVRaum::CopyTree() const {
    auto head = std::make_unique<CLVRaum>();
    CLVRaum* to = head.get();
    for (const CLVRaum* from = this; from; from = from->m_pNext.get()) {
        to->CopyFrom(*from);
        if (from->m_pChild) to->m_pChild = from->m_pChild->CopyTree();
        if (from->m_pNext) {
            to->m_pNext = std::make_unique<CLVRaum>();
            to = to->m_pNext.get();
        }
    }
    return head;
}

void CLVRaum::Serialize(archive::CArchive& ar) {
    // When storing, the version of the file last read must not matter: the current layout is
    // written in full.
    const int v = ar.IsStoring() ? kCurrentFileVersion : FileVersion();
    // The order of the members is the file layout and must not change. The links to child and
    // sibling are not stored; the place in the tree travels in m_strNummer.
    m_FeuerArt.Serialize(ar);
    for (CWDouble* d : {&m_FeuerLeistung, &m_FeuerOeffnung, &m_Oberflaeche}) d->Serialize(ar);
    m_ZuluftArt.Serialize(ar);
    m_Zuluft.Serialize(ar);
    m_AbluftArt.Serialize(ar);
    m_Abluft.Serialize(ar);
    m_Volumen.Serialize(ar);
    m_TuerArt.Serialize(ar);
    m_FensterArt.Serialize(ar);
    m_WeiterWert.Serialize(ar);
    m_Anrechenbar.Serialize(ar);
    if (ar.IsStoring())
        ar << m_strName << m_strNummer << m_nArt << m_nBelegung;
    else
        ar >> m_strName >> m_strNummer >> m_nArt >> m_nBelegung;
    if (v < 26) return;
    if (ar.IsStoring()) {
        // A flag of 1 or 0 goes ahead of each optional part, so that the reader knows whether its
        // data follows.
        ar << static_cast<std::int32_t>(m_pRaum ? 1 : 0);
        if (m_pRaum) m_pRaum->Serialize(ar);
        ar << static_cast<std::int32_t>(m_pVerbLuft ? 1 : 0);
        if (m_pVerbLuft) m_pVerbLuft->Serialize(ar);
        return;
    }
    std::int32_t flag = 0;
    ar >> flag;
    m_pRaum.reset();
    // Any flag other than 1 counts as absent, and no data is read for the part.
    if (flag == 1) {
        m_pRaum = std::make_unique<CRaum>();
        m_pRaum->Serialize(ar);
    }
    ar >> flag;
    m_pVerbLuft.reset();
    if (flag == 1) {
        m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
        m_pVerbLuft->Serialize(ar);
    }
}

// --- CLVRaum: tree ------------------------------------------------------------------------------

namespace {

// Pre-order walk (node, its children, its siblings) without recursion.
template <class F>
void preOrder(CLVRaum* start, F&& visit) {
    // The start node must not be null. Its own siblings are walked as well, not just its children.
    std::vector<CLVRaum*> stack{start};
    while (!stack.empty()) {
        CLVRaum* node = stack.back();
        stack.pop_back();
        visit(*node);
        // The sibling is pushed first so that the child is popped first. If A has the child C and
        // the sibling B, the order is A, C, B. Loading by path relies on this order.
        if (node->m_pNext) stack.push_back(node->m_pNext.get());
        if (node->m_pChild) stack.push_back(node->m_pChild.get());
    }
}

// Puts node into the sibling chain at slot, before the node there.
void insertBefore(std::unique_ptr<CLVRaum>& slot, std::unique_ptr<CLVRaum> node) {
    // The old occupant must be moved out of the slot before the slot is overwritten, or it would
    // be destroyed with its subtree. A sibling that node already had is lost here.
    node->m_pNext = std::move(slot);
    slot = std::move(node);
}

}  // namespace

int CLVRaum::CountNodes() const {
    int count = 0;
    // The const_cast is harmless because the visitor only counts. The count includes this node and
    // its following siblings.
    preOrder(const_cast<CLVRaum*>(this), [&](CLVRaum&) { ++count; });
    return count;
}

void CLVRaum::DeleteTree() {
    // The node itself survives with its values; everything linked to it is destroyed, siblings
    // included. Pointers to those nodes, such as a current node, dangle afterwards.
    m_pChild.reset();
    m_pNext.reset();
}

void CLVRaum::AssignPaths(const std::string& path) {
    // Starting from an empty path, the first child gets "R", that child's next sibling "RL" and
    // its own first child "RR". The previous content of m_strNummer is overwritten throughout the
    // tree.
    m_strNummer = path;
    // Every node's path is its parent's or previous sibling's plus one letter.
    std::vector<CLVRaum*> stack{this};
    while (!stack.empty()) {
        CLVRaum* node = stack.back();
        stack.pop_back();
        if (node->m_pNext) {
            node->m_pNext->m_strNummer = node->m_strNummer + "L";
            stack.push_back(node->m_pNext.get());
        }
        if (node->m_pChild) {
            node->m_pChild->m_strNummer = node->m_strNummer + "R";
            stack.push_back(node->m_pChild.get());
        }
    }
}

// Follows all letters but the last to an existing node and hangs the new one there. For "RL" it
// steps to the first child and fills that child's sibling link. The parent or previous sibling
// must already be in place, which pre-order storing ensures. On an error the node is released with
// the parameter.
void CLVRaum::PlaceByPath(std::unique_ptr<CLVRaum> node, std::string_view path) {
    if (path.empty()) throw damaged("a room without a place");
    CLVRaum* at = this;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        at = path[i] == 'R' ? at->m_pChild.get() : path[i] == 'L' ? at->m_pNext.get() : nullptr;
        if (!at) throw damaged("a room's path leads nowhere");
    }
    std::unique_ptr<CLVRaum>* slot = path.back() == 'R' ? &at->m_pChild : path.back() == 'L' ? &at->m_pNext : nullptr;
    // The slot is null when the last letter is neither R nor L. An occupied slot means that two
    // rooms claim one path; assigning there would destroy the earlier subtree.
    if (!slot || *slot) throw damaged("a room's path is taken or invalid");
    *slot = std::move(node);
}

// Finds the place of a room from its kind, occupancy and number, for files without paths. The
// calling node has to be the project node, whose children are the occupancies.
void CLVRaum::InsertByNumber(std::unique_ptr<CLVRaum> node) {
    // Occupancy level: on while the occupancy number is lower.
    std::unique_ptr<CLVRaum>* slot = &m_pChild;
    while (*slot && (*slot)->m_nBelegung < node->m_nBelegung) slot = &(*slot)->m_pNext;
    // The node joins the occupancy level if the chain has ended, if it is an occupancy itself, or
    // if no node with its number exists. With occupancies 1 and 3 present, a room of occupancy 2
    // lands between them.
    if (!*slot || node->m_nArt == LVKnoten::kBelegung || (*slot)->m_nBelegung != node->m_nBelegung) {
        insertBefore(*slot, std::move(node));
        return;
    }
    CLVRaum& belegung = **slot;
    // Any room becomes the first child of an empty occupancy. If the installation room arrives
    // later, it takes that place and the earlier rooms move below it, so the order of the file
    // does not matter for this level.
    if (node->m_nArt == LVKnoten::kAufstellraum || !belegung.m_pChild) {
        // The installation room heads the occupancy; what stood there moves below it.
        if (belegung.m_pChild && node->m_nArt == LVKnoten::kAufstellraum) {
            // Moves the whole chain, as the first child owns its following siblings.
            std::unique_ptr<CLVRaum> rest = std::move(belegung.m_pChild);
            node->m_pChild = std::move(rest);
        }
        belegung.m_pChild = std::move(node);
        return;
    }
    // Connected rooms below the installation room, in the order of their numbers.
    std::unique_ptr<CLVRaum>* room = &belegung.m_pChild->m_pChild;
    while (*room && (*room)->m_strNummer <= node->m_strNummer) room = &(*room)->m_pNext;
    // Rooms with an equal number are passed over by the loop, so a new one goes behind them and
    // duplicates keep the order of the file.
    insertBefore(*room, std::move(node));
}

void CLVRaum::NumberNodes(int& counter) {
    // With counter at 5 and three nodes, the nodes get "5", "6" and "7" and the counter is left at
    // 8, ready for the next tree. This uses the same member as AssignPaths, so whichever ran last
    // determines its content.
    preOrder(this, [&](CLVRaum& node) { node.m_strNummer = text::Format("%d", counter++); });
}

// --- CLuftVerbund: construction, copy, storage -------------------------------------------------

CLuftVerbund::CLuftVerbund()
    : m_Belegungen(static_cast<std::size_t>(std::max(OccupancyCount(), 0))),
      m_nRegel(CKestrelApp::GetProfileInt("Luftverbund", "TrgiZvshk", 0)),
      m_nLeitungUebernehmen(CKestrelApp::GetProfileInt("Luftverbund", "CalcWithVll", 0)) {
    // A new composite starts with a chain of three nodes: project, occupancy 1 and its
    // installation room. The children are linked from the bottom up because each move hands over
    // ownership.
    m_pRoot = std::make_unique<CLVRaum>(LVKnoten::kProjekt, 0, LoadString(kTextProjekt));
    m_pRoot->m_strNummer = "1.1";
    auto belegung = std::make_unique<CLVRaum>(LVKnoten::kBelegung, 1, text::Format(LoadString(kTextBelegung), 1));
    belegung->m_strNummer = "1.2";
    auto raum = std::make_unique<CLVRaum>(LVKnoten::kAufstellraum, 1, LoadString(kTextAufstellraum));
    raum->m_strNummer = "1.3";
    belegung->m_pChild = std::move(raum);
    m_pRoot->m_pChild = std::move(belegung);
    m_pAktuell = m_pRoot.get();
}

void CLuftVerbund::CopyFrom(const CLuftVerbund& other) {
    if (&other == this) return;
    m_pRoot = other.m_pRoot ? other.m_pRoot->CopyTree() : nullptr;
    // The old tree is gone after the assignment above, so the current node falls back to the new
    // root. Status and the current occupancy number are not copied.
    m_pAktuell = m_pRoot.get();
    m_Belegungen = other.m_Belegungen;
    m_strBemerkung = other.m_strBemerkung;
    m_nRegel = other.m_nRegel;
    m_nLeitungUebernehmen = other.m_nLeitungUebernehmen;
}

void CLuftVerbund::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        serializeMembers(ar, kCurrentFileVersion);
        return;
    }
    // Loading goes into a temporary object: if damaged data makes serializeMembers throw, this
    // object still has its former content.
    CLuftVerbund loaded;
    loaded.serializeMembers(ar, FileVersion());
    m_nStatus = loaded.m_nStatus;
    m_pRoot = std::move(loaded.m_pRoot);
    m_Belegungen = std::move(loaded.m_Belegungen);
    m_strBemerkung = std::move(loaded.m_strBemerkung);
    m_nRegel = loaded.m_nRegel;
    m_nLeitungUebernehmen = loaded.m_nLeitungUebernehmen;
    // Has to be derived from the tree just taken over: serializeMembers replaces the root of the
    // temporary without updating its current node, and the old tree of this object has been
    // destroyed.
    m_pAktuell = m_pRoot.get();
    m_nAktBelegung = 1;
}

void CLuftVerbund::serializeMembers(archive::CArchive& ar, int v) {
    std::int32_t status = m_nStatus;
    serializeInt(ar, status);
    m_nStatus = status;
    if (ar.IsLoading()) {
        const int n = recordCount(v);
        // Checked before memory is reserved. A record takes more than one byte, so a count above
        // the remaining bytes cannot be right.
        if (n < 0 || static_cast<std::size_t>(n) > ar.Remaining()) throw damaged("more occupancies than the file holds");
        m_Belegungen.assign(static_cast<std::size_t>(n), LVBelegung{});
    }
    // The number of records is not written; the reader gets it from recordCount, which gives 5 for
    // versions before 97 and the occupancy count from then on.
    for (LVBelegung& b : m_Belegungen) b.Serialize(ar, v);

    if (ar.IsStoring()) {
        // Must run before the nodes are written, since each writes its m_strNummer as its path.
        // Storing thereby replaces the room numbers in the live tree.
        m_pRoot->AssignPaths("");
        ar << static_cast<std::int32_t>(m_pRoot->CountNodes());
        preOrder(m_pRoot.get(), [&](CLVRaum& node) { node.Serialize(ar); });
    } else {
        std::int32_t count = 0;
        ar >> count;
        if (count < 1) throw damaged("no project node");
        // Every node takes some bytes: a count the rest cannot hold is damage.
        if (static_cast<std::size_t>(count) > ar.Remaining()) throw damaged("more rooms than the file holds");
        // The first node stored is the root. It is taken as it comes, because its empty path would
        // be refused by PlaceByPath.
        m_pRoot = std::make_unique<CLVRaum>();
        m_pRoot->Serialize(ar);
        for (std::int32_t i = 1; i < count; ++i) {
            auto node = std::make_unique<CLVRaum>();
            node->Serialize(ar);
            if (v >= 39) {
                // The path is copied before the call because the order in which arguments are
                // evaluated is not fixed: node could already be moved from when its member is
                // read.
                const std::string path = node->m_strNummer;
                m_pRoot->PlaceByPath(std::move(node), path);
            } else {
                m_pRoot->InsertByNumber(std::move(node));
            }
        }
    }
    if (v >= 46) {
        if (ar.IsStoring())
            ar << m_strBemerkung;
        else
            ar >> m_strBemerkung;
    } else {
        m_strBemerkung.clear();
    }
    if (v >= 91) {
        serializeInt(ar, m_nRegel);
        serializeInt(ar, m_nLeitungUebernehmen);
    } else {
        // The constructor filled both settings from the profile. Older files do not contain them,
        // so they are set to 0 here; otherwise the same file would load differently depending on
        // the profile.
        m_nRegel = 0;
        m_nLeitungUebernehmen = 0;
    }
}

// A volume entered by hand no longer follows from room dimensions, so these are dropped, and an
// entered supply air likewise drops the duct. Only these two items of the current node are
// handled; for others the result is false and nothing changes.
bool CLuftVerbund::OnValueChanged(CWerte& item) {
    CLVRaum* node = m_pAktuell;
    if (!node) return false;
    if (&item == &node->m_Volumen) {
        node->m_Volumen.SetState(kStateUser);
        node->m_pRaum.reset();
        return true;
    }
    if (&item == &node->m_Zuluft) {
        node->m_Zuluft.SetState(kStateUser);
        node->m_pVerbLuft.reset();
        return true;
    }
    return false;
}

}  // namespace kestrel
