/*
 * Offers the materials of the table SONST with their roughness and returns the number of the
 * chosen one. Each list item carries a text of name, TAB and "r=" number, and that text is the
 * only store: RauheitAusText reads the number back out of it when needed. CDlgRauhHin builds a
 * text of the same form from two checked fields, and CDlgRauhAus::OnHinzufuegen adds it to the
 * list and to the profile. In the table and in the profile an @ stands where the list has a TAB.
 */
#include "dialogs/rohr/DlgRauh.h"

#include "components/flue/bauart/Bauart.h"
#include "dialogs/rohr/Beschriftung.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "foundation/units/UnitTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

const DialogTemplate kVorlage139 = {139,
                                    "Auswahl mittlere Rauhigkeit Innenschale",
                                    {{1160, K::List, "", 0, 0, 5, 1},
                                     {1, K::DefaultButton, "&Weiter", 0, 1},
                                     {2, K::Button, "Abbrechen", 1, 1},
                                     {1161, K::Button, "&Hinzufügen...", 2, 1},
                                     {1162, K::Button, "&Als Vorschlag", 3, 1},
                                     {32773, K::Button, "Hilfe", 4, 1}}};

const DialogTemplate kVorlage140 = {140,
                                    "Hinzufügen Material Innenschale",
                                    {{-1, K::Label, "&Bezeichnung", 0, 0},
                                     {1163, K::Edit, "", 0, 1, 1, 2},
                                     {-1, K::Label, "mittlere &Rauhigkeit", 1, 0},
                                     {1164, K::Edit, "", 1, 1},
                                     {1165, K::Label, "m", 1, 2},
                                     {1, K::DefaultButton, "&Weiter", 0, 3},
                                     {2, K::Button, "Abbrechen", 1, 3}}};

// Three characters, which OnAlsVorschlag cuts off again by that number; a longer or shorter mark
// needs the same change there.
constexpr const char* kMarke = "  *";

std::string TextOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toString().toStdString() : ""; }

// Keeps the text with its TAB in UserRole and shows blanks instead. Changes to an item must go
// through here, or the two texts drift apart.
void SetText(QListWidgetItem& item, const std::string& text) {
    item.setData(Qt::UserRole, QString::fromStdString(text));
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\t'), QStringLiteral("    "));
    item.setText(shown);
}

}  // namespace

// Finds the first "r=" and reads from two characters after it: "Stahl", TAB, "r=0.001" gives
// 0.001. An empty result means there is no mark, which differs from a roughness of 0.
std::optional<double> RauheitAusText(std::string_view text) {
    const auto at = text.find("r=");
    if (at == std::string_view::npos) return std::nullopt;
    return ReadInnenZahl(text.substr(at + 2));
}

// --- Dialog 140 ----------------------------------------------------------------------

CDlgRauhHin::CDlgRauhHin(QWidget* parent) : CKtrDialog(140, parent, nullptr, 1) {
    BuildFromTemplate(*this, kVorlage140);
    VerbindeBeschriftungen(*this);
    using namespace WerteKind;
    using namespace WerteCaps;
    m_Name.SetAttributes(1163, 0, kHintHilfe, kHelp, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Rauheit.SetAttributes(1164, 0, kHintHilfe, kHelp, kUnsignedDecimal, Unit::m, Unit::m, 1165, kStateUser, 76,
                            0.0005, 0.005, 0);
    if (auto* name = qobject_cast<CParsedEdit*>(FindControl(this, 1163))) name->setMaxLength(40);
}

void CDlgRauhHin::OnInitDialog() {
    // Holds back the exchange until both values are bound; the call at the end then fills the
    // fields.
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    Bindung().Edit(m_Name);
    Bindung().Edit(m_Rauheit);
    m_bExchangeLock = false;
    ExchangeItems(false);
}

void CDlgRauhHin::OnOK() {
    if (ExchangeItems(true) == 0) return;
    const double r = m_Rauheit.GetValue();
    // Both limits are allowed values, so 0.0005 and 0.005 pass. The name must not be empty, as it
    // is the part of the text before the TAB.
    if (r >= m_Rauheit.GetMin() && r <= m_Rauheit.GetMax() && !m_Name.GetValue().empty()) {
        m_strText = m_Name.GetValue() + "\tr=" + m_Rauheit.GetText(false);
        m_nResultCode = 1;
        done(1);
        return;
    }
    // The dialog stays open without a message, with the focus on the roughness whichever of the
    // two conditions failed.
    if (QWidget* w = FindControl(this, 1164)) w->setFocus();
}

// --- Dialog 139 ----------------------------------------------------------------------

CDlgRauhAus::CDlgRauhAus(QWidget* parent) : CKtrDialog(139, parent, nullptr, 1) {
    BuildFromTemplate(*this, kVorlage139);
    m_nHelpContext = 251;
    // Kept in the template, never shown.
    for (int id : {1161, 1162})
        if (QWidget* w = FindControl(this, id)) w->hide();
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 1161)))
        connect(b, &QPushButton::clicked, this, [this] { OnHinzufuegen(); });
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 1162)))
        connect(b, &QPushButton::clicked, this, [this] { OnAlsVorschlag(); });
    if (QListWidget* liste = Liste()) {
        liste->setMinimumWidth(380);
        connect(liste, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    }
}

