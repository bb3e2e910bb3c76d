/*
 * Decides whether the reminder about an ageing heat generator database is due, and builds three
 * dialogs around that database. The reminder and the order dialog share the profile section
 * "Datenbank": the order dialog's check box writes Anzeige_W, which WdbErinnerungFaellig tests
 * first. The information dialog shows an RTF file and ends with 1 for accepting and 2 for
 * refusing. The last dialog lets the user choose between updating an existing entry and adding a
 * new one, and keeps that choice in m_nWahl.
 */
#include "masterdata/waermedb/DlgWrzDbInfo.h"

#include "app/start/StartValues.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Uhr.h"
#include "foundation/util/Paths.h"
#include "output/print/DblPrint.h"
#include "platform/report/Rtf.h"
#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <ctime>
#include <regex>

namespace kestrel {

using ui::CtlKind;

// --- The reminder ----------------------------------------------------------------------------

bool WdbErinnerungFaellig() {
    // Any value but 0 switches the reminder off for good; the check box 1008 of CDlgWdbBestell
    // sets it.
    if (CKestrelApp::GetProfileInt("Datenbank", "Anzeige_W", 0) != 0) return false;
    // The year comes first here. A text in the order month/year, such as "06/2000", would give the
    // year 6 and fail the range check below, so no reminder appears.
    const std::string stand = CKestrelApp::GetProfileString("Datenbank", "Stand_W", "2000/06");
    const auto strich = stand.find('/');
    if (strich == std::string::npos) return false;
    // atoi gives 0 for text without leading digits, which the range check rejects as well.
    const int jahr = std::atoi(stand.substr(0, strich).c_str());
    const int monat = std::atoi(stand.substr(strich + 1).c_str());
    if (jahr < 1900 || monat < 1 || monat > 12) return false;
    std::tm tag{};
    // std::tm counts years from 1900 and months from 0, so "2000/06" becomes 100 and 5.
    tag.tm_year = jahr - 1900;
    tag.tm_mon = monat - 1;
    tag.tm_mday = 1;
    // A negative value lets mktime work out itself whether daylight saving time applies on that
    // day.
    tag.tm_isdst = -1;
    const std::time_t beginn = std::mktime(&tag);
    if (beginn == static_cast<std::time_t>(-1)) return false;
    const std::time_t jetzt = std::chrono::system_clock::to_time_t(Jetzt());
    // Whole days since the first of the month in local time, the fraction cut off. A date in the
    // future gives a negative count or 0 and so no reminder.
    const auto tage = static_cast<long long>(std::difftime(jetzt, beginn)) / 86400;
    // Due from the 400th day on: for "2000/06", counted from 1 June 2000, that is 6 July 2001.
    return tage > 399;
}

// --- 551 -------------------------------------------------------------------------------------

namespace {
const ui::DialogTemplate kTemplate551 = {
    CDlgWrzDbInfo::kTemplate, "Info Wärmeerzeugerdatenbank",
    {{1775, CtlKind::Label, "", 0, 0, 1, 2},
     {1776, CtlKind::DefaultButton, "Akzeptieren", 1, 0},
     {1777, CtlKind::Button, "NICHT akzeptieren", 1, 1}}};
}  // namespace

CDlgWrzDbInfo::CDlgWrzDbInfo(QWidget* parent) : QDialog(parent) {
    ui::BuildFromTemplate(*this, kTemplate551);
    auto* text = new QTextEdit(this);
    text->setReadOnly(true);
    // The label only holds the place; the read-only text edit takes over its id 1775, so Text()
    // works only after this call.
    ui::ReplaceControl(*this, 1775, text);
    resize(540, 440);
    ui::OnButton(*this, 1776, [this] { done(1); });
    ui::OnButton(*this, 1777, [this] { done(2); });
}

QTextEdit* CDlgWrzDbInfo::Text() const {
    return qobject_cast<QTextEdit*>(ui::FindControl(const_cast<CDlgWrzDbInfo*>(this), 1775));
}

void CDlgWrzDbInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bGeladen) return;
    // Caption and file name are read at the first show rather than in the constructor, which
    // leaves the opener time to set them. The flag keeps a later show from loading the file again.
    m_bGeladen = true;
    // An empty caption leaves the window with its present title.
    if (!m_strCaption.empty()) setWindowTitle(QString::fromStdString(m_strCaption));
    // A missing file leaves the text empty; the buttons work all the same.
    QFile datei(QString::fromStdString(GetProgramDir() + "/" + m_strDatei));
    if (datei.open(QIODevice::ReadOnly)) report::LeseRtf(datei.readAll(), *Text()->document(), 0);
    // Put off until control is back in the event loop, so that the text starts at its top once the
    // show has been handled.
    QTimer::singleShot(0, this, [this] { Text()->moveCursor(QTextCursor::Start); });
}

