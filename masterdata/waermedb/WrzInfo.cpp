/*
 * Reads the current record of the heat-generator table into display texts and shows them on a
 * small panel. LiesWrzInfo makes the texts and CDlgWrzInfo puts them into labels found by id;
 * neither moves the table, so the caller must position it first. The search dialog embeds the
 * panel, while CWrzInfoPanel wraps it as a floating window beside an open type list and does the
 * positioning itself in ShowRecord. That window has to be created before moving or showing it has
 * an effect.
 */
#include "masterdata/waermedb/WrzInfo.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace kestrel {

namespace {

// A number as a unit-less value item shows it: "%f" without its trailing
// zeros and separator, the locale's separator.
std::string ohneEinheit(double value) {
    std::string text = text::Format("%f", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Zeros before the point are kept because the point stops the loop: 20 runs from "20.000000"
    // over "20." to "20", and 12.5 ends as "12.5" before the separator is exchanged.
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (const auto at = text.find('.'); at != std::string::npos) text[at] = DecimalSeparatorChar();
    return text;
}

// These four tables run in parallel with voll and teil: index r is the same quantity in all of
// them, so a new row has to go into each. The last name is empty because that row's caption
// depends on the record.
constexpr int kVollIds[] = {1008, 1012, 1014, 1016, 1018, 1020};
constexpr int kTeilIds[] = {1010, 1013, 1015, 1017, 1019, 1021};
constexpr const char* kZeilen[] = {"Leistung", "Eta", "CO2", "m", "Tw", ""};
constexpr const char* kEinheiten[] = {"kW", "%", "%", "g/s", "°C", "Pa"};

}  // namespace

WrzInfoTexte LiesWrzInfo(const CWaermeDBTable& t) {
    CWaerme w(AktiveAufBauE());
    w.ReadWaermeDb(t);
    WrzInfoTexte x;
    // Selects the pressure value for both loads as well as its caption, so name and numbers always
    // match.
    const bool pwu = t.PWUFLAG.AsInt() != 0;
    x.druckName = pwu ? "Pwo" : "Pw";
    // The mass flow is multiplied by 1000 to fit the g/s caption: 0.0125 is shown as 12.5, with
    // the locale's separator.
    x.voll = {w.m_dQnVL.GetText(true), w.m_dEtaVL.GetText(true), w.m_dCO2VL.GetText(true),
              ohneEinheit(w.m_dMVL.GetValue() * 1000.0), w.m_dTwVL.GetText(true),
              (pwu ? w.m_dPwoVL : w.m_dPwVL).GetText(true)};
    if (t.TLFLAG.AsInt() != 0)
        x.teil = {w.m_dQnTL.GetText(true), w.m_dEtaTL.GetText(true), w.m_dCO2TL.GetText(true),
                  ohneEinheit(w.m_dMTL.GetValue() * 1000.0), w.m_dTwTL.GetText(true),
                  (pwu ? w.m_dPwoTL : w.m_dPwTL).GetText(true)};
    x.durchmesser = w.m_dDHW.GetText(true);
    if (w.m_dDHA.GetValue() != 0.0) x.durchmesser += " / " + w.m_dDHA.GetText(true);
    x.baujahr = w.m_Baujahr.GetValue();
    x.vonHand = t.HAND.IsTrue();
    return x;
}

CDlgWrzInfo::CDlgWrzInfo(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    // A child widget doesn't paint its own background by default; without this the yellow would
    // not show inside the search dialog.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    QFont schrift("Courier New");
    schrift.setStyleHint(QFont::TypeWriter);
    schrift.setPointSize(8);
    setFont(schrift);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(1);
    const auto label = [this, grid](int id, const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        // Only labels that Zeige fills or switches later get an id; fixed captions and units pass
        // -1.
        if (id > 0) ui::SetControlId(l, id);
        grid->addWidget(l, row, column);
        return l;
    };
    for (int r = 0; r < 6; ++r) {
        label(r == 5 ? 1009 : -1, QString::fromUtf8(r == 5 ? "Pw" : kZeilen[r]), r, 0);
        label(kVollIds[r], {}, r, 1)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(-1, "/", r, 2);
        label(kTeilIds[r], {}, r, 3)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(-1, QString::fromUtf8(kEinheiten[r]), r, 4);
    }
    label(-1, "Dhw", 6, 0);
    auto* dhw = label(1022, {}, 6, 1);
    // The helper has already placed the label in one cell; adding it again moves it and lets it
    // span three columns.
    grid->addWidget(dhw, 6, 1, 1, 3);
    label(-1, "m", 6, 4);
    label(-1, "Erf.jahr", 7, 0);
    grid->addWidget(label(1023, {}, 7, 1), 7, 1, 1, 3);
    QLabel* hand = label(1024, QString::fromUtf8("--> selbst erfasste Feuerstätte"), 8, 0);
    grid->addWidget(hand, 8, 0, 1, 5);
    hand->setStyleSheet("color: rgb(255,0,0);");
    hand->hide();
    setEnabled(true);
}

// Without an open table the panel keeps the texts it had.
void CDlgWrzInfo::ShowWrzRecord() {
    CDatenbank* db = GetDatenbank();
    CWaermeDBTable* t = db ? db->WaermeDB() : nullptr;
    if (!t || !t->IsOpen()) return;
    Zeige(LiesWrzInfo(*t));
}

void CDlgWrzInfo::Zeige(const WrzInfoTexte& x) {
    m_Texte = x;
    const auto setze = [this](int id, const std::string& text) {
        if (auto* l = qobject_cast<QLabel*>(ui::FindControl(this, id))) l->setText(QString::fromStdString(text));
    };
    for (int r = 0; r < 6; ++r) {
        setze(kVollIds[r], x.voll[static_cast<std::size_t>(r)]);
        // Empty part-load texts are written too, which clears the values of the record shown
        // before.
        setze(kTeilIds[r], x.teil[static_cast<std::size_t>(r)]);
    }
    setze(1009, x.druckName);
    setze(1022, x.durchmesser);
    setze(1023, x.baujahr);
    if (QWidget* hand = ui::FindControl(this, 1024)) hand->setVisible(x.vonHand);
}

// --- The type list's panel -------------------------------------------------------------------

namespace {
// Hides the panel when the list it belongs to closes.
class Schliesser : public QObject {
public:
    // Owned by the list's view and deleted with it. The panel is held by QPointer because it can
    // go first, and the pointer then turns null.
    Schliesser(QObject* parent, QWidget* panel) : QObject(parent), m_panel(panel) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && m_panel) m_panel->hide();
        // The event is only watched, so the list still receives it.
        return false;
    }

private:
    QPointer<QWidget> m_panel;
};
}  // namespace

