/*
 * Lets the user pick a size from a list of texts and computes the geometry back from the chosen
 * text. Eintraege collects the texts from the database table or, if that has no match, from the
 * profile file. The constructor lists them and evaluates each one to find the proposal; OnWeiter
 * evaluates the selected one again. The text is the only carrier of the dimensions, so the
 * separator written by Eintraege and the parsing in Auswerten must change together. The dialog
 * ends with 1 and a filled result, or with 2 and the result left as it was.
 */
#include "dialogs/opti/DlgOptiQuerschnitt.h"

#include "components/flue/Querschnitt.h"
#include "components/flue/bauart/Bauart.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/values/WDouble.h"
#include "platform/profile/Profile.h"
#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace kestrel {

namespace {

constexpr int kMaxEintraege = 32767;  // what a list box holds

// The number at the start of a text, with either decimal separator.
double Zahl(std::string text) {
    // Works on its own copy of the text. "14,5" is read as 14.5, and of a pair only the first
    // number is taken.
    for (char& c : text)
        if (c == ',') c = '.';
    return text::ParseLeadingDouble(text);
}

// Rectangular and oval share the letter O, so the file gives both the same list.
char Buchstabe(int shape) { return shape == 0 ? 'R' : shape == 1 ? 'Q' : 'O'; }

}  // namespace

std::vector<std::string> CDlgOptiQuerschnitt::Eintraege(int shape, int system) {
    std::vector<std::string> out;
    CDatenbank* db = GetDatenbank();
    CQuerschnTable* t = db ? db->Querschn() : nullptr;
    if (t && t->IsOpen()) {
        t->SelectTag(t->m_pTagPrimary);
        // The search key is two right-aligned fields of five and two characters: system 12 with
        // shape 1 gives three blanks, "12", a blank and "1". The widths have to match the index,
        // which must be selected before the search.
        if (t->Seek(text::Format("%5ld%2ld", static_cast<long>(system), static_cast<long>(shape))) == dbase::DbStatus::Ok) {
            do {
                // The search only finds the first row; the loop reads on in index order until
                // system or shape differs.
                if (t->SYSNR.AsInt() != system || t->QFORM.AsInt() != shape) break;
                // Millimetres, written as every other number of the window.
                const std::string erste = ZahlText(t->WEITE1.AsDouble(), 1000.0);
                out.push_back(shape <= 1 ? erste : erste + "\tx\t" + ZahlText(t->WEITE2.AsDouble(), 1000.0));
            } while (t->Skip() == dbase::DbStatus::Ok);
            // Returning here keeps the file as a fallback for a closed table or a search without a
            // match; the two sources are never mixed.
            return out;
        }
    }
    const std::string datei = InnenTabDatei();
    const char letter = Buchstabe(shape);
    // Keys count up from 1 and the first empty value ends the list, so with R3 missing R4 is not
    // read.
    for (int key = 1;; ++key) {
        std::string value = profile::ReadString(datei, "INNENTAB", std::string(1, letter) + std::to_string(key), "", 79);
        if (value.empty()) break;
        // The file may write either separator; the list writes the user's.
        if (const auto x = value.find('x'); x != std::string::npos)
            value = ZahlText(value.substr(0, x)) + "\tx\t" + ZahlText(value.substr(x + 1));
        else
            value = ZahlText(value);
        out.push_back(value);
    }
    return out;
}

CDlgOptiQuerschnitt::Ergebnis CDlgOptiQuerschnitt::Auswerten(const std::string& entry, int shape) {
    Ergebnis e;
    const double erste = Zahl(entry);
    double dritte = 0;
    // Skips the x and the tab behind it: in "140", tab, "x", tab, "200" the x is at 4 and the
    // second side starts at 6. The length test keeps substr from throwing on a text that ends with
    // the x. Without an x the second side stays 0.
    if (const auto x = entry.find('x'); x != std::string::npos && x + 2 <= entry.size()) dritte = Zahl(entry.substr(x + 2));
    double umfang = 0, dh = 0;
    // Round: the diameter; square: the side; the others: both sides.
    CalcQuerschnitt(erste, erste, dritte, shape, e.flaeche, umfang, dh);
    e.dh = dh;
    e.weite1 = erste;
    e.weite2 = dritte;
    return e;
}

CDlgOptiQuerschnitt::CDlgOptiQuerschnitt(QWidget* parent, int shape, int system, double area)
    : QDialog(parent), m_nForm(shape), m_pListe(new QListWidget(this)) {
    setWindowTitle("Startquerschnitt Optimieren");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        "Wählen Sie hier den Querschnitt aus, ab dem optimiert werden soll.\n"
        "Ist bereits ein Querschnitt markiert, ist dies der empfohlene Startquerschnitt.",
        this);
    text->setObjectName("1495");
    text->setStyleSheet("color: rgb(0,0,255)");
    layout->addWidget(text);
    m_pListe->setObjectName("1497");
    // Rows are sorted as text, so "1000" stands before "200". The proposal is therefore searched
    // in the order of Eintraege, not in the order shown.
    m_pListe->setSortingEnabled(true);
    layout->addWidget(m_pListe);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* weiter = buttons->addButton("&Weiter", QDialogButtonBox::AcceptRole);
    weiter->setObjectName("1");
    weiter->setDefault(true);
    QPushButton* abbruch = buttons->addButton("Abbruch", QDialogButtonBox::RejectRole);
    abbruch->setObjectName("2");
    layout->addWidget(buttons);
    connect(weiter, &QPushButton::clicked, this, [this] { OnWeiter(); });
    connect(abbruch, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_pListe, &QListWidget::itemDoubleClicked, this, [this] { OnWeiter(); });

    QListWidgetItem* vorschlag = nullptr;
    for (const std::string& e : Eintraege(shape, system)) {
        if (m_pListe->count() >= kMaxEintraege) {
            MessageBox(89, MsgButtons::Ok, MsgIcon::Warning);
            break;
        }
        // Constructing the item with the list as parent inserts it and gives the list ownership.
        // The proposal is kept as a pointer because sorting can move its row.
        auto* item = new QListWidgetItem(QString::fromStdString(e), m_pListe);
        // The first entry that reaches the area wins, equality included: for 0.03 and entries of
        // 0.02, 0.03 and 0.04 it is the second. If none is large enough, nothing is preselected.
        if (!vorschlag && area <= Auswerten(e, shape).flaeche) vorschlag = item;
    }
    if (vorschlag) m_pListe->setCurrentItem(vorschlag);
}

void CDlgOptiQuerschnitt::OnWeiter() {
    QListWidgetItem* item = m_pListe->currentItem();
    // A row can be current without being selected, so both are tested before the text is taken.
    if (!item || !item->isSelected()) {
        done(2);
        return;
    }
    m_Ergebnis = Auswerten(item->text().toStdString(), m_nForm);
    done(1);
}

}  // namespace kestrel
