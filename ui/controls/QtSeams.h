#pragma once
// The Qt side of the seams between the model and the user: message boxes,
// the view channel, and the progress of a long calculation, which runs on a
// worker thread behind a modal progress window. Questions the calculation
// asks and messages it sends are handed to the GUI thread while it waits; the
// calculation itself never runs an event loop.
#include "foundation/app/Progress.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/ViewChannel.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QWidget;

namespace kestrel::ui {

// Message boxes; only for interactive runs (automatic ones keep the headless
// prompter, which never waits).
class CQtPrompter : public IPrompter {
public:
    explicit CQtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    MsgAnswer Ask(const PromptRequest& request) override;
    void Beep() override;

private:
    QWidget* m_parent;
};

// Any prompter, called on the GUI thread whichever thread asks.
class CGuiThreadPrompter : public IPrompter {
public:
    explicit CGuiThreadPrompter(IPrompter& inner) : m_inner(inner) {}
    MsgAnswer Ask(const PromptRequest& request) override;
    void Beep() override;

private:
    IPrompter& m_inner;
};

// Posted messages arrive as queued signals in order; sent messages are
// answered by the handler on the GUI thread; "update all views" is a signal.
class CQtViewChannel : public QObject, public IViewChannel {
    Q_OBJECT
public:
    using Handler = std::function<std::intptr_t(const ViewMessage&)>;
    explicit CQtViewChannel(QObject* parent = nullptr) : QObject(parent) {}
    void SetSendHandler(Handler handler) { m_handler = std::move(handler); }
    void PostToView(const ViewMessage& message) override;
    std::intptr_t SendToView(const ViewMessage& message) override;

signals:
    void posted(const kestrel::ViewMessage& message);
    void viewsUpdated(int hint);

private:
    std::intptr_t Answer(const ViewMessage& message);
    Handler m_handler;
};

class CQtProgress : public QObject, public IProgress {
    Q_OBJECT
public:
    void SetText(std::string_view text) override;
    void SetPos(int pos) override;
    bool IsCancelled() const override { return m_cancelled.load(); }
    void Cancel() { m_cancelled = true; }

signals:
    void textChanged(const QString& text);
    void posChanged(int pos);

private:
    std::atomic<bool> m_cancelled{false};
};

// Runs work on a worker thread behind a modal progress window; the window's
// cancel button sets the progress's cancel flag. Returns when work has ended;
// an exception of work is thrown again here. `ready` (optional) sees the
// window and the progress once they exist (tests press cancel through it).
void RunWithProgress(QWidget* parent, const QString& title, const std::function<void()>& work,
                     const std::function<void(QWidget& window, CQtProgress& progress)>& ready = {});

}  // namespace kestrel::ui
