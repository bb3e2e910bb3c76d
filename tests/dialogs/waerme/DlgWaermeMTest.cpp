// The heat-generator page of multiple occupancy on the standard system of two
// floors, with a curves page beside it that answers as the real one does:
// the kinds of fireplace by fuel, "unbekannt" and the way back, the curves
// derived from a committed temperature, free curves giving the heat
// generator's values at full load, free curves kept over an opening and a
// set-value commit, and the take-over from the product-range program (a
// stand-in program that writes the transfer file).
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Tippen.h"

#include "app/doc/DocumentRegistry.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWaermeM.h"
#include "dialogs/waerme/DlgWrzWahl.h"
#include "dialogs/waerme/KennlinienSeite.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "platform/profile/ProgramFolder.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace kestrel::test {
namespace {

using ui::CDlgWaermeM;

// The curves page as its partner sees it: it keeps what it is given and,
// told to force a mode, tells the partner as the real page does.
class KurvenSeite : public ui::CKtrDialog, public ui::IKennlinienSeite {
public:
    explicit KurvenSeite(CDlgWaermeM& partner) : CKtrDialog(346, nullptr, nullptr, 1), m_Partner(partner) {}
    void SetCurves(const CWRZKennlinie& curves, int mode, bool, bool) override {
        m_Kurven.CopyFrom(curves);
        modus = mode;
    }
    void SetCurveMode(bool byStandard) override {
        modus = byStandard ? 0 : 1;
        standardAn = byStandard;
        Melde(byStandard ? 1 : 2);
    }
    CWRZKennlinie& Curves() override { return m_Kurven; }
    int StoreAndCheckCurves() override { return pruefung; }
    // A committed coefficient (0) or a radio button (1, 2).
    void Melde(int code) { m_Partner.OnPageMessage(code, reinterpret_cast<std::intptr_t>(static_cast<CKtrDialog*>(this))); }

