/*
 * Edits the cross-section and the resistance coefficient of an air-transfer opening directly in
 * the CUeberStroem it is given. The constructor lays out the controls and fills the shape combo,
 * and OnInitDialog binds them to the object's items. OnShapeChanged hands shape and dimensions to
 * LegeFormAus, once at the start and again when the user picks a shape. ApplyPage stores the
 * fields and puts the result of the check into the object's status.
 */
#include "dialogs/luft/DlgUeberStroem.h"

#include "dialogs/luft/LuftBild.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The second side's unit label is the item's own (1729).
const DialogTemplate kVorlage = {CDlgUeberStroem::kTemplate,
                                 "",
                                 {{-1, K::Label, "&Querschnittsform", 0, 0},
                                  {CUeberStroem::kIdQForm, K::Combo, "", 0, 1},
                                  {1078, K::Label, "&Durchmesser", 1, 0},
                                  {CUeberStroem::kIdAbmessung1, K::Edit, "", 1, 1},
                                  {1727, K::Label, "m", 1, 2},
                                  {1079, K::Label, "lichte Weite &2", 2, 0},
                                  {CUeberStroem::kIdAbmessung2, K::Edit, "", 2, 1},
                                  {1729, K::Label, "m", 2, 2},
                                  {-1, K::Label, "&Zeta-Wert", 3, 0},
                                  {CUeberStroem::kIdZeta, K::Edit, "", 3, 1}}};

}  // namespace

CDlgUeberStroem::CDlgUeberStroem(QWidget* parent, CUeberStroem* oeffnung, int promptMode)
    : CKtrDialog(kTemplate, parent, oeffnung, promptMode), m_pOeffnung(oeffnung) {
    m_nHelpContext = 257;
    MarkControl(1310);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("Überströmöffnung"), this);
    SetControlId(box, 1310);
    BuildFromTemplate(*box, kVorlage);
    SetLabelBuddies(*box, kVorlage);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) grid->setColumnStretch(1, 1);
    layout->addWidget(box);
    layout->addStretch(1);
    auto* form = qobject_cast<QComboBox*>(FindControl(this, CUeberStroem::kIdQForm));
    // The combo is bound by index, so this order fixes the meaning of m_QForm: 0 round, 1 square,
    // 2 rectangular.
    for (const char* text : {"rund", "quadratisch", "rechteckig"}) form->addItem(QString::fromUtf8(text));
    connect(form, qOverload<int>(&QComboBox::activated), this, [this] { OnShapeChanged(); });
}

std::unique_ptr<CKtrDialog> CDlgUeberStroem::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CUeberStroem>>();
    // Without settings or without an opening there is no page, and the caller gets null.
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgUeberStroem>(parent, s->objekt, 1);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

void CDlgUeberStroem::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_bExchangeLock = true;
    CUeberStroem& o = Oeffnung();
    CBindung& b = Bindung();
    b.ComboIndex(o.m_QForm);
    b.Edit(o.m_Abmessung1);
    b.Edit(o.m_Abmessung2);
    b.Edit(o.m_Zeta);
    // Arranges the fields for the stored shape while the exchange lock is still set; the values
    // are loaded afterwards, with the lock released.
    OnShapeChanged();
    m_bExchangeLock = false;
    m_bInit = true;
    ExchangeItems(false);
}

void CDlgUeberStroem::OnShapeChanged() {
    // One value serves as diameter and first side.
    CUeberStroem& o = Oeffnung();
    // m_Abmessung1 is passed twice, so a diameter of 0.2 m and a first side of 0.2 m are the same
    // stored number. The ids in zweite are the label, edit and unit of the second side.
    LegeFormAus(*this, o.m_QForm,
                {.label1 = 1078, .label2 = 1079, .zweite = {1079, CUeberStroem::kIdAbmessung2, 1729},
                 .durchmesser = &o.m_Abmessung1, .weite1 = &o.m_Abmessung1, .weite2 = &o.m_Abmessung2});
}

void CDlgUeberStroem::ApplyPage() {
    // Before OnInitDialog is through, the fields do not yet show the object's values, so nothing
    // may be stored or checked.
    if (!m_bInit) return;
    ExchangeItems(true);
    Oeffnung().SetStatus(CheckItems());
}

}  // namespace kestrel::ui
