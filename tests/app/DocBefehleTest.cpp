// The document's commands: enable states, info texts, undo and redo, the
// automatic pressure-ratio dialog, the page-close protocol.

#include "tests/app/AnlageFixture.h"

#include "app/doc/InfoText.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/TextTables.h"

namespace kestrel::test {
namespace {

class DocBefehleTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        SetDatenbank(&Db());
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    // Replaces the info table's text of a number.
    void SetInfo(int number, const std::string& text) {
        CInfoDbTable& table = *Db().InfoDb();
        ASSERT_TRUE(table.FindInfo(number).has_value());
        ASSERT_EQ(table.INFO.Assign(text), 0);
        ASSERT_EQ(table.Flush(), 0);
    }
    static std::string Framed(const std::string& text) { return text + "\r\n" + std::string(50, '=') + "\r\n"; }
};

TEST_F(DocBefehleTest, InfoTextIsTheRecordUnderlined) {
    const std::optional<std::string> record = Db().InfoDb()->FindInfo(1);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(CKestrelDoc::GetInfoText(1), Framed(*record));
    EXPECT_EQ(CKestrelDoc::GetInfoText(3), "");  // no such text
    EXPECT_EQ(CKestrelDoc::GetInfoText(50).rfind("Legende - VELAR 13384", 0), 0u);
}

// Records are data: a placeholder that is not expected stays as text.
TEST_F(DocBefehleTest, InfoTextNeverUsesTheRecordAsAFormat) {
    SetInfo(50, "A %n %s%s%s 100% %d %999s");
    EXPECT_EQ(CKestrelDoc::GetInfoText(50), Framed("A %n VELAR 13384%s%s 100% %d %999s"));
    SetInfo(11, "Im Abschnitt %d liegt sie um %.1f K darunter.");
    const InfoArg numbers[] = {3, 2.46};
    EXPECT_EQ(CKestrelDoc::GetInfoText(11, numbers), Framed("Im Abschnitt 3 liegt sie um 2.5 K darunter."));
    SetInfo(12, "%s: %s %n %d");
    EXPECT_EQ(CKestrelDoc::GetInfoText(12, numbers), Framed("VELAR 13384: %s %n 3"));
}

TEST(InfoTextFormat, Placeholders) {
    const struct {
        const char* text;
        std::vector<InfoArg> args;
        const char* out;
    } rows[] = {
        {"%s und %s", {std::string("X")}, "X und %s"},
        {"%5.1f|%-4d|%03i", {2.25, 7, 5}, "  2.2|7   |005"},
        {"%d", {std::string("X")}, "%d"},      // not of its kind: stays, and so does the rest
        {"%f %d", {3}, "%f 3"},               // a later placeholder of its kind takes it
        {"%s", {}, "%s"},
        {"%%s", {std::string("X")}, "%X"},
        {"%100d", {1}, "%100d"},               // more than two width digits
        {"%hn %p %x %c", {1}, "%hn %p %x %c"},
        {"Ende %", {1}, "Ende %"},
    };
    for (const auto& row : rows) EXPECT_EQ(FormatInfoText(row.text, row.args), row.out) << row.text;
}

TEST_F(DocBefehleTest, EnableStates) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    CAufBauE& s = doc.m_AufBau;
    struct Row {
        const char* name;
        int berechnet, modus, absVerb, hose, hoseEN, saugerAktiv;
        std::vector<unsigned> enabled, disabled;
    };
    const Row rows[] = {
        {"new", 0, 0, 0, 0, 0, 0, {32780, 41536, 57603}, {41541, 57612, 41027, 41033, 40018, 40019, 41043}},
        {"calculated", 1, 0, -1, 1, 0, 1, {41541, 57612, 41027, 41033}, {32780, 41043}},
        {"multiple", 1, 1, 0, 2, 1, 0, {41043, 32780}, {41027, 41033}},
        {"trouser piece 2", 0, 0, 0, 2, 0, 1, {41027}, {41033, 41043}},
    };
    for (const Row& row : rows) {
        doc.m_nBerechnet = row.berechnet;
        doc.m_nBelegungsModus = row.modus;
        s.m_AbsVerb.SetValue(row.absVerb);
        s.m_Hosenstueck.SetValue(row.hose);
        s.m_HoseEN13384.SetValue(row.hoseEN);
        WriteMainProfile("[Sauger]\nAktiv=" + std::to_string(row.saugerAktiv) + "\n");
        for (unsigned id : row.enabled) EXPECT_TRUE(doc.IsBefehlAktiv(id)) << row.name << " " << id;
        for (unsigned id : row.disabled) EXPECT_FALSE(doc.IsBefehlAktiv(id)) << row.name << " " << id;
    }
    // A fan in use stays open to edit, calculated or not, offered by the profile or not.
    doc.m_nBerechnet = 0;
    WriteMainProfile("[Sauger]\nAktiv=0\n");
    doc.m_Sauger.m_nAus = 0;
    EXPECT_TRUE(doc.IsBefehlAktiv(41033));
}

