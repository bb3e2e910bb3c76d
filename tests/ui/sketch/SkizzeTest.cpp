// The sketch graph, the frame and its layout figures, and the standard
// system's sketch in a window and in the print.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/sketch/SkizzenTestHilfe.h"

#include "ui/sketch/SkizzenAnsicht.h"
#include "ui/sketch/WerteInfo.h"

#include <QImage>

namespace kestrel::test {
namespace {

class SkizzeTest : public FoundationTest {};

TEST_F(SkizzeTest, AppendCountMark) {
    CSkizze s;
    s.AppendNode(Knoten(NavArt::KopfNeu, 0, 0, nullptr));
    ASSERT_NE(dynamic_cast<CNavKopfNeu*>(s.Root()), nullptr);  // the empty graph takes it as root
    s.AppendNode(Knoten(NavArt::SchornNeu, 1, 0, nullptr));
    s.AppendNode(Knoten(NavArt::Abzweige, 0, 0, nullptr));
    s.AppendNode(Knoten(NavArt::RohrNeu, 2, 6, nullptr));   // into the branch
    s.AppendNode(Knoten(NavArt::RohrNeu, 1, 0, nullptr));   // into the branch
    s.AppendNode(Knoten(NavArt::WrzNeu, 1, 0, nullptr));    // into the branch, closes it
    s.AppendNode(Knoten(NavArt::WrzNeu, 2, 0, nullptr));    // behind the junction
    CNavigate* junction = s.Root()->m_pNext->m_pNext.get();
    ASSERT_NE(dynamic_cast<CNavAbzweige*>(junction), nullptr);
    EXPECT_EQ(junction->m_bBranchClosed, 1);
    ASSERT_TRUE(junction->m_pBranch);
    EXPECT_EQ(junction->m_pBranch->m_nKind, 6);
    EXPECT_EQ(junction->m_pBranch->m_pNext->m_nKind, 5);
    EXPECT_EQ(junction->m_pBranch->m_pNext->m_pNext->m_nNumber, 1);
    ASSERT_TRUE(junction->m_pNext);
    EXPECT_EQ(junction->m_pNext->m_nNumber, 2);

    int wrz = 0, verb = 0, schorn = 0;
    s.Root()->CountNodes(&wrz, &verb, &schorn);
    EXPECT_EQ(wrz, 2);
    EXPECT_EQ(verb, 1);  // kind 6 is no connecting piece
    EXPECT_EQ(schorn, 1);

    s.Root()->MarkNode(2, 0, 1);
    EXPECT_EQ(Finde(s.Root(), 2, 1)->m_bMarked, 1);
    EXPECT_EQ(Finde(s.Root(), 2, 2)->m_bMarked, 1);
    s.Root()->ClearMarks();
    s.Root()->MarkNode(2, 2, 1);
    EXPECT_EQ(Finde(s.Root(), 2, 1)->m_bMarked, 0);
    EXPECT_EQ(Finde(s.Root(), 2, 2)->m_bMarked, 1);

    std::string number;
    Finde(s.Root(), 4, 1)->m_nNumber = 3;
    Finde(s.Root(), 4, 3)->FormatNumber(number);
    EXPECT_EQ(number, " 3");

    s.Root()->SetNodeData(2, 1, 3, 0);
    EXPECT_EQ(s.Root()->IsSelectedSpot(2, 1, 3), 0);  // matches, but not selected
    s.Root()->SetNodeData(2, 1, 3, 1);
    EXPECT_EQ(s.Root()->IsSelectedSpot(2, 1, 3), 1);
    EXPECT_EQ(s.Root()->IsSelectedSpot(2, 1, 4), 0);

    // The node before the joining piece 1 shares its area with it.
    CNavigate* before = junction->m_pBranch.get();
    CNavigate* joining = before->m_pNext.get();
    joining->m_nKind = 6;
    joining->m_nNumber = 1;
    before->m_Rect = {10, 20, 30, 40};
    joining->m_Rect = {25, 5, 60, 35};
    s.Root()->JoinPairRects();
    EXPECT_EQ(before->m_Rect, (NavRect{10, 5, 60, 40}));
    EXPECT_EQ(joining->m_Rect, (NavRect{10, 5, 60, 40}));
}

TEST_F(SkizzeTest, HeadClassOfMultipleOccupancy) {
    CSkizze s;
    s.AppendNode(Knoten(NavArt::Kopf, 0, 0, nullptr));
    EXPECT_EQ(typeid(*s.Root()), typeid(CNavKopf));
    EXPECT_EQ(s.Root()->m_bMultiMode, 1);
    s.Loeschen();
    s.AppendNode(Knoten(NavArt::KopfNeu, 0, 0, nullptr));
    EXPECT_EQ(typeid(*s.Root()), typeid(CNavKopfNeu));
}

TEST_F(SkizzeTest, LayoutFigures) {
    struct Row {
        const char* name;
        int verb, schorn, hose;
        bool nebenluft, print;
        int verbLength, schornHeight;
    };
    const Row rows[] = {
        {"1 piece, 3 sections", 1, 3, 0, false, false, 435, 330},
        {"secondary air in the piece", 1, 3, 0, true, false, 395, 330},
        {"no piece, screen", 0, 2, 0, false, false, 435, 355},
        {"no piece, print", 0, 2, 0, false, true, 435, 495},
        {"3 pieces, trouser piece in them", 3, 2, 1, false, false, 217, 495},
    };
    for (const Row& row : rows) {
        CSkizze s;
        BaueKette(s, {row.verb, row.schorn, true});
        SkizzenDaten d = Daten(row.schorn);
        d.hosenstueck = row.hose;
        d.nebenluft = row.nebenluft;
        d.nebenluftOrt = 1;
        Zeichne(s, d, row.print);
        EXPECT_EQ(s.Letzte().verbLength, row.verbLength) << row.name;
        EXPECT_EQ(s.Letzte().schornHeight, row.schornHeight) << row.name;
    }
}

// Each section twice, the second column 120 to the right; the head continues from the first.
TEST_F(SkizzeTest, TrouserPieceDrawsTwoColumns) {
    CSkizze s;
    BaueKette(s, {1, 2, true});
    SkizzenDaten d = Daten(2);
    d.hosenstueck = 2;
    const auto log = Zeichne(s, d, false);
    std::vector<double> lefts;
    for (const Primitiv& p : Gefuellt(log, kFlueWhite))
        if (p.Box().width() == 50 && p.Box().height() == 495) lefts.push_back(p.Box().left());
    ASSERT_EQ(lefts.size(), 2u);  // section 2 in both columns (section 1 is the foot)
    EXPECT_EQ(lefts[1] - lefts[0], 120);
    const NavRect head = s.Root()->m_Rect;
    EXPECT_EQ(head.left - 81, lefts[0]);
}

TEST_F(SkizzeTest, NothingOrNoBuilding) {
    const QColor roof(128, 0, 0);
    CSkizze s;
    BaueKette(s, {1, 0, true});
    EXPECT_TRUE(Zeichne(s, Daten(0), false).empty());
    EXPECT_TRUE(Zeichne(s, Daten(0), true).empty());

    BaueKette(s, {1, 2, true});
    WriteMainProfile("[LuL]\nGebauede=0\n");
    EXPECT_EQ(Gefuellt(Zeichne(s, Daten(2), false), roof).size(), 1u);
    EXPECT_TRUE(Gefuellt(Zeichne(s, Daten(2), true), roof).empty());
    WriteMainProfile("[LuL]\nFarbe=1\n");
    EXPECT_EQ(Gefuellt(Zeichne(s, Daten(2), true), roof).size(), 1u);
}

TEST_F(SkizzeTest, CaptionOnlyInTheStrip) {
    CSkizze s;
    BaueKette(s, {1, 2, true});
    EXPECT_TRUE(HatText(Zeichne(s, Daten(2), false, false), "Navigator"));
    EXPECT_FALSE(HatText(Zeichne(s, Daten(2), false, true), "Navigator"));
}

// Without a document the entries draw nothing; the metafile stays in memory.
TEST_F(SkizzeTest, NoDocumentAndMetafile) {
    CSkizze s;
    BaueKette(s, {1, 2, true});
    CAufzeichnungsGeraet device;
    {
        QPainter painter(&device);
        s.PrintSketch(painter, QRect(0, 0, 1250, 1250), 0);
        s.DrawSketch(painter, QSize(1250, 1250), 0, true);
    }
    EXPECT_TRUE(device.Log().empty());
    EXPECT_EQ(s.DrawTestMetafile(QRect(0, 0, 500, 500)), nullptr);

    const QPicture* picture = s.DrawTestMetafile(QRect(0, 0, 500, 500), Daten(2));
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->size(), 0u);
    EXPECT_EQ(s.Root()->m_pMetafile.get(), picture);
    BaueKette(s, {1, 0, true});
    s.Root()->m_pMetafile = std::make_unique<QPicture>();
    EXPECT_EQ(s.DrawTestMetafile(QRect(0, 0, 500, 500), Daten(0)), nullptr);
    EXPECT_FALSE(s.Root()->m_pMetafile);
}

class SkizzeDokumentTest : public AnlageTest {};

// The sketch registers with the document, takes over its chain and follows
// every rebuild; the pictures are for review.
TEST_F(SkizzeDokumentTest, StandardSystem) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    CDocumentRegistry::Instance().SetActiveDocument(&doc);
    {
        CSkizze s;
        s.Anmelden(doc);
        ASSERT_NE(dynamic_cast<CNavKopfNeu*>(s.Root()), nullptr);
        EXPECT_NE(Finde(s.Root(), 4, 2), nullptr);
        EXPECT_NE(Finde(s.Root(), 2, 1), nullptr);
        doc.BuildAnlage();
        doc.OnBerechnungDurchfuehren();  // the value lines need a calculation
        ASSERT_NE(s.Root(), nullptr);
        EXPECT_NE(Finde(s.Root(), 5, 1), nullptr);
        EXPECT_EQ(s.Root()->m_pComponent, dynamic_cast<CQMTBase*>(doc.GetKopf()));
        EXPECT_EQ(&doc.Skizze(), &s);

        CSkizzenAnsicht view(s, true);
        view.resize(640, 640);
        ShowActive(view);
        SaveScreenshot(view, "sketch_view");
        CSkizzenAnsicht strip(s, false);
        strip.resize(220, 360);
        ShowActive(strip);
        SaveScreenshot(strip, "sketch_strip");

        // The print entry into an image, in black and white and in colour.
        std::filesystem::create_directories(KESTREL_SCREENSHOTS);
        for (const char* name : {"sketch_print", "sketch_print_colour"}) {
            if (std::string(name) == "sketch_print_colour") WriteMainProfile("[LuL]\nFarbe=1\n");
            QImage page(1000, 1000, QImage::Format_RGB32);
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                s.PrintSketch(painter, QRect(0, 0, 1000, 1000), 0);
            }
            page.save(QString(KESTREL_SCREENSHOTS) + "/" + name + ".png");
        }
        EXPECT_EQ(s.Letzte().schornHeight, 495);
    }
    // Gone with the sketch: the document records again.
    EXPECT_EQ(&doc.Skizze(), static_cast<const INavFabrik*>(&doc.NavAufzeichnung()));
}

