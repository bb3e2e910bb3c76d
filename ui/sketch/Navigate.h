#pragma once
// The sketch graph: one node per drawn component, a chain from the head
// upstream with junctions that carry a side branch. Every node draws its own
// symbol; the frame, the drawing order and the layout figures they share
// live in one drawing context per drawing (CSkizzenKontext), so the view,
// the navigation strip and the print can draw at the same time.

#include "ui/sketch/SkizzenDaten.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPicture>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class CQMTBase;
class CWndWerteInfo;

struct NavRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const NavRect&) const = default;
    // Smaller x left, smaller y top.
    NavRect Normalised() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // Half-open, as the hit tests count: the right and bottom edges are outside.
    bool Contains(int x, int y) const {
        const NavRect n = Normalised();
        return x >= n.left && x < n.right && y >= n.top && y < n.bottom;
    }
};

// A clickable region of the multiple-occupancy plan.
struct CNavPosM {
    int m_nOccupancy = 0;
    int m_nNumber = 0;
    int m_nClickMessage = 0;
    int m_nHintId = 0;
    int m_nKind = 0;
    NavRect m_Rect;
};

inline constexpr int kNavClickMessage = 0x407;

// The state of one drawing: frame, layout figures, the data read at its start.
struct CSkizzenKontext {
    QPainter* p = nullptr;
    const SkizzenDaten* daten = nullptr;
    QTransform frame;          // sketch units (1250 x 1250, y up) to device
    bool print = false;
    bool colourMode = false;   // "LuL" / "Farbe"
    // The draw mode: the chosen case's code in the high 16 bits, its result
    // index in the low ones.
    int mode = 0;
    // What the components' value lines take as their step: the result index
    // alone (a section keeps its states by step, and the result of a step
    // has its index).
    int Schritt() const { return mode & 0xFFFF; }
    int attachX = 20, attachY = 980;
    int savedAttachX = 0, savedAttachY = 0;
    int verbLength = 0, schornHeight = 0, wrzBaseY = 60;
    int wrzCount = 0, verbCount = 0, schornCount = 0;
    int withTexts = 0, withResults = 0;
    int lineHeight = 35;
    int depth = 0;
    int stripWidth = 25, boxWidth = 222, boxHeight = 200, titleHeight = 40;
    std::array<int, 4> bandX{23, 23, 23, 23};
    int chimneyHasBend = 0;
    bool gebaeude = true;      // "LuL" / "Gebauede"
    QFont font;                // the sketch font, pixel size in sketch units
    QFont symbolFont;
    const BelegungsDaten* belegung = nullptr;  // the occupancy plan's data
    int extent = 1250;         // the plan's square extent

    // Colour means the screen, or printing with the colour mode on.
    bool Farbe() const noexcept { return !print || colourMode; }
    const SkizzenDaten& D() const noexcept { return *daten; }
};

class CNavigate {
public:
    CNavigate();
    virtual ~CNavigate();
    CNavigate(const CNavigate&) = delete;
    CNavigate& operator=(const CNavigate&) = delete;

    // Draws the node's subgraph: Next, then Branch, then the own symbol.
    virtual void Draw(CSkizzenKontext& k);
    virtual void DrawBuilding(CSkizzenKontext&) {}
    virtual void DrawSymbol(CSkizzenKontext&) {}

    // Appends a node behind link: an open junction takes it into its branch.
    static void AppendNode(std::unique_ptr<CNavigate>& link, std::unique_ptr<CNavigate> node);
    // Adds the numbers of nodes of kind 2, 5 and 4 of the whole subgraph.
    void CountNodes(int* wrz, int* verb, int* schorn) const;
    void MarkNode(int kind, int number, int mark);
    void ClearMarks();
    void SetNodeData(int kind, int value1, int value2, int mark);
    int IsSelectedSpot(int kind, int value1, int value2) const;
    void ClearHotSpots() { m_HotSpots.clear(); }
    // " %d" with the node's number: the view appends it to the hint.
    void FormatNumber(std::string& out) const;
    // After a screen drawing: the first node whose next is the joining piece
    // 1 shares the union of both areas with it.
    void JoinPairRects();

