/*
 * Lays out the curves page from tables of control numbers, binds its 44 edits to the page's own
 * copy of the curves and keeps that copy in step with the heat-generator page. A click or a
 * committed value runs through Melde to the partner, which may answer with SetCurves or
 * SetCurveMode; SetCurves refreshes write protection, rows, edits and diagrams together. The two
 * pages find each other through two lists shared by the whole program and keyed by the address of
 * the heat-generator copy, so either may be created first.
 */
#include "dialogs/waerme/DlgWrzKennlinien.h"

#include "components/heat/waerme/Waerme.h"
#include "foundation/app/PageFactory.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/diagram/Diagramme.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kestrel::ui {

namespace {

using K = CtlKind;
using F = CWRZKennlinieFaktoren;

// The edits of a factor set in the order the set holds its coefficients.
constexpr std::array<std::array<int, F::kFaktoren>, CWRZKennlinie::kSaetze> kEdits{{
    {1232, 1233, 1234, 1218, 1219, 1220, 1224, 1225, 1226, 1230, 1285},
    {1235, 1236, 1237, 1221, 1222, 1223, 1227, 1228, 1229, 1231, 1282},
    {1268, 1269, 1270, 1262, 1263, 1264, 1274, 1275, 1276, 1277, 1283},
    {1271, 1272, 1273, 1265, 1266, 1267, 1278, 1279, 1280, 1281, 1284},
}};

// Indexed by set number like kEdits, so both tables must keep one order, or a label would stand
// beside the coefficients of another state.
constexpr const char* kZeilen[] = {"außer Betrieb :", "in Betrieb Vollast :", "in Betrieb Teillast :",
                                   "in Betrieb Einstellwert :"};

// The legend's labels with the colours of their curves in the diagrams.
constexpr std::array<std::pair<int, QRgb>, 3> kLegende{{{1611, qRgb(0, 0, 255)},
                                                        {1612, qRgb(255, 0, 0)},
                                                        {1613, qRgb(0, 128, 0)}}};

// Rows and columns count within a group. The temperatures have two rows of heads, so set s goes to
// row 2 + s; the draughts have one, so it goes to row 1 + s. For s = 1 and i = 2 the edit without
// steady state lands in row 3, column 3, its counterpart with steady state in column 6.
std::vector<GroupSpec> Vorlage() {
    std::vector<ControlSpec> temperatur = {{1379, K::Label, "Betriebsart", 0, 0},
                                           {1377, K::Label, "OHNE Beharrung", 0, 1, 1, 3},
                                           {1378, K::Label, "MIT Beharrung", 0, 4, 1, 3}};
    std::vector<ControlSpec> druck = {{1380, K::Label, "Betriebsart", 0, 0}};
    // The draught's heads share the row of its "Betriebsart": the page has no room to spare.
    constexpr const char* kTempKoepfe[] = {"y0/°C", "y1/°C", "y2"};
    constexpr const char* kDruckKoepfe[] = {"b0/Pa", "b1/Pa", "b2/Pa", "b3/Pa", "b4/Pa"};
    for (int i = 0; i < 3; ++i) {
        temperatur.push_back({-1, K::Label, kTempKoepfe[i], 1, 1 + i});
        temperatur.push_back({-1, K::Label, kTempKoepfe[i], 1, 4 + i});
    }
    for (int i = 0; i < 5; ++i) druck.push_back({-1, K::Label, kDruckKoepfe[i], 0, 1 + i});
    for (int s = 0; s < CWRZKennlinie::kSaetze; ++s) {
        const auto& ids = kEdits[static_cast<std::size_t>(s)];
        // With four sets the labels get 1381 to 1384 and 1385 to 1388. Together with the heads
        // 1377 to 1380 they form the unbroken range that the constructor and RefreshColours loop
        // over.
        temperatur.push_back({1381 + s, K::Label, kZeilen[s], 2 + s, 0});
        druck.push_back({1385 + s, K::Label, kZeilen[s], 1 + s, 0});
        // Without steady state first, as the heads stand.
        for (int i = 0; i < 3; ++i) {
            temperatur.push_back({ids[static_cast<std::size_t>(F::kY0Ohne + i)], K::Edit, "", 2 + s, 1 + i});
            temperatur.push_back({ids[static_cast<std::size_t>(F::kY0Mit + i)], K::Edit, "", 2 + s, 4 + i});
        }
        for (int i = 0; i < 5; ++i) druck.push_back({ids[static_cast<std::size_t>(F::kB0 + i)], K::Edit, "", 1 + s, 1 + i});
    }
    return {
        {1310, "Abgastemperatur", 0, 0, 1, 3, temperatur},
        {1311, "Förderdruck", 1, 0, 1, 3, druck},
        {1312, "Kennlinie", 2, 0, 1, 1,
         {{1609, K::Radio, "nach EN 13384/2", 0, 0}, {1610, K::Radio, "frei eingebbar", 1, 0}}},
        {1313, "Legende", 3, 0, 1, 1,
         {{1611, K::Label, "Volllast/Einstellwert", 0, 0},
          {1612, K::Label, "Teillast", 2, 0},
          {1613, K::Label, "außer Betrieb", 4, 0}}},
        {-1, "", 2, 1, 2, 1, {{1544, K::Frame, "", 0, 0}}},
        {-1, "", 2, 2, 2, 1, {{1545, K::Frame, "", 0, 0}}},
    };
}

// The line under a legend label: as wide as label 1613, solid, width 2, half
// the label's height below it.
class LegendenLinie : public QWidget {
public:
    LegendenLinie(QWidget* parent, QColor farbe, const QLabel* label, const QLabel* breite)
        : QWidget(parent), m_Farbe(farbe), m_pLabel(label), m_pBreite(breite) {
        // Room for the line: with a label 16 pixels high the widget is 10 high and the line is
        // drawn at 16 / 2 - 1 = 7.
        setFixedHeight(label->sizeHint().height() / 2 + 2);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(m_Farbe, 2, Qt::SolidLine, Qt::FlatCap));
        const int x = m_pLabel->geometry().left() - geometry().left();
        const int y = m_pLabel->height() / 2;
        p.drawLine(x, y - 1, x + m_pBreite->sizeHint().width(), y - 1);
    }

private:
    QColor m_Farbe;
    const QLabel* m_pLabel;
    const QLabel* m_pBreite;
};

