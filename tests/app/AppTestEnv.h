#pragma once
// Test environment of the document layer: a clean process (temporary program
// folder and profile), the document registry as the application's query, and
// small stand-ins for the components in the document's arrays.

#include "app/aufbau/AufBauE.h"
#include "app/doc/DocKomponenten.h"
#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "components/flue/Modul.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "platform/archive/Archive.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrel::test {

// A module with nothing to calculate; status and numbers settable.
class TestModul : public CModul {
public:
    TestModul(int number = 0, int subNumber = 0, int status = kStatusValid) : m_nStatusWert(status) {
        m_nNummer = number;
        m_nSubNummer = subNumber;
    }
    AbgasZustand* Calc(AbgasZustand* in, int, int, AbgasZustand*, int) override { return in; }
    void SetQuerschnittNach(double) override {}
    double GetQuerschnitt() override { return 0.0; }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return m_nStatusWert; }
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }
    int GetLuftFuehrung() override { return m_nLuftFuehrung; }

    int m_nStatusWert;
    int m_nLuftFuehrung = 0;
};

// A pipe section as the document reads it.
class TestRohr : public TestModul, public CQMTBase, public IDocRohr {
public:
    TestRohr(int number = 0, int subNumber = 0, int status = kStatusValid) : TestModul(number, subNumber, status) {
        m_nStatus = status;
    }
    // The module's status is that of its value owner, as in the real sections.
    int GetStatus() const override { return CQMTBase::GetStatus(); }
    static const archive::CRuntimeClass classTestRohr;
    const archive::CRuntimeClass* GetRuntimeClass() const override { return &classTestRohr; }

    double GetGestreckteLaenge() const override { return L; }
    double GetWirksameHoehe() const override { return H; }
    double GetLaengeUeberSchacht() const override { return ueberSchacht; }
    double GetLaengeImFreien() const override { return imFreien; }
    double GetLaengeKaltbereich() const override { return kalt; }
    int GetAbgasklappe() const override { return klappe; }
    double GetAbgasklappeWert2() const override { return klappeWert2; }

    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "TEST"; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }

    double L = 0.0, H = 0.0, ueberSchacht = 0.0, imFreien = 0.0, kalt = 0.0;
    int klappe = 0;
    double klappeWert2 = 0.0;
};
inline const archive::CRuntimeClass TestRohr::classTestRohr = {"TestRohr", 1, nullptr, &CModul::classCModul};

// A heat generator: its run-time class is named as the real one, so that
// the module lookups take it for one (it is not registered for creation).
class TestWaerme : public TestModul, public IDocWaerme {
public:
    using TestModul::TestModul;
    static const archive::CRuntimeClass classTestWaerme;
    const archive::CRuntimeClass* GetRuntimeClass() const override { return &classTestWaerme; }
    int GetBrennstoffIndex() const override { return fuelIndex; }
    int fuelIndex = -1;
};
inline const archive::CRuntimeClass TestWaerme::classTestWaerme = {"CWaerme", 1, nullptr, &CModul::classCModul};

class AppTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        CAufBauE::ForgetProfileCounts();
        BrennstoffDaten().Clear();
        CKestrelApp::SetDocumentQuery(&CDocumentRegistry::Instance());
    }
    void TearDown() override {
        CDocumentRegistry::Instance().SetActiveDocument(nullptr);
        CDocumentRegistry::Instance().SetFrameDocument(nullptr);
        CKestrelApp::SetDocumentQuery(nullptr);
        BrennstoffDaten().Clear();
        CAufBauE::ForgetProfileCounts();
        SetFileVersion(kCurrentFileVersion);
        FoundationTest::TearDown();
    }

    static int AddFuel(int gruppe, int brstnr) {
        BrennstoffCache& cache = BrennstoffDaten();
        BrennstoffZeile row;
        row.GRUPPE = static_cast<short>(gruppe);
        row.BRSTNR = brstnr;
        cache.rows[static_cast<std::size_t>(++cache.nLastIndex)] = row;
        return cache.nLastIndex;
    }

    static std::vector<std::uint8_t> ReadFixture(const std::string& name) {
        std::ifstream in(std::filesystem::path(KESTREL_FIXTURES) / "app" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::uint8_t> Store(CAufBauE& structure) {
        auto ar = archive::CArchive::ForStoring();
        structure.Serialize(ar);
        return ar.TakeBytes();
    }

    // Reads bytes written at the given file version into the structure; true when all was read.
    static bool Load(CAufBauE& structure, std::vector<std::uint8_t> bytes, int version) {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(std::move(bytes));
        structure.Serialize(ar);
        SetFileVersion(kCurrentFileVersion);
        return ar.AtEnd();
    }
};

}  // namespace kestrel::test