    // --- The multiple-occupancy plan, on the root ------------------------------------
    // Into a window's client area (plan units y down, stretched to the client).
    // The main view (the window stored in m_pView) gets the texts, any other
    // window the caption and the selection mark. xShift: 200 from the main
    // view, -1 from the navigation strip. k receives the figures.
    void DrawSketchMF(QPainter& painter, QSize client, const void* window, int xShift, const BelegungsDaten& d,
                      CSkizzenKontext& k);
    // Draws the plan into (0, 0, E, E) and rebuilds the regions; without a
    // painter in k it only lays them out.
    void DrawPlanMF(CSkizzenKontext& k, int xShift);
    void DrawMarksMF(CSkizzenKontext& k, const void* window);
    // The regions as a drawing from that window would leave them, nothing painted.
    void LayoutMF(const BelegungsDaten& d, int xShift);
    // The plan of the proof print, in the painter's own units (y down).
    void PrintSketchMF(QPainter& painter, const QRect& area, const BelegungsDaten& d);
    // The text of key (occupancy, number) at the box's top left, clipped to
    // the box; the box then moves down by step.
    static void PrintLineMF(QPainter& painter, const BelegungsDaten& d, int key, int occupancy, int number, int step,
                            QRect& box);

    // --- Hit test and hover -----------------------------------------------------------
    // A client point of a window of that size in sketch units (y up), and in
    // plan units of a plan with that many occupancies (y down).
    static QPoint SketchPointFromView(QSize client, QPoint point);
    static QPoint SketchPointFromViewMF(QSize client, QPoint point, int occupancies);
    // The node whose area holds the point (right and bottom edges outside):
    // the node, then its next chain, then its branch.
    CNavigate* FindNodeAt(int x, int y);
    // The first region in list order that holds (x + offset, y). The offset
    // is adjusted for the wide layout (-200 becomes 0, -1 becomes 300) and
    // written back.
    const CNavPosM* FindHotSpot(int x, int y, int* offset) const;
    // Fills and places the balloon (made on first use as a hidden child of
    // view) for this node; kind -1: the node's own, 10 the fan (its values
    // from fan). last: the figures of the last drawing (mode, box width).
    void ShowWerteInfo(QWidget* view, CWndWerteInfo*& window, int kind, const CSkizzenKontext& last,
                       CQMTBase* fan);
    // The same on the root for a region of the plan and its component;
    // nothing more while it is the region last shown.
    void ShowWerteInfoMF(QWidget* view, CWndWerteInfo*& window, CQMTBase* component, int kind, const NavRect& region,
                         int offset, int extent, const CSkizzenKontext& last);
    // Hides the balloon and forgets the region; whether it was visible.
    bool HideHover(CWndWerteInfo* window);

    // --- Drawing helpers of the symbols ------------------------------------------------
    static void DrawLegendStrip(CSkizzenKontext& k);
    static void DrawBoxText(CSkizzenKontext& k, const QString& text, int left, int top, int right, int bottom,
                            bool vertical);
    static void DrawLabelBox(CSkizzenKontext& k, int left, int top, const QString& title, bool noFill);
    static void DrawLabelBoxId(CSkizzenKontext& k, int left, int top, unsigned titleId, bool noFill);

    NavRect m_Rect;
    std::vector<CNavPosM> m_HotSpots;
    void* m_pView = nullptr;
    int m_nClickMessage = 0;
    int m_nHintId = 0;
    int m_bMarked = 0;
    int m_nNumber = 0;
    int m_nKind = 0;
    int m_bMultiMode = 0;
    const void* m_pOccupancies = nullptr;
    int m_nValue1 = 0, m_nValue2 = 0;
    std::unique_ptr<QPicture> m_pMetafile;
    NavRect m_HoverRect;
    CQMTBase* m_pComponent = nullptr;
    int m_bWide = 0;
    int m_bBranchClosed = 0;
    std::unique_ptr<CNavigate> m_pNext;
    std::unique_ptr<CNavigate> m_pBranch;

protected:
    // Kind, number, component, click message and hint of a node class.
    CNavigate(int kind, int number, CQMTBase* component, int clickMessage, int hintId);
    // Inverts the node's area on the screen when it is marked.
    void InvertIfMarked(CSkizzenKontext& k) const;
};

class CNavAbzweige : public CNavigate {
public:
    explicit CNavAbzweige(CQMTBase* component = nullptr);
};
class CNavWrz : public CNavigate {
public:
    CNavWrz(int number, CQMTBase* component);
};
class CNavNeb : public CNavigate {
public:
    explicit CNavNeb(CQMTBase* component);
    int m_bInChimney = 0;
    int m_bAtFoot = 0;
};
class CNavSchorn : public CNavigate {
public:
    CNavSchorn(int number, CQMTBase* component);
    void Draw(CSkizzenKontext& k) override;
    int m_bDouble = 0;
    int m_bSecondPass = 0;
};
class CNavRohr : public CNavigate {
public:
    CNavRohr(int number, CQMTBase* component);
    CNavRohr(int kind, int number, CQMTBase* component);
};
class CNavKopf : public CNavigate {
public:
    explicit CNavKopf(CQMTBase* component);
};
class CNavHose : public CNavigate {
public:
    explicit CNavHose(CQMTBase* component);
};

