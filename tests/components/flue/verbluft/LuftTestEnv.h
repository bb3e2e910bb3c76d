#pragma once
// Test environment of the air side (combustion-air duct, exhaust-air valve,
// air-transfer opening): the flue-gas path's clean process and fake document,
// plus a system structure that holds real basic data, and archive helpers.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"
#include "tests/components/flue/FlueTestEnv.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {

class FakeLuftAufBauE : public archive::CObject, public IAufBauEWerte {
public:
    bool IsFeuchtbetrieb() const override { return false; }
    bool HatNebenluft() const override { return false; }
    int GetAnordnung() const override { return 0; }
    CGrunddaten* GetGrunddaten() const override { return grunddaten; }
    int GetHosenstueck() const override { return hosenstueck; }

    CGrunddaten* grunddaten = nullptr;
    int hosenstueck = 0;
};

class LuftTest : public FlueTest {
protected:
    void SetUp() override {
        FlueTest::SetUp();
        grunddaten = std::make_unique<CGrunddaten>();
        grunddaten->CalcLuftdruck();
        structure.grunddaten = grunddaten.get();
        document.values[DocKey::kStructure] =
            reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&structure));
    }
    void TearDown() override {
        SetFileVersion(kCurrentFileVersion);
        FlueTest::TearDown();
    }

    static std::vector<std::uint8_t> Fixture(const std::string& relative) {
        std::ifstream in(std::filesystem::path(KESTREL_FIXTURES) / relative, std::ios::binary);
        EXPECT_TRUE(in.good()) << relative;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Loads obj from the fixture at the file version and checks that exactly
    // the object's bytes were read (the fixture's end marker follows).
    template <class T>
    static void LoadFixture(T& obj, const std::string& relative, int version) {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(Fixture(relative), "projekt.qv3");
        obj.Serialize(ar);
        std::int32_t marker = 0;
        ar >> marker;
        EXPECT_EQ(marker, 0x7E57) << relative;
        EXPECT_TRUE(ar.AtEnd()) << relative;
        SetFileVersion(kCurrentFileVersion);
    }
    template <class T>
    static std::vector<std::uint8_t> Store(T& obj) {
        auto ar = archive::CArchive::ForStoring("projekt.qv3");
        obj.Serialize(ar);
        return ar.TakeBytes();
    }
    template <class T>
    static void Load(T& obj, std::vector<std::uint8_t> bytes) {
        auto ar = archive::CArchive::ForLoading(std::move(bytes), "projekt.qv3");
        obj.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
    }

    FakeLuftAufBauE structure;
    std::unique_ptr<CGrunddaten> grunddaten;
};

}  // namespace kestrel::test
