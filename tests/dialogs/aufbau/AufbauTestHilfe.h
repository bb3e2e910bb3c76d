#pragma once
// What the tests of the structure's pages share: the shipped master data
// with the variant table, a page made as the master's factory makes it, a
// choice in a combo box as a user makes it, and variants in the table.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include "dialogs/base/KtrDialog.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "ui/controls/QMTMessages.h"

#include <QComboBox>

namespace kestrel::test {

class AufbauSeitenTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        SetDatenbank(&Db());
        prompter.Clear();
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    // The page of that class on the structure, as the factory makes it, shown.
    template <class Page>
    std::unique_ptr<Page> Seite(CAufBauE& s, SeitenName klasse, int vorlage) {
        PageRequest r(klasse, vorlage, &s, SeiteVon<CAufBauE>{&s});
        std::unique_ptr<ui::CKtrDialog> page = Page::Make(r, nullptr);
        auto* typed = dynamic_cast<Page*>(page.get());
        if (!typed) return nullptr;
        page.release();
        std::unique_ptr<Page> out(typed);
        out->resize(560, 560);
        ShowActive(*out);
        return out;
    }
    CVarianteTable& Varianten() { return *Db().Variante(); }
    // A variant record as another program or an earlier run left it.
    std::uint32_t Variante(std::string_view name, std::string_view config) {
        CVarianteTable& t = Varianten();
        EXPECT_EQ(t.Table()->startAppend(), 0);
        t.VARIANTE.Assign(name);
        t.CONFIG.AssignText(config);
        EXPECT_EQ(t.Table()->append(), dbase::DbStatus::Ok);
        t.Flush();
        return t.RecordNumber();
    }
};

// A user's choice of a row: selected and reported as activated.
inline void Waehle(QWidget* page, int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(ui::FindControl(page, id));
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_LT(index, combo->count()) << id;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
}

inline QStringList Zeilen(QWidget* page, int id) {
    QStringList rows;
    if (auto* combo = qobject_cast<QComboBox*>(ui::FindControl(page, id)))
        for (int i = 0; i < combo->count(); ++i) rows << combo->itemText(i);
    return rows;
}

}  // namespace kestrel::test
