#pragma once
// The structure page: how the system is built (pressure mode, wet or dry,
// combustion air, placement, the structure code in a tree, sections, top
// extension, flue-gas/exhaust-air unit, air-transfer opening), on the copy of
// the structure that all six set-up pages share, with the named variants of
// table VARIANTE; and the small dialog that names a variant.
#include "dialogs/base/KtrDialog.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrel {
class CAufBauE;
class CVarianteTable;
struct PageRequest;
}  // namespace kestrel

namespace kestrel::ui {

// "Variante definieren": the name of a variant, at most 50 characters.
class CDlgVariante : public QDialog {
    Q_OBJECT
public:
    explicit CDlgVariante(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_pEdit; }
    std::string m_strName;

protected:
    void accept() override;

private:
    QLineEdit* m_pEdit;
};

// A small picture of the structure code (shaft, rear ventilation, concentric
// pipes, separate combustion-air line), as the tree shows it.
QIcon AnordnungsBild(std::uint32_t code);

class CDlgAufbau : public CKtrDialog {
    Q_OBJECT
public:
    CDlgAufbau(QWidget* parent, CAufBauE* aufbau);
    ~CDlgAufbau() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // Besides the bound values: the tree's code in and out.
    int ExchangeItems(bool store) override;
    // F2 on the variant: its name becomes the structure's default ("INIT-EINFACH"/"Variante").
    std::intptr_t OnItemPreset(CWerte* item) override;

    void FillTree();
    void SelectCode(std::uint32_t code);
    void FillVariants();
    void ApplySelectedVariant();
    void SaveVariant();
    void DeleteVariant();
    // A change by hand: the variant's name and id go, the list shows none.
    void ClearVariant();
    void UpdateUeberstroem();
    void OnZuluftChanged();
    void OnTreeSelChanged();
    // 0x415 of the save (1672) and delete (1537) buttons.
    void OnBitmapButton(int index, QWidget* button) override;
    void OnVariantButton(int id);

    QTreeWidget* Tree() const { return m_pTree; }
    QComboBox* Combo(int id) const;
    CAufBauE& Aufbau() const { return *m_pAufbau; }
    bool VariantsDeleted() const noexcept { return m_bGeloescht; }

protected:
    void OnInitDialog() override;
    void reject() override;

private:
    CVarianteTable* Table() const;
    CAufBauE* m_pAufbau;
    QTreeWidget* m_pTree = nullptr;
    QTreeWidgetItem* m_pLetztes = nullptr;  // the item last selected
    bool m_bLadeVariante = false;            // a variant is being applied: no clearing
    bool m_bBaueBaum = false;                // the tree is refilled: its selection is ignored
    bool m_bGeloescht = false;               // variants were deleted: packed when the page goes
    bool m_bInit = false;
};

}  // namespace kestrel::ui
