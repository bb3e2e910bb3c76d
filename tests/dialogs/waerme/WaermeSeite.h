#pragma once
// The heat-generator page on a copy of the standard system's heat generator,
// as its component makes it, and what a user does on it: type into a field
// and leave it, choose from a list, click, press a function key.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Tippen.h"

#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWaerme.h"
#include "foundation/tables/BrstTable.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QLabel>

#include <memory>

namespace kestrel::test {

class WaermeSeiteTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
        BaueStandardAnlage(doc);
        Kopie();
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    // The page's copy of the document's heat generator, or a new one.
    CWaerme& Kopie(bool neu = false) {
        copy = std::make_unique<CWaerme>(&doc.m_AufBau);
        if (!neu) copy->CopyFrom(*doc.GetWaermeAt(0));
        return *copy;
    }
    // The kind of installation and the fuels of its group.
    void Art(int art) {
        doc.m_AufBau.m_ArtWrz.SetValue(art);
        Db().Brst()->LoadBrennstoffe(art);
    }
    std::unique_ptr<ui::CDlgWaerme> Seite() {
        auto page = std::make_unique<ui::CDlgWaerme>(nullptr, copy.get());
        page->resize(760, 640);
        return page;
    }
    static ui::CParsedEdit* Edit(QWidget* page, int id) { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(page, id)); }
    static QString Label(QWidget* page, int id) {
        QWidget* w = ui::FindControl(page, id);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        return {};
    }
    static bool Sichtbar(QWidget* page, int id) {
        QWidget* w = ui::FindControl(page, id);
        return w && w->isVisibleTo(page);
    }
    static bool Aktiv(QWidget* page, int id) {
        QWidget* w = ui::FindControl(page, id);
        return w && w->isEnabled();
    }
    // Typed into the field and left with Tab, as a user does.
    static void Tippe(QWidget* page, int id, const char* text) { TippeInFeld(page, id, text); }
    static void Waehle(QWidget* page, int id, int index) {
        auto* c = qobject_cast<QComboBox*>(ui::FindControl(page, id));
        ASSERT_NE(c, nullptr) << id;
        c->setFocus();
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    static void Klick(QWidget* page, int id) {
        auto* b = qobject_cast<QAbstractButton*>(ui::FindControl(page, id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    // A function key on the control, pressed and released.
    static void Taste(QWidget* page, int id, Qt::Key key) {
        QWidget* w = ui::FindControl(page, id);
        ASSERT_NE(w, nullptr) << id;
        w->setFocus();
        QTest::keyClick(w, key);
    }
    // The item the edit of that id shows now.
    static const CWerte* Gebunden(QWidget* page, int id) {
        ui::CParsedEdit* e = Edit(page, id);
        return e ? e->GetWerte() : nullptr;
    }

    CKestrelDoc doc;
    std::unique_ptr<CWaerme> copy;
};

}  // namespace kestrel::test
