/*
 * Builds three modal dialogs from control tables and keeps their values in profile section "LuL",
 * in layout files and in printer files. The two margin dialogs share CRandDialog: m_strProject
 * names the layout, LeseRaender supplies the margins, and OnOK checks them before anything is
 * written, so a margin that is too large leaves the dialog open. Controls are found by number, so
 * templates, switch table and code have to agree on the ids. The printer dialog works differently:
 * each definition is stored at once through a print job of its own.
 */
#include "output/print/DruckDialoge.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "output/print/DialogHilfe.h"
#include "output/print/KtrPrint.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kestrel {

using ui::CtlKind;

namespace {

// The two numbers after a text are row and column, the optional second pair is the span: 0, 0, 1,
// 3 is one row across three columns. An id of -1 marks controls that no code here looks up.
const ui::DialogTemplate kTemplate163 = {
    163, "Ausdruck konfigurieren",
    {{-1, CtlKind::Label, "Seitenränder", 0, 0, 1, 3},
     {-1, CtlKind::Label, "&oben :", 1, 0},
     {1039, CtlKind::Edit, "", 1, 1},
     {-1, CtlKind::Label, "cm", 1, 2},
     {-1, CtlKind::Label, "&links :", 2, 0},
     {1040, CtlKind::Edit, "", 2, 1},
     {-1, CtlKind::Label, "cm", 2, 2},
     {1041, CtlKind::Check, "&Briefkopf drucken", 3, 0, 1, 3},
     {1042, CtlKind::Check, "&Absender drucken", 4, 0, 1, 3},
     {1043, CtlKind::Check, "&Gebäude drucken", 5, 0, 1, 3},
     {1292, CtlKind::Radio, "Kurzausdruck (2 Seiten)", 6, 0, 1, 3},
     {1293, CtlKind::Radio, "Standardausdruck", 7, 0, 1, 3},
     {1433, CtlKind::Check, "&Details drucken", 8, 0, 1, 3},
     {1502, CtlKind::Check, "&Skizze farbig", 9, 0, 1, 3},
     {-1, CtlKind::Label, "Hersteller", 10, 0, 1, 3},
     {1741, CtlKind::Check, "von Feuerstätte drucken", 11, 0, 1, 3},
     {1009, CtlKind::Check, "von Verbindungsstück drucken", 12, 0, 1, 3},
     {1010, CtlKind::Check, "von Abgasanlage drucken", 13, 0, 1, 3},
     {1, CtlKind::DefaultButton, "&Weiter", 14, 0},
     {2, CtlKind::Button, "Abbruch", 14, 1},
     {32773, CtlKind::Button, "Hilfe", 14, 2}}};

// The edits carry the same ids 1039 and 1040 as in template 163, which lets CRandDialog serve both
// dialogs.
const ui::DialogTemplate kTemplate455 = {455, "Seitenränder",
                                         {{-1, CtlKind::Label, "&oben :", 0, 0},
                                          {1039, CtlKind::Edit, "", 0, 1},
                                          {-1, CtlKind::Label, "cm", 0, 2},
                                          {-1, CtlKind::Label, "&links :", 1, 0},
                                          {1040, CtlKind::Edit, "", 1, 1},
                                          {-1, CtlKind::Label, "cm", 1, 2},
                                          {1, CtlKind::DefaultButton, "&Weiter", 2, 0},
                                          {2, CtlKind::Button, "Abbruch", 2, 1},
                                          {32773, CtlKind::Button, "Hilfe", 2, 2}}};

// Labels 1595 and 1597 start empty and get the printer names from Zeigen().
const ui::DialogTemplate kTemplate437 = {437, "Drucker definieren",
                                         {{-1, CtlKind::Label, "Drucker 1:", 0, 0},
                                          {1595, CtlKind::Label, "", 0, 1},
                                          {1596, CtlKind::Button, "Definieren...", 0, 2},
                                          {-1, CtlKind::Label, "Drucker 2:", 1, 0},
                                          {1597, CtlKind::Label, "", 1, 1},
                                          {1598, CtlKind::Button, "Definieren...", 1, 2},
                                          {1, CtlKind::DefaultButton, "Weiter", 2, 1},
                                          {32773, CtlKind::Button, "Hilfe", 2, 2}}};

// Accepts comma and point: "1,5" becomes "1.5" and then 1.5. The copy is needed because replace()
// changes its string in place. Text that is not a number, an empty edit included, gives 0.
double zahl(const QString& text) {
    return QString(text).replace(',', '.').trimmed().toDouble();
}

// Format 'g' drops trailing zeros: 1.50 is shown as "1,5" where the decimal separator is a comma.
QString randText(double cm) {
    return QString::number(cm, 'g', 6).replace('.', QString::fromStdString(DecimalSeparator()));
}

}  // namespace

