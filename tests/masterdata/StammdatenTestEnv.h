#pragma once
// Shared set-up of the maintenance-dialog tests: the table tests' fresh
// program folder, optionally filled with a copy of the shipped master
// tables, and small helpers to drive the dialogs as a user does.

#include "tests/foundation/tables/TablesTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractButton>
#include <QComboBox>

#include <filesystem>
#include <functional>

namespace kestrel::test {

class StammdatenTest : public TablesTest {
protected:
#ifdef KESTREL_PROGRAMDIR
    // The program folder becomes a copy of the one the build made.
    void KopiereAuslieferung() {
        namespace fs = std::filesystem;
        const fs::path programDir = KESTREL_PROGRAMDIR;
        ASSERT_TRUE(fs::is_directory(programDir)) << programDir << " missing: build the target programdir";
        for (const auto& entry : fs::directory_iterator(programDir))
            fs::copy_file(entry.path(), dir() / entry.path().filename(), fs::copy_options::overwrite_existing);
        profile::ForgetCachedFiles();
    }
#endif

public:
    static void Klick(QWidget* dialog, int id) {
        auto* b = qobject_cast<QAbstractButton*>(ui::FindControl(dialog, id));
        ASSERT_NE(b, nullptr) << id;
        ASSERT_TRUE(b->isEnabled()) << id;
        b->click();
    }
    // Chooses the entry of a combo box as the user's selection does.
    static void Waehle(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

}  // namespace kestrel::test
