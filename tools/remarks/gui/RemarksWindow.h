#pragma once
// The installer's dialog "Bemerkungen" (template 102). Controls carry their
// template ids as object names.
#include "tools/remarks/RemarksDialog.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrel::ramsovik {

class CRemarksWindow : public QDialog, public IRemarksWindow {
public:
    CRemarksWindow(RamsovikCommandLine commandLine, std::filesystem::path currentFolder,
                   QWidget* parent = nullptr);

    CRemarksDlg& Logic() noexcept { return *m_logic; }
    // Runs the dialog's start; false when it ended at once.
    bool Initialise();
    // Where messages go; a message box unless a test sets its own.
    std::function<void(const QString&, bool)> messageSink;

    // IRemarksWindow
    void Log(const std::string& line) override;
    void SetButtonText(const std::string& text) override;
    void HideCloseButton() override;
    void SetTitle(const std::string& text) override;
    void SetFolderText(const std::string& text) override;
    void ShowMessage(const std::string& text, bool error) override;
    void EndDialog(int result) override;
    void PostCommand(int id) override;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<CRemarksDlg> m_logic;
    QListWidget* m_log = nullptr;
    QLabel* m_folder = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_close = nullptr;
    int m_pendingEnd = -1;
};

}  // namespace kestrel::ramsovik
