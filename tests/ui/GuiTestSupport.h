#pragma once
// What every window test needs: one application object on the offscreen
// platform, a shown and active window, and a picture of it for review under
// <build>/screenshots (never compared).
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <string>

namespace kestrel::test {

// The application object lives in main() of GuiTestMain.cpp, so that it is
// gone before the static objects of the libraries are.
inline QApplication& GuiApp() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

inline void SaveScreenshot(QWidget& window, const std::string& name) {
    std::filesystem::create_directories(KESTREL_SCREENSHOTS);
    window.grab().save(QString::fromStdString(std::string(KESTREL_SCREENSHOTS) + "/" + name + ".png"));
}

}  // namespace kestrel::test
