#pragma once
// The program's windows while it runs without them: documents live in
// memory, dialogs answer as cancelled, and the main window can only be
// "shown" in an automatic mode, which needs no one to look at it.

#include "app/start/StartFenster.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrel {

class CFensterlos : public IAppFenster {
public:
    CFensterlos();
    ~CFensterlos() override;

    int ScreenWidth() override { return 1024; }
    ISplashWindow* ShowSplash(std::function<void()>) override { return nullptr; }
    bool CreateMainFrame() override { return true; }
    // Only an automatic mode runs without anyone looking at the window.
    bool ShowMainFrame(ShowCommand) override;
    CKestrelDoc* CreateNewDocument() override;
    // The project in a document of its own; null after the document's message.
    CKestrelDoc* OpenDocumentFile(const std::string& path) override;
    // Through the printing the program registers; false without one.
    bool PrintDocument(CKestrelDoc& document, const std::string& printer) override;
    std::function<bool(CKestrelDoc&, const std::string& printer)> m_fnDrucken;
    int RunStartDialog() override { return 0; }
    bool RunAnwenderDialog(AnwenderDaten&) override { return false; }
    std::optional<std::string> RunFileOpenDialog(const FileOpenRequest&) override { return std::nullopt; }
    void ShowHelp(int, unsigned) override {}

    const std::vector<std::unique_ptr<CKestrelDoc>>& Documents() const noexcept { return m_documents; }

private:
    std::vector<std::unique_ptr<CKestrelDoc>> m_documents;
};

}  // namespace kestrel
