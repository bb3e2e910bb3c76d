/*
 * Edits one or two exhaust-air valves, each with a type and a resistance coefficient. A type comes
 * from the "ABLV" entries of the catalogue or is typed freely; a catalogue type sets the limits of
 * the coefficient and a diameter. FillTypes keeps the value strings in the same order as the combo
 * rows, so a row index leads UebernimmTyp to its numbers. The handlers store the controls first,
 * change the object and show it again where values changed.
 */
#include "dialogs/luft/DlgAbluftventil.h"

#include "components/flue/abluftventil/AbluftVentil.h"
#include "foundation/app/PageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "foundation/util/Numeric.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QCheckBox>
#include <QGridLayout>

#include <algorithm>
#include <cctype>

namespace kestrel::ui {

namespace {

using K = CtlKind;

const DialogTemplate kVorlage = {CDlgAbluftventil::kTemplate,
                                 "",
                                 {{-1, K::Label, "&Volumenstrom", 0, 0},
                                  {CAbluftVentil::kIdVolumenstrom, K::Edit, "", 0, 1},
                                  {-1, K::Label, "m³/h", 0, 2},
                                  {-1, K::Label, "&Temperatur", 1, 0},
                                  {CAbluftVentil::kIdTemperatur, K::Edit, "", 1, 1},
                                  {1545, K::Label, "°C", 1, 2},
                                  {-1, K::Label, "Abluftventil &1", 2, 0},
                                  {CAbluftVentil::kIdTyp1, K::Combo, "", 2, 1},
                                  {-1, K::Label, "- Zeta", 3, 0},
                                  {CAbluftVentil::kIdZeta1, K::Edit, "", 3, 1},
                                  {1008, K::Check, "&zweites Abluftventil", 4, 0, 1, 2},
                                  {-1, K::Label, "Abluftventil &2", 5, 0},
                                  {CAbluftVentil::kIdTyp2, K::Combo, "", 5, 1},
                                  {-1, K::Label, "- Zeta", 6, 0},
                                  {CAbluftVentil::kIdZeta2, K::Edit, "", 6, 1}}};

constexpr unsigned kHintTyp = 10532;  // "F1 = Hilfe, F6 = Typ aus Liste"

// Compares byte by byte without regard to case, so "typ" matches "Typ A". The cast to unsigned
// char is needed because tolower is undefined for negative values, which bytes of umlauts can
// have. An empty prefix matches any text, which is why OnInitDialog deals with empty names
// beforehand.
bool BeginntMit(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

CDlgAbluftventil::CDlgAbluftventil(QWidget* parent, CAbluftVentil* ventile, int promptMode)
    : CKtrDialog(kTemplate, parent, ventile, promptMode), m_pVentile(ventile) {
    BuildFromTemplate(*this, kVorlage);
    SetLabelBuddies(*this, kVorlage);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(7, 1);
    }
    for (int v = 0; v < 2; ++v)
        if (CMyComboBox* combo = TypCombo(v))
            connect(combo, qOverload<int>(&QComboBox::activated), this, [this, v] { OnTypChanged(v); });
    if (auto* zweites = qobject_cast<QCheckBox*>(FindControl(this, 1008)))
        connect(zweites, &QCheckBox::clicked, this, [this] { OnZweitesVentil(); });
}

std::unique_ptr<CKtrDialog> CDlgAbluftventil::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CAbluftVentil>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgAbluftventil>(parent, s->objekt, 1);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

// The valve index is 0 or 1 here and in the other methods. The cast is there because this method
// is const while FindControl is given a non-const page.
CMyComboBox* CDlgAbluftventil::TypCombo(int ventil) const {
    return qobject_cast<CMyComboBox*>(FindControl(const_cast<CDlgAbluftventil*>(this),
                                                  ventil == 0 ? CAbluftVentil::kIdTyp1 : CAbluftVentil::kIdTyp2));
}

// Both combos receive the same types, and row i belongs to m_Werte[i]. The combos are not emptied
// here, so the method is meant to run once per page. Without the table the lists stay empty and
// UebernimmTyp ignores every index.
void CDlgAbluftventil::FillTypes() {
    m_Werte.clear();
    CDatenbank* db = GetDatenbank();
    CSonstTable* sonst = db ? db->Sonst() : nullptr;
    if (!sonst) return;
    for (const SonstEintrag& e : sonst->Entries("ABLV")) {
        for (int v = 0; v < 2; ++v)
            if (CMyComboBox* combo = TypCombo(v)) combo->addItem(QString::fromStdString(e.bez));
        m_Werte.push_back(e.werte);
    }
}

void CDlgAbluftventil::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_bExchangeLock = true;
    CAbluftVentil& a = Ventile();
    CBindung& b = Bindung();
    b.Edit(a.m_Volumenstrom);
    b.Edit(a.m_Temperatur);
    // A stored selection of 1 opens the valve with the type list, any other value with the
    // free-text partner.
    b.ComboText(a.m_Typ1, {.mode = 2, .listShown = a.m_nAuswahl1 == 1, .partnerHint = kHintTyp, .partnerCaps = 0x18,
                           .editablePartner = true});
    b.Edit(a.m_Zeta1);
    b.ComboText(a.m_Typ2, {.mode = 2, .listShown = a.m_nAuswahl2 == 1, .partnerHint = kHintTyp, .partnerCaps = 0x18,
                           .editablePartner = true});
    b.Edit(a.m_Zeta2);
    b.CheckBox(m_pVentile->m_nZweitesVentil, 1008);
    FillTypes();
    // The stored names select their types (by prefix, either case); an empty name takes the first type.
    CWString* namen[] = {&a.m_Typ1, &a.m_Typ2};
    for (int v = 0; v < 2; ++v) {
        CMyComboBox* combo = TypCombo(v);
        if (!combo || combo->count() == 0) continue;
        const std::string name = namen[v]->GetValue();
        if (name.empty()) {
            combo->SetCurSel(0);
            namen[v]->SetValue(combo->itemText(0).toStdString());
            continue;
        }
        // The stored name is the prefix and the list text may be longer; the first match wins. A
        // name that matches nothing leaves -1, so no row is selected and UebernimmTyp later
        // changes nothing.
        int at = -1;
        for (int i = 0; i < combo->count() && at < 0; ++i)
            if (BeginntMit(combo->itemText(i).toStdString(), name)) at = i;
        combo->SetCurSel(at);
    }
    m_bExchangeLock = false;
    m_bInit = true;
    ExchangeItems(false);
    for (int v = 0; v < 2; ++v)
        if (CMyComboBox* combo = TypCombo(v)) UebernimmTyp(v, combo->currentIndex());
    OnZweitesVentil();
}

// Reads a value string of the form "minimum;maximum#diameter". For "2;50#1" the limits become 2
// and 50, a proposed coefficient becomes 2 and the diameter 1. A part whose separator is absent
// leaves the stored values as they are, and an index outside the list, such as -1 for no
// selection, is ignored.
void CDlgAbluftventil::UebernimmTyp(int ventil, int index) {
    if (index < 0 || index >= static_cast<int>(m_Werte.size())) return;
    const std::string& werte = m_Werte[static_cast<std::size_t>(index)];
    CAbluftVentil& a = Ventile();
    CWDouble& zeta = ventil == 0 ? a.m_Zeta1 : a.m_Zeta2;
    if (const auto semikolon = werte.find(';'); semikolon != std::string::npos) {
        const double minimum = StringToDouble(werte.substr(0, semikolon));
        // The text handed over runs to the end of the string, "50#1" in that example, so the
        // conversion has to stop at the "#".
        const double maximum = StringToDouble(werte.substr(semikolon + 1));
        zeta.SetLimits(minimum, maximum);
        // A resistance the program proposed follows the type; one the user typed keeps its number.
        if (zeta.GetState() != kStateUser) zeta.SetValue(minimum);
    }
    if (const auto raute = werte.find('#'); raute != std::string::npos)
        (ventil == 0 ? a.m_dD1 : a.m_dD2) = StringToDouble(werte.substr(raute + 1));
}

// The controls are stored first so that the closing exchange does not replace fresh entries in
// other fields with older values.
void CDlgAbluftventil::OnTypChanged(int ventil) {
    ExchangeItems(true);
    if (CMyComboBox* combo = TypCombo(ventil)) UebernimmTyp(ventil, combo->currentIndex());
    ExchangeItems(false);
}

// Only the inputs of the second valve are switched; its type and coefficient stay in the object
// when the box is cleared.
void CDlgAbluftventil::OnZweitesVentil() {
    ExchangeItems(true);
    const bool zweites = Ventile().m_nZweitesVentil != 0;
    // The combo has a partner edit for free text, which must be switched along with it because
    // either of the two may be the one on show.
    if (CMyComboBox* combo = TypCombo(1)) {
        combo->EnableItem(zweites);
        if (combo->Partner()) combo->Partner()->setEnabled(zweites);
    }
    if (QWidget* zeta = FindControl(this, CAbluftVentil::kIdZeta2)) zeta->setEnabled(zweites);
}

// Toggles a valve between list and free text. The call may name the type or the partner edit, by
// item or by control number, and the loop finds the valve it belongs to. The result is 1 even if
// neither valve is meant.
std::intptr_t CDlgAbluftventil::OnFreeInput(int controlId, CWerte* item) {
    CAbluftVentil& a = Ventile();
    for (int v = 0; v < 2; ++v) {
        CMyComboBox* combo = TypCombo(v);
        CWString& typ = v == 0 ? a.m_Typ1 : a.m_Typ2;
        const bool gemeint = item == &typ || controlId == typ.GetID() ||
                             (combo && (item == &combo->m_PartnerValue || controlId == combo->PartnerId()));
        if (!gemeint || !combo) continue;
        ExchangeItems(true);
        std::int32_t& auswahl = v == 0 ? a.m_nAuswahl1 : a.m_nAuswahl2;
        CWDouble& zeta = v == 0 ? a.m_Zeta1 : a.m_Zeta2;
        auswahl = auswahl ? 0 : 1;
        if (auswahl) {
            combo->ShowCombo(false);
            // The state must leave "user" before UebernimmTyp runs, or a typed coefficient would
            // survive. With 7 typed and a first type of "2;50", returning to the list gives 2.
            zeta.SetState(kStatePreset);
            combo->SetCurSel(0);
            ExchangeItems(true);  // the first type's name
            UebernimmTyp(v, 0);
        } else {
            combo->ShowEdit(false);
            // The limits of the catalogue type no longer apply to a free type, so a wide range
            // replaces them. The number stays, and the user state protects it from being replaced
            // by a type's minimum.
            zeta.SetLimits(0.1, 1000.0);
            zeta.SetState(kStateUser);
        }
        ExchangeItems(false);
        break;
    }
    return 1;
}

// Does nothing until OnInitDialog has finished, since the controls would not yet hold the stored
// values.
void CDlgAbluftventil::ApplyPage() {
    if (!m_bInit) return;
    ExchangeItems(true);
    Ventile().SetStatus(CheckItems());
}

}  // namespace kestrel::ui
