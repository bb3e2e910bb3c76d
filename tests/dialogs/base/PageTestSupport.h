#pragma once
// A page factory for the window tests: the pages the test registers, a
// stand-in for every other class, children of the master's page frame.
#include "dialogs/base/KtrDialog.h"
#include "dialogs/base/KtrPages.h"
#include "foundation/app/PageFactory.h"

#include <QWidget>

#include <utility>
#include <vector>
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

// What the master hears of a page it hosts: the child items asked for and deleted.
class Gastgeber : public QWidget, public ui::CKtrPageHost {
public:
    void OnClosePages(int code) override { meldungen.push_back({0x412, code}); }
    std::intptr_t OnNextPage(std::intptr_t) override { return 0; }
    std::intptr_t OnPreviousPage() override { return 0; }
    std::intptr_t OnSelectSubItem(int data) override {
        meldungen.push_back({0x422, data});
        return 0;
    }
    std::intptr_t OnDeleteSubItem(int data) override {
        meldungen.push_back({0x423, data});
        return 1;
    }
    std::intptr_t OnNextComponent() override { return 0; }
    std::intptr_t OnExchangeZetaPages(int, int) override { return 0; }
    std::vector<std::pair<unsigned, int>> meldungen;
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
