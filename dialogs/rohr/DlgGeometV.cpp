/*
 * Adds an offset (Versatz) group to the inherited geometry page and keeps it in step with the
 * chimney section. The bound controls and the section's fields are exchanged both ways: each
 * handler first reads the controls into the section, works on the section, then writes back where
 * values changed. The table kGroessen ties check box, edit, flag and value of each quantity
 * together, and the loops run over it. Determining the offset passes a copy of the figures to
 * ErmittleVersatz and enters the resulting angle in the resistance lists; leaving the offset mode
 * undoes this.
 */
#include "dialogs/rohr/DlgGeometV.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/schorn/Schorn.h"
#include "dialogs/rohr/Beschriftung.h"
#include "dialogs/rohr/Versatz.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/Prompter.h"
#include "platform/text/Format.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

// The hint button's pictures lie in the library's resources.
static void InitRohrBilder() { Q_INIT_RESOURCE(rohr); }

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The offset group of template 506.
const std::vector<ControlSpec> kVersatz = {{1693, K::Radio, "kein Versatz", 0, 0},
                                           {1694, K::Radio, "Versatz, Höhe vorgegeben", 1, 0},
                                           {1695, K::Radio, "Versatz, Länge vorgegeben", 2, 0},
                                           {1744, K::FlatButton, "IDB_HINWEIS_", 3, 0},
                                           {1507, K::Check, "Winkel (Alpha)", 0, 1},
                                           {1218, K::Edit, "", 0, 2},
                                           {-1, K::Label, "°", 0, 3},
                                           {1508, K::Check, "v", 1, 1},
                                           {1219, K::Edit, "", 1, 2},
                                           {-1, K::Label, "m", 1, 3},
                                           {1509, K::Check, "l", 2, 1},
                                           {1220, K::Edit, "", 2, 2},
                                           {-1, K::Label, "m", 2, 3},
                                           {1510, K::Check, "h", 3, 1},
                                           {1221, K::Edit, "", 3, 2},
                                           {-1, K::Label, "m", 3, 3},
                                           {1614, K::Button, "&Ermitteln", 4, 2}};

// Check box and edit of each quantity, with its given-flag.
struct Groesse {
    int check, edit;
    // Pointers to members, so one loop can reach the flag and value of whichever section the page
    // shows, as r.*g.flag and r.*g.wert.
    std::int32_t CRohr::*flag;
    CWDouble CRohr::*wert;
};
constexpr Groesse kGroessen[] = {{1507, 1218, &CRohr::m_bVersatzWinkelGewaehlt, &CRohr::m_dVersatzWinkel},
                                 {1508, 1219, &CRohr::m_bVersatzVGewaehlt, &CRohr::m_dVersatzV},
                                 {1509, 1220, &CRohr::m_bVersatzLGewaehlt, &CRohr::m_dVersatzL},
                                 {1510, 1221, &CRohr::m_bVersatzHGewaehlt, &CRohr::m_dVersatzH}};

}  // namespace

// The result indexes the whole list, not the searched part: with erweitert set and mitres in
// entries 0 and 2, entry 0 is passed over and 2 is returned.
int FindeVersatzKnick(const CZeta& zeta, bool erweitert) {
    for (int i = erweitert ? 1 : 0; i < CZeta::kUserEntries; ++i) {
        const int type = zeta.m_Entries[static_cast<std::size_t>(i)].m_nType;
        if (type == ZetaTyp::kKnickA || type == ZetaTyp::kKnickB) return i;
    }
    return -1;
}

CDlgGeomet_V::CDlgGeomet_V(QWidget* parent, CSchorn* schorn, int promptMode)
    : CDlgGeomet(parent, schorn, promptMode, 506) {
    // Runs before BuildFromTemplate creates button 1744, which names its picture. Q_INIT_RESOURCE
    // cannot be used inside a namespace, hence the helper at file scope.
    InitRohrBilder();
    MarkControl(1480);
    auto* box = new QGroupBox(QStringLiteral("Versatz"), this);
    SetControlId(box, 1480);
    BuildFromTemplate(*box, {0, "", kVersatz});
    Raster()->addWidget(box, 3, 0, 1, 2);
    VerbindeBeschriftungen(*box);
    if (QWidget* hinweis = FindControl(this, 1744)) {
        hinweis->setFixedSize(24, 24);
        hinweis->hide();
    }
    // The clicked signal comes from the user's action and not from setChecked, so setting a button
    // in code does not start these handlers.
    for (int id : {1693, 1694, 1695})
        if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, id)))
            connect(b, &QAbstractButton::clicked, this, [this] { OnModus(); });
    for (const Groesse& g : kGroessen)
        if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, g.check)))
            connect(b, &QAbstractButton::clicked, this, [this, id = g.check] { OnGegeben(id); });
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, 1614)))
        connect(b, &QAbstractButton::clicked, this, [this] { OnErmitteln(); });
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, 1744)))
        connect(b, &QAbstractButton::clicked, this, [this] { OnHinweis(); });
}