CWrzInfoPanel::~CWrzInfoPanel() = default;

void CWrzInfoPanel::Reset() {
    if (m_pFenster) m_pFenster->hide();
}

// The window has no Qt parent and belongs to m_pFenster; a second call replaces it. It stays
// hidden until ShowRecord.
bool CWrzInfoPanel::CreateWindow(QWidget* parent) {
    m_pFenster = std::make_unique<CDlgWrzInfo>(nullptr);
    // As a tooltip window that doesn't activate, the panel leaves the focus with the open list.
    m_pFenster->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_pFenster->setAttribute(Qt::WA_ShowWithoutActivating);
    if (auto* combo = qobject_cast<QComboBox*>(parent))
        combo->view()->installEventFilter(new Schliesser(combo->view(), m_pFenster.get()));
    return true;
}

void CWrzInfoPanel::MoveTo(const QPoint& screenTopLeft) {
    if (m_pFenster) m_pFenster->move(screenTopLeft);
}

// Moves the shared table to the record, so its position is changed afterwards. Numbers of 0 or
// less, failed moves and deleted records leave the panel as it is.
void CWrzInfoPanel::ShowRecord(int recordNumber) {
    CDatenbank* db = GetDatenbank();
    CWaermeDBTable* t = db ? db->WaermeDB() : nullptr;
    if (!m_pFenster || !t || !t->IsOpen() || recordNumber <= 0) return;
    if (t->Go(static_cast<std::uint32_t>(recordNumber)) != dbase::DbStatus::Ok || t->Table()->deleted()) return;
    m_pFenster->ShowWrzRecord();
    // Shown only after the texts are set, so the previous record does not appear first.
    if (!m_pFenster->isVisible()) m_pFenster->show();
}

// Registers a factory, not a panel, so each call of it yields a panel with its own window.
void RegisterWrzInfoPanel() {
    ui::CComboWrzTyp::SetPanelFactory([] { return std::make_unique<CWrzInfoPanel>(); });
}

}  // namespace kestrel