// The curves pages alive.
std::vector<CDlgWrzKennlinien*>& Seiten() {
    // Holds the pages without owning them: the constructor adds, the destructor removes. Being
    // local to the function, the list exists from its first use on, whoever asks first.
    static std::vector<CDlgWrzKennlinien*> seiten;
    return seiten;
}

// The partners announced, with the heat-generator copy each edits.
std::vector<std::pair<const CWaerme*, IWrzKennlinienPartner*>>& Anmeldungen() {
    static std::vector<std::pair<const CWaerme*, IWrzKennlinienPartner*>> partner;
    return partner;
}

}  // namespace

// The controls must be built first, since the later steps look them up by number; a missing
// control just skips its step. Binding to the coefficients waits for OnInitDialog.
CDlgWrzKennlinien::CDlgWrzKennlinien(QWidget* parent, const CWRZKennlinie& kurven, CWaerme* waerme)
    : CKtrDialog(kTemplate, parent, &m_Kurven, 2), m_Kurven(kurven), m_pWaerme(waerme) {
    m_nHelpContext = 136;
    for (int id : {1310, 1311, 1312, 1313}) MarkControl(id);
    BuildGroups(*this, Vorlage());
    for (auto* e : findChildren<CParsedEdit*>()) {
        e->setMaximumWidth(62);
        // A hidden row keeps its place, so that the rows stay beside their labels.
        QSizePolicy policy = e->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        e->setSizePolicy(policy);
    }
    for (int id = 1377; id <= 1388; ++id)
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, id))) l->setWordWrap(false);
    // 44 edits and two diagrams in the master's frame: tight rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(2);
    }
    for (auto* box : findChildren<QGroupBox*>())
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            grid->setContentsMargins(6, 2, 6, 2);
            grid->setVerticalSpacing(1);
        }
    // The legend lines below their labels.
    auto* legende = qobject_cast<QGroupBox*>(FindControl(this, 1313));
    auto* grid = legende ? qobject_cast<QGridLayout*>(legende->layout()) : nullptr;
    const auto* breite = qobject_cast<QLabel*>(FindControl(this, 1613));
    // The legend's labels stand in rows 0, 2 and 4, so the lines take the free rows 1, 3 and 5.
    int zeile = 1;
    for (auto [id, farbe] : kLegende) {
        if (const auto* label = qobject_cast<QLabel*>(FindControl(this, id)); label && grid && breite)
            grid->addWidget(new LegendenLinie(legende, QColor(farbe), label, breite), zeile, 0);
        zeile += 2;
    }
    for (int id : {1544, 1545})
        if (QWidget* platz = FindControl(this, id)) platz->setMinimumSize(200, 150);
    // Qt emits clicked for the user's choice but not for setChecked, so SetCurveMode can switch
    // the buttons without starting a second report.
    if (auto* b = qobject_cast<QRadioButton*>(FindControl(this, 1609)))
        connect(b, &QRadioButton::clicked, this, [this] { OnNachNorm(); });
    if (auto* b = qobject_cast<QRadioButton*>(FindControl(this, 1610)))
        connect(b, &QRadioButton::clicked, this, [this] { OnFrei(); });
    // Until the partner says otherwise, the heat generator's own flags.
    if (waerme) {
        m_nCurveMode = waerme->m_KennlinienEingabe.GetValue() != 0 ? 1 : 0;
        m_nTeillast = waerme->m_TeillastErlaubt.GetValue() != 0 ? 1 : 0;
        m_nEinstellwert = waerme->m_EinstellwertAktiv.GetValue() != 0 ? 1 : 0;
    }
    Seiten().push_back(this);
}