// Gives nullptr when the request carries no chimney section settings or their object is null.
std::unique_ptr<CKtrDialog> CDlgGeomet_V::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CSchorn>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgGeomet_V>(parent, s->objekt, 1);
    page->CreateModeless(506, parent, r.title);
    return page;
}

// The order matters: the controls are bound first, then filled by ExchangeItems(false), and only
// then may OnModus run, because it starts by reading the controls back into the section.
void CDlgGeomet_V::OnInitDialog() {
    CDlgGeomet::OnInitDialog();
    CRohr& r = Rohr();
    CBindung& b = Bindung();
    for (const Groesse& g : kGroessen) b.Edit(r.*g.wert);
    b.RadioGroup(r.m_bVersatz, {1693, 1694, 1695});
    for (const Groesse& g : kGroessen) b.CheckBox(r.*g.flag, g.check);
    // Set to the stored mode beforehand, so that the OnModus call below sees no change and does
    // not reset a section that is opened without an offset or with one.
    m_nModus = r.m_bVersatz;
    EnableEdits();
    ExchangeItems(false);
    OnModus();
    ZeigeHinweis();
}

void CDlgGeomet_V::EnableEdits() {
    const CRohr& r = Rohr();
    // An edit is open only when an offset mode is chosen and its own check box is ticked.
    for (const Groesse& g : kGroessen)
        if (QWidget* edit = FindControl(this, g.edit)) edit->setEnabled(r.m_bVersatz != 0 && r.*g.flag != 0);
}

void CDlgGeomet_V::OnModus() {
    CRohr& r = Rohr();
    // The exchange overwrites m_bVersatz with the new choice, so the mode being left has to come
    // from m_nModus.
    const int vorher = m_nModus;
    ExchangeItems(true);
    const int modus = r.m_bVersatz;
    m_nModus = modus;
    EnableEdits();
    if (QWidget* ermitteln = FindControl(this, 1614)) ermitteln->setEnabled(modus != 0);
    for (const Groesse& g : kGroessen)
        if (QWidget* check = FindControl(this, g.check)) check->setEnabled(modus != 0);
    // Only the step from an offset mode to none resets the section; switching between 1 and 2, or
    // clicking the chosen button again, keeps the values.
    if (modus == 0 && vorher != 0) VerlasseVersatz(vorher);
    // With the height given (mode 1) edit 1036 is locked, with the length given (mode 2) edit
    // 1037; mode 0 frees both.
    if (CParsedEdit* l = Edit(1036)) l->SetReadOnly(modus == 1);
    if (CParsedEdit* h = Edit(1037)) h->SetReadOnly(modus == 2);
}

void CDlgGeomet_V::OnGegeben(int checkId) {
    CRohr& r = Rohr();
    ExchangeItems(true);
    EnableEdits();
    for (const Groesse& g : kGroessen) {
        // Ticking and unticking both set the quantity to 0, so a figure determined earlier is not
        // taken for a given one. The exchange before the loop keeps what was typed in the other
        // edits.
        if (g.check != checkId) continue;
        (r.*g.wert).SetValue(0.0);
        ExchangeItems(false);
        if (r.*g.flag != 0)
            if (QWidget* edit = FindControl(this, g.edit)) edit->setFocus();
        return;
    }
}

void CDlgGeomet_V::OnErmitteln() {
    CRohr& r = Rohr();
    ExchangeItems(true);
    // The calculation works on this copy, so the early return below leaves the section's values as
    // they were read from the controls.
    Versatz v;
    v.alpha = r.m_dVersatzWinkel.GetValue();
    v.v = r.m_dVersatzV.GetValue();
    v.l = r.m_dVersatzL.GetValue();
    v.h = r.m_dVersatzH.GetValue();
    v.alphaGegeben = r.m_bVersatzWinkelGewaehlt != 0;
    v.vGegeben = r.m_bVersatzVGewaehlt != 0;
    v.lGegeben = r.m_bVersatzLGewaehlt != 0;
    v.hGegeben = r.m_bVersatzHGewaehlt != 0;
    v.modus = r.m_bVersatz;
    v.L = r.m_dLaenge.GetValue();
    v.H = r.m_dWirksameHoehe.GetValue();
    const VersatzErgebnis ergebnis = ErmittleVersatz(v);
    if (ergebnis == VersatzErgebnis::kNichtZweiGegeben) {
        MessageBox(10395u);
        return;
    }
    // Has to be compared before the new length is stored below; afterwards both sides would be
    // equal.
    const bool laengeNeu = v.L != r.m_dLaenge.GetValue();
    r.m_dVersatzWinkel.SetValue(v.alpha);
    r.m_dVersatzV.SetValue(v.v);
    r.m_dVersatzL.SetValue(v.l);
    r.m_dVersatzH.SetValue(v.h);
    r.m_dLaenge.SetValue(v.L);
    r.m_dWirksameHoehe.SetValue(v.H);
    // An inconsistent result still shows its figures, but the state of the height and the
    // resistance lists stay untouched.
    if (ergebnis == VersatzErgebnis::kUnschluessig) {
        MessageBox(10397u);
    } else {
        r.m_dWirksameHoehe.SetState(kStateUser);
        // The zones and the limit of H follow the new length as they follow a typed one.
        if (laengeNeu) r.OnValueChanged(r.m_dLaenge);
        TrageKnickEin(r.m_Zeta, v.alpha);
        // The air duct's own list gets the same angle only with air supply type 3.
        if (r.GetLuftFuehrung() == 3) TrageKnickEin(r.m_ZetaLuft, v.alpha);
    }
    Aktualisiere();
}