CRandDialog::CRandDialog(int templateId, QWidget* parent) : CQMTDialog(templateId, parent, nullptr, 0) {
    m_nHelpContext = 245;
}

// The edits come from the derived constructor's BuildFromTemplate; before that there is nothing to
// find, and Werte() and Zeigen() use the result without a null test.
QLineEdit* CRandDialog::Edit(int id) const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CRandDialog*>(this), id));
}

Raender CRandDialog::Werte() const { return {zahl(Edit(1039)->text()), zahl(Edit(1040)->text())}; }

void CRandDialog::Zeigen(const Raender& r) {
    Edit(1039)->setText(randText(r.oben));
    Edit(1040)->setText(randText(r.links));
}

bool CRandDialog::RaenderPruefen() {
    const Raender r = Werte();
    // The limit is inclusive: 2 passes, 2.1 is refused.
    if (r.links <= 2 && r.oben <= 2) return true;
    MessageBox(FormatString(200, 0.0, 2.0) + " cm");
    // When both margins are too large, the second setFocus wins and the cursor lands in the upper
    // margin.
    if (r.links > 2) Edit(1040)->setFocus();
    if (r.oben > 2) Edit(1039)->setFocus();
    return false;
}

// A failed write is only reported: OnOK carries on after the message and closes the dialog.
void CRandDialog::RaenderSchreiben() {
    if (m_strProject.empty()) return;
    if (!SchreibeRaender(m_strProject, Werte())) MessageBox(201);
}

// Each row ties a check box to its profile key and to the value used when the key is absent.
// OnInitDialog and OnOK both walk this table, so a new switch needs a row here and a control in
// the template. The keys are stored names: spelling "Gebauede" differently would lose the user's
// saved choice and bring back the default.
const std::vector<CDlgFormularKonf::Schalter>& CDlgFormularKonf::Tabelle() {
    static const std::vector<Schalter> tabelle = {
        {1041, "Kopfdruck", 1},  {1042, "Absenderdruck", 1}, {1433, "Detail", 0},
        {1502, "Farbe", 0},      {1043, "Gebauede", 1},      {1741, "PrintHrstWRZ", 1},
        {1009, "PrintHrstVerb", 1}, {1010, "PrintHrstSchorn", 1}};
    return tabelle;
}

// The occupancy mode is read once, here; a null document counts as single occupancy.
CDlgFormularKonf::CDlgFormularKonf(QWidget* parent, const CKestrelDoc* doc)
    : CRandDialog(163, parent), m_bMehrfach(doc && doc->m_nBelegungsModus != 0) {
    ui::BuildFromTemplate(*this, kTemplate163);
    LabelsVerbinden(*this);
    // The box still shows its stored value, and OnOK writes that value back unchanged.
    ui::FindControl(this, 1502)->setEnabled(false);
    // clicked is sent for user clicks, not for setChecked(), so preselecting a form in
    // OnInitDialog does not run OnFormular.
    for (int id : {1292, 1293})
        connect(qobject_cast<QAbstractButton*>(ui::FindControl(this, id)), &QAbstractButton::clicked, this,
                [this] { OnFormular(); });
}

// 1 stands for the standard printout, 0 for the short one; the same numbers are stored under
// "Formular".
int CDlgFormularKonf::Formular() const {
    return qobject_cast<QAbstractButton*>(ui::FindControl(const_cast<CDlgFormularKonf*>(this), 1293))->isChecked() ? 1 : 0;
}

// The layout depends on the occupancy mode alone, not on the chosen radio button. m_strProject is
// set here as well, and RaenderSchreiben later writes to that path.
void CDlgFormularKonf::ReadRaender() {
    m_strProject = LayoutPfad(m_bMehrfach ? CKestrelApp::GetProfileString("LuL", "Formular1_MF", "ktr_MF2.LST")
                                          : CKestrelApp::GetProfileString("LuL", "Formular1", "ktr1.LST"));
    if (m_strProject.empty()) return;
    // A layout whose margins cannot be read shows the default values of Raender.
    Zeigen(LeseRaender(m_strProject).value_or(Raender{}));
}

// With multiple occupancy the form choice is hidden and the details switch is left alone.
// Otherwise the short printout clears and locks the details switch, so OnOK stores 0 for it; going
// back to the standard printout unlocks the box but does not tick it again.
void CDlgFormularKonf::Regeln() {
    auto* detail = qobject_cast<QCheckBox*>(ui::FindControl(this, 1433));
    for (int id : {1292, 1293}) ui::FindControl(this, id)->setVisible(!m_bMehrfach);
    if (m_bMehrfach) return;
    if (Formular() == 0) detail->setChecked(false);
    detail->setEnabled(Formular() != 0);
}

