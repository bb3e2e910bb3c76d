#pragma once
// The start cross-section of an optimisation: the sizes of the chimney's
// system (or of the cross-section table file), the first one large enough
// for the required area preselected. "&Weiter" or a double click takes the
// chosen size; without a choice the dialog cancels.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace kestrel {

class CDlgOptiQuerschnitt : public QDialog {
public:
    static constexpr int kTemplate = 377;
    struct Ergebnis {
        double dh = 0, weite1 = 0, weite2 = 0;  // hydraulic diameter; first and second side (diameter for round)
        double flaeche = 0;
    };

    // shape 0 round, 1 square, 2 rectangular, 3 oval; system the
    // manufacturer system of the chimney; area the required area (m²).
    CDlgOptiQuerschnitt(QWidget* parent, int shape, int system, double area);

    // The list texts: the system's sizes from QUERSCHN, else the file list of the shape's letter.
    static std::vector<std::string> Eintraege(int shape, int system);
    // An entry's dimensions by the shape and its geometry.
    static Ergebnis Auswerten(const std::string& entry, int shape);

    QListWidget* Liste() const noexcept { return m_pListe; }
    const Ergebnis& Gewaehlt() const noexcept { return m_Ergebnis; }
    // "&Weiter" and the double click.
    void OnWeiter();

private:
    int m_nForm;
    QListWidget* m_pListe;
    Ergebnis m_Ergebnis;
};

}  // namespace kestrel
