/*
 * Shows a steam-boiler calculation as four groups of rows and recalculates it after each committed
 * value. One static table, Vorlage, describes the rows and drives the construction, the binding in
 * OnInitDialog and the clipboard text, so the three stay in the same order. The dialog works on
 * its own calculator, m_Rechner: controls are stored into it, OnValueChanged recomputes it and the
 * results are written back to the controls. Its creator must fill the calculator before the dialog
 * runs, because OnInitDialog already calculates with it.
 */
#include "dialogs/waerme/DlgCalcMassenstrom.h"

#include "ui/controls/Bindung.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The item is a pointer to member, not an address, so one static table serves every dialog with
// its own calculator. A unit needs an id when its text changes at run time.
struct Zeile {
    const char* label;
    CWDouble CCalcMassenstrom::*item;
    int unitId;  // -1: a unit nobody addresses
    const char* unit;
};

struct Gruppe {
    int id;
    const char* text;
    std::vector<Zeile> zeilen;
};

// The groups in the order of the dialog's windows; the clipboard text follows it.
const std::vector<Gruppe>& Vorlage() {
    using C = CCalcMassenstrom;
    // Built on the first call and then shared. The input group 1753 must stay first: OnInitDialog
    // makes the fields of the groups after it read-only.
    static const std::vector<Gruppe> gruppen = {
        {1753, "Parameter",
         {{"Dampfmenge", &C::m_dDampfmenge, -1, "kg/h"},
          {"Wirkungsgrad", &C::m_dWirkungsgrad, -1, "%"},
          {"Abgastemperatur", &C::m_dTAbgasKessel, -1, "°C"},
          {"Dampftemperatur", &C::m_dTDampf, -1, "°C"},
          {"Speisewassertemperatur", &C::m_dTSpeisewasser, -1, "°C"},
          {"Luftmenge stöchiometrisch", &C::m_dLuftmenge, -1, "m³/kg"},
          {"Luftüberschusss", &C::m_dLuftueberschuss, -1, ""},
          {"Heizwert", &C::m_dHeizwert, -1, "kJ/kg"}}},
        {1754, "Ergebnis",
         {{"Brennstoffmenge", &C::m_dBrennstoffmenge, 1751, "kg/h"},
          {"Nennwärmeleistung", &C::m_dNennleistung, -1, "kW"},
          {"Normvolumenstrom", &C::m_dNormvolumenstrom, -1, "m³/h"},
          {"Feuerungswärmeleistung", &C::m_dFeuerungsleistung, -1, "kW"},
          {"Betriebsvolumenstrom", &C::m_dBetriebsvolumenstrom, -1, "m³/h"}}},
        {1755, "Speisewasser",
         {{"Druck", &C::m_dDruckSpeisewasser, -1, "bar"},
          {"Wärmeinhalt", &C::m_dHSpeisewasser, -1, "kJ/kg"},
          {"Spezifisches Volumen", &C::m_dVSpeisewasser, -1, "m³/t"}}},
        {1756, "Dampf",
         {{"Druck", &C::m_dDruckDampf, -1, "bar"},
          {"Wärmeinhalt", &C::m_dHDampf, -1, "kJ/kg"},
          {"Spezifisches Volumen", &C::m_dVDampf, -1, "m³/kg"},
          {"Dichte", &C::m_dRhoDampf, -1, "kg/m³"},
          {"Verdampfungswärme", &C::m_dVerdampfungswaerme, -1, "kJ/kg"}}},
    };
    return gruppen;
}

}  // namespace