QListWidget* CDlgRauhAus::Liste() const {
    return qobject_cast<QListWidget*>(FindControl(const_cast<CDlgRauhAus*>(this), 1160));
}

void CDlgRauhAus::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    CDatenbank* db = GetDatenbank();
    if (CSonstTable* sonst = db ? db->Sonst() : nullptr) {
        for (const SonstEintrag& e : sonst->Entries("RAUH")) {
            std::string werte = e.werte;
            // Turns a stored "@r=0.001" into TAB and "r=0.001", the form the other methods read.
            // Without the table the list simply stays empty.
            std::replace(werte.begin(), werte.end(), '@', '\t');
            auto* item = new QListWidgetItem;
            SetText(*item, e.bez + werte);
            Liste()->addItem(item);
        }
    }
    // Preselects the first material so that OnOK has a current item; with an empty list OnOK ends
    // with 2.
    if (Liste()->count() > 0) Liste()->setCurrentRow(0);
}

int CDlgRauhAus::RunRequest(const PageRequest& request, QWidget* parent) {
    const auto* seite = request.Settings<SeiteVon<double>>();
    // Without a target for the number the dialog is not opened. The target is written after result
    // 1 and otherwise keeps its value.
    if (!seite || !seite->objekt) return 2;
    CDlgRauhAus dialog(parent);
    if (dialog.exec() != 1) return 2;
    *seite->objekt = dialog.m_dRauheit;
    return 1;
}

void CDlgRauhAus::OnOK() {
    QListWidgetItem* item = Liste()->currentItem();
    if (!item) {
        done(2);
        return;
    }
    const std::optional<double> r = RauheitAusText(TextOf(item));
    m_dRauheit = r.value_or(0.0);
    // A roughness of exactly 0 ends like a cancelled run, so it does not reach the target of
    // RunRequest. A text without "r=" ends with 1 and 0.0.
    const int result = r && *r == 0.0 ? 2 : 1;
    m_nResultCode = result;
    done(result);
}

void CDlgRauhAus::OnHinzufuegen() {
    CDlgRauhHin entry(this);
    if (entry.exec() != 1) return;
    auto* item = new QListWidgetItem;
    SetText(*item, entry.m_strText);
    Liste()->addItem(item);
    std::string stored = entry.m_strText;
    std::replace(stored.begin(), stored.end(), '\t', '@');
    // The item is already in the list, so the count is its own number: the first addition to 12
    // materials is stored under key 13.
    CKestrelApp::WriteProfileString("RAUHEIT", std::to_string(Liste()->count()), stored);
}

void CDlgRauhAus::OnAlsVorschlag() {
    QListWidgetItem* chosen = Liste()->currentItem();
    if (!chosen) return;
    // Takes the mark off wherever it stands, including on the chosen item, so that one item at
    // most carries it and a repeated choice does not add a second one.
    for (int i = 0; i < Liste()->count(); ++i) {
        QListWidgetItem* item = Liste()->item(i);
        std::string text = TextOf(item);
        if (text.size() >= 3 && text.ends_with(kMarke)) SetText(*item, text.substr(0, text.size() - 3));
    }
    // Must follow the loop, which would otherwise remove the new mark again.
    SetText(*chosen, TextOf(chosen) + kMarke);
    m_dVorschlag = RauheitAusText(TextOf(chosen)).value_or(0.0);
}

}  // namespace kestrel::ui
