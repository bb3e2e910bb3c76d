// The calculation command around the driver: the input check with its page
// commands, the safety coefficient, the seams for the recovery snapshot and
// the combustion-air composite, the comparison copy and the undo stack.

#include "tests/app/rechnen/RechnenTestEnv.h"

#include "app/rechnen/UndoListe.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

class Berechnung : public RechnenTest {};

TEST_F(Berechnung, EingabepruefungMeldetDieErsteFehlerhafteKomponente) {
    struct Zeile {
        std::string name;
        std::function<void(CKestrelDoc&)> fehler;
        unsigned seite;
        int aktWaerme = 0, aktVerb = 0, aktSchorn = 0;
    };
    const Zeile zeilen[] = {
        {"structure", [](CKestrelDoc& d) { d.m_AufBau.SetStatus(kStatusFaulty); }, 32777},
        {"basic data", [](CKestrelDoc& d) { d.m_AufBau.m_Grunddaten.SetStatus(kStatusNotValidated); }, 40001},
        {"room", [](CKestrelDoc& d) { d.m_AufRaum.SetStatus(kStatusFaulty); }, 40006},
        {"heat generator", [](CKestrelDoc& d) { d.GetWaermeAt(0)->SetStatus(kStatusFaulty); }, 32771},
        {"connecting piece", [](CKestrelDoc& d) { d.GetVerbAt(0)->SetStatus(kStatusFaulty); }, 32780},
        {"second chimney section", [](CKestrelDoc& d) { d.GetSchornAt(1)->SetStatus(kStatusFaulty); }, 32785, 0, 0,
         1},
        {"head with insulation",
         [](CKestrelDoc& d) {
             d.GetKopf()->m_nDaemmungsArt.SetValue(1);
             d.GetKopf()->SetStatus(kStatusFaulty);
         },
         40003},
        {"secondary-air device",
         [](CKestrelDoc& d) {
             d.m_AufBau.m_Nebenluft.SetValue(1);
             d.m_NebenLuft.SetStatus(kStatusNotValidated);
         },
         40004},
        {"heat exchanger", [](CKestrelDoc& d) { d.m_AufBau.m_Waermetauscher.SetValue(1); }, 41538},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.name);
        Baue();
        prompter.Clear();
        doc->m_nAktWaerme = doc->m_nAktVerb = doc->m_nAktSchorn = 5;
        z.fehler(*doc);
        Rechne();
        EXPECT_EQ(Meldungen(), std::vector<unsigned>{186});
        EXPECT_EQ(prompter.Requests().front().text, "Eingabe fehlerhaft oder unvollständig.");
        EXPECT_EQ(Seitenbefehle(), std::vector<unsigned>{z.seite});
        // The page's component becomes the current one; the others stay.
        EXPECT_EQ(doc->m_nAktWaerme, z.seite == 32771 ? z.aktWaerme : 5);
        EXPECT_EQ(doc->m_nAktVerb, z.seite == 32780 ? z.aktVerb : 5);
        EXPECT_EQ(doc->m_nAktSchorn, z.seite == 32785 ? z.aktSchorn : 5);
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(Ergebnisse().GetSize(), 0);
        EXPECT_EQ(doc->m_pVergleich, nullptr);
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(Berechnung, OhneStreckeImFreienEntfaelltDieKopfdaemmung) {
    StandardAnlageWerte w;
    w.anteilFreien = 0.0;
    Baue(w);
    doc->GetKopf()->m_nDaemmungsArt.SetValue(2);
    doc->GetKopf()->SetStatus(kStatusFaulty);
    EXPECT_EQ(doc->CheckEingabe(), 1);
    EXPECT_EQ(doc->GetKopf()->m_nDaemmungsArt.GetValue(), 0);
    EXPECT_TRUE(Meldungen().empty());
}

TEST_F(Berechnung, LaengeUeberSchachtNurAmObersten) {
    Baue();
    for (int i = 0; i < 2; ++i) doc->GetSchornAt(i)->m_dLaengeUeberSchacht.SetValue(1.0);
    EXPECT_EQ(doc->CheckEingabe(), 1);
    // Neither section has an air routing.
    EXPECT_EQ(doc->GetSchornAt(0)->m_dLaengeUeberSchacht.GetValue(), 0.0);
    EXPECT_EQ(doc->GetSchornAt(1)->m_dLaengeUeberSchacht.GetValue(), 0.0);
}

TEST_F(Berechnung, SicherheitsbeiwertSE) {
    struct Zeile {
        bool ueberdruck;
        bool zuluft;
        double pwVL;
        bool teillast;
        bool einstellwert;
        double pwTL;
        int brstnr;
        double se;
    };
    const Zeile zeilen[] = {
        {false, false, -10.0, false, false, -10.0, 0, 1.5},  // without positive pressure and Zuluft: always 1.5
        {true, false, 0.0, false, false, -5.0, 0, 1.5},      // the first generator works with draught
        {true, false, -10.0, false, false, 5.0, 0, 1.2},     // part load off: only Pw VL counts
        {true, false, -10.0, true, false, 5.0, 0, 1.5},
        {true, false, -10.0, true, true, 5.0, 0, 1.2},       // a setting value takes part load out
        {false, true, 0.0, true, false, 0.0, 1, 1.5},        // a burner without fan
        {false, true, 0.0, true, false, 0.0, 0, 1.2},        // fan burners only
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(testing::Message() << z.ueberdruck << z.zuluft << " " << z.pwVL << " " << z.teillast
                                        << z.einstellwert << " " << z.pwTL << " " << z.brstnr);
        StandardAnlageWerte w;
        w.brstnr = z.brstnr;
        Baue(w);
        CWaerme& wrz = *doc->GetWaermeAt(0);
        doc->m_AufBau.m_Ueberdruck.SetValue(z.ueberdruck ? 1 : 0);
        doc->m_AufBau.m_Zuluft.SetValue(z.zuluft ? 1 : 0);
        wrz.m_dPwVL.SetValue(z.pwVL);
        wrz.m_TeillastErlaubt.SetValue(z.teillast ? 1 : 0);
        wrz.m_EinstellwertAktiv.SetValue(z.einstellwert ? 1 : 0);
        wrz.m_dPwTL.SetValue(z.pwTL);
        CWDouble& se = doc->m_AufBau.m_Grunddaten.m_dSe;
        se.SetState(2);
        se.SetValue(9.0);
        doc->SetzeSicherheitsbeiwert();
        EXPECT_DOUBLE_EQ(se.GetValue(), z.se);
        // A value the user entered stays.
        se.SetState(0);
        se.SetValue(1.7);
        doc->SetzeSicherheitsbeiwert();
        EXPECT_DOUBLE_EQ(se.GetValue(), 1.7);
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(Berechnung, FehlendeStammdatenWerdenVorDerBerechnungGenannt) {
    // A complete system names nothing.
    Baue();
    Rechne();
    EXPECT_TRUE(Meldungen().empty());
    doc->m_pKopf->CutLinks();

    // A wall layer whose construction type is missing and a fuel the project
    // named that is not in the list: one message, then the calculation runs.
    Baue();
    CSchorn& s = *doc->GetSchornAt(1);
    s.m_nWdwGruppe.SetValue(6);
    ASSERT_EQ(s.m_Wdw.SetLayerMaterial(0, 1, 0.005), 0);  // steel inside: the wall can be computed
    SCHICHT& schicht = s.m_Wdw.Schicht(1);
    schicht.m_bAusBauart = 1;
    schicht.m_nBauartNr = 98765;
    doc->GetWaermeAt(0)->m_nFehlenderBrennstoff = 42;
    Rechne();
    ASSERT_FALSE(prompter.Requests().empty());
    const PromptRequest& m = prompter.Requests().front();
    EXPECT_EQ(m.textId, 10980u);
    EXPECT_EQ(m.icon, MsgIcon::Warning);
    EXPECT_NE(m.text.find(s.GetBezeichnung() + ": Bauart 98765 ist in der Bauarttabelle nicht vorhanden"),
              std::string::npos)
        << m.text;
    EXPECT_NE(m.text.find(doc->GetWaermeAt(0)->GetBezeichnung() +
                          ": Brennstoff 42 ist nicht in der Brennstoffliste; gerechnet wird mit \""),
              std::string::npos)
        << m.text;
    EXPECT_EQ(doc->m_nBerechnet, 1);
}

TEST_F(Berechnung, BerechnetesDokumentUebernimmtNurDieSeiten) {
    Baue();
    int snapshots = 0;
    doc->m_fnRecoverySnapshot = [&](CKestrelDoc&) { ++snapshots; };
    doc->m_nBerechnet = 1;
    doc->OnBerechnungDurchfuehren();
    EXPECT_EQ(snapshots, 0);
    EXPECT_EQ(Ergebnisse().GetSize(), 0);
    const auto sent = doc->OwnViewQueue().Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (ViewMessage{ViewMessage::Kind::SendMessage, ViewMsg::kDlgCloseMessage, 1, -1, 0}));
}

TEST_F(Berechnung, SicherungVorDerPruefungVerbundluftNachDemLauf) {
    Baue();
    std::vector<std::string> folge;
    doc->m_fnRecoverySnapshot = [&](CKestrelDoc& d) {
        folge.push_back("snapshot");
        EXPECT_EQ(&d, doc.get());
    };
    doc->m_fnCalcVerbLuftAll = [&](CKestrelDoc& d) {
        folge.push_back(d.m_nBerechnet ? "verbluft calculated" : "verbluft");
    };
    doc->m_AufRaum.SetStatus(kStatusFaulty);
    Rechne();  // an incomplete system is written too
    EXPECT_EQ(folge, std::vector<std::string>{"snapshot"});
    doc->m_AufRaum.SetStatus(kStatusValid);
    Rechne();
    EXPECT_EQ(folge, (std::vector<std::string>{"snapshot", "snapshot", "verbluft calculated"}));
    const auto queue = doc->OwnViewQueue().Take();
    EXPECT_EQ(queue.back(), (ViewMessage{ViewMessage::Kind::UpdateAllViews, 0, 0, 0, ViewHint::kBerechnet}));
}

// A room that takes its air from connected rooms: the calculation sizes the
// composite's ducts and balances the occupancy (figures by hand below).
TEST_F(Berechnung, VerbrennungsluftverbundGehoertZumErgebnis) {
    Baue();
    doc->m_AufRaum.m_Art.SetValue(ZuluftArt::kLueftungsverbund);
    CLuftVerbund& lv = doc->m_LuftVerbund;
    lv.SetStatus(kStatusValid);
    LVBelegung& rec = lv.m_Belegungen[0];
    rec.m_Leistung.SetValue(20.0);  // needs 20 x 1.6 = 32.0 m3/h
    CLVRaum& raum = *lv.FindAufstellraum(1);
    raum.m_FensterArt.SetValue(1);
    raum.m_Volumen.SetValue(30.0);  // 30 x 0.25 x 1.6 = 12.0 m3/h
    auto flur = std::make_unique<CLVRaum>(LVKnoten::kRaum, 1, "Flur");
    flur->m_TuerArt.SetValue(9);  // an open passage lets its air through
    flur->m_ZuluftArt.SetValue(3);
    flur->m_Zuluft.SetState(kStatePreset);
    flur->m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
    CVerbLuftTRGI& duct = *flur->m_pVerbLuft;
    duct.m_Durchmesser.SetValue(0.15);
    duct.m_Laenge.SetValue(5.0);
    duct.m_Rauigkeit.SetValue(0.001);
    duct.m_DeltaP.SetValue(3.0);
    duct.UpdateGeometrie();
    raum.m_pChild = std::move(flur);
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 1);
    const double zuluft = raum.m_pChild->m_Zuluft.GetValue();
    EXPECT_GT(zuluft, 0.0);
    EXPECT_EQ(zuluft, duct.m_MaxVolumenstrom.GetValue());
    EXPECT_DOUBLE_EQ(rec.m_dLuftBenoetigt, 32.0);
    EXPECT_DOUBLE_EQ(rec.m_dLuftVorhanden, 12.0 + zuluft);
}

TEST_F(Berechnung, VerbundseiteUebergibtDieLeitungDesAufstellraums) {
    Baue();
    doc->OwnViewQueue().Take();
    CLuftVerbund seite;
    seite.m_strBemerkung = "Keller";
    CLVRaum& raum = *seite.FindAufstellraum(1);
    raum.m_ZuluftArt.SetValue(3);
    raum.m_Zuluft.SetValue(50.0);
    raum.m_Zuluft.SetState(kStatePreset);  // from the room's duct
    raum.m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
    raum.m_pVerbLuft->m_Laenge.SetValue(4.2);
    const double verhaeltnis = doc->GetWaermeAt(0)->m_dLuftVerhaeltnis.GetValue();

    // Without the transfer switch only the composite is taken.
    doc->UebernimmLuftVerbund(seite);
    EXPECT_EQ(doc->m_LuftVerbund.GetStatus(), kStatusValid);
    EXPECT_EQ(doc->m_LuftVerbund.m_strBemerkung, "Keller");
    EXPECT_EQ(doc->m_AufRaum.m_Art.GetValue(), ZuluftArt::kHeizraum);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dLuftVerhaeltnis.GetValue(), verhaeltnis);
    const ViewMessage berechnen{ViewMessage::Kind::PostCommand, ViewMsg::kCmdBerechnen, 0, 0, 0};
    auto posted = doc->OwnViewQueue().Take();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), berechnen), 0);

    seite.m_nLeitungUebernehmen = 1;
    doc->UebernimmLuftVerbund(seite);
    EXPECT_EQ(doc->m_AufRaum.m_Art.GetValue(), ZuluftArt::kVerbrennungsluftleitung);
    EXPECT_EQ(doc->m_AufRaum.m_VerbLuft.m_Laenge.GetValue(), 4.2);
    // The air of 50 m3/h at the basic data's pressure and temperature per kg of flue gas.
    const CGrunddaten& g = doc->m_AufBau.m_Grunddaten;
    const double m = doc->GetWaermeAt(0)->m_dMVL.GetValue();
    ASSERT_GT(m, 0.0);
    const double luft = g.GetPlAktuell() / ((g.GetTlAktuell() + 273.15) * 288.0) * 50.0 / 3600.0;
    EXPECT_NEAR(doc->GetWaermeAt(0)->m_dLuftVerhaeltnis.GetValue(), luft / m, 0.0005);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dLuftVerhaeltnis.GetState(), kStateUser);
    EXPECT_EQ(doc->m_nBerechnet, 0);
    posted = doc->OwnViewQueue().Take();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), berechnen);
}

