/*
 * Pins the text of six classes that CKlassifizierung derives from temperatures, pressures, thermal
 * resistance, fuel and structure, and of the designation joined from them. The first tests drive
 * the setters separately with values on both sides of each limit. A setter's inputs come from its
 * arguments, from the flag m_bDruckZuschlag and from the fixture's document, so flag and document
 * have to be set before the call. Compose then runs the whole path from two calculation states,
 * and the last tests check what survives storing, a short archive and copying.
 */
#include "calc/klassifizierung/Klassifizierung.h"

#include "calc/rechnen/Rechnen.h"
#include "tests/calc/ergebnis/ErgebnisTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kestrel::test {
namespace {

class KlassifizierungTest : public ErgebnisTest {};

TEST_F(KlassifizierungTest, TemperaturklasseByTemperatureAndFuelGroup) {
    struct Case {
        double t;
        int group;
        const char* expected;
    };
    const Case cases[] = {
        {80.0, 0, "T080"},  {80.01, 0, "T100"}, {80.0, 1, "T400"},  {80.0, 2, "T400"},  {80.0, 3, "T080"},
        {-30.0, 0, "T080"}, {100.0, 0, "T100"}, {120.0, 0, "T120"}, {140.0, 0, "T140"}, {160.0, 0, "T160"},
        {180.0, 0, "T200"}, {250.0, 0, "T250"}, {300.0, 0, "T300"}, {300.5, 0, "T400"}, {400.0, 0, "T400"},
        {401.0, 2, "T450"}, {450.0, 0, "T450"}, {600.0, 1, "T600"}, {600.5, 0, "T???"}, {900.0, 2, "T???"},
    };
    for (const Case& c : cases) {
        CKlassifizierung k;
        k.SetTemperaturklasse(c.t, AddFuel(c.group));
        EXPECT_EQ(k.m_strTemperaturklasse, c.expected) << c.t << " degC, group " << c.group;
    }
}

TEST_F(KlassifizierungTest, DruckklasseOverpressureUpTo200PaIsP) {
    struct Case {
        double ph, pr, pz;
        bool zuschlag;
        const char* expected;
    };
    // The deciding value is x = ph - pr, plus pz when the addition is switched on. From 0 upwards
    // the class is N1/N2, from below 0 down to and including -200 it is P1/P2, and below that
    // H1/H2. With the addition, 0 - 250 + 60 = -190 is still P1/P2, while -250 alone would be
    // H1/H2.
    const Case cases[] = {
        {10.0, 10.0, 0.0, false, "N1/N2"},    // x = 0
        {30.0, 10.0, 0.0, false, "N1/N2"},
        {0.0, 0.01, 0.0, false, "P1/P2"},
        {0.0, 200.0, 0.0, false, "P1/P2"},    // x = -200
        {0.0, 200.5, 0.0, false, "H1/H2"},    // x = -200.5
        {0.0, 50.0, 60.0, true, "N1/N2"},     // the draught counts with the addition
        {0.0, 50.0, 60.0, false, "P1/P2"},    // ... and only with it
        {0.0, 250.0, 60.0, true, "P1/P2"},
        {0.0, 500.0, 60.0, true, "H1/H2"},
    };
    for (const Case& c : cases) {
        CKlassifizierung k;
        // SetDruckklasse takes no flag argument but reads this member, so it has to be set first.
        k.m_bDruckZuschlag = c.zuschlag;
        k.SetDruckklasse(c.ph, c.pr, c.pz);
        EXPECT_EQ(k.m_strDruckklasse, c.expected) << c.ph << " - " << c.pr << " + " << c.pz;
    }
}

TEST_F(KlassifizierungTest, WaermedurchlassklasseTwoDigitsAtMost99) {
    struct Case {
        double r;
        const char* expected;
    };
    // The digits are R times 100, cut off and not rounded: 0.129 gives 12. Values above 0.99 stay
    // at 99, and the cap has to act before a conversion to int, because 1e300 does not fit one.
    // There is no matching floor at zero, so -0.5 gives -50, and NaN has a fixed text of its own.
    const Case cases[] = {
        {0.12, "TR12"}, {0.05, "TR05"}, {0.0, "TR00"},   {0.999, "TR99"}, {1.5, "TR99"},
        {3.2, "TR99"},  {1e300, "TR99"}, {0.129, "TR12"}, {-0.05, "TR-5"}, {-0.5, "TR-50"},
        {std::numeric_limits<double>::quiet_NaN(), "TR-99"},
    };
    for (const Case& c : cases) {
        CKlassifizierung k;
        k.SetWaermedurchlassklasse(c.r);
        EXPECT_EQ(k.m_strWaermeklasse, c.expected) << c.r;
    }
}

TEST_F(KlassifizierungTest, KondensatklasseWetStructureCountsOnlyWithoutPressureAddition) {
    struct Case {
        bool zuschlag, wet;
        double tiob, tg;
        const char* expected;
    };
    // Dry means that tiob reaches tg, equality included: 45.0 against 45.0 is D, 44.9 is W. A wet
    // structure forces W even at 80.0, unless the pressure addition is on; then the temperatures
    // decide again, and 40.0 is W on their account.
    const Case cases[] = {
        {false, false, 50.0, 45.0, "D"}, {false, false, 45.0, 45.0, "D"}, {false, false, 44.9, 45.0, "W"},
        {false, true, 80.0, 45.0, "W"},  {true, true, 80.0, 45.0, "D"},   {true, true, 40.0, 45.0, "W"},
        {true, false, 40.0, 45.0, "W"},
    };
    for (const Case& c : cases) {
        // The moisture is read from the document during the call, not passed in, so it must be set
        // before SetKondensatklasse.
        document.structure.feucht = c.wet;
        CKlassifizierung k;
        k.m_bDruckZuschlag = c.zuschlag;
        k.SetKondensatklasse(c.tiob, c.tg);
        EXPECT_EQ(k.m_strKondensatklasse, c.expected)
            << "addition " << c.zuschlag << ", wet " << c.wet << ", " << c.tiob << " against " << c.tg;
    }
}

TEST_F(KlassifizierungTest, KondensatklasseWithoutStructureIsDryUnlessBelowLimit) {
    document.withStructure = false;
    CKlassifizierung k;
    // With no structure there is no moisture to ask for, and the temperature comparison alone
    // decides. The same object is used twice on purpose: the second call must replace the D of the
    // first.
    k.SetKondensatklasse(80.0, 45.0);
    EXPECT_EQ(k.m_strKondensatklasse, "D");
    k.SetKondensatklasse(40.0, 45.0);
    EXPECT_EQ(k.m_strKondensatklasse, "W");
}

TEST_F(KlassifizierungTest, KorrosionsAndRussbrandklasseByFuelGroup) {
    struct Case {
        int group, fireplace;
        const char* korrosion;
        const char* russbrand;
    };
    // The fireplace matters for group 1, where the value 1 lowers the corrosion class from 3 to 2
    // and the value 2 does not. Group 2 keeps 3 with the same fireplace. The soot fire class is G
    // for groups 1 and 2 and O for the others.
    const Case cases[] = {
        {0, 0, "1", "O"}, {1, 0, "3", "G"}, {1, 1, "2", "G"}, {1, 2, "3", "G"},
        {2, 1, "3", "G"}, {3, 0, "2", "O"}, {4, 1, "1", "O"},
    };
    for (const Case& c : cases) {
        document.structure.offeneFeuerstaette = c.fireplace;
        const int fuel = AddFuel(c.group);
        CKlassifizierung k;
        k.SetKorrosionsklasse(fuel);
        k.SetRussbrandklasse(fuel);
        EXPECT_EQ(k.m_strKorrosionsklasse, c.korrosion) << "group " << c.group << ", fireplace " << c.fireplace;
        EXPECT_EQ(k.m_strRussbrandklasse, c.russbrand) << "group " << c.group;
    }
}

struct Zustaende {
    CRechnen a;  // with thermal equilibrium
    CRechnen b;  // without it
};

// State A carries the temperatures and the wall, state B the pressures; each
// also holds values that would give another class if the two were mixed up.
Zustaende MakeZustaende(double te, double ph, double pr, double rWand, double tiob, double taupunkt) {
    Zustaende z;
    z.a.m_dTe.SetValue(te);
    z.a.m_dRWand.SetValue(rWand);
    z.a.m_dTiob.SetValue(tiob);
    z.a.m_dTaupunkt.SetValue(taupunkt);
    // Fixed for these tests: with a dew point of 40 the inner wall has to reach 45 to count as
    // dry.
    z.a.m_dTaupunktZuschlag.SetValue(5.0);
    // Read from state A by mistake, the pressures would give -1000 - 1000 = -2000 and so H1/H2.
    z.a.m_dPH.SetValue(-1000.0);
    z.a.m_dPRges.SetValue(1000.0);
    z.b.m_dTe.SetValue(700.0);
    z.b.m_dRWand.SetValue(2.0);
    z.b.m_dTiob.SetValue(-50.0);
    z.b.m_dPH.SetValue(ph);
    z.b.m_dPRges.SetValue(pr);
    return z;
}

TEST_F(KlassifizierungTest, ComposeJoinsTheClassesIntoTheDesignation) {
    struct Case {
        double te, ph, pr, pz, rWand, tiob, taupunkt;
        int group;
        bool flag, wet;
        const char* expected;
    };
    // The classes follow in the order temperature, pressure, condensate, corrosion, soot fire,
    // thermal resistance. In the connecting piece row 0 - 250 + 100 = -150 gives P1/P2; if the
    // flag were lost it would be -250 and H1/H2, and the wet structure would turn D into W.
    const Case cases[] = {
        // 180 degC, draught surplus, dry outlet, fuel group 0, R = 0.12.
        {180.0, 30.0, 20.0, 0.0, 0.12, 60.0, 40.0, 0, false, false, "DIN V 18160-1 - T200-N1/N2-D-1-O-TR12"},
        // Wet structure, group 1 without open fireplace.
        {350.0, 0.0, 150.0, 0.0, 0.05, 60.0, 40.0, 1, false, true, "DIN V 18160-1 - T400-P1/P2-W-3-G-TR05"},
        // Connecting piece: the draught counts, the wet structure does not.
        {90.0, 0.0, 250.0, 100.0, 1.5, 60.0, 40.0, 3, true, true, "DIN V 18160-1 - T100-P1/P2-D-2-O-TR99"},
        // Inner wall 44 degC below dew point 40 + addition 5.
        {75.0, 0.0, 400.0, 0.0, 0.31, 44.0, 40.0, 0, false, false, "DIN V 18160-1 - T080-H1/H2-W-1-O-TR31"},
    };
    for (const Case& c : cases) {
        document.structure.feucht = c.wet;
        Zustaende z = MakeZustaende(c.te, c.ph, c.pr, c.rWand, c.tiob, c.taupunkt);
        CKlassifizierung k;
        k.Compose(z.a, z.b, c.pz, AddFuel(c.group), c.flag);
        EXPECT_EQ(k.GetBezeichnung(), c.expected);
        // The display item must carry the same text as the getter, so Compose has to fill it too.
        EXPECT_EQ(k.m_Bezeichnung.GetText(false), c.expected);
        EXPECT_EQ(k.m_bDruckZuschlag, c.flag ? 1 : 0);
    }
}

TEST_F(KlassifizierungTest, DesignationItemAttributes) {
    const CKlassifizierung k;
    EXPECT_EQ(k.m_Bezeichnung.GetID(), 1046);
    EXPECT_EQ(k.m_Bezeichnung.GetHintID(), 40);
    EXPECT_EQ(k.m_Bezeichnung.GetCapabilities(), 8);
    EXPECT_EQ(k.m_Bezeichnung.GetValueKind(), 0xFFFF);
    EXPECT_EQ(k.m_Bezeichnung.GetState(), kStateUser);
    EXPECT_TRUE(k.m_strTemperaturklasse.empty());
    EXPECT_TRUE(k.GetBezeichnung().empty());
}

TEST_F(KlassifizierungTest, ArchiveHoldsTheSixClassesAndKeepsOldTexts) {
    // A file written before the pressure classes were mended keeps its text.
    auto ar = archive::CArchive::ForStoring();
    // The archive order differs from the designation: the condensate class comes fifth here but
    // third in the text. Changing the order of reading would put old files' texts into the wrong
    // members.
    ar << "T200" << "H1/H2" << "1" << "O" << "D" << "TR12";
    CKlassifizierung loaded;
    Load(loaded, ar.TakeBytes(), 117);
    EXPECT_EQ(loaded.m_strTemperaturklasse, "T200");
    EXPECT_EQ(loaded.m_strDruckklasse, "H1/H2");
    EXPECT_EQ(loaded.m_strKorrosionsklasse, "1");
    EXPECT_EQ(loaded.m_strRussbrandklasse, "O");
    EXPECT_EQ(loaded.m_strKondensatklasse, "D");
    EXPECT_EQ(loaded.m_strWaermeklasse, "TR12");
    EXPECT_TRUE(loaded.GetBezeichnung().empty()) << "the designation waits for the next calculation";

    Zustaende z = MakeZustaende(180.0, 30.0, 20.0, 0.12, 60.0, 40.0);
    CKlassifizierung composed;
    composed.Compose(z.a, z.b, 0.0, AddFuel(0), false);
    CKlassifizierung again;
    Load(again, Store(composed), kCurrentFileVersion);
    // The designation itself is not restored by loading, so it is built anew from the six loaded
    // classes and compared.
    EXPECT_EQ(again.BuildBezeichnung(), composed.GetBezeichnung());
    EXPECT_EQ(again.m_bDruckZuschlag, 0);
}

TEST_F(KlassifizierungTest, ShortArchiveThrowsAndChangesNothing) {
    auto ar = archive::CArchive::ForStoring();
    // Two of the six texts are there, so reading fails at the third, after two good values.
    ar << "T080" << "N1/N2";
    CKlassifizierung k;
    k.m_strTemperaturklasse = "T300";
    SetFileVersion(kCurrentFileVersion);
    auto in = archive::CArchive::ForLoading(ar.TakeBytes());
    EXPECT_THROW(k.Serialize(in), archive::ArchiveError);
    // T300 differs from the stored T080, so this shows that Serialize assigns nothing until the
    // reading has succeeded.
    EXPECT_EQ(k.m_strTemperaturklasse, "T300");
    EXPECT_TRUE(k.m_strDruckklasse.empty());
}

TEST_F(KlassifizierungTest, CopyFromTakesClassesFlagAndDesignation) {
    Zustaende z = MakeZustaende(180.0, 30.0, 20.0, 0.12, 60.0, 40.0);
    CKlassifizierung source;
    // Fuel group 1 and a set flag give values that a merely constructed object would not show by
    // chance: 180 degC becomes T400 here.
    source.Compose(z.a, z.b, 50.0, AddFuel(1), true);
    CKlassifizierung copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetBezeichnung(), source.GetBezeichnung());
    EXPECT_EQ(copy.m_bDruckZuschlag, 1);
    EXPECT_EQ(copy.BuildBezeichnung(), source.BuildBezeichnung());
    EXPECT_EQ(copy.m_Bezeichnung.GetID(), 1046);
}

}  // namespace
}  // namespace kestrel::test
