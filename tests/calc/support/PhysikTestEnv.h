#pragma once
// Test environment of the basic data, gas properties, section states and
// walls: a clean process (temporary program folder and profile), a fake
// document with a system structure, the fuel cache with a test row and the
// archive fixtures.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/wdw/Wdw.h"
#include "foundation/app/DocumentQuery.h"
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

namespace kestrel::test::physik {

class FakeAufBauE : public archive::CObject, public IAufBauEWerte {
public:
    bool IsFeuchtbetrieb() const override { return feucht; }
    bool HatNebenluft() const override { return nebenluft; }
    int GetAnordnung() const override { return anordnung; }

    bool feucht = false;
    bool nebenluft = false;
    int anordnung = 0;
};

class FakeDokument : public archive::CObject, public IKestrelDocWerte {
public:
    void SetModifiedFlag(bool m) override {
        modified = m;
        ++modifiedCalls;
    }
    double GetStandortHoehe() const override { return standort; }
    double GetEmpfaengerHoehe() const override { return empfaenger; }

    bool modified = false;
    int modifiedCalls = 0;
    double standort = -99.0;
    double empfaenger = -99.0;
};

class FakeDocumentQuery : public IDocumentQuery {
public:
    std::intptr_t DocValue(int key, std::intptr_t, std::intptr_t) override {
        switch (key) {
        case DocKey::kOccupancyMode: return occupancyMode;
        case DocKey::kStructure:
            return reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&structure));
        case DocKey::kDocument:
            return reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&document));
        default: return 0;
        }
    }

    int occupancyMode = 0;
    FakeAufBauE structure;
    FakeDokument document;
};

class PhysikTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        BrennstoffDaten().Clear();
        CWdw::ForgetLimits();
    }
    void TearDown() override {
        BrennstoffDaten().Clear();
        CWdw::ForgetLimits();
        SetFileVersion(kCurrentFileVersion);
        FoundationTest::TearDown();
    }

    // Puts one fuel row into the cache and returns its index.
    static int AddFuel(const BrennstoffZeile& row) {
        BrennstoffCache& cache = BrennstoffDaten();
        cache.rows[static_cast<std::size_t>(++cache.nLastIndex)] = row;
        return cache.nLastIndex;
    }

    static std::vector<std::uint8_t> ReadFixture(const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(KESTREL_FIXTURES) / "calc" / name;
        std::ifstream in(file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Loads an object from a fixture written for file version v; the archive
    // must be read to its end.
    template <class T>
    static void LoadFixture(T& object, const std::string& name, int v) {
        SetFileVersion(v);
        auto ar = archive::CArchive::ForLoading(ReadFixture(name), name);
        object.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd()) << name << ": " << ar.Remaining() << " bytes left";
        SetFileVersion(kCurrentFileVersion);
    }

    template <class T>
    static std::vector<std::uint8_t> Store(T& object) {
        auto ar = archive::CArchive::ForStoring();
        object.Serialize(ar);
        return ar.TakeBytes();
    }

    FakeDocumentQuery document;

private:
    ScopedDocumentQuery m_documentGuard{document};
};

}  // namespace kestrel::test::physik
