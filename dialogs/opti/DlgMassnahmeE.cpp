/*
 * Builds the catalogue from one table, which drives both the layout and the binding, so a button's
 * control, pictures, label and measure share one index. The constructor registers the pictures,
 * creates the controls and makes an empty group for each button. OnInitDialog then hands each
 * group its button and the address of the measure value it edits in m_Opti. The values therefore
 * have to be filled in before the dialog is initialised.
 */
#include "dialogs/opti/DlgMassnahmeE.h"

#include "ui/controls/BitmapButtons.h"
#include "ui/controls/QMTMessages.h"


// Q_INIT_RESOURCE declares a function where it is expanded, so it has to stand outside every
// namespace; within kestrel the name would not match the generated one.
static void InitMassnahmenBilder() { Q_INIT_RESOURCE(massnahmen); }

// The comma expression turns the void call into a bool, so it can initialise a static, which
// happens on the first call only.
void kestrel::MassnahmenBilderLaden() {
    static const bool geladen = (InitMassnahmenBilder(), true);
    (void)geladen;
}

namespace kestrel {

using ui::CtlKind;

// The order counts: the first five rows form the pressure group. The array size is fixed by
// kAnzahl, so a missing row would still compile and leave a zeroed entry with null texts at the
// end. Two rows share pictures and text but differ in control and measure.
const std::array<CDlgMassnahmeE::Knopf, COpti_E::kAnzahl>& CDlgMassnahmeE::Knoepfe() {
    static const std::array<Knopf, COpti_E::kAnzahl> t{{
        {1482, "OPTIM_", "Querschnitt optimieren", COpti_E::kQuerschnitt},
        {1483, "SANA_", "Sanierung durchführen", COpti_E::kSanierungDruck},
        {1484, "EINTRITT_", "Gestaltung Eintritt", COpti_E::kEintritt},
        {1485, "ZULUFT_", "Zuluft", COpti_E::kZuluft},
        {1496, "SAUGER_", "Rauchsauger", COpti_E::kSauger},
        {1486, "SCHORNFUA_", "Feuchte Betriebsweise", COpti_E::kFeucht},
        {1488, "VERBISO_", "Isolierung Verbindungsstück", COpti_E::kDaemmungVerb},
        {1487, "KALTFREI_", "Isolierung Kaltbereich und Freien", COpti_E::kDaemmungKalt},
        {1489, "BAUWECH_", "Andere Bauart Schornstein / Isolierung Einsatzrohr", COpti_E::kBauart},
        {1490, "NEBVOR_", "Einbau Nebenluftvorrichtung", COpti_E::kNebenluft},
        {1491, "KOND_", "Berücksichtigung der Kondensationswärme", COpti_E::kKondensation},
        {1494, "SANA_", "Sanierung durchführen", COpti_E::kSanierungTemperatur},
    }};
    return t;
}

namespace {

// Two columns: the pressure group (five buttons) left, the temperature group right.
ui::DialogTemplate Vorlage() {
    ui::DialogTemplate t{CDlgMassnahmeE::kTemplate, "Maßnahmenkatalog", {}};
    t.controls.push_back({1312, CtlKind::Label, "Wählen Sie die Maßnahmen, die durchgeführt werden sollen:", 0, 0, 1, 4});
    t.controls.push_back({1310, CtlKind::Label, "Druckbedingung nicht erfüllt", 1, 0, 1, 2});
    t.controls.push_back({1311, CtlKind::Label, "Temperaturbedingung nicht erfüllt", 1, 2, 1, 2});
    const auto& knoepfe = CDlgMassnahmeE::Knoepfe();
    for (std::size_t i = 0; i < knoepfe.size(); ++i) {
        const bool druck = i < 5;
        // Both groups start at row 2: index 4 lands in row 6 on the left, index 5 in row 2 on the
        // right, and index 11 in row 8, just above the closing buttons in row 9. A sixth pressure
        // measure needs the 5 changed in both places.
        const int row = 2 + static_cast<int>(druck ? i : i - 5);
        const int column = druck ? 0 : 2;
        // The label follows its button: it greys with it.
        t.controls.push_back({knoepfe[i].control, CtlKind::BitmapButton, knoepfe[i].bilder, row, column});
        t.controls.push_back({-1, CtlKind::Label, knoepfe[i].text, row, column + 1});
    }
    t.controls.push_back({1, CtlKind::DefaultButton, "&Lösung", 9, 1});
    t.controls.push_back({2, CtlKind::Button, "Abbruch", 9, 2});
    t.controls.push_back({32773, CtlKind::Button, "Hilfe", 9, 3});
    return t;
}

}  // namespace

CDlgMassnahmeE::CDlgMassnahmeE(QWidget* parent) : CQMTDialog(kTemplate, parent, nullptr, 1) {
    MassnahmenBilderLaden();
    const ui::DialogTemplate t = Vorlage();
    ui::BuildFromTemplate(*this, t);
    setWindowTitle(QString::fromUtf8(t.title));
    m_nHelpContext = 238;
    for (int id : {1310, 1311, 1312}) MarkControl(id);
    // One group per button, not one per column, so no two measures share a group.
    for (auto& g : m_Gruppen) g = std::make_unique<ui::CQMTBitmapButtonGroup>();
}

CDlgMassnahmeE::~CDlgMassnahmeE() = default;

// The groups made in the constructor must exist by now. Attaching here instead of there leaves the
// caller time to fill the measures first.
void CDlgMassnahmeE::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    const auto& knoepfe = Knoepfe();
    for (std::size_t i = 0; i < knoepfe.size(); ++i)
        m_Gruppen[i]->AddButton(this, knoepfe[i].control, true, &m_Opti.Wert(knoepfe[i].massnahme));
}

// Null when the number belongs to no control or to one of another kind, such as the label 1310.
ui::CQMTBitmapButton* CDlgMassnahmeE::Button(int control) const {
    return dynamic_cast<ui::CQMTBitmapButton*>(ui::FindControl(const_cast<CDlgMassnahmeE*>(this), control));
}

}  // namespace kestrel