// --- The node classes of the single-occupancy sketch ----------------------------------
class CNavKopfNeu : public CNavKopf {
public:
    explicit CNavKopfNeu(CQMTBase* component = nullptr) : CNavKopf(component) {}
    void DrawBuilding(CSkizzenKontext& k) override;
    void DrawSymbol(CSkizzenKontext& k) override;
    void DrawFan(CSkizzenKontext& k);

private:
    void DrawErgebnis(CSkizzenKontext& k);
    void DrawRechenErgebnis(CSkizzenKontext& k);
};
class CNavWrzNeu : public CNavWrz {
public:
    using CNavWrz::CNavWrz;
    void DrawSymbol(CSkizzenKontext& k) override;
};
class CNavRohrNeu : public CNavRohr {
public:
    using CNavRohr::CNavRohr;
    void DrawSymbol(CSkizzenKontext& k) override;
};
class CNavSchornNeu : public CNavSchorn {
public:
    using CNavSchorn::CNavSchorn;
    void DrawSymbol(CSkizzenKontext& k) override;

private:
    void DrawSegment(CSkizzenKontext& k, int segment, int height, bool slanted, bool label);
    void DrawWalls(CSkizzenKontext& k, int segment, int height, bool slanted, bool foot, int x, int y);
};
class CNavNebNeu : public CNavNeb {
public:
    using CNavNeb::CNavNeb;
    void DrawSymbol(CSkizzenKontext& k) override;
};
class CNavHoseNeu : public CNavHose {
public:
    using CNavHose::CNavHose;
    void DrawSymbol(CSkizzenKontext& k) override;
};
class CNavWTauscher : public CNavigate {
public:
    explicit CNavWTauscher(CQMTBase* component);
    void DrawSymbol(CSkizzenKontext& k) override;
};
class CNavAbgasABL : public CNavigate {
public:
    explicit CNavAbgasABL(CQMTBase* component);
    void DrawSymbol(CSkizzenKontext& k) override;
};

// --- Primitives in sketch units -----------------------------------------------------------
namespace skizze {
enum class Schraffur { Keine, DiagCross, Cross, BDiagonal, Vertikal, Horizontal };
// A polygon filled with the colour (none: the current brush), then overdrawn
// with a black hatch, outlined with the current pen.
void Polygon(CSkizzenKontext& k, std::initializer_list<QPoint> points, const QColor& fill,
             Schraffur hatch = Schraffur::Keine, const QColor& hatchColour = Qt::black);
void Rechteck(CSkizzenKontext& k, int left, int top, int right, int bottom, const QColor& fill,
              Schraffur hatch = Schraffur::Keine, const QColor& hatchColour = Qt::black);
void Linie(CSkizzenKontext& k, int x1, int y1, int x2, int y2);
// Text in a rectangle of sketch units (top above bottom), drawn upright.
void Text(CSkizzenKontext& k, int left, int top, int right, int bottom, int flags, const QString& text,
          const QFont* font = nullptr);
// Text with its top left corner at the point.
void TextAt(CSkizzenKontext& k, int x, int y, const QString& text, const QFont* font = nullptr);
// The font a text of the sketch is drawn with on the device.
QFont GeraeteSchrift(const CSkizzenKontext& k, QFont font);
// The lines a text takes wrapped at words into width (sketch units).
int TextZeilen(const CSkizzenKontext& k, int width, const QString& text, const QFont* font = nullptr);
// The title band of a label box: advances the band's x, answers the box's left.
int OpenBand(CSkizzenKontext& k, int band, const QString& title);
int BandTop(const CSkizzenKontext& k, int band);
QString Str(unsigned id);
QString Titel(unsigned id, int number);

// How a label box lays out its value lines.
struct ZeilenForm {
    int cursor = 0;
    int maxLines = 1000;       // drawn lines at most
    int lastLine = 1000;       // no line above this number
    int labelRight = 85, valueLeft = 90, valueRight = 180, unitX = 182;
    enum class Titel { Keine, Abschnitt, DreiZeilen } titel = Titel::Keine;
    int titelLeft = 1, titelRight = 218, titelAdvance = 1;
    bool leftAlignBare = false;  // a line without value and unit is drawn over the box
    bool noClip = false;
};
void WertZeilen(CSkizzenKontext& k, CQMTBase& component, int x, int top, const ZeilenForm& form);
}  // namespace skizze

}  // namespace kestrel
