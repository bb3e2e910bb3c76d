// A long calculation behind the Qt seams: it runs on a worker thread behind
// the modal progress window, its texts arrive, cancel ends it at its next
// check, a question is asked on the GUI thread and posted view commands
// arrive in order.
#include "tests/ui/GuiTestSupport.h"

#include "foundation/app/ScriptedPrompter.h"
#include "ui/controls/QtSeams.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kestrel::ui {
namespace {

// Stands for a walk of the calculation: reports each round, asks once, posts
// two commands to the view and stops when cancelled.
struct FakeWalk {
    CQtViewChannel& channel;
    std::atomic<int> rounds{0};
    MsgAnswer answer = MsgAnswer::Cancel;
    void operator()() {
        answer = MessageBox("Weiter rechnen?", MsgButtons::YesNo);
        channel.PostCommand(ViewMsg::kCmdBerechnen);
        channel.PostCommand(ViewMsg::kCmdOptimieren);
        for (int i = 0; i < 2000 && !GetProgress().IsCancelled(); ++i) {
            GetProgress().SetText("Belegung " + std::to_string(i));
            GetProgress().SetPos(i % 100);
            GetProgress().Pump();
            ++rounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

class GuiThreadPrompter : public ScriptedPrompter {
public:
    MsgAnswer Ask(const PromptRequest& request) override {
        onGuiThread = QThread::currentThread() == qApp->thread();
        return ScriptedPrompter::Ask(request);
    }
    bool onGuiThread = false;
};

TEST(QtSeams, ACalculationRunsBehindTheProgressWindowAndStopsOnCancel) {
    test::GuiApp();
    GuiThreadPrompter prompter;
    prompter.Answer(MsgAnswer::Yes);
    ScopedPrompter scoped(prompter);
    CQtViewChannel channel;
    std::vector<unsigned> arrived;
    QObject::connect(&channel, &CQtViewChannel::posted, [&](const ViewMessage& m) { arrived.push_back(m.id); });
    QStringList texts;
    FakeWalk walk{channel};
    RunWithProgress(nullptr, QStringLiteral("Berechnung"), std::ref(walk), [&](QWidget& window, CQtProgress& progress) {
        auto* dialog = qobject_cast<QProgressDialog*>(&window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        QObject::connect(&progress, &CQtProgress::textChanged, &window, [&texts, dialog](const QString& t) {
            texts << t;
            if (texts.size() == 20) {
                test::SaveScreenshot(*dialog, "QtSeams_Progress");
                for (auto* button : dialog->findChildren<QPushButton*>()) button->click();
            }
        });
    });
    QApplication::processEvents();
    EXPECT_EQ(walk.answer, MsgAnswer::Yes);
    EXPECT_TRUE(prompter.onGuiThread);
    EXPECT_GE(texts.size(), 20);
    EXPECT_EQ(texts.front(), QStringLiteral("Belegung 0"));
    EXPECT_LT(walk.rounds.load(), 2000);  // cancelled at a check
    EXPECT_EQ(arrived, (std::vector<unsigned>{ViewMsg::kCmdBerechnen, ViewMsg::kCmdOptimieren}));
    EXPECT_FALSE(GetProgress().IsCancelled());  // the silent progress is back
}

TEST(QtSeams, SentMessagesAreAnsweredOnTheGuiThread) {
    test::GuiApp();
    CQtViewChannel channel;
    bool onGui = false;
    channel.SetSendHandler([&](const ViewMessage& m) -> std::intptr_t {
        onGui = QThread::currentThread() == qApp->thread();
        return static_cast<std::intptr_t>(m.wParam) * 2;
    });
    int hint = -1;
    QObject::connect(&channel, &CQtViewChannel::viewsUpdated, [&](int h) { hint = h; });
    std::intptr_t answer = 0;
    RunWithProgress(nullptr, QStringLiteral("Senden"), [&] {
        answer = channel.SendMessage(ViewMsg::kSelectComponent, 21);
        channel.UpdateAllViews(ViewHint::kBerechnet);
    });
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(onGui);
    EXPECT_EQ(hint, ViewHint::kBerechnet);
}

}  // namespace
}  // namespace kestrel::ui
