#pragma once
// Typing into a page's field as a user does: focus, the old text selected,
// the keys, then Tab to leave it (which commits the value).
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTMessages.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrel::test {

inline void TippeInFeld(QWidget* page, int id, const char* text) {
    auto* e = qobject_cast<ui::CParsedEdit*>(ui::FindControl(page, id));
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}

}  // namespace kestrel::test