// The printed sketch of the calculated standard system, drawn with its
// real head: the proof box shows every condition line of full and of part
// load (part load in a box of its own), the result box every result line.
TEST_F(SkizzeDokumentTest, KopfZeigtAlleNachweisUndErgebnisZeilen) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    doc.m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
    CDocumentRegistry::Instance().SetActiveDocument(&doc);
    {
        CSkizze s;
        s.Anmelden(doc);
        doc.OnBerechnungDurchfuehren();
        ASSERT_EQ(doc.m_nBerechnet, 1);
        ASSERT_EQ(s.Root()->m_pComponent, dynamic_cast<CQMTBase*>(doc.GetKopf()));
        CAufzeichnungsGeraet device;
        {
            QPainter painter(&device);
            s.PrintSketch(painter, QRect(0, 0, 1250, 1250), 0);
        }
        const std::vector<Primitiv> log = device.Log();
        const auto anzahl = [&](const QString& text) {
            int n = 0;
            for (const QString& t : Texte(log)) n += t == text ? 1 : 0;
            return n;
        };
        // Full and part load: Pz - Pze, Pz - PB, Pzem - Pzm, Tiob - Tg, Tirb - Tg.
        for (const char* label : {"Pz - Pze", "Pz - PB ", "Pzem - Pzm", "Tiob - Tg", "Tirb - Tg"})
            EXPECT_EQ(anzahl(label), 2) << label;
        EXPECT_TRUE(HatText(log, "Teillast"));
        EXPECT_TRUE(HatText(log, "-29.7"));  // part load's Tiob - Tg: 21.9 - 51.6
        // The result lines 100 to 105 of the main result.
        for (const char* label : {"Tiob", "Tob", "Tg", "Pz", "Pze", "PB"}) EXPECT_EQ(anzahl(label), 1) << label;
        EXPECT_TRUE(HatText(log, "20.26"));  // Pz
        EXPECT_TRUE(HatText(log, "18.01"));  // Pze

        // Into a box narrower than high (the proof page's) the texts take the
        // narrower scale, so they stay inside the boxes laid out for them.
        CAufzeichnungsGeraet schmal;
        {
            QPainter painter(&schmal);
            s.PrintSketch(painter, QRect(0, 0, 704, 1200), 0);
        }
        int groesste = 0;
        for (const Primitiv& p : schmal.Log())
            if (p.art == Primitiv::Text) groesste = std::max(groesste, p.fontPixels);
        EXPECT_GT(groesste, 0);
        EXPECT_LE(groesste, 15);  // 25 sketch units at most, times 704 / 1250

        // The balloon of the upper chimney section with part load chosen in
        // the bar (code 2 above its index 2): the lines of that result's step.
        QWidget parent;
        parent.resize(1250, 1250);
        CWndWerteInfo balloon(&parent);
        balloon.LoadAndPlace(doc.GetSchornAt(1), 200, 222, (2 << 16) | 2, {600, 100, 650, 500}, 4, 1250, 1250);
        const auto wert = [&](const QString& label) {
            for (std::size_t i = 0; i < balloon.m_Labels.size(); ++i)
                if (balloon.m_Labels[i] == label) return balloon.m_Values[i];
            return QStringLiteral("-");
        };
        EXPECT_EQ(wert("Tob"), "40.3");  // reference case 2: 40.2971 at the outlet
        EXPECT_EQ(wert("Wm"), "0.25");    // 0.25248
        EXPECT_NE(wert("Tiob"), "-");
    }
    CDocumentRegistry::Instance().SetActiveDocument(nullptr);
}

}  // namespace
}  // namespace kestrel::test
