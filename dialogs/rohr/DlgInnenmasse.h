#pragma once
// The choice of inner dimensions (dialog 141): the sizes of a manufacturer
// system, or the standard list of the cross-section table file, which the
// user may extend and shorten; and the entry of one size for such a list
// (dialog 142), also opened by the chimney-system database.
#include "dialogs/base/KtrDialog.h"
#include "foundation/values/WDouble.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;

namespace kestrel {
struct PageRequest;
}

namespace kestrel::ui {

// --- The lists of dialog 141, without widgets ------------------------------------

// The key letter of a shape: 0 "R", 1 "Q", 2 and 3 "O".
char InnenBuchstabe(int shape);
// A value of the file as the list shows it: two sides as first, TAB, "x",
// TAB, second; and back ("x" between the sides, without blanks).
std::string InnenListenText(std::string_view fileValue);
std::string InnenDateiText(std::string_view listText);
// The list of a letter in the file (up to the first empty key), as the list shows it.
std::vector<std::string> LeseInnenListe(char letter, std::string_view file);
// Writes the list under letter1, letter2, ... and empties the keys up to the
// number read before, in one replacement of the file: false (string 103 is
// the caller's) leaves the file as it was.
bool SchreibeInnenListe(char letter, std::string_view file, int gelesen, const std::vector<std::string>& liste);
// The sizes a manufacturer system lists for a shape ("%0.3f", two sides as
// the list shows them; with zweiterSatz the shaft columns where W1_S is not 0),
// each text once; none when QUERSCHN has no row of that system and shape.
bool SystemInnenListe(int system, int shape, bool zweiterSatz, std::vector<std::string>& liste);

// --- Dialog 142 "Ergänzen Querschnittstabelle" ----------------------------------

class CDlgInnTHin : public CKtrDialog {
    Q_OBJECT
public:
    explicit CDlgInnTHin(QWidget* parent);
    // The entry dialog the chimney-system database asks for by its page request.
    static int RunRequest(const PageRequest& request, QWidget* parent);

    // Set before the run: the letter ("R", "Q" or "O", "*" after it asks for
    // a wall thickness) and " x " between two sides instead of TAB "x" TAB.
    std::string m_strForm = "R";
    bool m_bTrenner = false;
    // After a run with result 1.
    std::string m_strText;

    CWDouble m_Weite1;  // 1175: diameter or first side
    CWDouble m_Weite2;  // 1178: second side
    CWDouble m_Wange;   // 1182: wall thickness

    // "&Weiter".
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    bool m_bWange = false;
};

// --- Dialog 141 "Auswahl Innenmaße" ---------------------------------------------

class CDlgInnenAus : public CKtrDialog {
    Q_OBJECT
public:
    explicit CDlgInnenAus(QWidget* parent);

    // Set before the run.
    int m_nForm = 0;             // 0 round, 1 square, 2 rectangular, 3 oval
    int m_nSystem = -1;          // the manufacturer system whose sizes are offered
    bool m_bZweiterSatz = false; // its second dimension set (the shaft's columns)
    // After the run: the dimensions (the second only for two sides) and
    // whether the list of the file was changed.
    double m_dWeite1 = 0.0;
    double m_dWeite2 = 0.0;
    bool m_bGeaendert = false;

    QListWidget* Liste() const;
    // The entries as the list holds them, in its order.
    std::vector<std::string> Eintraege() const;
    void OnLoeschen();
    void OnHinzufuegen();

    // "&Weiter".
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void AddEntry(const std::string& text);
    char m_cBuchstabe = 'R';
    int m_nGelesen = 0;
};

}  // namespace kestrel::ui