// The edits go before the curves they show.
CDlgWrzKennlinien::~CDlgWrzKennlinien() {
    // Off the list first, so that Zu can no longer return a page being torn down. The edits are
    // deleted by hand because Qt would delete the children in the base destructor, after the
    // member m_Kurven is gone.
    std::erase(Seiten(), this);
    m_Items.clear();
    qDeleteAll(findChildren<CParsedEdit*>());
}

std::unique_ptr<CKtrDialog> CDlgWrzKennlinien::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CWaerme>>();
    if (!s || !s->objekt) return nullptr;
    // An owner that is null or of another type gives null here, and the page then starts from the
    // heat generator's own curves.
    const auto* kurven = dynamic_cast<const CWRZKennlinie*>(r.owner);
    auto page = std::make_unique<CDlgWrzKennlinien>(parent, kurven ? *kurven : s->objekt->m_Kennlinie, s->objekt);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

CDlgWrzKennlinien* CDlgWrzKennlinien::Zu(const CWaerme* waerme) {
    const auto& seiten = Seiten();
    const auto it = std::find_if(seiten.begin(), seiten.end(), [waerme](const CDlgWrzKennlinien* s) {
        return waerme && s->m_pWaerme == waerme;
    });
    return it == seiten.end() ? nullptr : *it;
}

CDlgWrzKennlinien::PartnerAnmeldung::PartnerAnmeldung(const CWaerme* waerme, IWrzKennlinienPartner* partner)
    : m_pPartner(partner) {
    Anmeldungen().emplace_back(waerme, partner);
}

CDlgWrzKennlinien::PartnerAnmeldung::~PartnerAnmeldung() {
    // Matched by partner and not by copy, so destroying one announcement removes every entry of
    // the same partner. CDlgWaermeM keeps a single one in a unique_ptr.
    std::erase_if(Anmeldungen(), [this](const auto& p) { return p.second == m_pPartner; });
}

// Looked up anew for each message and not remembered, so a partner whose announcement has ended is
// no longer called.
IWrzKennlinienPartner* CDlgWrzKennlinien::Partner() const {
    const auto& partner = Anmeldungen();
    // The latest announcement counts.
    const auto it = std::find_if(partner.rbegin(), partner.rend(),
                                 [this](const auto& p) { return m_pWaerme && p.first == m_pWaerme; });
    return it == partner.rend() ? nullptr : it->second;
}

void CDlgWrzKennlinien::OnInitDialog() {
    m_bExchangeLock = true;
    m_pTemperatur = new CWndDiagKennlinie_TW(this);
    m_pDruck = new CWndDiagKennlinie_PW(this);
    for (auto [diagramm, platz] : {std::pair<CWndDiagWaerme*, int>{m_pTemperatur, 1544}, {m_pDruck, 1545}}) {
        diagramm->m_pWaerme = m_pWaerme;
        if (!diagramm->CreateInPlaceOf(this, platz)) diagramm->hide();
        diagramm->SetLabelFontHeight(75);
    }
    CKtrDialog::OnInitDialog();
    CBindung& b = Bindung();
    // The edits are bound to the coefficients inside m_Kurven itself, which is why SetCurves
    // copies new values into that object.
    for (int s = 0; s < CWRZKennlinie::kSaetze; ++s)
        for (CWDouble& item : m_Kurven.GetSatz(s).m_dFaktor) b.Edit(item);
    b.RadioGroup(m_nCurveMode, {1609, 1610});
    m_bExchangeLock = false;
    // What the partner set before the page was first shown stays.
    SetCurves(m_Kurven, m_nCurveMode, m_nTeillast != 0, m_nEinstellwert != 0);
}

