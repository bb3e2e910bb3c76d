#pragma once
// The user-data dialog: the ten texts of the firm's address. "&Weiter"
// writes them to the user data file (section "Anwender") and ends with 1;
// "Abbruch" writes nothing. The user table keeps further addresses: "Anwender
// hinzufügen" stores the fields as a new record, "Anwender Übersicht..."
// fetches a stored one back into the fields.

#include "app/start/StartValues.h"
#include "ui/controls/QMTDialog.h"

#include <array>
#include <filesystem>

class QLineEdit;

namespace kestrel {

class CColumn;
class CKtrAnwenderTable;

class CDlgAnwender : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 178;
    // The edit of each text, in the order of AnwenderDaten::kKeys.
    static constexpr std::array<int, 10> kControls = {1038, 1039, 1050, 1040, 1041, 1042, 1043, 1049, 1047, 1048};

    explicit CDlgAnwender(QWidget* parent = nullptr);

    // The texts the dialog starts with and, after 1, the ones it wrote.
    AnwenderDaten m_Daten;
    QLineEdit* Edit(std::size_t index) const;
    // The user data file (AnwenderDatei, shared with the reader at start-up).
    static std::filesystem::path Datei();
    // Writes the texts, key by key in the writer's order; false when a key
    // could not be written.
    static bool Schreiben(const std::filesystem::path& file, const AnwenderDaten& daten);
    // "&Weiter": the texts from the controls, written, and the end with 1;
    // when the file cannot be written, message 10888 and the dialog stays.
    void EndWithResult() override;
    // The table the two buttons use: the given one, else the open database's.
    void SetTabelle(CKtrAnwenderTable* table) noexcept { m_pTable = table; }
    CKtrAnwenderTable* Tabelle() const;
    void OnHinzufuegen();
    void OnUebersicht();

protected:
    void OnInitDialog() override;
    void reject() override { done(2); }

private:
    void LeseFelder();
    // The column of text index i (the order of AnwenderDaten::kKeys).
    static CColumn& Spalte(CKtrAnwenderTable& table, std::size_t index);
    CKtrAnwenderTable* m_pTable = nullptr;
};

}  // namespace kestrel
