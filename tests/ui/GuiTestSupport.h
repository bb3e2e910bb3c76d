#pragma once
// What every window test needs: one application object on the offscreen
// platform, a shown and active window, and a picture of it for review under
// <build>/screenshots (never compared).
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kestrel::test {

// The application object lives in main() of GuiTestMain.cpp, so that it is
// gone before the static objects of the libraries are.
inline QApplication& GuiApp() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

inline void SaveScreenshot(QWidget& window, const std::string& name) {
    std::filesystem::create_directories(KESTREL_SCREENSHOTS);
    window.grab().save(QString::fromStdString(std::string(KESTREL_SCREENSHOTS) + "/" + name + ".png"));
}

// Shows the window, waits until it is active and saves its picture under the
// running test's name (numbered from the second window of a test on).
inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return;
    static std::string last;
    static int count = 0;
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    count = name == last ? count + 1 : 1;
    last = name;
    if (count > 1) name += "_" + std::to_string(count);
    SaveScreenshot(window, name);
}

// Runs action on the next modal dialog of type T once its exec() has shown
// it: the way a test drives a dialog that the code under test runs itself.
template <class T>
void ImModalen(std::function<void(T&)> action) {
    auto* warten = new QTimer;
    QObject::connect(warten, &QTimer::timeout, [warten, action] {
        auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        warten->stop();
        warten->deleteLater();
        action(*d);
    });
    warten->start(20);
}

}  // namespace kestrel::test