// --- 427 -------------------------------------------------------------------------------------

namespace {
const char* const kGruss =
    "Sehr geehrter Anwender,\n\ndie in dem Schornsteinquerschnittsberechnungsprogramm integrierte "
    "Wärmeerzeugerdatenbank sollte regelmäßig aktualisiert werden.\nDie Wärmeerzeugerdatenbank hat den Stand %s.";
const char* const kBitte =
    "Sollten Sie Interesse an einer Aktualisierung der Daten haben, klicken Sie auf \"Bestellung\", um ein "
    "Bestellformular auszudrucken. Schicken oder Faxen Sie die Bestellung bitte an folgende Adresse:";
// The five places are filled in the order firm, street, town, telephone, fax; the Format call in
// the constructor has to keep to it.
const char* const kAdresse = "%s\n%s\n%s\nTel.:%s\nFax:%s";

const ui::DialogTemplate kTemplate427 = {
    CDlgWdbBestell::kTemplate, "Info Wärmeerzeugerdatenbank",
    {{1565, CtlKind::Label, "", 0, 0, 1, 2},
     {1567, CtlKind::Label, "", 1, 0, 1, 2},
     {1568, CtlKind::Label, "", 2, 0, 1, 2},
     {1008, CtlKind::Check, "Diese Information in Zukunft nicht mehr anzeigen.", 3, 0, 1, 2},
     {1, CtlKind::DefaultButton, "OK", 4, 0},
     {1564, CtlKind::Button, "&Bestellung", 4, 1}}};

// Texts with the id -1 are fixed and not meant to be looked up. The numbered labels in the two
// middle columns start empty, and the constructor does not fill them. The diameter row has a value
// in the first of these columns only.
const ui::DialogTemplate kTemplate196 = {
    CDlgWDBEntscheid::kTemplate, "Wärmeerzeugerdatenbank",
    {{-1, CtlKind::Label, "Ein Wärmeerzeuger mit den selben Daten befindet sich bereits in der Datenbank !", 0, 0, 1, 4},
     {-1, CtlKind::Label, "Leistung", 1, 0}, {1141, CtlKind::Label, "", 1, 1}, {1142, CtlKind::Label, "", 1, 2},
     {-1, CtlKind::Label, "kW", 1, 3},
     {-1, CtlKind::Label, "CO2-Gehalt", 2, 0}, {1143, CtlKind::Label, "", 2, 1}, {1144, CtlKind::Label, "", 2, 2},
     {-1, CtlKind::Label, "%", 2, 3},
     {-1, CtlKind::Label, "Massenstrom", 3, 0}, {1145, CtlKind::Label, "", 3, 1}, {1146, CtlKind::Label, "", 3, 2},
     {-1, CtlKind::Label, "kg/s", 3, 3},
     {-1, CtlKind::Label, "Ab.temperatur", 4, 0}, {1147, CtlKind::Label, "", 4, 1}, {1148, CtlKind::Label, "", 4, 2},
     {-1, CtlKind::Label, "°C", 4, 3},
     {1232, CtlKind::Label, "Förderdruck", 5, 0}, {1149, CtlKind::Label, "", 5, 1}, {1150, CtlKind::Label, "", 5, 2},
     {-1, CtlKind::Label, "Pa", 5, 3},
     {-1, CtlKind::Label, "Durchmesser", 6, 0}, {1151, CtlKind::Label, "", 6, 1}, {-1, CtlKind::Label, "m", 6, 3},
     {-1, CtlKind::Label, "erfaßt in", 7, 0}, {1153, CtlKind::Label, "", 7, 1}, {1154, CtlKind::Label, "", 7, 2},
     {-1, CtlKind::Label, "Wählen Sie unter folgenden Möglichkeiten aus und bestätigen Sie durch ENTER", 8, 0, 1, 4},
     {1239, CtlKind::Radio, "Daten aktualisieren", 9, 0, 1, 2},
     {1240, CtlKind::Radio, "Daten hinzufügen", 9, 2, 1, 2},
     {1, CtlKind::DefaultButton, "Weiter", 10, 0}, {2, CtlKind::Button, "Abbruch", 10, 2}}};

QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CDlgWdbBestell::CDlgWdbBestell(QWidget* parent) : QDialog(parent) {
    ui::BuildFromTemplate(*this, kTemplate427);
    setMinimumWidth(520);
    // A key missing from the profile gives an empty string, so the address block then shows an
    // empty line or a bare "Tel.:" or "Fax:".
    const auto profil = [](const char* key) { return CKestrelApp::GetProfileString("Datenbank", key, ""); };
    m_strFirma = profil("BestellFirma");
    m_strStrasse = profil("BestellStrasse");
    m_strOrt = profil("BestellOrt");
    m_strTel = profil("BestellTel");
    m_strFax = profil("BestellFax");
    m_bNichtMehr = CKestrelApp::GetProfileInt("Datenbank", "Anzeige_W", 0);
    const auto label = [this](int id) { return qobject_cast<QLabel*>(ui::FindControl(this, id)); };
    // Shown as month/year when the profile holds no date; the reminder reads its own default.
    label(1565)->setText(q(text::Format(kGruss, CKestrelApp::GetProfileString("Datenbank", "Stand_W", "06/2000"))));
    label(1567)->setText(QString::fromUtf8(kBitte));
    label(1568)->setText(q(text::Format(kAdresse, m_strFirma, m_strStrasse, m_strOrt, m_strTel, m_strFax)));
    for (int id : {1565, 1567, 1568}) label(id)->setStyleSheet("color: rgb(0,0,255);");
    auto* box = qobject_cast<QCheckBox*>(ui::FindControl(this, 1008));
    box->setChecked(m_bNichtMehr != 0);
    // clicked comes only from the user, so the setChecked above does not write the profile. The
    // setting is stored with the click itself and holds however the dialog is closed.
    connect(box, &QCheckBox::clicked, this, [this](bool an) {
        m_bNichtMehr = an ? 1 : 0;
        CKestrelApp::WriteProfileInt("Datenbank", "Anzeige_W", m_bNichtMehr);
    });
    ui::OnButton(*this, 1, [this] { done(1); });
    // Printing leaves the dialog open; only the button above ends it here.
    ui::OnButton(*this, 1564, [this] { OnBestellung(); });
}

void CDlgWdbBestell::OnBestellung() {
    const AnwenderDaten& a = Anwender();
    // The sender is the program's user, the recipient the address the constructor read from the
    // profile. m_strTel is shown in the dialog but not handed to the form.
    const BestellAdressen adressen{.name1 = a.name1, .name2 = a.name2, .str = a.strasse, .plzOrt = a.plzOrt,
                                   .tel = a.tel, .fax = a.fax, .bestName1 = m_strFirma, .bestStr = m_strStrasse,
                                   .bestOrt = m_strOrt, .bestFax = m_strFax};
    CDblPrint druck(this, "bestwdb.lst", "Bestellformular drucken");
    druck.PrintOrderForm(CKestrelApp::GetProfileInt("LuL", "Designer", 0), adressen);
}

// --- 196 -------------------------------------------------------------------------------------

CDlgWDBEntscheid::CDlgWDBEntscheid(QWidget* parent) : QDialog(parent) {
    ui::BuildFromTemplate(*this, kTemplate196);
    // 0 stands for updating the existing entry, 1 for adding a new one. Neither button is checked
    // here, so m_nWahl keeps its initial value until the first click.
    const std::pair<int, int> knoepfe[] = {{1239, 0}, {1240, 1}};
    for (const auto& [id, wahl] : knoepfe)
        connect(qobject_cast<QRadioButton*>(ui::FindControl(this, id)), &QRadioButton::clicked, this,
                [this, w = wahl] { m_nWahl = w; });
    // m_nWahl changes with the click on a radio button, before either of these buttons, and
    // "Abbruch" does not set it back. The caller has to look at the result first and use the
    // choice only after 1.
    ui::OnButton(*this, 1, [this] { done(1); });
    ui::OnButton(*this, 2, [this] { done(2); });
}

}  // namespace kestrel