// After undo the comparison copy is the restored document, the pages were
// asked to close and the views rebuild; an empty stack does nothing.
TEST_F(DocBefehleTest, UndoAndRedo) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    doc.OnUndo();
    EXPECT_TRUE(doc.OwnViewQueue().Empty());

    doc.m_nGaskonstante = 1;
    doc.m_UndoListe.PushUndo(doc);
    doc.m_nGaskonstante = 2;
    doc.m_nBeschriftung = 3;
    EXPECT_TRUE(doc.IsBefehlAktiv(DocBefehl::kUndo));
    doc.OnUndo();
    EXPECT_EQ(doc.m_nGaskonstante, 1);
    ASSERT_NE(doc.m_pVergleich, nullptr);
    EXPECT_EQ(doc.m_pVergleich->m_nGaskonstante, 1);
    EXPECT_EQ(doc.m_nBeschriftung, -1);
    const std::deque<ViewMessage> sent = doc.OwnViewQueue().Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (ViewMessage{ViewMessage::Kind::SendMessage, ViewMsg::kDlgCloseMessage, 1, -3, 0}));
    EXPECT_EQ(sent[1], (ViewMessage{ViewMessage::Kind::UpdateAllViews, 0, 0, 0, ViewHint::kAufbauGeaendert}));

    EXPECT_TRUE(doc.IsBefehlAktiv(DocBefehl::kRedo));
    doc.OnRedo();
    EXPECT_EQ(doc.m_nGaskonstante, 2);
    EXPECT_EQ(doc.m_pVergleich->m_nGaskonstante, 2);
}

TEST_F(DocBefehleTest, PressureRatioDialogComesByItselfWhenNeeded) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    CErgebnis_MF& mf = doc.GetKopf()->GetErgebnisse().CreateErgebnisMF();
    for (int t = 0; t < 4; ++t) mf.Tabelle(t).Aufbauen(1, 1);
    mf.Tabelle(0).At(0, 0).m_dWert[0] = 10.0;  // draught below the required one
    mf.Tabelle(0).At(0, 0).m_dWert[1] = 5.0;
    ASSERT_FALSE(mf.CheckDruckBedingung(CErgebnis_MF::kDruck));
    CWaerme& w = *doc.GetWaermeAt(0);
    w.m_TeillastErlaubt.SetValue(0);

    const struct {
        int berechnet, modus;
        double pwVL;
        bool posted;
    } rows[] = {{1, 1, -5.0, true}, {1, 1, 5.0, false}, {0, 1, -5.0, false}, {1, 0, -5.0, false}};
    for (const auto& row : rows) {
        doc.m_nBerechnet = row.berechnet;
        doc.m_nBelegungsModus = row.modus;
        w.m_dPwVL.SetValue(row.pwVL);
        doc.CheckDruckverhaeltnisse();
        const auto posted = doc.OwnViewQueue().Take();
        EXPECT_EQ(posted.size(), row.posted ? 1u : 0u);
        if (!posted.empty()) {
            EXPECT_EQ(posted[0].id, ViewMsg::kCmdDruckverhaeltnis);
        }
    }
}

