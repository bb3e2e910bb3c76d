#pragma once
// The user-data dialog: the ten texts of the firm's address. "&Weiter"
// writes them to the user data file (section "Anwender") and ends with 1;
// "Abbruch" writes nothing.

#include "app/start/StartValues.h"
#include "ui/controls/QMTDialog.h"

#include <array>
#include <filesystem>

class QLineEdit;

namespace kestrel {

class CDlgAnwender : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 178;
    // The edit of each text, in the order of AnwenderDaten::kKeys.
    static constexpr std::array<int, 10> kControls = {1038, 1039, 1050, 1040, 1041, 1042, 1043, 1049, 1047, 1048};

    explicit CDlgAnwender(QWidget* parent = nullptr);

    // The texts the dialog starts with and, after 1, the ones it wrote.
    AnwenderDaten m_Daten;
    QLineEdit* Edit(std::size_t index) const;
    // The user data file: the program folder's one in program-folder mode,
    // else "Global"/"AnwenderDAT" (default "Anwender.dat").
    static std::filesystem::path Datei();
    // Writes the texts, key by key in the writer's order.
    static void Schreiben(const std::filesystem::path& file, const AnwenderDaten& daten);
    // "&Weiter": the texts from the controls, written, and the end with 1.
    void EndWithResult() override;

protected:
    void OnInitDialog() override;
    void reject() override { done(2); }
};

}  // namespace kestrel
