#pragma once
// The converter's main window: the form of template 101 with its menu "&?".
// Controls carry their template ids as object names.
#include "tools/converter/PramtolinRun.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kestrel::pramtolin {

class CPramtolinWindow : public QMainWindow, public IPramtolinWindow {
public:
    // profile: the trade profile the root came from, for the cause of a missing root.
    explicit CPramtolinWindow(std::string databaseRoot, QWidget* parent = nullptr,
                              std::optional<std::filesystem::path> profile = std::nullopt);

    CPramtolinView& View() noexcept { return *m_view; }
    // Where error texts go; a message box unless a test sets its own.
    std::function<void(const QString&)> errorSink;

    // IPramtolinWindow
    void SetFieldPos(int pos) override;
    void SetRecordRange(int total) override;
    void SetRecordPos(int done) override;
    void SetCounter(const std::string& text) override;
    void SetMessageText(const std::string& text) override;
    void EnableButton(bool enable) override;
    void ShowWaitCursor(bool show) override;
    void ShowError(const std::string& text) override;
    void RequestExit() override;

private:
    std::unique_ptr<CPramtolinView> m_view;
    QLabel* m_message = nullptr;
    QLabel* m_counter = nullptr;
    QProgressBar* m_fields = nullptr;
    QProgressBar* m_records = nullptr;
    QPushButton* m_weiter = nullptr;
};

}  // namespace kestrel::pramtolin
