#pragma once
// "Allgemeine Voreinstellungen": the program-wide calculation settings that
// new documents take from the profile, the calculation mode, the input-limit
// mode and the data folder.

#include <QDialog>

#include <array>
#include <string>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace kestrel {

struct VoreinstellungWerte;

class CDlgVoreinstellung : public QDialog {
public:
    struct Schalter {
        int id;               // control
        const char* section;
        const char* key;
        int standard;
        const char* text;
    };
    static const std::array<Schalter, 9>& Tabelle();

    // werte: the caller's values that replace the profile's (may be null).
    explicit CDlgVoreinstellung(QWidget* parent = nullptr, VoreinstellungWerte* werte = nullptr);

    int Wert(int id) const;
    QCheckBox* Box(int id) const;
    QRadioButton* Radio(int id) const;
    // "&Weiter": all eleven keys go to the profile, the caller's values back.
    void OnWeiter();
    void OnBerechnungsart();
    // The folder chooser; a chosen folder goes to "Global"/"DatPfad" at once.
    void OnDatenpfad();

private:
    void Anzeigen();
    void Lesen();

    std::array<int, 9> m_Werte{};
    VoreinstellungWerte* m_pWerte;
    QButtonGroup* m_pArt;
    QButtonGroup* m_pGrenzen;
    std::array<QCheckBox*, 9> m_Boxen{};
};

}  // namespace kestrel
