/*
 * Builds a graph of navigation nodes from the records of a document and draws it into a window,
 * onto a page or as an in-memory picture. Nodes arrive through AppendNode, first replayed by
 * Anmelden and then delivered to the registered factory. The sketch drawings first pass through
 * Vorbereiten, which counts the nodes and derives the layout figures for a plan of 1250 by 1250
 * units whose y axis points up. The overloads without data look up the active document, read its
 * figures and hand over to the overload that draws. The occupancy plan is left to the root node.
 */
#include "ui/sketch/Skizze.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/QMTBase.h"

#include <QFontMetrics>
#include <QPen>

namespace kestrel {

namespace {
// Yields null when the record has no module or its module is not a CQMTBase. The const_cast is
// needed because the nodes take a mutable pointer.
CQMTBase* Werte(const NavKnoten& node) {
    return dynamic_cast<CQMTBase*>(const_cast<CModul*>(node.modul));
}

// The pixel size counts in plan units, since the painter's world transform scales the text with
// the drawing.
QFont SkizzenFont(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

int Zeilenhoehe(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.height() + metrics.leading();
}
}  // namespace

// Without this the document would keep a factory pointer to a destroyed sketch.
CSkizze::~CSkizze() { Abmelden(); }

// Leaves the previous document first, then rebuilds the chain from nothing, so a second call does
// not append the records twice. m_pDoc must be set before the replay because AppendNode reads the
// occupancy mode through it.
void CSkizze::Anmelden(CKestrelDoc& doc) {
    Abmelden();
    m_pDoc = &doc;
    m_pRoot.reset();
    for (const NavKnoten& node : doc.NavAufzeichnung().Knoten()) AppendNode(node);
    doc.SetNavFabrik(this);
}

// The graph stays, so it can still be drawn after the sketch has left the document. The document
// must outlive the registration, as m_pDoc is a plain pointer used here.
void CSkizze::Abmelden() {
    if (m_pDoc) m_pDoc->SetNavFabrik(nullptr);
    m_pDoc = nullptr;
}

void CSkizze::AppendNode(const NavKnoten& node) {
    CQMTBase* werte = Werte(node);
    std::unique_ptr<CNavigate> n;
    switch (node.art) {
    case NavArt::KopfNeu: n = std::make_unique<CNavKopfNeu>(werte); break;
    case NavArt::Kopf: n = std::make_unique<CNavKopf>(werte); break;
    case NavArt::SchornNeu: n = std::make_unique<CNavSchornNeu>(node.nummer, werte); break;
    // This node gets no values, even if its record carries a module.
    case NavArt::Abzweige: n = std::make_unique<CNavAbzweige>(nullptr); break;
    case NavArt::AbgasABL: n = std::make_unique<CNavAbgasABL>(werte); break;
    case NavArt::NebNeu: {
        // Kept under its own type until both flags are set, then converted to the base pointer.
        auto neb = std::make_unique<CNavNebNeu>(werte);
        neb->m_bInChimney = node.imSchornstein ? 1 : 0;
        neb->m_bAtFoot = node.platz3 ? 1 : 0;
        n = std::move(neb);
        break;
    }
    case NavArt::WTauscher: n = std::make_unique<CNavWTauscher>(werte); break;
    case NavArt::HoseNeu: n = std::make_unique<CNavHoseNeu>(werte); break;
    case NavArt::RohrNeu:
        n = node.kind != 0 ? std::make_unique<CNavRohrNeu>(node.kind, node.nummer, werte)
                           : std::make_unique<CNavRohrNeu>(node.nummer, werte);
        break;
    case NavArt::WrzNeu: n = std::make_unique<CNavWrzNeu>(node.nummer, werte); break;
    }
    // The head of multiple occupancy draws the occupancy plan.
    if (node.art == NavArt::Kopf || (m_pDoc && m_pDoc->m_nBelegungsModus != 0 && node.art == NavArt::KopfNeu))
        n->m_bMultiMode = 1;
    AppendNode(std::move(n));
}

// Asks the application for the active document and does not use m_pDoc, which only serves the
// registration.
CKestrelDoc* CSkizze::Dokument() const {
    return CKestrelApp::QueryActiveDocumentPtr<CKestrelDoc>(DocKey::kDocument);
}

// Fills the context step by step; on false the layout figures are not set, so callers must not
// draw. With two connecting pieces and no reduction, verbLength is 435 / 2 = 217, with the
// reduction 395 / 2 = 197.
bool CSkizze::Vorbereiten(CSkizzenKontext& k, const SkizzenDaten& daten, bool print) {
    k.daten = &daten;
    k.print = print;
    k.colourMode = CKestrelApp::GetProfileInt("LuL", "Farbe", 0) != 0;
    k.gebaeude = CKestrelApp::GetProfileInt("LuL", "Gebauede", 1) != 0;
    k.withResults = m_nWithResults;
    if (!m_pRoot) return false;
    int wrz = 0, verb = 0, schorn = 0;
    m_pRoot->CountNodes(&wrz, &verb, &schorn);
    if (verb == 3 && daten.hosenstueck == 1) verb = 2;
    // The top piece is counted as a section by the nodes but takes no share of the height. A lone
    // section with it leaves 0 and ends below, before the division by schorn.
    if (daten.aufsatz) --schorn;
    k.wrzCount = wrz;
    k.verbCount = verb;
    k.schornCount = schorn;
    if (schorn <= 0) return false;
    const int reduction = daten.nebenluft && daten.nebenluftOrt < 3 ? 40 : 0;
    k.attachX = 20;
    k.attachY = 980;
    k.wrzBaseY = 60;
    k.verbLength = (435 - reduction) / (verb < 2 ? 1 : verb);
    // The print takes the full 990; on screen the height depends on the connecting pieces and the
    // heat exchanger. Two sections in print get 495 each.
    const int height = print ? 990 : verb == 0 ? 710 : daten.waermetauscher == 2 ? 920 : 990;
    k.schornHeight = height / schorn;
    k.symbolFont = SkizzenFont(25);
    return true;
}

void CSkizze::DrawSketch(QPainter& painter, QSize client, int mode, bool mainView) {
    CKestrelDoc* doc = Dokument();
    if (!doc) return;
    const SkizzenDaten daten = LiesSkizzenDaten(*doc);
    DrawSketch(painter, client, mode, mainView, daten);
}

void CSkizze::DrawSketch(QPainter& painter, QSize client, int mode, bool mainView, const SkizzenDaten& daten) {
    // Set before the check, so the mode is current even when nothing is drawn.
    m_nDrawMode = mode;
    CSkizzenKontext k;
    k.mode = mode;
    k.p = &painter;
    const bool drawable = Vorbereiten(k, daten, false);
    m_Letzte = k;
    if (!drawable) return;
    painter.save();
    // The negative y scale turns the plan upright: in a client area of 500 by 500, plan point (0,
    // 0) lands at (0, 500) and (0, 1250) at (0, 0).
    k.frame = QTransform(client.width() / 1250.0, 0, 0, -client.height() / 1250.0, 0, client.height());
    painter.setWorldTransform(k.frame);
    // Width 0 is a cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    k.font = SkizzenFont(25);
    k.lineHeight = Zeilenhoehe(k.font);
    if (!mainView) {
        QFont caption = SkizzenFont(200);
        caption.setStretch(50);
        skizze::TextAt(k, 0, 1250, skizze::Str(10268), &caption);
    }
    k.withTexts = 0;
    m_pRoot->Draw(k);
    m_pRoot->JoinPairRects();
    painter.restore();
    // The painter belongs to the caller, so the kept copy must not point to it.
    k.p = nullptr;
    m_Letzte = k;
}

void CSkizze::PrintSketch(QPainter& painter, QRect target, int mode) {
    // Without a document there is nothing to print from.
    CKestrelDoc* doc = Dokument();
    if (!doc) return;
    const SkizzenDaten daten = LiesSkizzenDaten(*doc);
    PrintSketch(painter, target, mode, daten);
}

void CSkizze::PrintSketch(QPainter& painter, QRect target, int mode, const SkizzenDaten& daten) {
    CSkizzenKontext k;
    k.mode = mode;
    k.p = &painter;
    const bool drawable = Vorbereiten(k, daten, true);
    m_Letzte = k;
    if (!drawable) return;
    painter.save();
    const QRectF r = QRectF(target).normalized();
    // Unlike the window, the page rectangle has an offset: with left 100, top 200 and 1250 units
    // each way, the plan's origin lands at (100, 1450).
    k.frame = QTransform(r.width() / 1250.0, 0, 0, -r.height() / 1250.0, r.left(), r.bottom());
    painter.setWorldTransform(k.frame);
    painter.setBrush(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    k.font = SkizzenFont(23);  // a cell height of about 27
    k.lineHeight = Zeilenhoehe(k.font);
    k.withTexts = 1;
    QPen pen(Qt::black);
    pen.setWidth(2);
    painter.setPen(pen);
    m_pRoot->Draw(k);
    k.withTexts = 0;
    painter.restore();
    k.p = nullptr;
    m_Letzte = k;
}

const QPicture* CSkizze::DrawTestMetafile(QRect target) {
    CKestrelDoc* doc = Dokument();
    if (!doc) return nullptr;
    const SkizzenDaten daten = LiesSkizzenDaten(*doc);
    return DrawTestMetafile(target, daten);
}

// The root owns the picture, so the returned pointer holds until the next call or until the graph
// is deleted. The old picture is dropped first, and a failed call leaves none behind.
const QPicture* CSkizze::DrawTestMetafile(QRect target, const SkizzenDaten& daten) {
    if (!m_pRoot) return nullptr;
    m_pRoot->m_pMetafile.reset();
    CSkizzenKontext k;
    if (!Vorbereiten(k, daten, true)) return nullptr;
    // Recorded in memory: no fixed file is written.
    auto picture = std::make_unique<QPicture>();
    {
        // The inner scope ends the painter, and with it the recording, before the picture is
        // handed to the root.
        QPainter painter(picture.get());
        const QRectF r = QRectF(target).normalized();
        painter.setWorldTransform(QTransform(r.width() / 1250.0, 0, 0, -r.height() / 1250.0, 0, r.height()));
        painter.save();
        painter.resetTransform();
        painter.setFont(SkizzenFont(25));
        painter.drawText(QPointF(0, r.height()), QStringLiteral("Funktionsskizze"));
        painter.drawText(QPointF(0, r.height() - 1500.0 * r.height() / 1250.0), QString::fromStdString(ProgrammTitel()));
        painter.restore();
    }
    m_pRoot->m_pMetafile = std::move(picture);
    return m_pRoot->m_pMetafile.get();
}

int CSkizze::BelegungsModus() const {
    CKestrelDoc* doc = Dokument();
    return doc ? doc->m_nBelegungsModus : 0;
}

int CSkizze::Belegungen() const {
    CKestrelDoc* doc = Dokument();
    return doc ? LiesBelegungsDaten(*doc).N() : 0;
}

void CSkizze::DrawSketchMF(QPainter& painter, QSize client, const void* window, int xShift) {
    CKestrelDoc* doc = Dokument();
    if (!doc || doc->m_nBelegungsModus == 0) return;
    const BelegungsDaten daten = LiesBelegungsDaten(*doc);
    DrawSketchMF(painter, client, window, xShift, daten);
}

void CSkizze::DrawSketchMF(QPainter& painter, QSize client, const void* window, int xShift,
                           const BelegungsDaten& daten) {
    if (!m_pRoot) return;
    CSkizzenKontext k;
    k.withResults = m_nWithResults;
    // Set here as well, because this overload can be called with data whatever mode the nodes were
    // built in.
    m_pRoot->m_bMultiMode = 1;
    m_pRoot->DrawSketchMF(painter, client, window, xShift, daten, k);
    // The data belongs to the caller and is not kept beyond the call; the root has already cleared
    // the painter.
    k.belegung = nullptr;
    m_Letzte = k;
}

void CSkizze::PrintSketchMF(QPainter& painter, QRect target) {
    CKestrelDoc* doc = Dokument();
    if (!doc || !m_pRoot) return;
    m_pRoot->PrintSketchMF(painter, target, LiesBelegungsDaten(*doc));
}

}  // namespace kestrel