// The base class gets the address of m_Rechner before that member is constructed, so at this point
// it may be kept but not used.
CDlgCalcMassenstrom::CDlgCalcMassenstrom(QWidget* parent) : CQMTDialog(kTemplate, parent, &m_Rechner, 1) {
    setWindowTitle(QString::fromUtf8("Ermitteln Abgasmassenstrom"));
    auto* layout = new QVBoxLayout(this);
    for (const Gruppe& g : Vorlage()) {
        std::vector<ControlSpec> controls;
        int row = 0;
        for (const Zeile& z : g.zeilen) {
            controls.push_back({-1, K::Label, z.label, row, 0});
            // The edit takes the id of its item; the clipboard text finds the value's control
            // again by that id.
            controls.push_back({(m_Rechner.*z.item).GetID(), K::Edit, "", row, 1});
            controls.push_back({z.unitId, K::Label, z.unit, row, 2});
            ++row;
        }
        auto* box = new QGroupBox(QString::fromUtf8(g.text), this);
        SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", controls});
        layout->addWidget(box);
    }
    // One column of names, values and units through all four groups, each
    // name on one line.
    int breite = 0;
    // Each group has a grid of its own, so their columns line up only if all get the same minimum.
    // The widest label of the dialog sets it.
    for (QLabel* l : findChildren<QLabel*>()) {
        l->setWordWrap(false);
        breite = std::max(breite, l->sizeHint().width());
    }
    for (QGroupBox* box : findChildren<QGroupBox*>())
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            grid->setColumnMinimumWidth(0, breite);
            // Wide enough for the longer unit that OnInitDialog may put into label 1751, so the
            // change does not shift the columns.
            grid->setColumnMinimumWidth(2, QFontMetrics(font()).horizontalAdvance(QString::fromUtf8("m³n/h")));
            grid->setColumnStretch(1, 1);
        }
    auto* buttons = new QHBoxLayout;
    for (const auto& [id, text] : {std::pair{1, "Übernahme"}, {2, "Abbrechen"}, {1752, "Zwischenablage"}}) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // With autoDefault off, a focused button does not take over Enter; it stays with button 1.
        b->setAutoDefault(false);
        b->setDefault(id == 1);
        SetControlId(b, id);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(qobject_cast<QPushButton*>(FindControl(this, 1752)), &QPushButton::clicked, this,
            [this] { OnZwischenablage(); });
}

CDlgCalcMassenstrom::~CDlgCalcMassenstrom() = default;

void CDlgCalcMassenstrom::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    CBindung& b = Bindung();
    bool ergebnis = false;
    for (const Gruppe& g : Vorlage()) {
        // Once a group other than 1753 has been met, this stays true for the rest of the table.
        ergebnis = ergebnis || g.id != 1753;
        for (const Zeile& z : g.zeilen)
            if (CParsedEdit* edit = b.Edit(m_Rechner.*z.item); edit && ergebnis) edit->SetReadOnly(true);
    }
    if (m_Rechner.m_nModusMassenstrom > 3)
        if (auto* unit = qobject_cast<QLabel*>(FindControl(this, 1751))) unit->setText(QString::fromUtf8("m³n/h"));
    // One calculation before the first display, so that the results match the inputs the creator
    // copied in.
    m_Rechner.OnValueChanged(m_Rechner.m_dDampfmenge);
    ExchangeItems(false);
}

// The store must come first so that the calculation sees the other fields too, and the display
// last so that the results appear. Without an item the values are just stored and shown again.
std::intptr_t CDlgCalcMassenstrom::OnItemEdited(int, CWerte* item) {
    ExchangeItems(true);
    if (item) m_Rechner.OnValueChanged(*item);
    ExchangeItems(false);
    return 1;
}

QString CDlgCalcMassenstrom::ClipboardText() const {
    // FindControl wants a non-const widget; nothing is changed through it.
    auto* self = const_cast<CDlgCalcMassenstrom*>(this);
    QString text;
    // Values are read from the controls, so the text has the number format and the unit the user
    // sees. An id without an edit or a label gives an empty string.
    const auto shown = [self](int id) {
        const QWidget* w = FindControl(self, id);
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
        if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
        return QString();
    };
    for (const Gruppe& g : Vorlage()) {
        if (!text.isEmpty()) text += "\r\n";
        text += QString::fromUtf8(g.text) + "\r\n";
        for (const Zeile& z : g.zeilen) {
            const QString unit = z.unitId != -1 ? shown(z.unitId) : QString::fromUtf8(z.unit);
            // Padding counts characters, not UTF-8 bytes, so umlauts do not shift the colon.
            // "Druck" gets 25 blanks before it, and a value "10,0" six blanks before the number.
            // Longer texts are not cut.
            text += QString::fromUtf8(z.label).leftJustified(30) + ":" +
                    shown((m_Rechner.*z.item).GetID()).rightJustified(10) + " " + unit + "\r\n";
        }
    }
    return text + "\r\n";
}

void CDlgCalcMassenstrom::OnZwischenablage() {
    if (QClipboard* clipboard = QApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(ClipboardText());
    }
    // The focus leaves the button and returns to the first input.
    if (QWidget* first = FindControl(this, m_Rechner.m_dDampfmenge.GetID())) first->setFocus();
}

}  // namespace kestrel::ui
