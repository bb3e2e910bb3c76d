// The section's WIDERSTAND elements of the tag description: the element by
// type code, the skipped and counted entries, the silencer, and quotes in a
// designation that must not end their attribute.

#include "tests/components/flue/rohr/RohrTestEnv.h"

#include "components/flue/skopf/SKopf.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class RohrWiderstaendeTest : public RohrTest {};

TEST_F(RohrWiderstaendeTest, ElementByTypeCode) {
    struct Fall {
        int type;
        double angle;
        const char* expected;
    } const faelle[] = {
        {1, 0.0, "TYP=\"KNICK\" BEZEICHNUNG=\"K\" WINKEL=0.0 DURCHM=0>"},
        {22, 45.0, "TYP=\"KNICK\" BEZEICHNUNG=\"K\" WINKEL=45.0 DURCHM=0>"},
        {3, 0.0, "TYP=\"BOGEN\" BEZEICHNUNG=\"\" WINKEL=90.0 DURCHM=0>"},
        {11, -5.0, "TYP=\"BOGEN\" BEZEICHNUNG=\"\" WINKEL=90.0 DURCHM=0>"},
        {7, 37.5, "TYP=\"BOGEN\" BEZEICHNUNG=\"\" WINKEL=37.5 DURCHM=0>"},
        {12, 45.0, "TYP=\"ABZWEIGE\" BEZEICHNUNG=\"\" WINKEL=45.0 DURCHM=0>"},
        {14, 30.0, "TYP=\"HOSE\" BEZEICHNUNG=\"\" WINKEL=30.0 DURCHM=0>"},
        {16, 30.0, "TYP=\"UEBERG\" BEZEICHNUNG=\"\" WINKEL=0 DURCHM=0>"},
        {20, 30.0, "TYP=\"REV\" BEZEICHNUNG=\"\" WINKEL=0 DURCHM=0>"},
        {13, 30.0, "TYP=\"UNBEKANNT\" BEZEICHNUNG=\"K\" WINKEL=0 DURCHM=0>"},
        {24, 30.0, "TYP=\"UNBEKANNT\" BEZEICHNUNG=\"K\" WINKEL=0 DURCHM=0>"},
        {0, 30.0, "TYP=\"UNBEKANNT\" BEZEICHNUNG=\"K\" WINKEL=0 DURCHM=0>"},
    };
    // The count 2 is the same in all cases, so the common beginning is put in front here and the
    // table holds just the part that depends on the type.
    for (const Fall& f : faelle)
        EXPECT_EQ(CRohr::WiderstandElement(f.type, 2, "K", f.angle), std::string("<WIDERSTAND ANZAHL=2 ") + f.expected)
            << f.type;
}

TEST_F(RohrWiderstaendeTest, EntriesSilencerAndQuotes) {
    CTestRohr r;
    // Starts with text in it, because the elements are appended: with no entry in use the text
    // must stay exactly as it was.
    std::string text = "<ABSCHNITT>";
    r.AusgabeWiderstaende(text);
    EXPECT_EQ(text, "<ABSCHNITT>");  // nothing used

    r.m_Zeta.m_Entries[0].m_nType = 1;
    r.m_Zeta.m_Entries[0].m_Count.SetValue(0);  // count 0: nothing, though typed and named
    r.m_Zeta.m_Entries[0].m_Name.SetValue("frei");
    // No angle is set for this entry, so the bend falls back to the 90.0 expected below.
    r.m_Zeta.m_Entries[1].m_nType = 5;
    r.m_Zeta.m_Entries[1].m_Count.SetValue(3);
    r.m_Zeta.m_Entries[2].m_nType = 13;
    r.m_Zeta.m_Entries[2].m_Count.SetValue(1);
    // Double quotes become single ones, since they delimit the attribute. The angle brackets are
    // passed through unchanged, so a reader has to accept them inside a value.
    r.m_Zeta.m_Entries[2].m_Name.SetValue("Klappe \"X\" <1>");
    // A name is enough for the silencer: it has no count or type of its own and follows the
    // entries with ANZAHL=1.
    r.m_Zeta.m_AbsorberName.SetValue("SD \"100\"");
    text.clear();
    r.WriteWiderstandXml(text);
    EXPECT_EQ(text,
              "<WIDERSTAND ANZAHL=3 TYP=\"BOGEN\" BEZEICHNUNG=\"\" WINKEL=90.0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=1 TYP=\"UNBEKANNT\" BEZEICHNUNG=\"Klappe 'X' <1>\" WINKEL=0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=1 TYP=\"SCHALLDAEMPFER\" BEZEICHNUNG=\"SD '100'\" WINKEL=0 DURCHM=0>");
}

// The attachment belongs to the head but is written with the section, as long as that section is
// the only one of the chimney. The code picks the TYP and the designation comes from m_strAufsatz.
TEST_F(RohrWiderstaendeTest, HeadAttachmentOnTheOnlyChimneySection) {
    CSKopf kopf;
    kopf.m_strAufsatz = "Haube \"A\"";
    // The document values are integers, so the head is stored as its address; kopf is declared
    // before r and therefore outlives it.
    document.values[DocKey::kChimneyHead] = reinterpret_cast<std::intptr_t>(&kopf);
    CTestRohr r;
    const auto text = [&] {
        std::string t;
        r.AusgabeWiderstaende(t);
        return t;
    };
    struct Fall {
        int code;
        int groesste;
        const char* expected;
    } const faelle[] = {
        {32, 1, ""},
        {13, 1, "<WIDERSTAND ANZAHL=1 TYP=\"REGENHAUBE\" BEZEICHNUNG=\"Haube 'A'\" WINKEL=0 DURCHM=0>"},
        {33, 1, "<WIDERSTAND ANZAHL=1 TYP=\"AUFSATZ\" BEZEICHNUNG=\"Haube 'A'\" WINKEL=0 DURCHM=0>"},
        {34, 1, "<WIDERSTAND ANZAHL=1 TYP=\"LASAUFSATZ\" BEZEICHNUNG=\"Haube 'A'\" WINKEL=0 DURCHM=0>"},
        {12, 1, "<WIDERSTAND ANZAHL=1 TYP=\"UNBEKANNT\" BEZEICHNUNG=\"Haube 'A'\" WINKEL=0 DURCHM=0>"},
        {13, 2, ""},
    };
    for (const Fall& f : faelle) {
        kopf.m_nAufsatzCode = f.code;
        document.values[DocKey::kLargestChimneyNumber] = f.groesste;
        EXPECT_EQ(text(), f.expected) << f.code << " " << f.groesste;
    }
    // A connecting piece never names the attachment.
    kopf.m_nAufsatzCode = 13;
    // Restores the case that gave REGENHAUBE above, so that the empty text below can come only
    // from m_bIstVerbindung.
    document.values[DocKey::kLargestChimneyNumber] = 1;
    r.m_bIstVerbindung = 1;
    EXPECT_EQ(text(), "");
}

}  // namespace
}  // namespace kestrel::test
