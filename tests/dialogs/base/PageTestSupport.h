#pragma once
// A page factory for the window tests: the pages the test registers, a
// stand-in for every other class, children of the master's page frame.
#include "dialogs/base/KtrPages.h"
#include "foundation/app/PageFactory.h"
#include "ui/controls/QMTMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrel::test {

// A message or command the master posted to its view.
struct Gepostet {
    unsigned id;
    std::intptr_t w, l;
    bool operator==(const Gepostet&) const = default;
};

class TestSeitenFabrik : public IPageFactory {
public:
    std::unique_ptr<IPage> CreatePage(const PageRequest& request) override {
        return fabrik.Create(request, ui::ScopedPageParent::Current());
    }
    int RunModal(const PageRequest&) override { return 2; }
    ui::CKtrSeitenFabrik fabrik;
};

// Typed over the text of the page's edit with that id and left with Tab, as
// a user does: the page hears of the committed value.
inline void Tippe(QWidget* page, int id, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(ui::FindControl(page, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace kestrel::test
