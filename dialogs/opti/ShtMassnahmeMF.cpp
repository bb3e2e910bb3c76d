/*
 * Runs a sheet of three pages of toggle buttons, each bound to an int. On the temperature and
 * velocity pages the ints lie directly in the sheet's own COpti_M. On the pressure page the last
 * four buttons are bound to a buffer that holds one cell of the four matrices. A click in the
 * diagram writes the buffer back, moves to the clicked cell and loads it. The cell still current
 * when the sheet closes is written back by Ausfuehren. SetAufbau has to be called first, or the
 * diagram stays blank and clicks are ignored.
 */
#include "dialogs/opti/ShtMassnahmeMF.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/base/AufbauBild.h"
#include "dialogs/opti/DlgMassnahmeE.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "platform/text/Format.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/QMTMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

namespace kestrel {

using ui::CtlKind;

namespace {

// The occupancy diagram with the current heat generator hatched in red.
class CMehrBild : public QWidget {
public:
    explicit CMehrBild(CPgeMsn_P& page) : QWidget(&page), m_Page(page) {
        setMinimumSize(260, 220);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    // The diagram is drawn at the widget's full size and the current cell is laid over it. The red
    // fill comes before the pattern because a pattern brush paints only its lines, so the red
    // shows through.
    void paintEvent(QPaintEvent*) override {
        CAufBauE* aufbau = m_Page.Aufbau();
        if (!aufbau) return;
        QPainter painter(this);
        PaintAufbau(painter, aufbau->DrawAlternateHighlight(width(), height(), 1));
        CBelegZelle zelle;
        if (!aufbau->GetCellRect(zelle, m_Page.Belegung(), m_Page.Position())) return;
        // The two corners may come in either order, and normalized() sorts them. A rectangle built
        // from two points includes both, so left 10 and right 30 give a width of 21 pixels.
        const QRect r = QRect(QPoint(zelle.left, zelle.top), QPoint(zelle.right, zelle.bottom)).normalized();
        painter.fillRect(r, QColor(255, 0, 0));
        painter.fillRect(r, QBrush(Qt::black, Qt::DiagCrossPattern));
    }
    // The position is in the widget's own pixels, the same space the diagram was drawn in, so the
    // hit test needs no conversion.
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        m_Page.OnKlick(p.x(), p.y());
    }

private:
    CPgeMsn_P& m_Page;
};

}  // namespace

// Lays the buttons out in two columns, with zeilen buttons in the first and the rest in the
// second. The caption and the texts in knoepfe are kept as bare pointers, so they must outlive the
// page, as string literals do.
CPgeMsn::CPgeMsn(int templateId, const char* caption, const std::vector<Knopf>& knoepfe, int zeilen)
    : CQMTPropPage(templateId, 0, nullptr), m_Knoepfe(knoepfe), m_pTitel(caption) {
    MassnahmenBilderLaden();
    ui::DialogTemplate t{templateId, caption, {}};
    t.controls.push_back({1310, CtlKind::Label, templateId == 378 ? "allgemeine Maßnahmen" : "Maßnahmen", 0, 0, 1, 2});
    for (std::size_t i = 0; i < knoepfe.size(); ++i) {
        // With nine buttons and zeilen 5, button 4 lands in row 5 of column 0, button 5 in row 2
        // of column 2 and button 8 in row 5. The second column therefore starts one row lower.
        const int row = 1 + static_cast<int>(i) % zeilen + (static_cast<int>(i) >= zeilen ? 1 : 0);
        const int column = static_cast<int>(i) >= zeilen ? 2 : 0;
        t.controls.push_back({knoepfe[i].control, CtlKind::BitmapButton, knoepfe[i].bilder, row, column});
        t.controls.push_back({-1, CtlKind::Label, knoepfe[i].text, row, column + 1});
    }
    ui::BuildFromTemplate(*this, t);
    MarkControl(1310);
    // Each button has its own group. Index i means the same button in m_Gruppen, m_Knoepfe and the
    // list from Werte(), and the code below depends on that.
    for (std::size_t i = 0; i < knoepfe.size(); ++i) m_Gruppen.push_back(std::make_unique<ui::CQMTBitmapButtonGroup>());
    m_nHelpContext = 239;
}

CPgeMsn::~CPgeMsn() = default;

void CPgeMsn::OnInitDialog() {
    CQMTPropPage::OnInitDialog();
    // Werte() is pure virtual in this class, so it can be asked only now and not in the
    // constructor. The groups keep the pointers, so the ints must not move while the page lives.
    const auto werte = Werte();
    for (std::size_t i = 0; i < m_Knoepfe.size() && i < werte.size(); ++i)
        m_Gruppen[i]->AddButton(this, m_Knoepfe[i].control, true, werte[i]);
}

// Null when the control is absent or is not a bitmap button.
ui::CQMTBitmapButton* CPgeMsn::Button(int control) const {
    return dynamic_cast<ui::CQMTBitmapButton*>(ui::FindControl(const_cast<CPgeMsn*>(this), control));
}

namespace {

// A page whose values come from a function. The row count equals the button count, so all buttons
// stand in one column. The sheet's functions capture the sheet itself and must not be called after
// it is gone.
template <class F>
class CPgeMsnEinfach : public CPgeMsn {
public:
    CPgeMsnEinfach(int templateId, const char* caption, const std::vector<Knopf>& knoepfe, F werte)
        : CPgeMsn(templateId, caption, knoepfe, static_cast<int>(knoepfe.size())), m_fnWerte(std::move(werte)) {}

protected:
    std::vector<int*> Werte() override { return m_fnWerte(); }

private:
    F m_fnWerte;
};

// Deduces F from the argument, since the type of a lambda cannot be written out.
template <class F>
CPgeMsn* Seite(int templateId, const char* caption, const std::vector<CPgeMsn::Knopf>& knoepfe, F werte) {
    return new CPgeMsnEinfach<F>(templateId, caption, knoepfe, std::move(werte));
}

}  // namespace

// The order of these nine entries must match Werte(). The last four have to stay at index 5 to 8,
// because OnKlick counts the cell's buttons from 5.
CPgeMsn_P::CPgeMsn_P(COpti_M& opti)
    : CPgeMsn(378, "Druckbedingung nicht erfüllt",
              {{1482, "OPTIM_", "Querschnitt optimieren"},
               {1483, "SANA_", "Sanierung durchführen"},
               {1489, "BAUWECH_", "Andere Bauart Schornstein / Isolierung Einsatzrohr"},
               {1490, "AUFS_", "Aufsatz"},
               {1491, "SAUGER_", "Rauchsauger"},
               {1494, "AKLAP_", "Abgasklappe"},
               {1488, "VERBISO_", "Isolierung Verbindungsstück"},
               {1492, "VQUERAN_", "Querschnittsanpassung Verbindungsstück"},
               {1493, "VHOEH_", "wirksame Höhe Verbindungsstück"}},
              5),
      m_Opti(opti) {
    // The base constructor has already built the grid. Buttons and texts fill columns 0 to 3, so
    // the diagram goes into column 4.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* titel = new QLabel(this);
    ui::SetControlId(titel, 1311);
    auto* hinweis = new QLabel(
        QString::fromUtf8("Wählen Sie per Mausklick den Wärmeerzeuger aus, für den Sie Maßnahmen auswählen möchten."), this);
    ui::SetControlId(hinweis, 1501);
    hinweis->setWordWrap(true);
    hinweis->setStyleSheet("color: rgb(0,128,0)");
    m_pBild = new CMehrBild(*this);
    if (grid) {
        grid->addWidget(titel, 0, 2, 1, 2);
        grid->addWidget(hinweis, 0, 4, 1, 1);
        grid->addWidget(m_pBild, 1, 4, 10, 1);
    }
    MarkControl(1311);
}

// The first five values apply to the whole system, the last four are slots of the buffer. Their
// addresses never change, so moving to another cell only replaces the contents and the buttons
// stay bound.
std::vector<int*> CPgeMsn_P::Werte() {
    return {&m_Opti.Wert(COpti_M::kQuerschnittDruck), &m_Opti.Wert(COpti_M::kSanierungDruck),
            &m_Opti.Wert(COpti_M::kBauartDruck),      &m_Opti.Wert(COpti_M::kAufsatz),
            &m_Opti.Wert(COpti_M::kSaugerDruck),      &m_nZelle[0],
            &m_nZelle[1],                             &m_nZelle[2],
            &m_nZelle[3]};
}

// Cells count from 1 and the matrices from 0, so cell 1/1 is read at (0, 0).
void CPgeMsn_P::Laden() {
    for (int m = 0; m < COpti_M::kMatrizen; ++m)
        m_nZelle[static_cast<std::size_t>(m)] = m_Opti.Zellen(static_cast<COpti_M::Matrix>(m)).Get(m_nZeile - 1, m_nSpalte - 1);
}

// Writes by m_nZeile and m_nSpalte, so it must run before these move on to another cell.
void CPgeMsn_P::Zurueckschreiben() {
    for (int m = 0; m < COpti_M::kMatrizen; ++m)
        m_Opti.Zellen(static_cast<COpti_M::Matrix>(m)).At(m_nZeile - 1, m_nSpalte - 1) = m_nZelle[static_cast<std::size_t>(m)];
}

void CPgeMsn_P::Titel1311() {
    if (auto* l = qobject_cast<QLabel*>(ui::FindControl(this, 1311)))
        l->setText(QString::fromStdString(FormatString(10388, m_nZeile, m_nSpalte)));
}

void CPgeMsn_P::OnInitDialog() {
    // Until this call the buffer holds -1 throughout, so it is loaded before the base attaches the
    // buttons to it.
    Laden();
    CPgeMsn::OnInitDialog();
    Titel1311();
}

void CPgeMsn_P::OnKlick(int x, int y) {
    int floor = 0, position = 0;
    // A click that hits no cell leaves the current cell and its choices as they are.
    if (!m_pAufbau || !m_pAufbau->HitTestCell(x, y, floor, position)) return;
    // The old cell is saved while row and column still point to it. Any later, its choices would
    // land in the new cell.
    Zurueckschreiben();
    m_nZeile = floor;
    m_nSpalte = position;
    Laden();
    Titel1311();
    // Group 5 belongs to m_nZelle[0] and group 8 to m_nZelle[3]. The first five do not depend on
    // the cell and are left alone.
    for (std::size_t i = 5; i < m_Gruppen.size(); ++i) {
        ui::CQMTBitmapButton* b = m_Gruppen[i]->Button(0);
        const int wert = m_nZelle[i - 5];
        if (b) {
            // A negative value greys the button and its text, while 0 or more makes them
            // available.
            b->setEnabled(wert >= 0);
            if (QWidget* label = ui::LabelOf(b)) label->setEnabled(wert >= 0);
        }
        // The int changed without a click on the button, so its display has to be brought up to
        // date.
        m_Gruppen[i]->RefreshToggle();
    }
    m_pBild->update();
}

CShtMassnahme_MF::CShtMassnahme_MF(QWidget* parent) : CQMTPropSheet(10386, parent, 0) {
    m_nHelpContext = 239;
    m_pDruck = new CPgeMsn_P(m_Opti);
    // The functions below only hand out addresses inside m_Opti and are first called when their
    // page is initialised.
    m_pTemperatur = Seite(379, "Temperaturbedingung nicht erfüllt",
                          {{1486, "SCHORNFUA_", "Feuchte Betriebsweise"},
                           {1488, "VERBISO_", "Isolierung Verbindungsstück"},
                           {1487, "KALTFREI_", "Isolierung Kaltbereich und Freien"},
                           {1489, "BAUWECH_", "Andere Bauart Schornstein / Isolierung Einsatzrohr"},
                           {1494, "SANA_", "Sanierung durchführen"}},
                          [this] {
                              return std::vector<int*>{&m_Opti.Wert(COpti_M::kFeucht), &m_Opti.Wert(COpti_M::kDaemmungVerb),
                                                       &m_Opti.Wert(COpti_M::kDaemmungKalt),
                                                       &m_Opti.Wert(COpti_M::kBauartTemperatur),
                                                       &m_Opti.Wert(COpti_M::kSanierungTemperatur)};
                          });
    m_pGeschwindigkeit = Seite(380, "min. Abgasgeschwindigkeit nicht erfüllt",
                               {{1492, "OPTIM_", "Querschnitt optimieren"},
                                {1493, "SANA_", "Sanierung durchführen"},
                                {1491, "SAUGER_", "Rauchsauger"}},
                               [this] {
                                   return std::vector<int*>{&m_Opti.Wert(COpti_M::kQuerschnittW),
                                                            &m_Opti.Wert(COpti_M::kSanierungW),
                                                            &m_Opti.Wert(COpti_M::kSaugerW)};
                               });
    // The cast gives the list one common element type. Straight after AddPage the new page is the
    // last tab, so count() - 1 names it.
    for (CPgeMsn* page : {static_cast<CPgeMsn*>(m_pDruck), m_pTemperatur, m_pGeschwindigkeit}) {
        AddPage(page);
        Tabs()->setTabText(Tabs()->count() - 1, QString::fromUtf8(page->Titel()));
    }
}

CShtMassnahme_MF::~CShtMassnahme_MF() = default;

void CShtMassnahme_MF::showEvent(QShowEvent* event) {
    if (auto* ok = qobject_cast<QPushButton*>(ui::FindControl(this, 1))) ok->setText(QString::fromStdString(LoadString(10387)));
    CQMTPropSheet::showEvent(event);
}

// On a result other than 1 the current cell is not written back. The copy may still hold changes
// made by buttons bound directly to it and by cells left through a click, so it is meant to be
// used only on 1.
int CShtMassnahme_MF::Ausfuehren() {
    const int result = DoModal();
    if (result == 1) m_pDruck->Zurueckschreiben();
    return result;
}

}  // namespace kestrel
