#pragma once
// The editor of the master data's text lists, for rewording (translating)
// them one entry at a time: the names of SONST, MATERIAL, BAUART and ZETAZUB
// and the info texts of INFODB. "Übernahme" stores the edited text at once;
// "Löschen" only marks the record; "OK" packs and reindexes the five tables.

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QListWidget;
class QPlainTextEdit;

namespace kestrel {

class CColumn;
class CDatenbank;
class CTableObject;

class CDlgSonstBearb : public QDialog {
public:
    static constexpr int kTemplate = 1537;
    // Modes: the radio buttons 1615 to 1619.
    enum Modus { kSonst, kMaterial, kBauart, kInfo, kZusaetze, kModi };

    // The open database when none is given; without one the lists stay empty.
    explicit CDlgSonstBearb(QWidget* parent = nullptr, CDatenbank* db = nullptr);

    QListWidget* Liste() const;
    QPlainTextEdit* Edit() const;
    int Modus() const noexcept { return m_nModus; }

    void SetModus(int modus);
    void OnSelChange();
    void OnUebernahme();
    void OnLoeschen();
    void OnOK();
    // Closing ends with 2 and packs nothing.
    void reject() override { done(2); }

private:
    CTableObject* Tabelle(int modus) const;
    CColumn* Spalte(int modus) const;
    std::string ListText(int modus) const;
    // Selects the entry at pos (none beyond the last) and shows its text.
    void Waehle(int pos);

    CDatenbank* m_pDb;
    int m_nModus = kSonst;
};

}  // namespace kestrel
