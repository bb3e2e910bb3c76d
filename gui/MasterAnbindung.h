#pragma once
// The view's master dialog of input masks: made once per view on its first
// page command and kept hidden; a page command selects its object in it.
#include "gui/KestrelViewLogik.h"

#include <functional>
#include <memory>

class QWidget;

namespace kestrel {

class CKestrelDoc;
class CSkizze;

namespace ui {
class CKtrMasterDLG;
}

class CMasterAnbindung : public IMasterDialog {
public:
    using Post = std::function<void(unsigned id, std::intptr_t wParam, std::intptr_t lParam)>;
    CMasterAnbindung(CKestrelDoc& doc, CSkizze& skizze, QWidget* view, Post post);
    ~CMasterAnbindung() override;

    unsigned StorePages() override;
    void CloseAll() override;
    void SelectComponent(unsigned command) override;
    void RebuildTree() override;
    // The object a page command opens, as the mask tree holds it; null for another command.
    const void* ObjectOf(unsigned command) const;
    // Null until the first page command.
    ui::CKtrMasterDLG* Dialog() const { return m_pDlg.get(); }

private:
    CKestrelDoc& m_Doc;
    CSkizze& m_Skizze;
    QWidget* m_pView;
    Post m_fnPost;
    std::unique_ptr<ui::CKtrMasterDLG> m_pDlg;
};

}  // namespace kestrel
