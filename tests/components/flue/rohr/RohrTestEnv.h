#pragma once
// Test environment of the pipe section: a concrete section class, a fake
// system structure with basic data, the archive fixtures and master tables
// written into the temporary program folder.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/wdw/WdwMaterialSource.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/archive/Archive.h"
#include "platform/dbase/DbTable.h"
#include "tests/components/flue/FlueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {

// A section kind of its own: the pipe section leaves the proposals and the
// validation to its kinds. It calculates as a connecting piece with
// m_bIstVerbindung set and as a chimney section with schornstein set.
class CTestRohr : public CRohr {
    KESTREL_DECLARE_DYNCREATE(CTestRohr);

public:
    void SetProposal() override {}
    bool Validate(std::string*, std::vector<int>*) override { return false; }
    std::string_view GetClassKey() const override { return classKey; }
    void BuildProductFilter(std::string* out, bool, int manufacturer, int) override {
        if (out) *out = "HERSTELLER=" + std::to_string(manufacturer);
    }
    // The calculation tells a chimney section by this answer.
    int IsChimneySection() override { return schornstein; }
    std::string classKey = "SCHORN";
    int schornstein = 0;
};

class FakeRohrAufbau : public archive::CObject, public IAufBauEWerte, public IAufBauERohr {
public:
    bool IsFeuchtbetrieb() const override { return feucht; }
    bool HatNebenluft() const override { return false; }
    int GetAnordnung() const override { return 0; }
    CGrunddaten* GetGrunddaten() const override { return grunddaten.get(); }
    int GetHosenstueck() const override { return hosenstueck; }
    bool IsUeberdruck() const override { return ueberdruck; }
    int GetVerbindungsstueck() const override { return verbindungsstueck; }
    int GetRingspalt() const override { return ringspalt; }
    int GetBelegungen() const override { return belegungen; }
    int GetPlatzierung() const override { return platzierung; }
    bool MatchSchachtCode(std::uint32_t mask) const override {
        for (int digit = 0; digit < 8; ++digit) {
            const std::uint32_t m = (mask >> (4 * digit)) & 0xFu;
            if (m != 0 && ((schachtCode >> (4 * digit)) & 0xFu) != m) return false;
        }
        return true;
    }

    std::unique_ptr<CGrunddaten> grunddaten;  // made by the test set-up, once the profile is in place
    bool feucht = false;
    int hosenstueck = 0;
    bool ueberdruck = false;
    int verbindungsstueck = 0;
    int ringspalt = 0;
    int belegungen = 1;
    int platzierung = 0;
    std::uint32_t schachtCode = 0;
};

// The walls' materials and construction types, from maps.
class FakeWdwQuelle : public IWdwMaterialSource {
public:
    int FindMaterial(int matnr, WdwMaterial& out) override {
        const auto it = materialien.find(matnr);
        if (it == materialien.end()) return kWdwNichtGefunden;
        out = it->second;
        return kWdwGefunden;
    }
    std::vector<WdwKennwert> GetKennwerte(int) override { return {}; }
    int GoBauart(long recordNumber, WdwBauart& out) override {
        gelesen.push_back(recordNumber);
        const auto it = bauarten.find(recordNumber);
        if (it == bauarten.end()) return kWdwNichtGefunden;
        out = it->second;
        return kWdwGefunden;
    }
    int FindBauartBySysNr(int, WdwBauart&) override { return kWdwNichtGefunden; }
    int FindBauartByName(std::string_view, WdwBauart&) override { return kWdwNichtGefunden; }
    int FindAussenweite(int, int, double, double, double&) override { return kWdwNichtGefunden; }

    std::map<int, WdwMaterial> materialien;
    std::map<long, WdwBauart> bauarten;  // by record number
    std::vector<long> gelesen;
};

class RohrTest : public FlueTest {
protected:
    void SetUp() override {
        FlueTest::SetUp();
        aufbau.grunddaten = std::make_unique<CGrunddaten>();
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        m_db.reset();
        CRohr::SetCopyMode(RohrKopie::kAlles);
        FlueTest::TearDown();
    }

    static std::vector<std::uint8_t> Fixture(const std::string& name) {
        std::ifstream in(std::string(KESTREL_FIXTURES) + "/rohr/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::uint8_t> Store(CRohr& r, const std::string& fileName = "anlage.qv1") {
        SetFileVersion(kCurrentFileVersion);
        auto ar = archive::CArchive::ForStoring(fileName);
        r.Serialize(ar);
        return ar.TakeBytes();
    }

    // Loads bytes of a file version; true when every byte was read.
    static bool Load(CRohr& r, std::vector<std::uint8_t> bytes, int version,
                     const std::string& fileName = "anlage.qv1") {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(std::move(bytes), fileName);
        r.Serialize(ar);
        SetFileVersion(kCurrentFileVersion);
        return ar.AtEnd();
    }

    // A master table in the program folder; rows are field name -> text.
    void WriteTable(TableId id, const std::vector<std::map<std::string, std::string>>& rows) {
        const TableSchema& s = GetTableSchema(id);
        dbase::DbEnvironment env;
        env.settings().safety = false;
        auto table = dbase::DbTable::Create(env, (dir() / std::string(s.fileName)).string(), s.fields, s.tags);
        ASSERT_TRUE(table) << s.fileName;
        for (const auto& row : rows) {
            ASSERT_EQ(table->appendBlank(), dbase::DbStatus::Ok);
            for (const auto& [name, value] : row) {
                dbase::DbField* f = table->field(name);
                ASSERT_NE(f, nullptr) << name;
                ASSERT_EQ(f->assign(value), 0) << name << "=" << value;
            }
        }
        ASSERT_EQ(table->close(), 0);
    }

    // Opens the master tables of the program folder and registers the manager.
    CDatenbank& OpenTables() {
        SetDatenbank(nullptr);
        m_db = std::make_unique<CDatenbank>();
        m_db->OpenDatabases();
        SetDatenbank(m_db.get());
        return *m_db;
    }

    void CloseTables() {
        SetDatenbank(nullptr);
        m_db.reset();
    }

    // A section bound to the fake structure.
    std::unique_ptr<CTestRohr> NewRohr() {
        auto r = std::make_unique<CTestRohr>();
        r->SetSettings(&aufbau);
        return r;
    }

    FakeRohrAufbau aufbau;

private:
    std::unique_ptr<CDatenbank> m_db;
};

}  // namespace kestrel::test
