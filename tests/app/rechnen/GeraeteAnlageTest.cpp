// Systems with a fan, a heat exchanger or a mixing unit, calculated through
// the command.

#include "app/opti/Opti.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/RecordingPageFactory.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <cmath>

namespace kestrel::test {
namespace {

class GeraeteAnlage : public RechnenTest {
protected:
    bool Gepostet(unsigned command) const {
        const auto& q = doc->OwnViewQueue().Pending();
        return std::any_of(q.begin(), q.end(), [command](const ViewMessage& m) {
            return m.kind == ViewMessage::Kind::PostCommand && m.id == command;
        });
    }
};

TEST_F(GeraeteAnlage, WaermetauscherBestehtDieEingabepruefungUndKuehlt) {
    StandardAnlageWerte w;
    w.waermetauscher = 1;
    Baue(w);
    ASSERT_NE(doc->GetWTauscher(), nullptr);
    EXPECT_EQ(doc->GetWTauscher()->GetStatus(), kStatusValid);
    Rechne();
    EXPECT_TRUE(Meldungen().empty()) << Meldungen().front();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CWTauscher& wt = *doc->GetWTauscher();
    ASSERT_FALSE(wt.Schritte().empty());
    const CRechnen& r = *wt.Schritte().front();
    EXPECT_DOUBLE_EQ(r.m_dTo.GetValue(), 80.0);
    EXPECT_GT(r.m_dTe.GetValue(), 80.0);
    // Connections of the flue's own size make no transition: the loss is the
    // pressure loss entered.
    EXPECT_DOUBLE_EQ(r.m_dPRges.GetValue(), 5.0);
}

// The heat generator's page taken back hands its part-load permission to the
// heat exchanger: part load then runs with the exchanger's part-load outlet
// temperature and delivery pressure (60 degC, 3 Pa; full load 80 degC, 5 Pa)
// and its volume flow goes into the part-load item.
TEST_F(GeraeteAnlage, WaermeerzeugerseiteGibtDemWaermetauscherDieTeillast) {
    StandardAnlageWerte w;
    w.waermetauscher = 1;
    w.teillast = false;
    Baue(w);
    CWTauscher& wt = *doc->GetWTauscher();
    ASSERT_EQ(wt.m_nTeillast, 0);
    RecordingPageFactory seiten;
    ScopedPageFactory guard(seiten);
    PageList pages;
    CWaerme& wrz = *doc->GetWaermeAt(0);
    wrz.CreatePages(pages);
    ASSERT_FALSE(pages.empty());
    auto* copy = dynamic_cast<CWaerme*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    copy->m_TeillastErlaubt.SetValue(1);
    wrz.UpdateTreeStatus(pages);
    EXPECT_EQ(wt.m_nTeillast, 1);

    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const int teil = Ergebnisse().FindErgebnis(2);
    const int voll = Ergebnisse().FindErgebnis(1);
    ASSERT_GE(teil, 0);
    ASSERT_LT(static_cast<std::size_t>(teil), wt.Schritte().size());
    const auto summe = [](const CRechnen& r, double pF) {
        const double pA = r.m_dPG.GetValue();
        return 1.5 * r.m_dPR.GetValue() + (pA > 0.0 ? 1.5 : 1.0) * pA + pF;
    };
    const CRechnen& rT = *wt.Schritte()[static_cast<std::size_t>(teil)];
    const CRechnen& rV = *wt.Schritte()[static_cast<std::size_t>(voll)];
    EXPECT_DOUBLE_EQ(rT.m_dTo.GetValue(), 60.0);
    EXPECT_NEAR(rT.m_dPRges.GetValue(), summe(rT, 3.0), 1e-9);
    EXPECT_DOUBLE_EQ(rV.m_dTo.GetValue(), 80.0);
    EXPECT_NEAR(rV.m_dPRges.GetValue(), summe(rV, 5.0), 1e-9);
    // The items hold the volume flow of the last case of their kind, the cold ones.
    const auto volumen = [&](int code) {
        const CRechnen& r = *wt.Schritte().at(static_cast<std::size_t>(Ergebnisse().FindErgebnis(code)));
        return r.m_dMassenstrom / r.m_dRhoAus.GetValue() * 3600.0;
    };
    EXPECT_NEAR(wt.m_dVolTL.GetValue(), volumen(130), 1e-9);
    EXPECT_NEAR(wt.m_dVolVL.GetValue(), volumen(129), 1e-9);
}

// An outlet temperature above the incoming flue gas (160 degC after a
// 140 degC heat generator) would heat the gas: the result information says
// so (info text 26), at full load as at part load; a cooling one does not.
TEST_F(GeraeteAnlage, WaermetauscherDerDasAbgasErwaermtWirdGemeldet) {
    // The program registers its database; so does this test, for the info texts.
    SetDatenbank(&Db());
    const std::string text26 = CKestrelDoc::GetInfoText(26);
    ASSERT_FALSE(text26.empty());
    struct Fall {
        const char* name;
        double voll, teil;
        bool gemeldet;
    };
    for (const Fall f : {Fall{"full load", 160.0, 60.0, true}, Fall{"part load", 80.0, 160.0, true},
                         Fall{"cooling", 80.0, 60.0, false}}) {
        SCOPED_TRACE(f.name);
        StandardAnlageWerte w;
        w.waermetauscher = 1;
        w.wtAustritt = f.voll;
        w.wtAustrittTL = f.teil;
        Baue(w);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        const CWTauscher& wt = *doc->GetWTauscher();
        EXPECT_EQ(wt.m_nUeberVL, f.voll > 100.0 ? 1 : 0);
        EXPECT_EQ(wt.m_nUeberTL, f.teil > 100.0 ? 1 : 0);
        std::string info;
        doc->GetErgebnisInfo(info);
        EXPECT_EQ(info.find(text26) != std::string::npos, f.gemeldet) << info;
    }
    SetDatenbank(nullptr);
}

TEST_F(GeraeteAnlage, OhneEingabeDesWaermetauschersMeldetDiePruefung) {
    Baue();
    doc->m_AufBau.m_Waermetauscher.SetValue(1);
    doc->BuildAnlage();
    EXPECT_EQ(doc->CheckEingabe(), 0);
    EXPECT_EQ(Meldungen(), std::vector<unsigned>{186});
}

TEST_F(GeraeteAnlage, WaermetauscherseiteSetztDiePositionInDieStruktur) {
    Baue();
    CWTauscher edited;
    edited.CopyFrom(*doc->GetWTauscher());
    edited.m_dTaVL.SetValue(70.0);
    edited.m_Eintritt.m_dD.SetValue(0.13);
    edited.m_Austritt.m_dD.SetValue(0.13);
    EXPECT_TRUE(doc->WTauscherUebernehmen(edited, 2));
    EXPECT_EQ(doc->m_AufBau.m_Waermetauscher.GetValue(), 2);
    EXPECT_EQ(doc->GetWTauscher()->GetStatus(), kStatusValid);
    EXPECT_NEAR(doc->GetWTauscher()->m_Eintritt.m_dFlaeche.GetValue(), 3.141592654 * 0.13 * 0.13 / 4, 1e-12);
    EXPECT_FALSE(doc->WTauscherUebernehmen(edited, 2)) << "the same position changes nothing";
}

// The position page's split goes into the connecting pieces around the
// exchanger; the calculation runs on the new halves.
TEST_F(GeraeteAnlage, WaermetauscherLageTeiltDieVerbindungsstuecke) {
    StandardAnlageWerte w;
    w.waermetauscher = 1;
    Baue(w);
    CVerb* vor = doc->GetVerbAt(0);
    CVerb* nach = doc->GetVerbAt(1);
    ASSERT_EQ(doc->AbschnittAmGeraet(DocKey::kSectionBeforeWTauscher, 1), vor);
    ASSERT_EQ(doc->AbschnittAmGeraet(DocKey::kSectionAfterWTauscher, 1), nach);
    SplitLage lage;
    ASSERT_TRUE(LadeSplitLage(lage, vor, nach));
    EXPECT_EQ(lage.nichtVerb, 0);
    EXPECT_DOUBLE_EQ(lage.laengeSumme, 1.0);
    EXPECT_DOUBLE_EQ(lage.hoeheSumme, 0.5);
    lage.laenge1 = 0.3;
    lage.laenge2 = 0.7;
    lage.hoehe1 = 0.2;
    lage.hoehe2 = 0.3;
    CWTauscher edited;
    edited.CopyFrom(*doc->GetWTauscher());
    edited.m_dTaVL.SetValue(70.0);
    doc->SetModifiedFlag(false);
    EXPECT_FALSE(doc->WTauscherUebernehmen(edited, 1, &lage)) << "the same position applies no structure";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_DOUBLE_EQ(vor->m_dLaenge.GetValue(), 0.3);
    EXPECT_DOUBLE_EQ(nach->m_dLaenge.GetValue(), 0.7);
    EXPECT_DOUBLE_EQ(nach->m_dWirksameHoehe.GetValue(), 0.3);
    EXPECT_EQ(vor->GetStatus(), kStatusValid);
    EXPECT_EQ(nach->GetStatus(), kStatusValid);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CRechnen& r = *doc->GetWTauscher()->Schritte().front();
    EXPECT_DOUBLE_EQ(r.m_dTo.GetValue(), 70.0);
}

// The secondary-air device between the chimney sections: its position goes
// into the structure, the split into the sections; a section after that was
// entered with faults first becomes a copy of the complete one before.
TEST_F(GeraeteAnlage, NebenluftLageTeiltDieSchornsteinabschnitte) {
    Baue();
    CSchorn* vor = doc->GetSchornAt(0);
    CSchorn* nach = doc->GetSchornAt(1);
    ASSERT_EQ(doc->AbschnittAmGeraet(DocKey::kSectionBeforeNebenluft, 5), vor);
    ASSERT_EQ(doc->AbschnittAmGeraet(DocKey::kSectionAfterNebenluft, 5), nach);
    EXPECT_EQ(doc->AbschnittAmGeraet(DocKey::kSectionBeforeNebenluft, 3), nullptr);
    SplitLage lage;
    ASSERT_TRUE(LadeSplitLage(lage, vor, nach));
    EXPECT_EQ(lage.nichtVerb, 1);
    EXPECT_DOUBLE_EQ(lage.laengeSumme, 8.0);
    lage.laenge1 = 3.0;
    lage.laenge2 = 5.0;
    nach->m_dDurchmesser.SetValue(0.5);
    nach->SetStatus(kStatusFaulty);
    const int n1 = nach->m_nNummer, n2 = nach->m_nSubNummer;
    CNebenLuft edited;
    edited.CopyFrom(doc->m_NebenLuft);
    doc->NebenLuftUebernehmen(edited, 5, &lage);
    EXPECT_EQ(doc->m_AufBau.m_NebenluftOrt.GetValue(), 5);
    vor = doc->GetSchornAt(0);
    nach = doc->GetSchornAt(1);
    EXPECT_DOUBLE_EQ(vor->m_dLaenge.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(nach->m_dLaenge.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(nach->m_dDurchmesser.GetValue(), 0.13) << "the copy of the section before";
    EXPECT_EQ(nach->m_nNummer, n1);
    EXPECT_EQ(nach->m_nSubNummer, n2);

    // A section after that was never entered refuses the split.
    nach->SetStatus(kStatusNotValidated);
    SplitLage neu;
    EXPECT_FALSE(LadeSplitLage(neu, vor, nach));
    EXPECT_FALSE(neu.geteilt);
    EXPECT_FALSE(ApplySplitSections(neu, vor, nach));
}

TEST_F(GeraeteAnlage, SaugerMassnahmeRechnetUndFolgtMitDerSaugerseite) {
    Baue();
    auto opti = std::make_unique<COpti_E>();
    opti->Wert(COpti_E::kSauger) = COpti::kGewaehlt;
    doc->m_pOpti = std::move(opti);
    doc->m_nOptimierung = 1;
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 1);
    EXPECT_EQ(doc->m_nOptimierung, 0) << "the fan measure calculates once";
    EXPECT_EQ(doc->m_Sauger.m_nAus, 0);
    EXPECT_EQ(doc->DocValue(DocKey::kFanInUse, 0, 0), 1);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_nMindestStrom, 1);
    EXPECT_TRUE(Gepostet(ViewMsg::kCmdSauger));
    EXPECT_EQ(doc->m_pOpti->IsSaugerGewaehlt(), false) << "the measures are reset after the run";

    // Without the measure the fan is reset.
    doc->m_Sauger.m_dOmega.SetValue(3.0);
    Rechne();
    EXPECT_EQ(doc->m_Sauger.m_nAus, 1);
    EXPECT_DOUBLE_EQ(doc->m_Sauger.m_dOmega.GetValue(), 0.0);
}

TEST_F(GeraeteAnlage, Din18160FuelltDenWiderstandsdruckDesSaugers) {
    StandardAnlageWerte w;
    w.brstnr = 11;  // wood: the proof for solid fuels with an active fan
    Baue(w);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    CSauger fan;
    fan.CopyFrom(doc->m_Sauger);
    fan.m_nAus = 0;
    fan.m_dOmega.SetValue(2000.0);
    CKestrelApp::WriteProfileString("Sauger", "DIN18160", "1");
    doc->SaugerUebernehmen(fan);
    EXPECT_EQ(doc->m_Sauger.m_Din18160.GetValue(), 1);
    EXPECT_EQ(doc->m_bDin18160, 0);
    EXPECT_EQ(doc->m_nBerechnet, 1);
    const CErgebnis* din = Fall(65);
    ASSERT_NE(din, nullptr);
    const double p = doc->m_Sauger.m_dDruckZeta.GetValue();
    EXPECT_GT(p, 0.0);
    EXPECT_FALSE(std::isnan(p));
}

TEST_F(GeraeteAnlage, AbgeschalteterSaugerRechnetNeu) {
    Baue();
    Rechne();
    CSauger fan;
    fan.m_dOmega.SetValue(2.0);
    doc->SaugerUebernehmen(fan);
    EXPECT_EQ(doc->m_nBerechnet, 0);
    EXPECT_DOUBLE_EQ(doc->m_Sauger.m_dOmega.GetValue(), 0.0);
    EXPECT_TRUE(Gepostet(ViewMsg::kCmdBerechnen));
}

// Expected values from abgasabluft_werte.py beside this file: the exhaust-air
// flow at which the upper section's draught just covers what the opening needs;
// the head's draught and required draught count from the flue-gas inlet.
TEST_F(GeraeteAnlage, AbgasAbluftAnlageMischtAbluftBeiUndSenktDenTaupunkt) {
    StandardAnlageWerte w;
    w.abgasAbluft = true;
    w.hoehe = 16.0;  // the opening between two sections of 8 m
    Baue(w);
    Rechne();
    EXPECT_TRUE(Meldungen().empty()) << Meldungen().front();
    ASSERT_EQ(doc->m_nBerechnet, 1);

    // Each mixing case took the place of its plain case, under the plain code.
    std::vector<int> codes;
    for (int i = 0; i < Ergebnisse().GetSize(); ++i) codes.push_back(Ergebnisse().GetAt(i)->m_nBetriebsfall);
    EXPECT_EQ(codes, (std::vector<int>{1, 129, 2, 130}));

    struct Erwartet {
        int code;
        double mL, vL, tM, h2o, pze, tg, tiob, tob;
    };
    const Erwartet faelle[] = {
        {1, 0.020175, 64.707, 34.920, 5.9991, 25.3455, 34.893, 32.602, 38.904},
        {2, 0.017907, 57.433, 15.619, 3.2525, 14.6770, 24.256, 14.420, 18.408},
    };
    const CAbgasAbluft& aa = *doc->GetAbgasAbluft();
    for (const Erwartet& f : faelle) {
        const int i = Ergebnisse().FindErgebnis(f.code);
        ASSERT_GE(i, 0) << f.code;
        const CErgebnis& r = *Ergebnisse().GetAt(i);
        ASSERT_LT(static_cast<std::size_t>(i), aa.Werte(0).size());
        const CNebWerte& e = *aa.Werte(0)[static_cast<std::size_t>(i)];
        // The search stops within 0.005 Pa, which is some 5e-6 kg/s of exhaust air.
        EXPECT_NEAR(e.m_dMassenstromL, f.mL, 2e-5) << f.code;
        EXPECT_NEAR(e.m_dWert9, f.vL, 0.1) << f.code;
        EXPECT_NEAR(e.m_dTM, f.tM, 0.01) << f.code;
        EXPECT_NEAR(e.m_dH2O, f.h2o, 0.003) << f.code;
        EXPECT_DOUBLE_EQ(r.m_dPz, r.m_dPze) << f.code;
        EXPECT_NEAR(r.m_dPze, f.pze, 0.01) << f.code;
        // Without the exhaust air the dew point is 52.539 / 51.588 degC.
        EXPECT_NEAR(r.m_dTg, f.tg, 0.01) << f.code;
        EXPECT_NEAR(r.m_dTiob, f.tiob, 0.01) << f.code;
        EXPECT_NEAR(r.m_dTob, f.tob, 0.01) << f.code;
    }
    EXPECT_EQ(aa.GetAbluftVolumenText(), "64.7");
}

// The same with a room that needs 4 Pa of supply air ("Lüftungsverbund"):
// with the exhaust air the opening asks Pl (m_L / (0.9 m_G) + 1)^1.5 more,
// so less exhaust air joins (abgasabluft_werte.py).
TEST_F(GeraeteAnlage, AbgasAbluftAnlageMitZuluftbedarfDesRaums) {
    StandardAnlageWerte w;
    w.abgasAbluft = true;
    w.hoehe = 16.0;
    Baue(w);
    doc->m_AufRaum.m_Art.SetValue(1);
    doc->m_AufRaum.m_Pl.SetValue(4.0);
    doc->m_AufRaum.SetStatus(kStatusValid);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    struct Erwartet {
        int code;
        double mL, tM, pze, tg;
    };
    const Erwartet faelle[] = {
        {1, 0.010077, 44.205, 32.0748, 41.002},
        {2, 0.002099, 17.325, 19.0587, 43.156},
    };
    const CAbgasAbluft& aa = *doc->GetAbgasAbluft();
    for (const Erwartet& f : faelle) {
        SCOPED_TRACE(f.code);
        const int i = Ergebnisse().FindErgebnis(f.code);
        ASSERT_GE(i, 0);
        const CErgebnis& r = *Ergebnisse().GetAt(i);
        const CNebWerte& e = *aa.Werte(0).at(static_cast<std::size_t>(i));
        const double mG = f.code == 1 ? 0.01067 : 0.00339;
        EXPECT_NEAR(e.m_dMassenstromL, f.mL, 2e-5);
        EXPECT_NEAR(e.m_dPl, 4.0 * std::pow(e.m_dMassenstromL / (0.9 * mG) + 1.0, 1.5), 1e-9);
        EXPECT_NEAR(e.m_dTM, f.tM, 0.01);
        EXPECT_NEAR(r.m_dPze, f.pze, 0.01);
        EXPECT_NEAR(r.m_dTg, f.tg, 0.01);
    }
}

// A draught stabiliser between the two sections of 8 m (abgasabluft_werte.py):
// the flue gas needs 17.72 Pa at the inlet but the lower section makes
// 24.28 Pa, so the setting pressure of 10 Pa decides; at full load the upper
// section's draught lets 3.076 g/s in, at part load nothing.
TEST_F(GeraeteAnlage, NebenluftUeberDemUnterenAbschnittRechnetMitDessenZug) {
    StandardAnlageWerte w;
    w.hoehe = 16.0;
    Baue(w);
    NebenluftEinbauen(5);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    EXPECT_EQ(Ergebnisse().FindErgebnis(10), -1);
    const int i = Ergebnisse().FindErgebnis(9);
    ASSERT_GE(i, 0);
    const CErgebnis& r = *Ergebnisse().GetAt(i);
    const CNebWerte& e = *doc->m_NebenLuft.Werte(0).at(static_cast<std::size_t>(i));
    EXPECT_NEAR(e.m_dMassenstromL, 0.003076, 1e-5);
    EXPECT_NEAR(e.m_dTM, 58.150, 0.01);
    EXPECT_DOUBLE_EQ(e.m_dWert9, 10.0);
    EXPECT_DOUBLE_EQ(r.m_dPz, r.m_dPze);
    EXPECT_NEAR(r.m_dPze, 37.2173, 0.01);
    EXPECT_NEAR(r.m_dTg, 47.966, 0.01);
    EXPECT_NEAR(r.m_dTiob, 42.142, 0.01);
    EXPECT_NEAR(r.m_dTob, 59.368, 0.01);
}

// Before the fan page opens the fan takes the system's operating data. The
// standard system's cases (the chain's reference script): full load
// Pz 20.2558 / Pze 18.0114, part load 11.6178 / 10.4294; the smaller surplus
// is 1.19 Pa (the cold-set cases between them count as limits). Natural gas: R = 288 (1 + 0.0032 x 9.2) = 296.479, mass flow
// 0.01067 kg/s, fan kind 2, no throttle preset; wood gives kind 1 and P_D 25.
TEST_F(GeraeteAnlage, SaugerseiteUebernimmtDieBetriebsdaten) {
    struct Fall {
        int brstnr;
        int art;
        double pd;
    };
    for (const Fall f : {Fall{0, 2, 0.0}, Fall{11, 1, 25.0}}) {
        StandardAnlageWerte w;
        w.brstnr = f.brstnr;
        Baue(w);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        int templateId = 0;
        doc->OpenSauger(templateId);
        EXPECT_EQ(templateId, 101);
        const CSauger& fan = doc->m_Sauger;
        EXPECT_EQ(fan.m_nSaugerArt, f.art) << f.brstnr;
        EXPECT_DOUBLE_EQ(fan.m_dPD.GetValue(), f.pd) << f.brstnr;
        EXPECT_EQ(fan.m_Drossel.GetValue(), 0) << "single occupancy has a throttle choice";
        EXPECT_DOUBLE_EQ(fan.m_dSE, 1.5);
        EXPECT_DOUBLE_EQ(fan.m_dFlaeche, kPi * 0.13 * 0.13 / 4.0);
        ASSERT_NE(doc->m_pSaugerSeite, nullptr);
        EXPECT_TRUE(doc->m_pSaugerSeite->IsEqual(fan)) << "the page edits a copy";
        if (f.brstnr != 0) {
            // OK on the page's copy with a fan in use: the document takes it.
            doc->m_pSaugerSeite->m_nAus = 0;
            doc->OnPageClosed(nullptr, 101, 1, false);
            EXPECT_EQ(doc->m_pSaugerSeite, nullptr);
            EXPECT_EQ(doc->m_Sauger.m_nAus, 0);
            EXPECT_EQ(doc->m_nBerechnet, 1);
            continue;
        }
        EXPECT_DOUBLE_EQ(fan.m_dPVerf, 1.19);
        EXPECT_NEAR(fan.m_dR, 296.479, 1e-3);
        EXPECT_NEAR(fan.m_dMassenstrom, 0.01067, 1e-9);

        // Cancelled on a fan never entered: no fan, and the system again without it.
        doc->OnPageClosed(nullptr, 101, 2, false);
        EXPECT_EQ(doc->m_pSaugerSeite, nullptr);
        EXPECT_EQ(doc->m_Sauger.m_nAus, 1);
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_TRUE(Gepostet(ViewMsg::kCmdBerechnen));
    }
}

}  // namespace
}  // namespace kestrel::test