TEST_F(Berechnung, VergleichskopieUndUndo) {
    Baue();
    Rechne();  // the first calculation makes the comparison copy and pushes nothing
    ASSERT_NE(doc->m_pVergleich, nullptr);
    EXPECT_EQ(doc->m_pVergleich->Role(), DocRole::Kopie);
    EXPECT_TRUE(doc->m_UndoListe.UndoKopien().empty());
    EXPECT_EQ(doc->m_pVergleich->GetKopf()->GetErgebnisse().GetSize(), 4);

    // The second pushes the state of the first.
    doc->GetWaermeAt(0)->m_dTwVL.SetValue(160.0);
    const double pzVorher = Fall(1)->m_dPz;
    Rechne();
    ASSERT_EQ(doc->m_UndoListe.UndoKopien().size(), 1u);
    const CKestrelDoc& erste = *doc->m_UndoListe.UndoKopien().front();
    EXPECT_DOUBLE_EQ(erste.GetWaermeAt(0)->m_dTwVL.GetValue(), 140.0);
    EXPECT_DOUBLE_EQ(doc->m_pVergleich->GetWaermeAt(0)->m_dTwVL.GetValue(), 160.0);

    // An optimisation pushes nothing and leaves the comparison copy.
    doc->OnQuerschnittOptimieren();
    EXPECT_EQ(doc->m_UndoListe.UndoKopien().size(), 1u);
    EXPECT_DOUBLE_EQ(doc->m_pVergleich->GetSchornAt(0)->m_dDurchmesser.GetValue(), 0.13);

    // Undo brings the first state back; the current one goes onto redo.
    ASSERT_TRUE(doc->m_UndoListe.Undo(*doc));
    EXPECT_DOUBLE_EQ(doc->GetWaermeAt(0)->m_dTwVL.GetValue(), 140.0);
    EXPECT_DOUBLE_EQ(doc->GetKopf()->GetErgebnisse().GetAt(0)->m_dPz, pzVorher);
    EXPECT_TRUE(doc->m_UndoListe.UndoKopien().empty());
    EXPECT_EQ(doc->m_UndoListe.RedoKopien().size(), 1u);
    EXPECT_FALSE(doc->m_UndoListe.Undo(*doc));  // nothing left: nothing happens
    ASSERT_TRUE(doc->m_UndoListe.Redo(*doc));
    EXPECT_DOUBLE_EQ(doc->GetWaermeAt(0)->m_dTwVL.GetValue(), 160.0);
    EXPECT_EQ(doc->m_UndoListe.UndoKopien().size(), 1u);
    EXPECT_TRUE(doc->m_UndoListe.RedoKopien().empty());
}

