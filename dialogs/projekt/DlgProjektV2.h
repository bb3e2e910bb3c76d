#pragma once
// The project page (template 388): number, editor and date of the
// calculation, the recipient's and the site's address with places from the
// location table, the address database and the district-sweep search of the
// outside libraries. CDlgProjekt is its base with the editor list, the date
// and the automatic number; both edit the page's copy of the project.
#include "app/projekt/ProjektSeite.h"
#include "dialogs/base/KtrDialog.h"

#include <filesystem>
#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;

namespace kestrel {
class CPlzOrtTable;
struct PageRequest;
}

namespace kestrel::ui {

class CDlgProjekt : public CKtrDialog {
    Q_OBJECT
public:
    CDlgProjekt(int templateId, QWidget* parent, CProjekt* projekt, int promptMode);

    CProjekt& Projekt() const { return *m_pProjekt; }
    CProjektSeitenLogik& Logik() noexcept { return m_Logik; }
    QComboBox* Combo(int id) const;

    // The controls into the project, then a new editor into the editor list.
    // The page is not closed here.
    void EndWithResult() override;

protected:
    void OnInitDialog() override;
    void FillEditors();

    CProjekt* m_pProjekt;
    CProjektSeitenLogik m_Logik;
};

class CDlgProjektV2 : public CDlgProjekt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 388;

    // The libraries are looked for from programFolder (empty: the program folder).
    CDlgProjektV2(QWidget* parent, CProjekt* projekt, int promptMode = 0, std::filesystem::path programFolder = {});
    ~CDlgProjektV2() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    int ExchangeItems(bool store) override;
    // The controls into the project, the altitudes of both places, the
    // editor list; then the page closes.
    void EndWithResult() override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    // F4 on a postcode: the place search.
    void OnChoiceList(CWerte* item) override;

    // The buttons.
    void OnStandort();
    void OnEmpfaenger();
    void OnDatenbank();
    void OnInDatenbank();
    void OnBsmSuchen();

    QPlainTextEdit* BsmText() const;

protected:
    void OnInitDialog() override;
    // The shared Cancel of the input pages.
    void reject() override { OnSharedCancel(); }

private:
    CPlzOrtTable* Orte() const;
    // The places of the postcode into its place list (1210 or 1220).
    void FillOrte(CWString& plz, CWString& ort, int comboId);
    // Store, change, load.
    void Aendern(const std::function<void()>& change);
    std::filesystem::path m_ProgramFolder;
};

}  // namespace kestrel::ui
