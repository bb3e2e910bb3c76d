#pragma once
// The position of a device between two pipe sections (template 450 as the
// companion page "Lage" of the secondary-air device and the heat exchanger,
// template 366 as the modal dialog of the trouser piece): the stretched
// lengths and effective heights before and after it and which single
// resistances lie on which side; for the trouser piece also the leg's
// cross-section.
#include "components/flue/SplitLage.h"
#include "dialogs/base/KtrDialog.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"

#include <memory>

class QListWidget;

namespace kestrel {
struct PageRequest;
struct SplitRohrWerte;
}

namespace kestrel::ui {

// The dimension fields of a cross-section by its shape: the first shows the
// diameter (round) or clear width 1, the second clear width 2 (rectangular
// or oval only); the items of the others leave the page's item list.
void BindeQuerschnitt(CQMTDialog& page, int form, CWDouble& d, CWDouble& w1, CWDouble& w2);

// The dialog's own values: they check their ranges, nothing more.
class CSplittWerte : public CQMTBase {
public:
    CSplittWerte();
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "SPLITT"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    CWDouble m_dL1, m_dH1, m_dL2, m_dH2;
    CWShort m_nForm;
    CWDouble m_dD, m_dW1, m_dW2;
    bool m_bQuerschnitt = false;  // the cross-section is asked for (trouser piece)
};

class CDlgSplittRohr : public CKtrDialog {
    Q_OBJECT
public:
    // Without a parent the dialog is modal (template 366), else a page (450).
    CDlgSplittRohr(QWidget* parent, SplitLage* lage);
    ~CDlgSplittRohr() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);
    // The modal dialog on the document's values of a split; 1 Weiter, 2 Abbruch.
    static int RunModal(QWidget* parent, SplitRohrWerte& werte);

    SplitLage& Lage() const noexcept { return *m_pLage; }
    CSplittWerte& Werte() noexcept { return m_Werte; }
    QListWidget* Liste(bool vor) const;

    // Lists, limits and controls anew after the creator filled the values.
    void Refresh();
    void SetLimits();
    void FillLists();
    // One piece from the list before to the list after (or back).
    void Verschiebe(bool nachHinten);
    void OnForm();
    int ExchangeItems(bool store) override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    void ApplyPage() override;
    void OnCancel();
    // The picture by kind and section.
    QString BildName() const;

    bool m_bModal = false;

protected:
    void OnInitDialog() override;
    void reject() override { OnCancel(); }

private:
    SplitLage* m_pLage;
    std::shared_ptr<SplitLage> m_pGeteilt;  // keeps the split of the request alive with the page
    std::unique_ptr<SplitLage> m_pEigene;  // the modal form's own values
    CSplittWerte m_Werte;
};

}  // namespace kestrel::ui