void CDlgWrzKennlinien::SetCurves(const CWRZKennlinie& quelle, int modus, bool teillast, bool einstellwert) {
    // OnInitDialog and Melde pass the page's own curves just to refresh, which needs no copy. The
    // mode and flags are stored before the helpers below run, because those read the members and
    // not the parameters.
    if (&quelle != &m_Kurven) m_Kurven.CopyFrom(quelle);
    m_nCurveMode = modus;
    m_nTeillast = teillast ? 1 : 0;
    m_nEinstellwert = einstellwert ? 1 : 0;
    SetzeSchreibschutz();
    ZeigeZeilen();
    ExchangeItems(false);
    RedrawDiagrams();
}

void CDlgWrzKennlinien::SetzeSchreibschutz() {
    for (const auto& satz : kEdits)
        for (int id : satz)
            if (auto* e = qobject_cast<CParsedEdit*>(FindControl(this, id))) e->SetReadOnly(m_nCurveMode == 0);
}

void CDlgWrzKennlinien::ZeigeZeilen() {
    const auto zeige = [this](int satz, bool sichtbar) {
        for (int id : kEdits[static_cast<std::size_t>(satz)])
            if (QWidget* e = FindControl(this, id)) e->setVisible(sichtbar);
    };
    // Only the edits of these two sets vanish; their row labels stay, and the other two sets are
    // not touched.
    zeige(CWRZKennlinie::kTeillast, m_nTeillast != 0);
    zeige(CWRZKennlinie::kEinstellwert, m_nEinstellwert != 0);
}

// Write protection is not changed here: it follows with the SetCurves that answers the report.
// When this is called from within a running message, Melde sends nothing, and the partner has to
// call SetCurves itself.
void CDlgWrzKennlinien::SetCurveMode(bool nachNorm) {
    m_nCurveMode = nachNorm ? 0 : 1;
    if (auto* b = qobject_cast<QRadioButton*>(FindControl(this, nachNorm ? 1609 : 1610))) b->setChecked(true);
    if (QWidget* b = FindControl(this, 1609)) b->setEnabled(nachNorm);
    Melde(nachNorm ? KennlinienMeldung::kNachNorm : KennlinienMeldung::kFrei);
    if (!nachNorm)
        if (QWidget* e = FindControl(this, 1218)) e->setFocus();
}

void CDlgWrzKennlinien::OnNachNorm() { Melde(KennlinienMeldung::kNachNorm); }

void CDlgWrzKennlinien::OnFrei() {
    Melde(KennlinienMeldung::kFrei);
    if (QWidget* e = FindControl(this, 1218)) e->setFocus();
}

void CDlgWrzKennlinien::Melde(int meldung) {
    // A message raised while the partner is still handling one is dropped, not queued; otherwise a
    // partner calling SetCurveMode from its handler could be called again without end.
    if (m_bMeldet) return;
    IWrzKennlinienPartner* partner = Partner();
    if (!partner) {
        // Alone the page switches its own edits, so that the choice shows.
        if (meldung != KennlinienMeldung::kWertEingegeben)
            SetCurves(m_Kurven, meldung == KennlinienMeldung::kFrei ? 1 : 0, m_nTeillast != 0, m_nEinstellwert != 0);
        return;
    }
    // The flag is cleared after the call, so the partner must not destroy the page while it
    // handles the message.
    m_bMeldet = true;
    partner->OnKennlinienMeldung(meldung, *this);
    m_bMeldet = false;
}

std::intptr_t CDlgWrzKennlinien::OnItemEdited(int controlId, CWerte* item) {
    // The base class comes first so that the partner finds the new value in Kurven(); the redraw
    // comes last because the diagrams draw the heat-generator copy, which the partner may just
    // have changed.
    CKtrDialog::OnItemEdited(controlId, item);
    Melde(KennlinienMeldung::kWertEingegeben);
    RedrawDiagrams();
    return 1;
}

int CDlgWrzKennlinien::StoreAndCheck() {
    ExchangeItems(true);
    const int status = CheckItems();
    m_Kurven.SetStatus(status);
    return status;
}

void CDlgWrzKennlinien::RedrawDiagrams() {
    // Both pointers are null until OnInitDialog has run. Qt's update() only schedules a repaint,
    // so several calls in a row can merge into one.
    for (QWidget* d : {static_cast<QWidget*>(m_pTemperatur), static_cast<QWidget*>(m_pDruck)})
        if (d) d->update();
}

void CDlgWrzKennlinien::RefreshColours() {
    CKtrDialog::RefreshColours();
    for (int id = 1377; id <= 1388; ++id)
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, id))) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(0, 128, 0));
            l->setPalette(p);
        }
}

}  // namespace kestrel::ui
