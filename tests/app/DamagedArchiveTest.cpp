// A record cut short throws and leaves the object it was read into as it was,
// for every class that reads its record into a copy first.

#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "tests/app/AppTestEnv.h"

#include <functional>

namespace kestrel::test {
namespace {

// Gives the record an object would write, as plain bytes. The cases below use it twice: to get the
// bytes that are cut, and to compare an object before and after a failed read. What Serialize does
// not write is therefore not compared.
template <class T>
std::vector<std::uint8_t> store(T& object) {
    auto ar = archive::CArchive::ForStoring();
    object.Serialize(ar);
    return ar.TakeBytes();
}

// One class under test. The std::function hides the class itself, so cases for unrelated types fit
// in one vector.
struct Fall {
    const char* name;
    // Fills an object with values other than its defaults and stores it, then
    // reads each cut of those bytes into a fresh object: true when every cut
    // threw and left the fresh object's record as it was.
    std::function<bool(const std::vector<std::size_t>& eighths)> run;
};

// T has to be named at the call, since it cannot be deduced from a lambda passed as a
// std::function. The same make builds the filled source and every target, so both start from the
// same defaults and differ only by what fill sets.
template <class T>
Fall fall(const char* name, std::function<std::unique_ptr<T>()> make, std::function<void(T&)> fill) {
    // make and fill are captured by value because the closure outlives this call's parameters.
    return {name, [name, make, fill](const std::vector<std::size_t>& eighths) {
                auto source = make();
                fill(*source);
                const std::vector<std::uint8_t> bytes = store(*source);
                // Gathers the outcome over all cuts instead of returning at the first bad one, so
                // each failing cut gets its own message.
                bool kept = true;
                for (std::size_t eighth : eighths) {
                    // Multiplied before dividing, as eighth / 8 alone would be 0 in whole numbers.
                    // A record of 100 bytes with eighths 1, 4, 6, 7 is cut at 12, 50, 75 and 87.
                    // An eighth of 8 would be the full record, which is no cut.
                    const std::size_t cut = bytes.size() * eighth / 8;
                    // A new target for each cut, so that one damaged read cannot hide or cause a
                    // change seen in the next.
                    auto target = make();
                    const std::vector<std::uint8_t> before = store(*target);
                    auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
                    try {
                        target->Serialize(ar);
                        ADD_FAILURE() << name << ": a cut at " << cut << " of " << bytes.size() << " was read";
                        kept = false;
                    } catch (const archive::ArchiveError&) {
                    }
                    // Compared whether or not the read threw. Another exception type than
                    // ArchiveError is not caught and leaves run altogether.
                    if (store(*target) != before) {
                        ADD_FAILURE() << name << ": a cut at " << cut << " changed the object";
                        kept = false;
                    }
                }
                return kept;
            }};
}

class DamagedArchive : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AddFuel(3, 0);
    }
    // The heat generators of the first case are built with a pointer to this structure. As a
    // fixture member it outlives them.
    CAufBauE structure;
};

TEST_F(DamagedArchive, ACutRecordThrowsAndChangesNothing) {
    const std::vector<Fall> faelle = {
        fall<CWaerme>("CWaerme", [this] { return std::make_unique<CWaerme>(&structure); },
                      [this](CWaerme& w) {
                          w.m_Hersteller.SetValue("Hersteller");
                          w.m_dMVL.SetValue(0.05);
                          w.m_dQnVL.SetValue(30.0);
                          w.m_NebenLuft.m_Typ.SetValue("NL");
                          // Both sets get a calculation step, so the record also holds nested
                          // objects.
                          for (int set = 0; set < 2; ++set)
                              w.GetSchritte(set).push_back(std::make_unique<CRechnen>(structure.GetGrunddaten()));
                          w.SetLetzterSchritt(0);
                      }),
        fall<CNebenLuft>("CNebenLuft", [] { return std::make_unique<CNebenLuft>(); },
                         [](CNebenLuft& n) {
                             n.m_Typ.SetValue("Typ");
                             n.m_dA1.SetValue(7.5);
                             n.m_dPVorher = 3.0;
                             n.m_Hersteller.SetValue("Firma");
                         }),
        fall<CAufRaum>("CAufRaum", [] { return std::make_unique<CAufRaum>(); },
                       [](CAufRaum& r) {
                           r.m_Pl.SetValue(4.0);
                           r.m_Art.SetValue(1);
                           r.m_VerbLuft.m_Laenge.SetValue(6.0);
                       }),
        fall<CAbluftVentil>("CAbluftVentil", [] { return std::make_unique<CAbluftVentil>(); },
                            [](CAbluftVentil& v) {
                                v.m_Volumenstrom.SetValue(60.0);
                                v.m_Typ1.SetValue("Ventil");
                                v.m_dD1 = 0.1;
                            }),
        fall<CVerbLuft>("CVerbLuft", [] { return std::make_unique<CVerbLuft>(); },
                        [](CVerbLuft& d) {
                            d.m_Laenge.SetValue(3.0);
                            d.m_Durchmesser.SetValue(0.15);
                            d.m_Temperatur.SetValue(5.0);
                        }),
        fall<CVerbLuftTRGI>("CVerbLuftTRGI", [] { return std::make_unique<CVerbLuftTRGI>(); },
                            [](CVerbLuftTRGI& d) {
                                d.m_Laenge.SetValue(3.0);
                                d.m_DeltaP.SetValue(4.0);
                                d.m_nAuslegen = 1;
                            }),
        fall<CAufBauE>("CAufBauE", [] { return std::make_unique<CAufBauE>(); },
                       [](CAufBauE& s) {
                           s.m_Anordnung.SetValue(2);
                           s.m_Grunddaten.m_dGeoHoehe.SetValue(512.5);
                           s.SetCounts(7, 6);
                           s.m_OhneIteration.SetValue(1);
                       }),
    };
    for (const Fall& f : faelle) {
        // The version is set apart from the archive, so it is put back to the current one before
        // each class.
        SetFileVersion(kCurrentFileVersion);
        EXPECT_TRUE(f.run({1, 4, 6, 7})) << f.name;
    }
}

TEST_F(DamagedArchive, ACutStructureKeepsTheOccupancySizes) {
    CAufBauE source;
    source.SetCounts(7, 6);
    const std::vector<std::uint8_t> bytes = Store(source);
    // Set after the source is stored and unlike its 7 and 6, so sizes taken over from the cut
    // record would show below.
    SetOccupancyCount(5);
    SetHeatGeneratorsPerOccupancy(5);
    CAufBauE target;
    // Only the last two bytes are missing, so the read can get through nearly the whole record
    // before it fails.
    EXPECT_THROW(Load(target, {bytes.begin(), bytes.end() - 2}, kCurrentFileVersion), archive::ArchiveError);
    EXPECT_EQ(OccupancyCount(), 5);
    EXPECT_EQ(HeatGeneratorsPerOccupancy(), 5);
}

}  // namespace
}  // namespace kestrel::test
