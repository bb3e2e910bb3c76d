/*
 * Connects code that may run on a worker thread with Qt's GUI thread. Questions and sent messages
 * go through OnGui, which blocks the caller until the GUI thread has answered; posted messages and
 * progress updates are queued and return at once. RunWithProgress ties this together: it installs
 * a progress and a thread-switching prompter, starts the worker, and runs an event loop that
 * serves those calls until the work ends.
 */
#include "ui/controls/QtSeams.h"

#include "foundation/strings/StringTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include <exception>
#include <thread>

namespace kestrel::ui {

namespace {

bool OnGuiThread() { return QThread::currentThread() == qApp->thread(); }

// Runs fn on the GUI thread and waits for it.
template <class Fn>
auto OnGui(Fn fn) {
    using R = decltype(fn());
    // On the GUI thread the call is made directly, since a blocking queued call to one's own
    // thread would deadlock.
    if (OnGuiThread()) return fn();
    // The result is built empty and assigned later, so fn must return a default-constructible
    // value and not void. Capturing by reference is possible because this frame waits until fn is
    // done.
    R result{};
    QMetaObject::invokeMethod(qApp, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace

MsgAnswer CQtPrompter::Ask(const PromptRequest& request) {
    QMessageBox box(m_parent);
    box.setText(QString::fromStdString(request.text));
    box.setWindowTitle(request.caption.empty() ? QString::fromStdString(ProgrammTitel()) : QString::fromStdString(request.caption));
    switch (request.icon) {
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        MsgAnswer answer;
    };
    // One list serves three purposes: it sets the buttons shown, resolves the default by position,
    // and turns the pressed button back into an answer.
    std::vector<Choice> choices;
    switch (request.buttons) {
        case MsgButtons::Ok: choices = {{QMessageBox::Ok, MsgAnswer::Ok}}; break;
        case MsgButtons::OkCancel: choices = {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        case MsgButtons::YesNo: choices = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}}; break;
        case MsgButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
            break;
        case MsgButtons::RetryCancel: choices = {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}}; break;
        case MsgButtons::AbortRetryIgnore:
            choices = {{QMessageBox::Abort, MsgAnswer::Abort}, {QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Ignore, MsgAnswer::Ignore}};
            break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    // The default is a position in the list: with YesNoCancel, 2 means Cancel. A position past the
    // end, such as 1 with a lone Ok, falls back to the first button.
    const auto index = static_cast<std::size_t>(request.defaultButton);
    box.setDefaultButton(choices[index < choices.size() ? index : 0].button);
    const int pressed = box.exec();
    for (const auto& c : choices) {
        if (pressed == c.button) return c.answer;
    }
    // Reached when exec() returns a value that matches none of the offered choices.
    return request.DefaultAnswer();
}

void CQtPrompter::Beep() { QApplication::beep(); }

MsgAnswer CGuiThreadPrompter::Ask(const PromptRequest& request) {
    return OnGui([&] { return m_inner.Ask(request); });
}

void CGuiThreadPrompter::Beep() {
    OnGui([&] {
        m_inner.Beep();
        // A dummy value, because OnGui needs a result to store.
        return 0;
    });
}

// The message is captured by value, since the caller's object may be gone when the queued call
// runs.
void CQtViewChannel::PostToView(const ViewMessage& message) {
    // Queued on the channel's thread, so posts arrive in order and later.
    QMetaObject::invokeMethod(this, [this, message] { emit posted(message); }, Qt::QueuedConnection);
}

// An update of all views becomes a signal and never reaches the handler. Other kinds go to the
// handler, or answer 0 while none is set.
std::intptr_t CQtViewChannel::Answer(const ViewMessage& message) {
    if (message.kind == ViewMessage::Kind::UpdateAllViews) {
        emit viewsUpdated(message.hint);
        return 0;
    }
    return m_handler ? m_handler(message) : 0;
}

std::intptr_t CQtViewChannel::SendToView(const ViewMessage& message) {
    return OnGui([&] { return Answer(message); });
}

// The text is copied into a QString before returning, as the view may no longer be valid when the
// signal is emitted.
void CQtProgress::SetText(std::string_view text) {
    const QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    QMetaObject::invokeMethod(this, [this, t] { emit textChanged(t); }, Qt::QueuedConnection);
}

void CQtProgress::SetPos(int pos) {
    QMetaObject::invokeMethod(this, [this, pos] { emit posChanged(pos); }, Qt::QueuedConnection);
}

void RunWithProgress(QWidget* parent, const QString& title, const std::function<void()>& work,
                     const std::function<void(QWidget&, CQtProgress&)>& ready) {
    CQtProgress progress;
    QProgressDialog window(title, QStringLiteral("&Abbrechen"), 0, 100, parent);
    window.setWindowModality(Qt::ApplicationModal);
    // Without these two settings the window would close or reset itself on reaching 100 while the
    // work is still running.
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumDuration(0);
    QObject::connect(&progress, &CQtProgress::textChanged, &window, &QProgressDialog::setLabelText);
    QObject::connect(&progress, &CQtProgress::posChanged, &window, &QProgressDialog::setValue);
    // Cancelling only sets a flag. The work has to poll IsCancelled and end by itself, and the
    // window stays in use until it does.
    QObject::connect(&window, &QProgressDialog::canceled, &window, [&progress] { progress.Cancel(); });

    IProgress* previousProgress = &GetProgress();
    // Takes the current prompter before the next line installs the wrapper, which would otherwise
    // wrap itself.
    CGuiThreadPrompter prompter(GetPrompter());
    ScopedPrompter scoped(prompter);
    SetProgress(&progress);

    QEventLoop loop;
    std::exception_ptr failure;
    window.show();
    if (ready) ready(window, progress);
    std::thread worker([&] {
        // An exception leaving a thread function would terminate the program, so it is carried
        // over to the calling thread.
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued so that work finishing before loop.exec() still ends the loop; a direct quit at
        // that moment would be lost.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The loop must run before the join: a worker waiting in OnGui needs this thread to process
    // its call, so joining first would deadlock.
    loop.exec();
    worker.join();
    // The global progress is put back before the local one is destroyed, and before a failure is
    // thrown on.
    SetProgress(previousProgress);
    window.hide();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kestrel::ui
