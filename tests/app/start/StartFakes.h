/*
 * Lets the application object run its whole start without a screen. A test sets the answers in the
 * public fields, runs the start and then reads the logs. The opening window writes into the log of
 * the window fake that made it, so their calls keep their common order, while the modes have a log
 * of their own. Windows and documents handed out as bare pointers belong to the window fake and
 * live until it closes, replaces or destroys them.
 */
#pragma once
// Fake windows and command-line modes for the start-up tests: every call is
// written down in order, the dialogs answer what the test set.

#include "app/doc/KestrelDoc.h"
#include "app/start/KestrelAppInstance.h"
#include "app/start/StartFenster.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {

class FakeSplash : public ISplashWindow {
public:
    explicit FakeSplash(std::vector<std::string>& log) : m_log(log) {}
    void BringToTop() override { m_log.push_back("splash to top"); }

private:
    // A reference to the owner's log, so a FakeFenster holding windows must not be moved: they
    // would go on writing to the old object.
    std::vector<std::string>& m_log;
};

class FakeFenster : public IAppFenster {
public:
    int ScreenWidth() override { return width; }
    ISplashWindow* ShowSplash(std::function<void()> onEnd) override {
        log.push_back("splash");
        splashes.push_back(std::make_unique<FakeSplash>(log));
        splashEnd = std::move(onEnd);
        return splashes.back().get();
    }
    // The opening window closes: it reports its end and is gone.
    void CloseSplash() {
        // The report comes first, while the window still exists. Without an opening window the
        // callback is empty and is skipped.
        if (splashEnd) splashEnd();
        splashes.clear();
    }
    // The comma logs the call before the result is returned, so a refused frame shows up in the
    // log too.
    bool CreateMainFrame() override { return log.push_back("frame"), frameOk; }
    bool ShowMainFrame(ShowCommand command) override {
        shown = command;
        log.push_back("show");
        return true;
    }
    CKestrelDoc* CreateNewDocument() override {
        log.push_back("new");
        documents.push_back(std::make_unique<CKestrelDoc>());
        return documents.back().get();
    }
    CKestrelDoc* OpenDocumentFile(const std::string& path) override {
        log.push_back("open " + path);
        documents.push_back(std::make_unique<CKestrelDoc>());
        return documents.back().get();
    }
    bool PrintDocument(CKestrelDoc&, const std::string& printer) override {
        log.push_back("print " + printer);
        return true;
    }
    int RunStartDialog() override { return log.push_back("start dialog"), startChoice; }
    bool RunAnwenderDialog(AnwenderDaten& daten) override {
        log.push_back("user dialog");
        daten.name1 = "Neu";
        return true;
    }
    std::optional<std::string> RunFileOpenDialog(const FileOpenRequest& request) override {
        log.push_back("open dialog " + request.initialName);
        openRequest = request;
        // The same as a cancelled dialog, so no document is opened afterwards.
        return std::nullopt;
    }
    void ShowHelp(int topic, unsigned command) override {
        log.push_back("help " + std::to_string(topic) + " " + std::to_string(command));
    }

    int width = 1024;
    bool frameOk = true;
    int startChoice = 0;
    ShowCommand shown = ShowCommand::Show;
    FileOpenRequest openRequest;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<FakeSplash>> splashes;
    std::function<void()> splashEnd;
    std::vector<std::unique_ptr<CKestrelDoc>> documents;
};

// Recognises the tag "<PRINT>" the way the print tag acts on the start.
class FakeModes : public IStartModes {
public:
    void StartDde(CKestrelAppInstance&) override { log.push_back("dde on"); }
    void StopDde(CKestrelAppInstance&) override { log.push_back("dde off"); }
    bool ScanTags(std::string_view text, CKestrelAppInstance& app) override {
        scanned = std::string(text);
        // Only the very start counts; a quote or a word in front must have been removed by the
        // caller.
        if (!text.starts_with("<PRINT>")) return false;
        app.m_bPrintJob = 1;
        app.m_nCmdShow = ShowCommand::Hide;
        return true;
    }
    void OnNewDocument(CKestrelAppInstance& app, CKestrelDoc& doc) override {
        // The flags are copied before the base class runs, because they may be used up by the time
        // the start is over.
        firstDocument = app.m_bFirstDocument;
        restoreRecovery = app.m_bRestoreRecovery;
        openLastProject = OpenLastProjectFlag();
        IStartModes::OnNewDocument(app, doc);
    }
    void StartDrovisk(CKestrelAppInstance&) override { log.push_back("drovisk"); }

    // Tells a scan that never happened from a scan of an empty text. The -1 below does the same
    // for a new document that was never reported.
    std::string scanned = "(not scanned)";
    int firstDocument = -1, restoreRecovery = -1, openLastProject = -1;
    std::vector<std::string> log;
};

}  // namespace kestrel::test
