#pragma once
// The standard system as the active document, the cross-section table file
// of the program folder, a decimal comma, and the geometry pages made on
// working copies of its sections as their page factories make them; the
// dialogs of sizes and roughness take the same surroundings without the system.
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/DocumentRegistry.h"
#include "components/flue/rohr/Rohr.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/rohr/DlgGeometV.h"
#include "dialogs/zeta/DlgZeta.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace kestrel::test {

// The tables open and registered, the cross-section table file of the
// program folder and the decimal comma of a German system.
class InnenmasseUmgebung : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
        SetProgramFolderMode(true);
        SetDecimalSeparator(",");
    }
    // Typed as a user types: the field's text replaced.
    static void Tippe(QWidget& page, int id, const char* text) {
        auto* edit = qobject_cast<ui::CParsedEdit*>(ui::FindControl(&page, id));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

class GeometrieTest : public InnenmasseUmgebung {
protected:
    void SetUp() override {
        InnenmasseUmgebung::SetUp();
        if (HasFatalFailure()) return;
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        m_pAktiv = std::make_unique<ScopedActiveDocument>(*doc);
        CRohr::ReadInnenTabellen();
    }
    void TearDown() override {
        m_pAktiv.reset();
        doc.reset();
        InnenmasseUmgebung::TearDown();
    }

    // The working copy of a section, as its page factory makes it.
    template <class T>
    static std::unique_ptr<T> Kopie(const T& section) {
        auto copy = std::make_unique<T>();
        copy->CopyFrom(section);
        copy->SetSettings(section.GetSettings());
        return copy;
    }
    // The page of that section, shown (its picture under the test's name).
    static std::unique_ptr<ui::CDlgGeomet> Seite(CRohr& r) {
        std::unique_ptr<ui::CDlgGeomet> page;
        if (auto* schorn = dynamic_cast<CSchorn*>(&r)) page = std::make_unique<ui::CDlgGeomet_V>(nullptr, schorn, 1);
        else page = std::make_unique<ui::CDlgGeomet>(nullptr, &r, 1, 485);
        page->CreateModeless(page->m_nTemplateId, nullptr);
        page->resize(760, page->m_nTemplateId == 506 ? 640 : 480);
        ShowActive(*page);
        return page;
    }
    static ui::CDlgGeomet_V& V(ui::CDlgGeomet& page) { return dynamic_cast<ui::CDlgGeomet_V&>(page); }

    // Bound to a manufacturer system of QUERSCHN by its inner construction.
    static void System(CRohr& r, int sysnr) {
        r.m_Wdw.Schicht(0).m_nBauartNr = sysnr;
        r.m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
        r.m_bIstHerstellerSystem = 1;
    }

    static bool Sichtbar(QWidget& page, int id) { return ui::FindControl(&page, id)->isVisibleTo(&page); }
    static std::string Text(QWidget& page, int id) {
        return qobject_cast<QLineEdit*>(ui::FindControl(&page, id))->text().toStdString();
    }
    static std::string Beschriftung(QWidget& page, int id) {
        return qobject_cast<QLabel*>(ui::FindControl(&page, id))->text().toStdString();
    }
    static bool Gebunden(const ui::CDlgGeomet& page, const CWerte& item) {
        return std::find(page.m_Items.begin(), page.m_Items.end(), &item) != page.m_Items.end();
    }
    // Leaves the field that has the focus for the next one.
    static void Weiter() {
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
    }
    static void Klick(QWidget& page, int id) { qobject_cast<QAbstractButton*>(ui::FindControl(&page, id))->click(); }
    // A shape chosen in a combo box.
    static void WaehleForm(QWidget& page, int id, int index) {
        auto* combo = qobject_cast<QComboBox*>(ui::FindControl(&page, id));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The up (0) or down (1) arrow of a spinner pair.
    static void Spin(QWidget& page, int frameId, int code) {
        const auto knoepfe = ui::FindControl(&page, frameId)->findChildren<QToolButton*>();
        knoepfe.at(code)->click();
    }

    std::unique_ptr<CKestrelDoc> doc;

private:
    std::unique_ptr<ScopedActiveDocument> m_pAktiv;
};

// The master on the document with the geometry and resistances pages and
// stand-ins for the others.
struct InDerAnlage {
    explicit InDerAnlage(CKestrelDoc& d) : master(d, nullptr, nullptr, {}) {}
    TestSeitenFabrik factory = [] {
        TestSeitenFabrik f;
        f.fabrik.Register("CDlgGeomet", &ui::CDlgGeomet::Make);
        f.fabrik.Register("CDlgGeomet_V", &ui::CDlgGeomet_V::Make);
        f.fabrik.Register("CDlgZeta", &ui::CDlgZeta::Make);
        return f;
    }();
    ScopedPageFactory guard{factory};
    ui::CKtrMasterDLG master;
};

}  // namespace kestrel::test