TEST_F(DocBefehleTest, ResultInfoOfMultipleOccupancy) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    doc.m_nBelegungsModus = 1;
    CErgebnis_MF& mf = doc.GetKopf()->GetErgebnisse().CreateErgebnisMF();
    for (int t = 0; t < CErgebnis_MF::kTabellen; ++t) mf.Tabelle(t).Aufbauen(1, 1);
    mf.m_strText = "eigener Text";
    CWaerme& w = *doc.GetWaermeAt(0);
    w.m_TeillastErlaubt.SetValue(0);
    w.m_dPwVL.SetValue(-5.0);  // works with positive pressure
    std::string info;
    doc.GetErgebnisInfo(info);
    EXPECT_EQ(info.rfind(CKestrelDoc::GetInfoText(24), 0), 0u);
    EXPECT_TRUE(info.ends_with("eigener Text"));
    WriteMainProfile("[WRZ]\nPwuModus=1\n");
    doc.GetErgebnisInfo(info);
    EXPECT_EQ(info.find(CKestrelDoc::GetInfoText(24)), std::string::npos);
}

TEST_F(DocBefehleTest, PageCloseProtocolAndModalDialogs) {
    CKestrelDoc doc;
    doc.OnPageClosed(nullptr, 453, 41033, false);
    doc.OnPageClosed(nullptr, 453, 41033, true);
    doc.OnPageClosed(nullptr, 453, 1, false);
    doc.OnPageClosed(nullptr, 101, 1, false);
    const auto seen = doc.OwnViewQueue().Take();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (ViewMessage{ViewMessage::Kind::PostCommand, 41033, 0, 0, 0}));
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].kind, ViewMessage::Kind::UpdateAllViews);

    RecordingPageFactory factory;
    SetPageFactory(&factory);
    doc.OnLegende();
    doc.OnDruckverhaeltnisse();
    int templateId = 0;
    EXPECT_NE(doc.OpenOberflTemp(templateId), nullptr);
    EXPECT_EQ(templateId, 453);
    EXPECT_NE(doc.OpenSauger(templateId), nullptr);  // the fan page on a copy of the fan
    EXPECT_EQ(templateId, 101);
    SetPageFactory(nullptr);
    EXPECT_TRUE(doc.OwnViewQueue().Empty());  // the dialog reported no change
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// Single occupancy: one text per failed condition kind over the matching
// results, the positive-pressure variants, the secondary-air cases alone
// when there are such.
TEST_F(DocBefehleTest, ResultInfoOfSingleOccupancy) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    CErgebnisListe& list = doc.GetKopf()->GetErgebnisse();
    list.RemoveAll();
    const auto add = [&](int fall, int druck, int aufstell, int temperatur) {
        auto e = std::make_unique<CErgebnis>();
        e->m_nBetriebsfall = fall;
        e->m_bBedingung[CErgebnis::kBedingungDruck] = druck;
        e->m_bBedingung[CErgebnis::kBedingungAufstellraum] = aufstell;
        e->m_bBedingung[CErgebnis::kBedingungTemperatur] = temperatur;
        list.Add(std::move(e));
    };
    const auto info = [&] {
        std::string out;
        doc.GetErgebnisInfo(out);
        return out;
    };
    const auto t = [](int n) { return CKestrelDoc::GetInfoText(n); };
    add(1, 1, 1, 1);
    EXPECT_EQ(info(), "");
    add(2, 0, 1, 0);
    add(129, 0, 0, 1);
    EXPECT_EQ(info(), t(1) + t(2) + t(8));  // the last result first, each text once
    doc.m_AufBau.m_Ueberdruck.SetValue(1);
    EXPECT_EQ(info(), t(6) + t(13) + t(8));
    doc.m_AufBau.m_Ueberdruck.SetValue(0);
    doc.m_AufBau.m_Nebenluft.SetValue(1);
    EXPECT_EQ(info(), t(1) + t(2) + t(8) + t(25));
    add(9, 1, 1, 0);  // a secondary-air case: only such cases count
    EXPECT_EQ(info(), t(8));
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// The remarks command: a changed remark marks the document modified and
// keeps its results; an unchanged one or Abbruch leaves it as it was.
TEST_F(DocBefehleTest, RemarksCommandKeepsTheResults) {
    struct Editor : RecordingPageFactory {
        std::string neu;
        int antwort = 1;
        int RunModal(const PageRequest& request) override {
            RecordingPageFactory::RunModal(request);
            const auto* text = request.Settings<SeiteVon<std::string>>();
            if (request.pageClass == "CDlgBemerk" && antwort == 1 && text) *text->objekt = neu;
            return antwort;
        }
    } editor;
    ScopedPageFactory guard(editor);
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    doc.OnBerechnungDurchfuehren();
    ASSERT_EQ(doc.m_nBerechnet, 1);
    doc.SetModifiedFlag(false);
    doc.m_Bemerkung.SetValue("{\\rtf1 alt}");
    struct Fall {
        const char* neu;
        int antwort;
        bool geaendert;
    };
    for (const Fall f : {Fall{"{\\rtf1 alt}", 1, false}, Fall{"{\\rtf1\\b neu}", 2, false},
                         Fall{"{\\rtf1\\b neu}", 1, true}}) {
        editor.neu = f.neu;
        editor.antwort = f.antwort;
        doc.OnBemerkungen();
        ASSERT_FALSE(editor.Modal().empty());
        EXPECT_EQ(editor.Modal().back().pageClass, "CDlgBemerk");
        EXPECT_EQ(editor.Modal().back().templateId, 147);
        EXPECT_EQ(doc.IsModified(), f.geaendert) << f.neu << " " << f.antwort;
        EXPECT_EQ(doc.m_Bemerkung.GetValue(), f.geaendert ? f.neu : "{\\rtf1 alt}");
        EXPECT_EQ(doc.m_nBerechnet, 1);
        EXPECT_EQ(CalculatedFlag(), 1);
    }
}