void CDlgFormularKonf::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    const int formular = CKestrelApp::GetProfileInt("LuL", "Formular", 1);
    qobject_cast<QAbstractButton*>(ui::FindControl(this, formular != 0 ? 1293 : 1292))->setChecked(true);
    ReadRaender();
    for (const Schalter& s : Tabelle())
        qobject_cast<QCheckBox*>(ui::FindControl(this, s.id))
            ->setChecked(CKestrelApp::GetProfileInt("LuL", s.key, s.standard) != 0);
    // Has to come after the radio button and the check boxes are set: run earlier, the loop could
    // tick the details box again for the short printout.
    Regeln();
}

void CDlgFormularKonf::OnFormular() {
    ReadRaender();  // the file's margins replace edited ones, as before
    Regeln();
}

void CDlgFormularKonf::OnOK() {
    if (!RaenderPruefen()) return;
    RaenderSchreiben();
    for (const Schalter& s : Tabelle())
        CKestrelApp::WriteProfileInt("LuL", s.key,
                                     qobject_cast<QCheckBox*>(ui::FindControl(this, s.id))->isChecked() ? 1 : 0);
    // With multiple occupancy the hidden buttons still hold the choice read at the start, so it is
    // written back as it was.
    CKestrelApp::WriteProfileInt("LuL", "Formular", Formular());
    done(1);
}

CDlgFormularRand::CDlgFormularRand(QWidget* parent) : CRandDialog(455, parent) {
    ui::BuildFromTemplate(*this, kTemplate455);
    LabelsVerbinden(*this);
}

// The caller puts the layout name into m_strProject before the dialog opens; here LayoutPfad's
// result replaces it, and OnOK writes to that path.
void CDlgFormularRand::ReadRaender() {
    if (m_strProject.empty()) return;
    m_strProject = LayoutPfad(m_strProject);
    Zeigen(LeseRaender(m_strProject).value_or(Raender{}));
}

void CDlgFormularRand::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    ReadRaender();
}

void CDlgFormularRand::OnOK() {
    if (!RaenderPruefen()) return;
    RaenderSchreiben();
    done(1);
}

CDlgDruckerDEF::CDlgDruckerDEF(QWidget* parent, report::CReportEngine& engine)
    : CQMTDialog(437, parent, nullptr, 0), m_Engine(engine) {
    ui::BuildFromTemplate(*this, kTemplate437);
    m_nHelpContext = 20;
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1596)), &QPushButton::clicked, this,
            [this] { OnDefinieren1(); });
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1598)), &QPushButton::clicked, this,
            [this] { OnDefinieren2(); });
}

QString CDlgDruckerDEF::Anzeige(int id) const {
    return qobject_cast<QLabel*>(ui::FindControl(const_cast<CDlgDruckerDEF*>(this), id))->text();
}

void CDlgDruckerDEF::Zeigen() {
    qobject_cast<QLabel*>(ui::FindControl(this, 1595))->setText(QString::fromStdString(m_strName1));
    qobject_cast<QLabel*>(ui::FindControl(this, 1597))->setText(QString::fromStdString(m_strName2));
}

void CDlgDruckerDEF::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    // Names set by a caller before exec() are overwritten here. The defaults are only display
    // texts for a printer not yet defined.
    m_strName1 = CKestrelApp::GetProfileString("LuL", "Drucker1", "Drucker 1");
    m_strName2 = CKestrelApp::GetProfileString("LuL", "Drucker2", "Drucker 2");
    Zeigen();
}

// Reference, key and number have to belong to the same printer, as OnDefinieren1 and OnDefinieren2
// pass them. Name and profile change only once a job is open; every earlier exit leaves both as
// they were.
void CDlgDruckerDEF::Definieren(std::string& name, const char* key, int nummer) {
    const auto& wahl = m_Engine.Dialoge().druckerWahl;
    // A missing selection function counts like a cancelled selection.
    const std::optional<QString> drucker = wahl ? wahl(this) : std::nullopt;
    if (!drucker) return;
    if (!m_pDoc) {
        MessageBox(10091);
        return;
    }
    // Gets the dialog's own engine, because the job number from OpenJob is used on m_Engine below.
    CKtrPrint print(this, m_Engine);
    std::string project;
    const int job = print.OpenJob(project, *m_pDoc);
    if (job == report::kKeinJob || job == report::kNichtVerfuegbar) {
        MessageBox(10091);  // nothing stored: the profile would name a printer no file holds
        return;
    }
    name = drucker->toStdString();
    CKestrelApp::WriteProfileString("LuL", key, name);
    const QString prj = QString::fromStdString(project);
    // The chosen printer is set for the project before the job starts, and the configuration is
    // copied while the job is still open; JobClose therefore comes last.
    m_Engine.SetPrinterInPrinterFile(job, 2, prj, -1, *drucker);
    m_Engine.PrintStart(job, 2, prj, report::kAufDrucker, 0);
    m_Engine.PrintCopyPrinterConfiguration(job, QString::fromStdString(DruckerDateiName(nummer)), 1);
    m_Engine.JobClose(job);
    Zeigen();
}

}  // namespace kestrel
