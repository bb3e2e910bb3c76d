/*
 * Shows the opening of a flue-gas/exhaust-air unit and lays out its size inputs to suit the chosen
 * cross-section. Make hands over the unit and the finished volume-flow text, and OnInitDialog
 * binds them before it shows the values, arranges the shape and checks the page. Resistance sum
 * and volume flow are display values and cannot be typed. On leaving, ApplyPage stores the
 * controls and writes the resulting status into the unit.
 */
#include "dialogs/luft/DlgAbgasABL.h"

#include "dialogs/luft/LuftBild.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace kestrel::ui {

namespace {

using K = CtlKind;

const DialogTemplate kVorlage = {CDlgAbgasABL::kTemplate,
                                 "",
                                 {{-1, K::Label, "&Querschnittsform", 0, 0},
                                  {1589, K::Combo, "", 0, 1},
                                  {1250, K::Label, "&Durchmesser", 1, 0},
                                  {1590, K::Edit, "", 1, 1},
                                  {1591, K::Label, "m", 1, 2},
                                  {1253, K::Label, "lichte Weite &2", 2, 0},
                                  {1592, K::Edit, "", 2, 1},
                                  {1593, K::Label, "m", 2, 2},
                                  {-1, K::Label, "Ab&lufttemperatur", 3, 0},
                                  {1104, K::Edit, "", 3, 1},
                                  {1107, K::Label, "°C", 3, 2},
                                  {-1, K::Label, "relative &Feuchte", 4, 0},
                                  {1105, K::Edit, "", 4, 1},
                                  {-1, K::Label, "%", 4, 2},
                                  {-1, K::Label, "Summe Zeta", 5, 0},
                                  {1260, K::Edit, "", 5, 1},
                                  {-1, K::Label, "Abluftvolumenstrom", 6, 0},
                                  {1262, K::Edit, "", 6, 1},
                                  {-1, K::Label, "m³/h", 6, 2}}};

}  // namespace

CDlgAbgasABL::CDlgAbgasABL(QWidget* parent, CAbgasAbluft* einheit, int promptMode)
    : CKtrDialog(kTemplate, parent, einheit, promptMode), m_pEinheit(einheit) {
    m_nHelpContext = 199;
    BuildFromTemplate(*this, kVorlage);
    SetLabelBuddies(*this, kVorlage);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(7, 1);
    }
    auto* form = qobject_cast<QComboBox*>(FindControl(this, 1589));
    // The combo is bound by index, so the order of these texts matters; the translated strings 196
    // to 198 must follow the same order.
    for (const char* text : {"rund", "quadratisch", "rechteckig"}) form->addItem(QString::fromUtf8(text));
    connect(form, qOverload<int>(&QComboBox::activated), this, [this] { OnShapeChanged(); });
    if (auto* volumen = qobject_cast<QLineEdit*>(FindControl(this, 1262))) {
        volumen->setReadOnly(true);
        volumen->setFocusPolicy(Qt::NoFocus);
    }
}

std::unique_ptr<CKtrDialog> CDlgAbgasABL::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<AbgasAbluftSeite>();
    if (!s || !s->einheit) return nullptr;
    auto page = std::make_unique<CDlgAbgasABL>(parent, s->einheit, 1);
    // The text has to be set before the page is created, since OnInitDialog binds it to edit 1262.
    page->m_strVolumen = s->volumenText;
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

void CDlgAbgasABL::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_bExchangeLock = true;
    CAbgasAbluft& a = Einheit();
    CBindung& b = Bindung();
    b.ComboIndex(a.m_Oeffnung.m_Form);
    // The first width m_dW1 is not bound here, as it shares edit 1590 with the diameter;
    // OnShapeChanged passes both to LegeFormAus.
    BindeEdit(*this, a.m_Oeffnung.m_dD, true);
    BindeEdit(*this, a.m_Oeffnung.m_dW2, true);
    b.Edit(a.m_dTL);
    b.Edit(a.m_dFeuchte);
    if (CParsedEdit* summe = b.Edit(a.m_dZetaAL)) summe->SetReadOnly(true);
    b.Text(m_strVolumen, 1262);
    // "oval" (199) is not offered.
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty()) FillComboFromStrings(1589, 196, 198);
    // Here m_bInit means that the setup is finished. Until then ApplyPage returns at once, so
    // half-filled controls are not stored in the unit.
    m_bExchangeLock = false;
    m_bInit = true;
    ExchangeItems(false);
    OnShapeChanged();
    CheckAndShowErrors();
}

// The shared edit and its label are made visible first, whatever an earlier shape left behind. The
// second width's label, edit and unit are passed as one group.
void CDlgAbgasABL::OnShapeChanged() {
    CAnschluss& o = Einheit().m_Oeffnung;
    if (QWidget* w = FindControl(this, 1590)) w->show();
    if (QWidget* w = FindControl(this, 1250)) w->show();
    LegeFormAus(*this, o.m_Form,
                {.label1 = 1250, .label2 = 1253, .zweite = {1253, 1593, 1592}, .durchmesser = &o.m_dD,
                 .weite1 = &o.m_dW1, .weite2 = &o.m_dW2});
}

void CDlgAbgasABL::ApplyPage() {
    if (!m_bInit) return;
    ExchangeItems(true);
    int status = CheckItems();
    // The status of the resistances can only worsen a valid page: valid inputs with faulty
    // resistances give faulty, while any other result of CheckItems is kept.
    if (status == kStatusValid && Einheit().m_ZetaAL.GetStatus() == kStatusFaulty) status = kStatusFaulty;
    Einheit().SetStatus(status);
}

// Stores and rates the inputs before the base class ends the page, so the unit holds the current
// values by then.
void CDlgAbgasABL::EndWithResult() {
    ApplyPage();
    CKtrDialog::EndWithResult();
}

}  // namespace kestrel::ui
