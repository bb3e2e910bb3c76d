/*
 * Edits general calculation settings held in three places: profile entries described by one table,
 * the calculation type and input limits behind global functions, and optionally a value structure
 * of the caller. The constructor loads the profile, lets the caller's values override part of it
 * and builds the controls from the table. From then on Lesen() carries the controls' state into
 * m_Werte and the two global settings, and Anzeigen() carries it back. OnWeiter() writes the
 * table's entries and the caller's structure; the data path is stored separately by its own
 * button.
 */
#include "dialogs/voreinstellung/DlgVoreinstellung.h"

#include "app/start/KestrelAppInstance.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/SmallControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {
// Positions in Tabelle(), and so in m_Werte and m_Boxen too. A row inserted or moved in the table
// needs the same change here, or the named accesses hit the wrong setting.
enum Index { kKondensat, kHose, kGas, kStroem, kDin, kSchichten, kPwu, kRingspalt, kA3 };
// The input limit mode is the radio id minus kGrenzeStandard, so 1334 stands for mode 2; the three
// ids must stay consecutive.
constexpr int kArtFrei = 1330, kArtRestriktiv = 1331, kGrenzeStandard = 1332;
}  // namespace

// Section and key name the stored entry, so renaming either one cuts the link to values already
// saved. The number after them is the default for a missing entry.
const std::array<CDlgVoreinstellung::Schalter, 9>& CDlgVoreinstellung::Tabelle() {
    static const std::array<Schalter, 9> t{{
        {1455, "Kondensation", "Kondensat", 0, "&Kondensationswärme berücksichtigen"},
        {1482, "ZETAVorEin", "Hose", 1, "ZETA-Wert Hosenstück automatisch setzen"},
        {1459, "Gaskonstante", "R", 0, "interpolieren zwischen trocknen und feuchten Bereich der Abgasanlage"},
        {1715, "Wrz", "StroemSicherung", 1, "Strömungssicherung berücksichtigen (EF)"},
        {1554, "Sauger", "DIN18160", 0, "Nachweis nach DIN18160 (bei Festbrennstoffen u. aktivem Rauchsauger)"},
        {1721, "WDW", "Schichten", 1,
         "über Schichtenaufbau ermitteln (nur bei Abgasanlagen im Schacht o. Hinterlüftung)"},
        {1556, "WRZ", "PwuModus", 0, "Berechnung Mehrfachbelegung mit Überdruck nach EN13384-2 A1"},
        {1557, "Global", "RSVariante", 1, "Berechnung Temperaturübergänge Ringspalt nach EN13384-2"},
        {1558, "Global", "EN13384A3", 0,
         "Überarbeitung EN13384 in 2012 (Details in 'Information zur aktuellen Version')"},
    }};
    return t;
}

CDlgVoreinstellung::CDlgVoreinstellung(QWidget* parent, VoreinstellungWerte* werte)
    : QDialog(parent), m_pWerte(werte), m_pArt(new QButtonGroup(this)), m_pGrenzen(new QButtonGroup(this)) {
    setWindowTitle("Allgemeine Voreinstellungen");
    const auto& t = Tabelle();
    for (std::size_t i = 0; i < t.size(); ++i) m_Werte[i] = CKestrelApp::GetProfileInt(t[i].section, t[i].key, t[i].standard);
    // The caller's values take precedence over the profile for these five; the other four come
    // from the profile alone.
    if (werte) {
        m_Werte[kKondensat] = werte->kondensation;
        m_Werte[kGas] = werte->gaskonstante;
        m_Werte[kSchichten] = werte->schichten;
        m_Werte[kRingspalt] = werte->ringspaltA ? 1 : 0;
        m_Werte[kA3] = werte->en13384A3 ? 1 : 0;
    }

    auto* layout = new QVBoxLayout(this);
    auto radios = [this](QButtonGroup* group, const char* title, std::initializer_list<std::pair<int, const char*>> items) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        box->setObjectName(title);
        auto* l = new QHBoxLayout(box);
        for (const auto& [id, text] : items) {
            auto* r = new QRadioButton(QString::fromUtf8(text), box);
            // The id is set twice on purpose: Radio() finds the button by object name, while
            // Lesen() gets the id from the group.
            r->setObjectName(QString::number(id));
            group->addButton(r, id);
            l->addWidget(r);
        }
        return box;
    };
    layout->addWidget(radios(m_pArt, "Berechnungsart",
                             {{kArtFrei, "keine Einschränkungen"}, {kArtRestriktiv, "Restriktiv, Hausschornsteine+TÜV-Vorgaben"}}));
    QGroupBox* grenzen = radios(m_pGrenzen, "Eingabegrenzen",
                                {{1332, "Standard"}, {1333, "Erweitert"}, {1334, "Keine Eingabegrenzen"}});
    // Replaces the title set as object name by the helper, because OnBerechnungsart() looks the
    // box up as "1311".
    grenzen->setObjectName("1311");
    layout->addWidget(grenzen);
    for (std::size_t i = 0; i < t.size(); ++i) {
        m_Boxen[i] = new QCheckBox(QString::fromUtf8(t[i].text), this);
        m_Boxen[i]->setObjectName(QString::number(t[i].id));
        layout->addWidget(m_Boxen[i]);
    }
    auto* unten = new QHBoxLayout;
    auto* pfad = new QPushButton("&Datenpfad...", this);
    auto* weiter = new QPushButton("&Weiter", this);
    auto* abbruch = new QPushButton("Abbruch", this);
    weiter->setDefault(true);
    unten->addWidget(pfad);
    unten->addStretch();
    unten->addWidget(weiter);
    unten->addWidget(abbruch);
    layout->addLayout(unten);
    connect(pfad, &QPushButton::clicked, this, [this] { OnDatenpfad(); });
    connect(weiter, &QPushButton::clicked, this, [this] { OnWeiter(); });
    connect(abbruch, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_pArt, &QButtonGroup::idClicked, this, [this](int) { OnBerechnungsart(); });

    // Every opening makes the calculation restrictive; the 2012 revision keeps its profile value.
    SetRestrictiveCalcFlag(1);
    Radio(kArtFrei)->setEnabled(false);
    Box(1558)->setEnabled(false);
    // Must run before OnBerechnungsart(), which begins by reading the controls: the boxes are
    // still unticked here, and reading them first would set all loaded values to 0.
    Anzeigen();
    OnBerechnungsart();
}

