// A project file cut short at any byte, or one whose structure asks for far
// more components than a file can hold, opens with the message and leaves
// the open document and the process-wide modes as they were.

#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/StandardAnlageMF.h"

#include "app/doc/Lebenslauf.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/strings/FormatText.h"

#include <algorithm>
#include <fstream>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes speichere(CKestrelDoc& doc) {
    auto ar = archive::CArchive::ForStoring("Anlage.qv1");
    doc.Serialize(ar);
    return ar.TakeBytes();
}

class ProjektAbschnitt : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        if (HasFatalFailure()) return;
        BaueStandardAnlage(offen);
        SetRestrictiveCalcFlag(1);
        SetInputLimitMode(2);
        vorher = speichere(offen);
    }
    void TearDown() override {
        SetLadeMeldung(true);
        if (offen.m_pKopf) offen.m_pKopf->CutLinks();
        AnlageTest::TearDown();
    }
    bool Oeffne(const Bytes& bytes, std::size_t laenge) {
        // A new file each time: rewriting one in place makes the file system flush it.
        fs::remove(datei());
        std::ofstream(datei(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(laenge));
        CKestrelDoc neu;
        const bool ok = neu.OnOpenDocument(datei());
        if (neu.m_pKopf) neu.m_pKopf->CutLinks();
        return ok;
    }
    fs::path datei() const { return dir() / "kaputt.qv1"; }
    std::string LetzteMeldung() const { return prompter.Requests().empty() ? "" : prompter.Requests().back().text; }
    void PruefeUnveraendert() {
        EXPECT_TRUE(speichere(offen) == vorher);
        EXPECT_EQ(RestrictiveCalcFlag(), 1);
        EXPECT_EQ(InputLimitMode(), 2);
        EXPECT_EQ(FileVersion(), kCurrentFileVersion);
    }
    CKestrelDoc offen;
    Bytes vorher;
};

// Every cut is tried; the cuts are shared out over shards that run side by side.
constexpr std::size_t kTeile = 8;
class ProjektAbschnittTeil : public ProjektAbschnitt, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ProjektAbschnittTeil, JedeAbgeschnitteneDateiMeldetUndAendertNichts) {
    const std::size_t teil = GetParam();
    CKestrelDoc quelle;
    BaueStandardAnlage(quelle);
    const Bytes ganz = speichere(quelle);
    if (quelle.m_pKopf) quelle.m_pKopf->CutLinks();
    ASSERT_GT(ganz.size(), 1000u);
    // An empty file opens as a new document; every other cut fails with a message.
    if (teil == 0) {
        EXPECT_TRUE(Oeffne(ganz, 0));
    }
    const std::string bericht = FormatString(10993, datei().string());
    std::size_t gemeldet = 0, versucht = 0;
    for (std::size_t cut = 1 + teil; cut < ganz.size(); cut += kTeile, ++versucht) {
        const std::size_t vorherAnzahl = prompter.Requests().size();
        ASSERT_FALSE(Oeffne(ganz, cut)) << cut;
        ASSERT_GT(prompter.Requests().size(), vorherAnzahl) << "no message at " << cut;
        if (LetzteMeldung().rfind(bericht, 0) == 0) ++gemeldet;
        ASSERT_EQ(RestrictiveCalcFlag(), 1) << cut;
        ASSERT_EQ(InputLimitMode(), 2) << cut;
        ASSERT_EQ(FileVersion(), kCurrentFileVersion) << cut;
    }
    // The first failure shows the program's own text, all later ones the report naming the file.
    EXPECT_EQ(gemeldet, versucht - 1);
    PruefeUnveraendert();
    EXPECT_TRUE(Oeffne(ganz, ganz.size()));
}
INSTANTIATE_TEST_SUITE_P(Schnitte, ProjektAbschnittTeil, ::testing::Range<std::size_t>(0, kTeile));

// A damaged heat-generator or section count would make the document build
// hundreds of thousands of components from a few bytes.
TEST_F(ProjektAbschnitt, UnmoeglicheAnzahlenImSystemaufbau) {
    const std::pair<CWShort CAufBauE::*, const char*> faelle[] = {
        {&CAufBauE::m_AnzWrz, "AnzWrz"}, {&CAufBauE::m_AbsVerb, "AbsVerb"}, {&CAufBauE::m_AbsSchorn, "AbsSchorn"}};
    for (const auto& [zahl, name] : faelle) {
        CKestrelDoc quelle;
        BaueStandardAnlage(quelle);
        (quelle.m_AufBau.*zahl).SetValue(30000);
        const Bytes bytes = speichere(quelle);
        if (quelle.m_pKopf) quelle.m_pKopf->CutLinks();
        const std::size_t vorherAnzahl = prompter.Requests().size();
        SetLadeMeldung(false);  // the report then names the cause (storing re-arms the first text)
        EXPECT_FALSE(Oeffne(bytes, bytes.size()));
        ASSERT_GT(prompter.Requests().size(), vorherAnzahl);
        // Refused while the structure is read, before anything is built from it.
        EXPECT_NE(LetzteMeldung().find(std::string("Systemaufbau: ") + name + " 30000"), std::string::npos)
            << LetzteMeldung();
    }
    PruefeUnveraendert();
}

// The floors of multiple occupancy: a few damaged cells would ask for tens of
// thousands of heat generators and connecting pieces.
// A milder damage asks for pieces that would fit into the file at a few
// bytes each, but not as the records of several kilobytes they are: building
// them alone took seconds.
TEST_F(ProjektAbschnitt, MehrfachbelegungVerlangtNichtMehrAlsDieDateiHaelt) {
    const auto datei = [](int abschnitte) {
        CKestrelDoc quelle;
        BaueStandardAnlageMF(quelle);
        CAufBauE& s = quelle.m_AufBau;
        for (int row = 0; row < s.BelegungCount(); ++row) {
            s.m_BelegAnzWrz[static_cast<std::size_t>(row)].SetValue(static_cast<short>(s.BelegFstCount()));
            for (int c = 0; c < s.m_AbschnitteVerb.GetColumns(); ++c)
                s.m_AbschnitteVerb.At(row, c).SetValue(static_cast<short>(abschnitte));
        }
        auto ar = archive::CArchive::ForStoring("Anlage.qv3");
        quelle.Serialize(ar);
        if (quelle.m_pKopf) quelle.m_pKopf->CutLinks();
        return std::pair{ar.TakeBytes(), 4 * s.BelegungCount() * s.BelegFstCount()};
    };
    // About one piece for every 64 bytes of the file.
    const auto [probe, jeAbschnitt] = datei(1);
    const int mild = std::max(2, static_cast<int>(probe.size() / 64) / jeAbschnitt);
    for (const int abschnitte : {3000, mild}) {
        const Bytes bytes = datei(abschnitte).first;
        SetLadeMeldung(false);
        EXPECT_FALSE(Oeffne(bytes, bytes.size())) << abschnitte;
        EXPECT_NE(LetzteMeldung().find("verlangt mehr Komponenten"), std::string::npos) << abschnitte << ": " << LetzteMeldung();
    }
    PruefeUnveraendert();
}

}  // namespace
}  // namespace kestrel::test
