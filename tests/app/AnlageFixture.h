#pragma once
// A whole single-occupancy system on the shipped master data, for the tests
// of the builders, the drivers and the calculation command.
//
//     class MeinTest : public AnlageTest {};
//     TEST_F(MeinTest, X) {
//         CKestrelDoc doc;
//         BaueStandardAnlage(doc);          // structure, BuildAnlage, values
//         ...
//     }
//
// AnlageTest makes the program folder of the test a copy of the one the
// build made (master tables, profile defaults), opens the tables, installs
// the table hooks of the calculation (resistance catalogue, wall materials)
// and loads the fuels of conventional heat generators into the fuel cache.
// The standard system itself is in StandardAnlage.h.

#include "tests/app/AppTestEnv.h"
#include "tests/app/StandardAnlage.h"

#include "app/doc/KestrelDoc.h"
#include "calc/tables/TableSources.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"

#include <filesystem>
#include <memory>
#include <numbers>

namespace kestrel::test {

class AnlageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path programDir = KESTREL_PROGRAMDIR;
        ASSERT_TRUE(fs::is_directory(programDir)) << programDir << " missing: build the target programdir";
        for (const auto& entry : fs::directory_iterator(programDir))
            fs::copy_file(entry.path(), dir() / entry.path().filename(), fs::copy_options::overwrite_existing);
        profile::ForgetCachedFiles();
        // The heat-generator database's terms count as accepted and its update
        // reminder as switched off, so that its pages open without them; the
        // tests of those two dialogs set the keys back.
        CKestrelApp::WriteProfileInt("WRZ", "Haftung", 1);
        CKestrelApp::WriteProfileInt("Datenbank", "Anzeige_W", 1);
        Vergessen();
        m_db = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        m_db->OpenDatabases();
        m_sources = InstallTableSources(*m_db);
        ASSERT_NE(m_db->Brst(), nullptr);
        m_db->Brst()->LoadBrennstoffe(0);
    }
    void TearDown() override {
        if (GetDatenbank() == m_db.get()) SetDatenbank(nullptr);
        m_sources.reset();
        m_db.reset();
        Vergessen();
        AppTest::TearDown();
    }

public:
    // The class-wide limits read from the profile, so that every test reads them anew.
    static void Vergessen() {
        CWaerme::ForgetLimits();
        CNebenLuft::ForgetLimits();
        CAufRaum::ForgetLimits();
        CSchorn::ForgetGrenzwerte();
        CVerb::ForgetGrenzwerte();
        CSKopf::ForgetGrenzwerte();
    }

protected:
    CDatenbank& Db() { return *m_db; }
    // The tables reached through the process's database manager (the info
    // table's advice texts), until the test ends.
    void DatenbankAnmelden() { SetDatenbank(m_db.get()); }

private:
    std::unique_ptr<CDatenbank> m_db;
    std::unique_ptr<CTableSources> m_sources;
};

}  // namespace kestrel::test
