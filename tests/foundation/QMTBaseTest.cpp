/*
 * Tests the base class of value owners through a small owner with two lengths and a count. The
 * owner loads its unit when it is built; a unit change is handed to both lengths and saved in the
 * main profile, where the next owner finds it. Validation goes through the items in use, gathers
 * messages and ids, and leaves the outcome in the owner's status.
 */
#include "FoundationTestEnv.h"

#include "foundation/units/UnitTable.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"

namespace kestrel::test {
namespace {

// A value owner as the model classes are: items as members, the unit chosen
// for a quantity shared by the class.
class CTestOwner : public CQMTBase {
public:
    static constexpr unsigned short kDiameterId = 1088;
    static constexpr unsigned short kLengthId = 1089;
    static constexpr unsigned short kCountId = 1090;

    // The setting saved for the diameter decides the unit of both lengths, so OnUnitChanged has to
    // keep that entry current. The default text holds the key twice, in decimal and, after the #,
    // in hexadecimal: 1280 is 0x0500.
    CTestOwner() {
        const unsigned short unit = LoadUnitSetting(kDiameterId, "1280 # 0x0500");
        m_diameter.SetAttributes(kDiameterId, 0, 0, WerteCaps::kUnit, WerteKind::kUnsignedDecimal, unit, Unit::m,
                                 0, kStateUser, 63, 0.05, 2.0, 0);
        m_length.SetAttributes(kLengthId, 0, 0, WerteCaps::kUnit, WerteKind::kUnsignedDecimal, unit, Unit::m, 0,
                               kStateUser, 63, 0.0, 100.0, 0);
        m_count.SetAttributes(kCountId, 0, 0, 0, WerteKind::kDigits, 0, 0, 0, kStateUser, 63, 1, 9, 0);
    }

    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    // The new unit is already set on item when this is called. Both entries are saved, so the one
    // the constructor reads is up to date whichever of the two lengths was changed.
    void OnUnitChanged(CWerte& item) override {
        // Diameter and length share one shown unit.
        m_diameter.SetUnit(item.GetUnit());
        m_length.SetUnit(item.GetUnit());
        SaveUnitSetting(m_diameter);
        SaveUnitSetting(m_length);
    }
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "TESTKLASSE"; }
    // Returns true when a value is faulty, not when the values are in order. A null pointer in the
    // list stands for an item not in use and is passed over.
    bool Validate(std::string* message, std::vector<int>* failedIds) override {
        return ValidateItems({&m_diameter, m_lengthInUse ? &m_length : nullptr, &m_count}, message, failedIds);
    }

    CWDouble m_diameter;
    CWDouble m_length;
    CWShort m_count;
    bool m_lengthInUse = true;
};

class QMTBaseTest : public FoundationTest {};

TEST_F(QMTBaseTest, UnitChoiceIsWrittenUnderTheClassKeyAndReadBack) {
    CTestOwner owner;
    EXPECT_EQ(owner.m_diameter.GetUnit(), Unit::m);  // from the default text
    owner.m_diameter.SetUnit(Unit::mm);
    owner.OnUnitChanged(owner.m_diameter);

    const std::string written = ReadFile(CKestrelApp::GetMainProfile());
    EXPECT_NE(written.find("[TESTKLASSE]"), std::string::npos) << written;
    // The key is the item's id as four hexadecimal digits: 1088 is 0x0440 and 1089 is 0x0441. The
    // value is the unit's key, 1283 or 0x0503.
    EXPECT_NE(written.find("0x0440=1283 # 0x0503"), std::string::npos) << written;
    EXPECT_NE(written.find("0x0441=1283 # 0x0503"), std::string::npos) << written;

    CTestOwner next;  // the next object shows the chosen unit
    EXPECT_EQ(next.m_diameter.GetUnit(), Unit::mm);
    EXPECT_EQ(next.m_length.GetUnit(), Unit::mm);
}

TEST_F(QMTBaseTest, OnlyTheLeadingDecimalNumberCounts) {
    // The part after the # is not compared with the number: 0x0999 does not match 1281, and 1281
    // is still returned. An entry without a number gives 0 and not the default; a missing entry
    // has the default text read by the same rule, so "ohne Zahl" gives 0 too.
    WriteMainProfile("[TESTKLASSE]\n0x0440=1283\n0x0441=1281 # 0x0999\n0x0442=kaputt\n");
    EXPECT_EQ(CQMTBase::LoadUnitSetting("TESTKLASSE", 0x0440, "1280 # 0x0500"), 1283);
    EXPECT_EQ(CQMTBase::LoadUnitSetting("TESTKLASSE", 0x0441, "1280 # 0x0500"), 1281);
    EXPECT_EQ(CQMTBase::LoadUnitSetting("TESTKLASSE", 0x0442, "1280 # 0x0500"), 0);
    EXPECT_EQ(CQMTBase::LoadUnitSetting("testklasse", 0x0443, "512 # 0x0200"), 512);
    EXPECT_EQ(CQMTBase::LoadUnitSetting("TESTKLASSE", 0x0443, "ohne Zahl"), 0);
}

TEST_F(QMTBaseTest, ValidationJoinsTheMessagesAndSetsTheStatus) {
    CTestOwner owner;
    EXPECT_EQ(owner.GetStatus(), kStatusNotValidated);
    owner.m_diameter.SetValue(0.2);
    owner.m_length.SetValue(12.0);
    owner.m_count.SetValue(3);
    // Starts with an old text to show that validation clears the message even when it finds no
    // fault.
    std::string message = "alt";
    std::vector<int> ids;
    EXPECT_FALSE(owner.Validate(&message, &ids));
    EXPECT_EQ(message, "");
    EXPECT_EQ(owner.GetStatus(), kStatusValid);

    // One value above the upper limit of each item: 3.0 against 2.0, 150.0 against 100.0 and 12
    // against 9.
    owner.m_diameter.SetValue(3.0);
    owner.m_length.SetValue(150.0);
    owner.m_count.SetValue(12);
    EXPECT_TRUE(owner.Validate(&message, &ids));
    EXPECT_EQ(owner.GetStatus(), kStatusFaulty);
    EXPECT_EQ(ids, (std::vector<int>{1088, 1089, 1090}));
    // The three items share text 63, which begins with "Durchmesser", so that name repeats. The
    // unit is put behind the formatted limits after a space; the count has no unit, which leaves
    // the space before its line end. The limits are printed in the order the items are listed in
    // Validate.
    EXPECT_EQ(message,
              "Durchmesser:\t\t\tWert von 0.050 bis 2.000 m\r\n"
              "Durchmesser:\t\t\tWert von 0.000 bis 100.000 m\r\n"
              "Durchmesser:\t\t\tWert von 1.000 bis 9.000 \r\n");

    // Items not in use are skipped; without out values only the result counts.
    owner.m_lengthInUse = false;
    // The length still holds the faulty 150.0, so the clean result below depends on its being
    // skipped.
    owner.m_diameter.SetValue(1.0);
    owner.m_count.SetValue(1);
    EXPECT_FALSE(owner.Validate(nullptr, nullptr));
    EXPECT_EQ(owner.GetStatus(), kStatusValid);
}

TEST_F(QMTBaseTest, BaseHasNoValueLineAndNoExtraText) {
    CTestOwner owner;
    int cursor = 0;
    ValueLine line;
    EXPECT_EQ(owner.GetValueLine(cursor, line, 0, 0), 0);
    EXPECT_EQ(owner.GetExtraText(0), "");
}

}  // namespace
}  // namespace kestrel::test