// The step records of a copy work on the copy's basic data, not on those of
// a source that may go before it.
TEST_F(Berechnung, KopieRechnetMitIhrenEigenenGrunddaten) {
    Baue();
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    CKestrelDoc copy(DocRole::Kopie);
    copy.CopyDocument(*doc);
    const CGrunddaten* eigene = &copy.m_AufBau.m_Grunddaten;
    int records = 0;
    const auto pruefe = [&](const std::vector<std::unique_ptr<CRechnen>>& list) {
        for (const auto& r : list) {
            ++records;
            EXPECT_EQ(r->GetGrunddaten(), eigene);
        }
    };
    for (int i = 0; i < copy.GetSchornAnzahl(); ++i) {
        pruefe(copy.GetSchorn(i)->Zustaende1());
        pruefe(copy.GetSchorn(i)->Zustaende0());
    }
    pruefe(copy.GetVerb(0)->Zustaende1());
    for (int set = 0; set < 2; ++set) pruefe(copy.GetWaermeAt(0)->GetSchritte(set));
    EXPECT_GT(records, 0);
}

class UndoTiefe : public RechnenTest {};

TEST_F(UndoTiefe, TiefeBegrenztJedesFeld) {
    struct Zeile {
        int tiefe;
        int pushes;
        std::size_t bleiben;
    };
    Baue();
    for (const Zeile z : {Zeile{10, 11, 10}, Zeile{2, 5, 2}, Zeile{1, 3, 1}, Zeile{0, 3, 0}, Zeile{-4, 3, 0}}) {
        SCOPED_TRACE(z.tiefe);
        CUndoListe undo(z.tiefe);
        EXPECT_EQ(undo.GetDepth(), std::max(z.tiefe, 0));
        for (int i = 0; i < z.pushes; ++i) {
            doc->GetWaermeAt(0)->m_dTwVL.SetValue(100.0 + i);
            undo.PushUndo(*doc);
        }
        ASSERT_EQ(undo.UndoKopien().size(), z.bleiben);
        // The oldest went first.
        if (z.bleiben > 0) {
            EXPECT_DOUBLE_EQ(undo.UndoKopien().front()->GetWaermeAt(0)->m_dTwVL.GetValue(),
                             100.0 + z.pushes - static_cast<double>(z.bleiben));
        }
        // Without depth undo does nothing and keeps no redo copy.
        if (z.bleiben == 0) {
            EXPECT_FALSE(undo.Undo(*doc));
            EXPECT_TRUE(undo.RedoKopien().empty());
        }
        undo.Clear();
        EXPECT_TRUE(undo.UndoKopien().empty());
    }
}

TEST_F(UndoTiefe, TiefeAusDemProfil) {
    for (const auto& [eintrag, tiefe] : std::vector<std::pair<std::string, int>>{{"", 10}, {"3", 3}, {"0", 0}, {"-2", 0}}) {
        WriteMainProfile(eintrag.empty() ? "" : "[Global]\nUndoBuffer=" + eintrag + "\n");
        EXPECT_EQ(CUndoListe().GetDepth(), tiefe) << eintrag;
    }
}

}  // namespace
}  // namespace kestrel::test
