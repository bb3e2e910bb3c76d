/*
 * Gives the import tests the same starting state each time. UebergabeTest drops the cached limits
 * of CSchorn and CVerb and fills the shared resistance catalogue before a test, then clears them
 * again afterwards. NeuerSchorn and NeuesVerb hand out sections whose settings point to the
 * fixture's own FakeRohrStruktur, so the sections must not outlive the fixture.
 */
#pragma once
// Test environment of the transfer imports: the heat generators' environment
// (fuels, limits, a document with its structure), a structure for the pipe
// sections, construction types and materials from maps, and the few lines of
// the resistance catalogue that the imports use.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/wdw/WdwMaterialSource.h"
#include "calc/zeta/Zeta.h"
#include "calc/zeta/ZetaKatalog.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verb/Verb.h"
#include "platform/archive/Object.h"
#include "tests/calc/support/WdwTabellen.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::test {

// The getters return constants, except for the basic data and the overpressure flag, which a test
// can change through the public members.
class FakeRohrStruktur : public archive::CObject, public IAufBauEWerte, public IAufBauERohr {
public:
    FakeRohrStruktur() : grunddaten(std::make_unique<CGrunddaten>()) {}
    bool IsFeuchtbetrieb() const override { return false; }
    bool HatNebenluft() const override { return false; }
    int GetAnordnung() const override { return 0; }
    // Ownership stays with this object; the pointer is valid only as long as it lives.
    CGrunddaten* GetGrunddaten() const override { return grunddaten.get(); }
    bool IsUeberdruck() const override { return ueberdruck; }
    int GetVerbindungsstueck() const override { return 0; }
    int GetRingspalt() const override { return 0; }
    int GetBelegungen() const override { return 1; }
    int GetPlatzierung() const override { return 0; }

    std::unique_ptr<CGrunddaten> grunddaten;
    bool ueberdruck = false;
};

class UebergabeTest : public HeatTest {
protected:
    void SetUp() override {
        HeatTest::SetUp();
        CSchorn::ForgetGrenzwerte();
        CVerb::ForgetGrenzwerte();
        // The loader is removed first, so that the catalogue consists of the lines set next.
        CZetaKatalog::SetLoader(nullptr);
        CZetaKatalog::Instance().SetLines({
            "Knick (Ld/Dh <30);136;2;1;0;90",
            "Bogen 60°-90° (gerundet);9;6;1;60;90",
            "Abzweige;4;12;1;0;90",
        });
    }
    // Undoes SetUp in reverse order, with the base class last.
    void TearDown() override {
        CZetaKatalog::Instance().Forget();
        CVerb::ForgetGrenzwerte();
        CSchorn::ForgetGrenzwerte();
        HeatTest::TearDown();
    }

    std::unique_ptr<CSchorn> NeuerSchorn() {
        auto s = std::make_unique<CSchorn>();
        s->SetSettings(&rohrStruktur);
        s->m_nNummer = 1;
        return s;
    }
    std::unique_ptr<CVerb> NeuesVerb() {
        auto v = std::make_unique<CVerb>();
        v->SetSettings(&rohrStruktur);
        v->m_nNummer = 0;
        v->m_nSubNummer = 1;
        return v;
    }

    FakeRohrStruktur rohrStruktur;
    WdwTabellen bauarten;
    // Declared after bauarten, so it is destroyed first and never refers to tables that are
    // already gone.
    ScopedWdwMaterialSource bauartenGuard{bauarten};
};

}  // namespace kestrel::test