// The surface-temperature page works on a copy that lives with the page: OK
// takes it when it differs (modified), Abbruch takes nothing, a navigation
// result takes it and is posted unless the view closes the page itself.
TEST_F(DocBefehleTest, SurfaceTemperaturePageCopyTakenBack) {
    RecordingPageFactory pages;
    ScopedPageFactory guard(pages);
    CKestrelDoc doc;
    doc.m_OberflTemp.m_dTOberfl = 41.0;
    doc.m_OberflTemp.m_strBemerkung = "alt";
    struct Fall {
        int result;
        bool flag;
        bool taken;
        bool posted;
    };
    for (const Fall f : {Fall{2, false, false, false}, Fall{1, false, true, false}, Fall{41033, false, true, true},
                         Fall{41033, true, true, false}}) {
        doc.m_OberflTemp.m_dTOberfl = 41.0;
        doc.SetModifiedFlag(false);
        doc.OwnViewQueue().Take();
        int templateId = 0;
        std::unique_ptr<IPage> page = doc.OpenOberflTemp(templateId);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(templateId, 453);
        auto* seite = dynamic_cast<PageWithCopy<COberflTemp>*>(page.get());
        ASSERT_NE(seite, nullptr);
        COberflTemp& copy = seite->Copy();
        const auto* seiteVon = pages.Created().back().Settings<SeiteVon<COberflTemp>>();
        ASSERT_NE(seiteVon, nullptr);
        EXPECT_EQ(seiteVon->objekt, &copy);
        EXPECT_EQ(pages.Created().back().owner, &copy.m_Schichten);
        EXPECT_FALSE(copy.IsDifferent(doc.m_OberflTemp));
        copy.m_dTOberfl = 77.0;
        doc.OnPageClosed(page.get(), 453, f.result, f.flag);
        EXPECT_EQ(doc.m_OberflTemp.m_dTOberfl, f.taken ? 77.0 : 41.0) << f.result;
        EXPECT_EQ(doc.IsModified(), f.taken);
        bool posted = false;
        for (const ViewMessage& m : doc.OwnViewQueue().Take())
            if (m.kind == ViewMessage::Kind::PostCommand && m.id == 41033) posted = true;
        EXPECT_EQ(posted, f.posted);
    }
    // An unchanged copy leaves the document unmodified.
    doc.SetModifiedFlag(false);
    int templateId = 0;
    std::unique_ptr<IPage> page = doc.OpenOberflTemp(templateId);
    doc.OnPageClosed(page.get(), 453, 1, false);
    EXPECT_FALSE(doc.IsModified());
    // Without a page factory no page, and no copy either.
    SetPageFactory(nullptr);
    EXPECT_EQ(doc.OpenOberflTemp(templateId), nullptr);
}

}  // namespace
}  // namespace kestrel::test