    int modus = -1;
    bool standardAn = true;  // "nach EN 13384/2" enabled
    int pruefung = kStatusValid;
    CWRZKennlinie m_Kurven;

private:
    CDlgWaermeM& m_Partner;
};

class DlgWaermeMTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
        BaueStandardAnlageMF(doc);
        registry = std::make_unique<ScopedActiveDocument>(doc);
        Kopie();
    }
    void TearDown() override {
        kurven.reset();
        page.reset();
        registry.reset();
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    CWaerme& Kopie() {
        copy = std::make_unique<CWaerme>(&doc.m_AufBau);
        copy->CopyFrom(*doc.GetWaermeAt(0));
        return *copy;
    }
    // The page with its curves page, as the creator pairs them, shown.
    void Oeffne() {
        kurven.reset();
        page = std::make_unique<CDlgWaermeM>(nullptr, copy.get());
        kurven = std::make_unique<KurvenSeite>(*page);
        page->SetCurvesPage(kurven.get());
        page->resize(760, 640);
        ShowActive(*page);
    }
    QComboBox* Combo(int id) const { return qobject_cast<QComboBox*>(ui::FindControl(page.get(), id)); }
    QStringList Arten() const {
        QStringList out;
        for (int i = 0; i < Combo(1215)->count(); ++i) out << Combo(1215)->itemText(i);
        return out;
    }
    void Waehle(int id, int index) {
        QComboBox* c = Combo(id);
        ASSERT_NE(c, nullptr) << id;
        c->setFocus();
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    void Tippe(int id, const char* text) { TippeInFeld(page.get(), id, text); }
    bool NurLesen(int id) const {
        auto* e = qobject_cast<ui::CParsedEdit*>(ui::FindControl(page.get(), id));
        return e && e->isReadOnly();
    }
    // The curves by EN 13384-2 of that type through the copy's nominal values.
    CWRZKennlinie Genormt(int type) const {
        CWRZKennlinie k;
        k.SetKurvenTyp(type);
        k.OnValueChanged(k.KurvenTypItem());
        k.SelectSets(KennlinienArt::kAbgastempVollast, copy->m_dTwVL.GetValue());
        k.SelectSets(KennlinienArt::kAbgastempEinstellwert, copy->m_dTwE.GetValue());
        k.SelectSets(KennlinienArt::kAbgastempTeillast, copy->m_dTwTL.GetValue());
        k.SelectSets(KennlinienArt::kFoerderdruckVollast, copy->m_dPwVL.GetValue());
        k.SelectSets(KennlinienArt::kFoerderdruckTeillast, copy->m_dPwTL.GetValue());
        k.SelectSets(KennlinienArt::kFoerderdruckEinstellwert, copy->m_dPwE.GetValue());
        return k;
    }
    static void Faktor(CWRZKennlinie& k, int satz, int f, double wert) {
        k.GetSatz(satz).m_dFaktor[static_cast<std::size_t>(f)].SetValue(wert);
    }
    // The 44 coefficients alike.
    static bool GleicheWerte(const CWRZKennlinie& a, const CWRZKennlinie& b) {
        for (int satz = 0; satz < CWRZKennlinie::kSaetze; ++satz)
            for (int f = 0; f < CWRZKennlinieFaktoren::kFaktoren; ++f)
                if (a.GetSatz(satz).m_dFaktor[static_cast<std::size_t>(f)].GetValue() !=
                    b.GetSatz(satz).m_dFaktor[static_cast<std::size_t>(f)].GetValue())
                    return false;
        return true;
    }
    QString Text(int id) const {
        auto* e = qobject_cast<ui::CParsedEdit*>(ui::FindControl(page.get(), id));
        return e ? e->text() : QString();
    }

    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> registry;
    std::unique_ptr<CWaerme> copy;
    std::unique_ptr<CDlgWaermeM> page;
    std::unique_ptr<KurvenSeite> kurven;
};

// The kinds offered follow the fuel number of the chosen fuel; "unbekannt"
// ends every list. A new choice of fuel sets the curve type and the kind.
TEST_F(DlgWaermeMTest, KindsFollowTheFuelNumber) {
    // The fuel list of numbers 0 to 17, each a copy of the first fuel.
    BrennstoffCache& cache = BrennstoffDaten();
    const BrennstoffZeile erste = cache.Row(0);
    cache.nLastIndex = 17;
    for (int nr = 0; nr <= 17; ++nr) {
        cache.rows[static_cast<std::size_t>(nr)] = erste;
        cache.rows[static_cast<std::size_t>(nr)].BRSTNR = nr;
    }
    Oeffne();
    SaveScreenshot(*page, "DlgWaermeMTest_102_Mehrfach");
    const QStringList gas = {"Spezialkessel", "unbekannt"};
    const QStringList atmosphaerisch = {"Raumheizer", "Vorratsheizer", "Kombiheizer", "Umlaufwasserheizer",
                                        "Durchlaufwasserheizer", "Gasheizkessel", "unbekannt"};
    const QStringList oel = {"Ölofen", "Spezialkessel (m.Gebläse)", "unbekannt"};
    const QStringList fest = {"Kohleofen", "Kaminofen", "automatisch beschickt", "Spezialkessel", "unbekannt"};
    struct Fall {
        int nr;
        const QStringList* arten;
        int typ, art;
    };
    const Fall faelle[] = {{0, &gas, 3, 0},         {2, &gas, 3, 0},  {4, &gas, 3, 0},  {1, &atmosphaerisch, 2, 0},
                           {3, &atmosphaerisch, 2, 0}, {5, &atmosphaerisch, 2, 0}, {6, &oel, 1, 0},  {8, &oel, 1, 0},
                           {10, &oel, 1, 0},        {11, &fest, 0, 1}, {12, &fest, 0, 1}, {13, &fest, 3, 3},
                           {14, &fest, 0, 0},       {16, &fest, 0, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nr);
        Waehle(123, f.nr);
        EXPECT_EQ(copy->GetBrennstoffNummer(), f.nr);
        EXPECT_EQ(Arten(), *f.arten);
        EXPECT_EQ(copy->m_Kennlinie.GetKurvenTyp(), f.typ);
        EXPECT_EQ(copy->m_Art.GetValue(), f.art);
        EXPECT_EQ(Combo(1215)->currentIndex(), f.art);
        EXPECT_EQ(copy->m_Kennlinie.GetModusWort(), (f.art << 16) | f.nr);
    }
    // Above 16: no kind, and the curve type stays.
    Waehle(123, 1);
    Waehle(123, 17);
    EXPECT_EQ(Combo(1215)->count(), 0);
    EXPECT_EQ(copy->m_Kennlinie.GetKurvenTyp(), 2);
}

// "unbekannt" makes the curves free: the curves page takes typed curves and
// disables "nach EN 13384/2", the four fields the curves give are read-only.
// Another kind afterwards switches back and derives the curves again.
TEST_F(DlgWaermeMTest, UnbekanntFreesTheCurvesAndAnotherKindDerivesThemAgain) {
    Oeffne();
    ASSERT_EQ(copy->GetBrennstoffNummer(), 0);
    EXPECT_EQ(Combo(1215)->isVisible(), true);
    EXPECT_FALSE(ui::FindControl(page.get(), 1594)->isVisible());
    EXPECT_EQ(kurven->modus, 0);
    Waehle(1215, 1);
    EXPECT_EQ(copy->m_KennlinienEingabe.GetValue(), 1);
    EXPECT_EQ(kurven->modus, 1);
    EXPECT_FALSE(kurven->standardAn);
    EXPECT_EQ(copy->m_Kennlinie.GetKurvenTyp(), kKurvenTypFrei);
    for (int id : {112, 113, 116, 117}) EXPECT_TRUE(NurLesen(id)) << id;

    Faktor(copy->m_Kennlinie, CWRZKennlinie::kVollast, CWRZKennlinieFaktoren::kB0, 99.0);
    Waehle(1215, 0);
    EXPECT_EQ(copy->m_KennlinienEingabe.GetValue(), 0);
    EXPECT_EQ(kurven->modus, 0);
    EXPECT_TRUE(kurven->standardAn);
    EXPECT_EQ(copy->m_Kennlinie.GetKurvenTyp(), 3);
    EXPECT_TRUE(copy->m_Kennlinie.IsEqual(Genormt(3)));
    EXPECT_TRUE(kurven->Curves().IsEqual(Genormt(3)));
    for (int id : {112, 113, 116, 117}) EXPECT_FALSE(NurLesen(id)) << id;
}

// A committed full-load temperature derives the curves anew; the curves page
// shows them. Not so in an exhaust-air installation.
TEST_F(DlgWaermeMTest, CommittedFullLoadTemperatureDerivesTheCurves) {
    Oeffne();
    const CWRZKennlinie vorher = Genormt(3);
    Tippe(112, "175");
    ASSERT_EQ(copy->m_dTwVL.GetValue(), 175.0);
    EXPECT_TRUE(copy->m_Kennlinie.IsEqual(Genormt(3)));
    EXPECT_TRUE(kurven->Curves().IsEqual(Genormt(3)));
    EXPECT_FALSE(kurven->Curves().IsEqual(vorher));

    // An exhaust-air installation: the page derives nothing on a commit.
    doc.m_AufBau.m_ArtWrz.SetValue(ArtWrz::kAbluftanlage);
    Db().Brst()->LoadBrennstoffe(ArtWrz::kAbluftanlage);
    Kopie();
    Oeffne();
    CWRZKennlinie gezeigt;
    gezeigt.CopyFrom(kurven->Curves());
    Tippe(112, "175");
    ASSERT_EQ(copy->m_dTwVL.GetValue(), 175.0);
    EXPECT_TRUE(kurven->Curves().IsEqual(gezeigt));
}

// Free curves typed on the curves page give temperature and draught at full
// load: y0 + y1 and b0 + ... + b4 at the load 1, as entered values.
TEST_F(DlgWaermeMTest, FreeCurvesGiveTheValuesAtFullLoad) {
    Oeffne();
    kurven->Melde(2);  // "frei eingebbar"
    ASSERT_EQ(copy->m_KennlinienEingabe.GetValue(), 1);
    EXPECT_EQ(kurven->modus, 1);
    CWRZKennlinie& k = kurven->Curves();
    for (int f = 0; f < CWRZKennlinieFaktoren::kFaktoren; ++f) Faktor(k, CWRZKennlinie::kVollast, f, 0.0);
    Faktor(k, CWRZKennlinie::kVollast, CWRZKennlinieFaktoren::kY0Ohne, 40.0);
    Faktor(k, CWRZKennlinie::kVollast, CWRZKennlinieFaktoren::kY1Ohne, 95.5);
    const double b[] = {10.0, 5.0, 2.0, 0.5, 0.0};
    for (int i = 0; i < 5; ++i) Faktor(k, CWRZKennlinie::kVollast, CWRZKennlinieFaktoren::kB0 + i, b[i]);
    kurven->Melde(0);
    EXPECT_DOUBLE_EQ(copy->m_dTwVL.GetValue(), 135.5);
    EXPECT_DOUBLE_EQ(copy->m_dPwVL.GetValue(), 17.5);
    EXPECT_EQ(copy->m_dTwVL.GetState(), kStateUser);
    EXPECT_EQ(copy->m_dPwVL.GetState(), kStateUser);
    EXPECT_TRUE(NurLesen(112));
    EXPECT_TRUE(NurLesen(113));
    EXPECT_TRUE(Text(112).startsWith("135.5")) << Text(112).toStdString();
}

// Curves the user typed freely ("frei eingebbar", the kind not "unbekannt")
// are still the same when the page opens again, and a committed set-value
// output does not give them up for the standard's.
TEST_F(DlgWaermeMTest, FreeCurvesStayTheUsers) {
    CWRZKennlinie& k = copy->m_Kennlinie;
    copy->m_KennlinienEingabe.SetValue(1);
    copy->m_Art.SetValue(0);
    k.SetKurvenTyp(kKurvenTypFrei);
    Faktor(k, CWRZKennlinie::kVollast, CWRZKennlinieFaktoren::kY0Ohne, 41.0);
    Faktor(k, CWRZKennlinie::kVollast, CWRZKennlinieFaktoren::kB0, 7.25);
    CWRZKennlinie getippt;
    getippt.CopyFrom(k);
    copy->m_TeillastErlaubt.SetValue(1);
    copy->m_EinstellwertAktiv.SetValue(1);
    Oeffne();
    EXPECT_EQ(copy->m_KennlinienEingabe.GetValue(), 1);
    EXPECT_EQ(kurven->modus, 1);
    EXPECT_EQ(k.GetSatz(CWRZKennlinie::kVollast).m_dFaktor[CWRZKennlinieFaktoren::kY0Ohne].GetValue(), 41.0);
    EXPECT_EQ(k.GetSatz(CWRZKennlinie::kVollast).m_dFaktor[CWRZKennlinieFaktoren::kB0].GetValue(), 7.25);
    EXPECT_TRUE(GleicheWerte(k, getippt));
    EXPECT_TRUE(GleicheWerte(kurven->Curves(), getippt));
    EXPECT_TRUE(NurLesen(112));

    Tippe(130, "12");
    ASSERT_EQ(copy->m_dQnE.GetValue(), 12.0);
    EXPECT_EQ(copy->m_KennlinienEingabe.GetValue(), 1);
    EXPECT_EQ(k.GetSatz(CWRZKennlinie::kVollast).m_dFaktor[CWRZKennlinieFaktoren::kB0].GetValue(), 7.25);
}

// "Feuerstätte tauschen", "Über&nahme" of another position: the page shows
// its data at its own number pair, the focus on the fuel.
TEST_F(DlgWaermeMTest, TakeOverOfAnotherPositionKeepsTheNumberPair) {
    CWaerme& andere = *doc.GetWaermeAt(1);
    andere.m_Hersteller.SetValue("Andere");
    andere.m_dQnVL.SetValue(27.0);
    doc.SetModifiedFlag(false);
    Oeffne();
    const int nummer = copy->m_nNummer, subNummer = copy->m_nSubNummer;
    ASSERT_NE(std::make_pair(nummer, subNummer), std::make_pair(andere.m_nNummer, andere.m_nSubNummer));
    bool gewaehlt = false;
    QTimer::singleShot(0, [&gewaehlt] {
        auto* wahl = qobject_cast<ui::CDlgWrzWahl*>(QApplication::activeModalWidget());
        if (!wahl) return;
        SaveScreenshot(*wahl, "DlgWaermeMTest_354_Uebernahme");
        for (int row = 0; row < wahl->List()->count(); ++row)
            if (wahl->List()->item(row)->text().contains("Andere")) {
                wahl->List()->setCurrentRow(row);
                gewaehlt = true;
            }
        qobject_cast<QPushButton*>(ui::FindControl(wahl, 1614))->click();
    });
    qobject_cast<QAbstractButton*>(ui::FindControl(page.get(), 1240))->click();
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(copy->m_Hersteller.GetValue(), "Andere");
    EXPECT_EQ(copy->m_dQnVL.GetValue(), 27.0);
    EXPECT_EQ(copy->m_nNummer, nummer);
    EXPECT_EQ(copy->m_nSubNummer, subNummer);
    EXPECT_EQ(page->focusWidget(), ui::FindControl(page.get(), 123));
    EXPECT_FALSE(doc.IsModified());
}

// Command 5 shows again what the copy holds now: its part-load column, its
// outlet's shape, the kinds of its fuel; the copy counts as loaded anew.
TEST_F(DlgWaermeMTest, ReloadShowsTheCopyAgain) {
    Oeffne();
    ASSERT_TRUE(ui::FindControl(page.get(), 116)->isEnabled());
    copy->m_TeillastErlaubt.SetValue(0);
    copy->m_QForm.SetValue(QForm::kRechteck);
    copy->m_dL2.SetValue(0.21);
    copy->m_Art.SetValue(1);
    page->OnReload();
    EXPECT_FALSE(ui::FindControl(page.get(), 116)->isEnabled());
    EXPECT_TRUE(ui::FindControl(page.get(), 122)->isVisible());
    EXPECT_TRUE(Text(122).startsWith("0.21")) << Text(122).toStdString();
    EXPECT_EQ(Combo(121)->currentIndex(), QForm::kRechteck);
    EXPECT_EQ(Arten(), (QStringList{"Spezialkessel", "unbekannt"}));
    EXPECT_EQ(copy->m_Art.GetValue(), 0);
    EXPECT_EQ(copy->GetStatus(), kStatusNotValidated);
}

// The take-over from the product-range program: a stand-in for it in the
// program folder answers the request key it was started with and writes the
// transfer file; the page reads the heat generator from it.
class ProduktUebernahme : public DlgWaermeMTest {
protected:
    // The stand-in writes "Key" as given (@KEY@: the request's) and the lines after it.
    void Programm(const std::string& key, const std::string& zeilen) {
        namespace fs = std::filesystem;
        const fs::path ordner = profile::ProgramFolder();
        std::ofstream(ordner / "vorlage.ini") << "[WRZ]\nKey=" << key << "\n" << zeilen;
        const fs::path programm = ordner / "telbix5";
        std::ofstream(programm) << "#!/bin/sh\nd=$(dirname \"$0\")\nprintf 'Antwort' > \"$d/kestrel.tbq\"\n"
                                   "sed \"s/@KEY@/$2/\" \"$d/vorlage.ini\" > \"$d/qmt_transfer.ini\"\n";
        fs::permissions(programm, fs::perms::owner_all);
    }
};

TEST_F(ProduktUebernahme, TheTransferFileGivesTheHeatGenerator) {
    struct Fall {
        const char* name;
        const char* zeilen;
        int form;
        double dhw, l1, pw, pwo;
    };
    const Fall faelle[] = {
        {"quadratisch", "Hersteller=Sortiment\nQForm=1\nLW1=0,2\nDhw=0.15\nPw=8\n", 1, 0.2, 0.2, 8.0, -8.0},
        {"ohne QForm", "Hersteller=Sortiment\nDhw=0.15\nPw=-5\n", 0, 0.15, -1.0, 0.0, 0.0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Kopie();
        copy->m_dL1.SetValue(0.33);
        copy->m_TeillastErlaubt.SetValue(1);
        copy->m_strWeiterText1.clear();
        Oeffne();
        Programm("@KEY@", f.zeilen);
        page->OnTradeRange();
        EXPECT_EQ(copy->m_Hersteller.GetValue(), "Sortiment");
        EXPECT_EQ(copy->m_QForm.GetValue(), f.form);
        EXPECT_DOUBLE_EQ(copy->m_dDHW.GetValue(), f.dhw);
        EXPECT_DOUBLE_EQ(copy->m_dL1.GetValue(), f.l1 < 0 ? 0.33 : f.l1);
        EXPECT_EQ(copy->m_dPwVL.GetValue(), f.pw);
        EXPECT_EQ(copy->m_dPwoVL.GetValue(), f.pwo);
        if (f.pwo == 0.0) {
            EXPECT_FALSE(std::signbit(copy->m_dPwoVL.GetValue()));
        }
        EXPECT_EQ(copy->m_dPwVL.GetState(), kStateUser);
        EXPECT_EQ(copy->m_nUeberdruckEingabe, 0);
        EXPECT_EQ(copy->m_TeillastErlaubt.GetValue(), 0);
        EXPECT_EQ(copy->m_nInDatenbank, 0);
        EXPECT_EQ(copy->GetStatus(), kStatusFaulty);
        // The request: the number pair, mode 1, a time stamp; the answer kept.
        EXPECT_EQ(copy->m_strWeiterText1.substr(0, 3),
                  std::to_string(copy->m_nNummer) + std::to_string(copy->m_nSubNummer) + "1");
        EXPECT_EQ(copy->m_strWeiterText1.size(), 11u);
        EXPECT_EQ(copy->m_nWeiterInt, 1);
        EXPECT_EQ(copy->m_strWeiterText2, "Antwort");
        // The project data went out for the program beforehand.
        EXPECT_TRUE(std::filesystem::exists(profile::ProgramFolder() / "qmt_allgemein.ini"));
    }
}

// A transfer file of another request: only the request's key, mode and text are kept.
TEST_F(ProduktUebernahme, AnotherRequestsFileChangesNothingElse) {
    Oeffne();
    const std::string hersteller = copy->m_Hersteller.GetValue();
    const double tw = copy->m_dTwVL.GetValue();
    const int status = copy->GetStatus();
    Programm("fremd", "Hersteller=Sortiment\nTw=99\n");
    page->OnTradeRange();
    EXPECT_EQ(copy->m_strWeiterText1.size(), 11u);
    EXPECT_EQ(copy->m_nWeiterInt, 1);
    EXPECT_EQ(copy->m_strWeiterText2, "Antwort");
    EXPECT_EQ(copy->m_Hersteller.GetValue(), hersteller);
    EXPECT_EQ(copy->m_dTwVL.GetValue(), tw);
    EXPECT_EQ(copy->GetStatus(), status);
}

}  // namespace
}  // namespace kestrel::test