// The controls, the hint and the master's resistance pages show the section
// as the offset left it; the focus goes to the shape combo.
void CDlgGeomet_V::Aktualisiere() {
    ExchangeItems(false);
    ZeigeHinweis();
    if (CKtrPageHost* host = Host()) {
        host->OnExchangeZetaPages(0, 442);
        host->OnExchangeZetaPages(0, 445);
    }
    FocusShapeCombo();
}

void CDlgGeomet_V::TrageKnickEin(CZeta& zeta, double alpha) {
    CRohr& r = Rohr();
    const int index = FindeVersatzKnick(zeta, r.m_bHatEintritt != 0);
    if (index >= 0) {
        ZetaEntry& e = zeta.m_Entries[static_cast<std::size_t>(index)];
        // A straight run keeps its entry with a count of 0; any other angle is set in the entry
        // found, whose resistance is then recalculated, so determining again adds no second bend.
        if (alpha == 0.0) {
            e.m_Count.SetValue(0);
        } else {
            e.m_Angle.SetValue(alpha);
            zeta.CalcEntryZeta(index);
        }
        return;
    }
    const IAufBauERohr* aufbau = r.Aufbau();
    const IAufBauEWerte* werte = r.GetSettings();
    // A missing construction or settings object counts as 0. The two digits form the profile key:
    // overpressure without wet operation reads VersatzKnick10, under the section's class key.
    const int druck = aufbau && aufbau->IsUeberdruck() ? 1 : 0;
    const int feucht = werte && werte->IsFeuchtbetrieb() ? 1 : 0;
    const std::string definition =
        CKestrelApp::GetProfileString(r.GetClassKey(), text::Format("VersatzKnick%d%d", druck, feucht), "");
    // Two mitres at alpha, of the kinds the section's resistances page lists.
    zeta.AddCatalogueEntries(ZetaTyp::kKnickB, alpha, 0, druck ? 25 : 26, 2, r.GetBauartNr(),
                             r.m_dDurchmesser.GetValue(), definition);
}

// Expects the mode that was left, 1 or 2, since the section already holds 0.
void CDlgGeomet_V::VerlasseVersatz(int vorher) {
    CRohr& r = Rohr();
    for (CZeta* zeta : {&r.m_Zeta, r.GetLuftFuehrung() == 3 ? &r.m_ZetaLuft : nullptr}) {
        if (!zeta) continue;
        const int index = FindeVersatzKnick(*zeta, r.m_bHatEintritt != 0);
        if (index > 0) zeta->ResetEntry(index);
    }
    // Without an offset length and height are equal, and the given one wins: leaving mode 1 with
    // height 3.0 and length 3.2 makes the length 3.0, leaving mode 2 makes the height 3.2.
    if (vorher == 1) r.m_dLaenge.SetValue(r.m_dWirksameHoehe.GetValue());
    else if (vorher == 2) r.m_dWirksameHoehe.SetValue(r.m_dLaenge.GetValue());
    r.m_dWirksameHoehe.SetState(kStatePreset);
    // Only leaving mode 1 changes the length, so only then do the values depending on it have to
    // follow.
    if (vorher == 1) r.OnValueChanged(r.m_dLaenge);
    Aktualisiere();
}

// The hint shows as soon as length and height differ at all; the comparison has no tolerance.
void CDlgGeomet_V::ZeigeHinweis() {
    const CRohr& r = Rohr();
    if (QWidget* hinweis = FindControl(this, 1744))
        hinweis->setVisible(r.m_dLaenge.GetValue() != r.m_dWirksameHoehe.GetValue());
}

void CDlgGeomet_V::OnHinweis() {
    MessageBox(10891u, MsgButtons::Ok, MsgIcon::Information);
    if (QWidget* h = FindControl(this, 1037)) h->setFocus();
}

// The base class handles the edit first. For length and height its answer is replaced by 1 after
// the hint is updated; other items pass it on unchanged.
std::intptr_t CDlgGeomet_V::OnItemEdited(int controlId, CWerte* item) {
    const std::intptr_t answer = CDlgGeomet::OnItemEdited(controlId, item);
    const CRohr& r = Rohr();
    if (item != &r.m_dLaenge && item != &r.m_dWirksameHoehe) return answer;
    ZeigeHinweis();
    return 1;
}

std::intptr_t CDlgGeomet_V::OnItemProposal(CWerte* item) {
    // The hint is hidden before the base class deals with the proposal for the height.
    if (item == &Rohr().m_dWirksameHoehe)
        if (QWidget* hinweis = FindControl(this, 1744)) hinweis->hide();
    return CDlgGeomet::OnItemProposal(item);
}

}  // namespace kestrel::ui
