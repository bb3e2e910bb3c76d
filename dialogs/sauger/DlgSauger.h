#pragma once
// The fan page ("Rauchsauger", template 101): whether a damper is fitted and
// its draught loss, the design values at the fan (flue-gas temperature,
// volume flow, required draught) and the product, chosen by manufacturer and
// type from the fan table or typed in. For the chosen product it shows the
// largest admissible flow and the pressure at the operating point, red when
// the product does not suffice and green when it does, and on the tab
// "Details" (template 399) the fan diagram. "&Deaktivieren" switches the fan
// off.
//
// The document opens the page over the view on a copy of its fan and takes
// the copy back when the page closes (CKestrelDoc::OnPageClosed, 101).

#include "dialogs/base/DLGKtrAlternate.h"

#include <memory>
#include <string>

class QLabel;

namespace kestrel {
class CSauger;
struct PageRequest;
}  // namespace kestrel

namespace kestrel::ui {

class CMyComboBox;
class CWndDiagSauger;

// The tab "Details": the diagram of its own copy of the fan.
class CDlgSaugerDetail : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 399;
    explicit CDlgSaugerDetail(QWidget* parent);
    ~CDlgSaugerDetail() override;

    // The fan drawn from now on (copied).
    void SetSauger(const CSauger& sauger);
    // The diagram takes the copy's values; the tab shows only a fan of the list.
    void Refresh();
    CWndDiagSauger* Diagramm() const { return m_pDiagramm; }
    const CSauger& Sauger() const { return *m_pSauger; }

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<CSauger> m_pSauger;
    CWndDiagSauger* m_pDiagramm;
};

class CDlgSauger : public CDLGKtrAlternate {
    Q_OBJECT
public:
    static constexpr int kTemplate = 101;

    CDlgSauger(QWidget* parent, CSauger& sauger);
    ~CDlgSauger() override;
    // The page the document asks for: its own window over the view.
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CSauger& Sauger() const noexcept { return m_Sauger; }
    CMyComboBox* Hersteller() const;
    CMyComboBox* Typ() const;
    QLabel* Label(int id) const;
    CDlgSaugerDetail* Detail() const noexcept { return m_pDetail; }

    void OnHersteller();
    void OnTyp();
    void OnDrossel();
    void OnZuege();
    void OnDeaktivieren();

    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;
    void EndWithResult() override;
    void RefreshColours() override;

    // 1 when the passes may be combined (the structure has a trouser piece).
    int m_nHosenstueck = 0;

protected:
    void OnInitDialog() override;

private:
    void FillHersteller();
    void DetailAktualisieren();
    // 1543 and 1544 in red or green by what the product delivers.
    void Faerben();

    CSauger& m_Sauger;
    std::string m_strEmpfehlung;  // 1541
    CDlgSaugerDetail* m_pDetail = nullptr;
};

}  // namespace kestrel::ui
