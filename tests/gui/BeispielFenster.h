#pragma once
// The main window on the shipped single example, as the window tests drive
// it: the master of the active view, its tree's selection and open page, a
// click on one of its buttons, a main-menu entry, a Ctrl key on the view, and
// the text of the result pane.
#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/KestrelDoc.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"
#include "output/pane/FunkView.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <string>

namespace kestrel::test {

class BeispielFensterTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        SetDatenbank(&Db());
        m_pGuard = std::make_unique<ScopedPageFactory>(pages);
        m_pFenster = std::make_unique<CAppFenster>();
        ASSERT_TRUE(m_pFenster->CreateMainFrame());
        view = OeffneDokument(*m_pFenster);
        ASSERT_NE(view, nullptr);
        doc = &view->Dokument();
        m_pFenster->MainFrame()->resize(1200, 860);
        ShowActive(*m_pFenster->MainFrame());
        pages.SetParent(m_pFenster->MainFrame());
    }
    void TearDown() override {
        m_pFenster.reset();
        m_pGuard.reset();
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    // The document the test starts from, in its view: the shipped single example.
    virtual CKestrelView* OeffneDokument(CAppFenster& fenster) {
        if (!fenster.OpenDocumentFile(std::string(KESTREL_SOURCE_DIR) + "/data/examples/" + kBeispielEinfach))
            return nullptr;
        return fenster.ActiveView();
    }
    CAppFenster& Fenster() const { return *m_pFenster; }
    static void Warte() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    ui::CKtrMasterDLG* Master() const { return view->Master().Dialog(); }
    std::string Gewaehlt() const {
        QTreeWidgetItem* s = Master()->Tree()->currentItem();
        return s ? s->text(0).toStdString() : "";
    }
    template <class Page>
    Page* Offen() const {
        return dynamic_cast<Page*>(Master()->Page(Master()->CurrentPage()));
    }
    void Klick(int id) {
        qobject_cast<QPushButton*>(ui::FindControl(Master(), id))->click();
        Warte();
    }
    QString ErgebnisText() const {
        const auto panes = m_pFenster->MainFrame()->findChildren<CFunkView*>();
        return panes.isEmpty() ? QString() : panes.front()->toPlainText();
    }
    // The entry of the main window's menus whose text begins so, triggered.
    void Menue(const char* text) {
        for (QAction* a : m_pFenster->MainFrame()->findChildren<QAction*>())
            if (a->text().startsWith(QString::fromUtf8(text))) {
                a->trigger();
                Warte();
                return;
            }
        ADD_FAILURE() << "no menu entry " << text;
    }
    void Taste(Qt::Key key) {
        QTest::keyClick(view, key, Qt::ControlModifier);
        Warte();
    }

    CGuiPageFactory pages;
    CKestrelDoc* doc = nullptr;
    CKestrelView* view = nullptr;

private:
    std::unique_ptr<ScopedPageFactory> m_pGuard;
    std::unique_ptr<CAppFenster> m_pFenster;
};

}  // namespace kestrel::test