QCheckBox* CDlgVoreinstellung::Box(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QRadioButton* CDlgVoreinstellung::Radio(int id) const { return findChild<QRadioButton*>(QString::number(id)); }

// Gives the value as of the last Lesen() or forced change, not the box's present tick; -1 means
// the id is not in the table.
int CDlgVoreinstellung::Wert(int id) const {
    const auto& t = Tabelle();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].id == id) return m_Werte[i];
    return -1;
}

// setChecked() does not emit idClicked, so showing the values does not call OnBerechnungsart()
// again.
void CDlgVoreinstellung::Anzeigen() {
    for (std::size_t i = 0; i < m_Boxen.size(); ++i) m_Boxen[i]->setChecked(m_Werte[i] != 0);
    if (auto* r = Radio(RestrictiveCalcFlag() ? kArtRestriktiv : kArtFrei)) r->setChecked(true);
    if (auto* r = Radio(kGrenzeStandard + InputLimitMode())) r->setChecked(true);
}

void CDlgVoreinstellung::Lesen() {
    // A tick knows only 0 and 1, so a stored value of 2 comes back as 1.
    for (std::size_t i = 0; i < m_Boxen.size(); ++i) m_Werte[i] = m_Boxen[i]->isChecked() ? 1 : 0;
    // checkedId() is -1 while no button of the group is checked; the setting then stays as it is.
    if (m_pArt->checkedId() > 0) SetRestrictiveCalcFlag(m_pArt->checkedId() == kArtRestriktiv ? 1 : 0);
    if (m_pGrenzen->checkedId() > 0) SetInputLimitMode(m_pGrenzen->checkedId() - kGrenzeStandard);
}

void CDlgVoreinstellung::OnBerechnungsart() {
    // Ticks made since the last reading are fetched first, otherwise Anzeigen() at the end would
    // reset them to the older values.
    Lesen();
    const bool restriktiv = RestrictiveCalcFlag() != 0;
    for (const char* name : {"1311", "1332", "1333", "1334", "1455", "1459"})
        if (auto* w = findChild<QWidget*>(name)) w->setEnabled(!restriktiv);
    // The restrictive type forces standard limits and clears both greyed settings. A condensation
    // value loaded as 1 is thus shown unticked, and "Weiter" stores 0.
    if (restriktiv) {
        SetInputLimitMode(kInputLimitStandard);
        m_Werte[kKondensat] = 0;
        m_Werte[kGas] = 0;
    }
    Anzeigen();
}

void CDlgVoreinstellung::OnWeiter() {
    // The check boxes have no handler of their own, so their last state is collected here.
    // Disabled boxes are read as well, which carries the value of 1558 through.
    Lesen();
    CKestrelApp::WriteProfileInt("Global", "Tuev", RestrictiveCalcFlag());
    CKestrelApp::WriteProfileInt("Global", "Grenzen", InputLimitMode());
    const auto& t = Tabelle();
    for (std::size_t i = 0; i < t.size(); ++i) CKestrelApp::WriteProfileInt(t[i].section, t[i].key, m_Werte[i]);
    if (m_pWerte) {
        m_pWerte->kondensation = m_Werte[kKondensat];
        m_pWerte->gaskonstante = m_Werte[kGas];
        m_pWerte->schichten = m_Werte[kSchichten];
        m_pWerte->ringspaltA = m_Werte[kRingspalt] != 0;
        m_pWerte->en13384A3 = m_Werte[kA3] != 0;
    }
    done(1);
}

void CDlgVoreinstellung::OnDatenpfad() {
    const std::string folder = CKestrelApp::GetProfileString("Global", "DatPfad", "");
    // With no folder stored yet, the chooser gets a text from the string table as its title.
    const std::string title = folder.empty() ? LoadString(10418) : folder;
    std::string path = folder;
    ui::CFolderBrowse chooser;
    if (!chooser.BrowseForFolder(this, title, path)) return;
    // Written at once, however the dialog ends.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // Trailing separators are gone by now, but a lone "/" survives through the size check:
    // "/data//" is stored as "/data", the root as "/".
    CKestrelApp::WriteProfileString("Global", "DatPfad", path);
}

}  // namespace kestrel
