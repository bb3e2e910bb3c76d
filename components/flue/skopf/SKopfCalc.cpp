// Chimney head: the head calculation that turns the state at the top into the
// result record of a case, the start of the pressure walk, and the
// insulation computed from its layers.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace kestrel {

namespace {

constexpr int kBauartVelar = 62;

bool mehrfachbelegung() { return CBelegungsLauf::Mehrfachbelegung(); }

// 1 / (r + 1/alpha_i + D_h / (D_a alpha_a)); terms without a positive divisor
// count nothing, so that a state without a section gives k = 0 instead of NaN.
double kWert(double r, double alphaI, double dh, double da, double alphaA) {
    double sum = r;
    if (alphaI > 0.0) sum += 1.0 / alphaI;
    if (da * alphaA > 0.0) sum += dh / (da * alphaA);
    return sum > 0.0 ? 1.0 / sum : 0.0;
}

// The inner-wall temperature for k: T - (T - T_u) k / alpha_i.
double innenwand(double t, double tu, double k, double alphaI) { return alphaI > 0.0 ? t - (t - tu) * k / alphaI : t; }

double pa(double x) { return RoundTo(x, 100.0); }
double grad(double x) { return RoundTo(x, 10.0); }

}  // namespace

double CSKopf::UmgebungsTemperatur() const {
    const IAufBauEWerte* s = AufBau();
    const CGrunddaten* g = s ? s->GetGrunddaten() : nullptr;
    if (!g) return 0.0;
    const IAufBauEAbschnitt* a = AufBauAbschnitt();
    const int kind = a && !a->HatAufsatz() ? a->GetHinterlueftung() : 0;
    const auto* h = CKestrelApp::QueryActiveDocumentPtr<const double>(DocKey::kOutdoorAndColdLength);
    return g->GetUmgebungsTemperatur(kind, s->IsFeuchtbetrieb(), h ? *h : 0.0);
}

AbgasZustand* CSKopf::Calc(AbgasZustand* in, int caseCode, int stepArg, AbgasZustand*, int) {
    // One scratch state for the run: the walk is not re-entrant.
    static AbgasZustand scratch;
    if (in) scratch.CopyFrom(*in);
    else scratch.Init();
    // The driver hands the step widened from 16 bits: 0xFFFF is -1.
    const int step = static_cast<std::int16_t>(stepArg);
    if (!mehrfachbelegung()) return CalcKopf(&scratch, caseCode, step);
    // The document gathers the results of multiple occupancy.
    if (step == -1) {
        m_Ergebnisse.DeleteErgebnisMF();
        m_Ergebnisse.CreateErgebnisMF();
    }
    return &scratch;
}

AbgasZustand* CSKopf::CalcKopf(AbgasZustand* in, int caseCode, int step) {
    AbgasZustand L;
    if (in) L.CopyFrom(*in);
    const IAufBauEWerte* s = AufBau();
    const IAufBauERohr* aufbau = AufBauRohr();
    CGrunddaten* g = s ? s->GetGrunddaten() : nullptr;
    IKopfDokument* doc = Dokument();
    IKopfWaerme* waerme = doc ? doc->GetErsteWaerme() : nullptr;
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const bool feucht = s && s->IsFeuchtbetrieb();
    const bool zuluft = s && s->IsZuluftRaumunabhaengig();  // "Verbrennungsluft" not 0
    const bool abluftanlage = s && s->GetArtWrz() == 2;     // "Abluftanlage"
    const int verbWahl = aufbau ? aufbau->GetVerbindungsstueck() : 0;
    const double se = g ? g->GetSe() : kSeOhneGrunddaten;
    const bool kalt = (caseCode & 128) != 0;
    const bool korrektur = waerme && waerme->HatKorrektur();
    const auto verb = [doc](int i) { return doc && i >= 0 && i < doc->GetVerbAnzahl() ? doc->GetVerb(i) : nullptr; };
    CRohr* schorn1 = doc && doc->GetSchornAnzahl() > 0 ? doc->GetSchorn(0) : nullptr;

    // 1. to 3.
    const double tu = UmgebungsTemperatur();
    m_nStatus = kStatusValid;
    CErgebnis& R = m_Ergebnisse.ErgebnisFuerSchritt(step);
    R.m_dRhoL = L.m_dRhoL;
    // Full load runs as step -1 (it starts the records anew) but calculates
    // record 0, as the sections do: every step-indexed call below addresses
    // the record this walk fills.
    const int satz = m_Ergebnisse.GetLastStep();

    // 4., 5. The accumulated pressures; the fan makes up part of the draught.
    double p = L.m_dPzSumme;
    double q = L.m_dPzeSumme;
    if ((caseCode & 64) && waerme && waerme->IsBrennstoffGruppeA())
        if (IKopfSauger* sauger = doc->GetSauger()) p -= sauger->CalcDruckZeta(L.m_dMassenstrom, L.m_dRhoAus0);

    // 6. A junction counted in the connecting piece.
    if (CKestrelApp::GetProfileInt("Abzweige", "ImVerb", 0) != 0 && doc) {
        CRohr* letzte = verb(doc->GetVerbAnzahl() - 1);
        if (schorn1 && letzte) {
            double v = 0.0;
            schorn1->EntferneAbzweigVerlust(satz, &v);
            letzte->AddDruckverlust(satz, v);
            q += v * se;
            p += v * se;
        }
    }

    // 7. The velocity pressure at the connecting-piece entry. Only pieces
    // that exist take part: with fewer than two the transfer between them is skipped.
    if (!ueberdruck && korrektur && !abluftanlage && verbWahl >= 0 && !kalt) {
        CRohr* verb1 = verb(0);
        if (verbWahl == 0) {
            R.m_nPBArt = 1;
            if (verb1 && schorn1 && verb1->m_dFlaeche.GetValue() < schorn1->m_dFlaeche.GetValue()) {
                double v = 0.0, f = 0.0;
                schorn1->NimmGeschwindigkeitsdruck(satz, &v, &f, &R.m_dPfv2);
                verb1->AddGeschwindigkeitsdruck(satz, v);
                q += v * f;
                p += v * f;
            }
        } else {
            R.m_nPBArt = 2;
            if (CRohr* verb2 = verb(1)) {
                if (const CRechnen* st = verb2->Zustand(satz, false))
                    R.m_dPfv2 = st->m_dPRges.GetValue() - st->m_dPH.GetValue();
                if (verb1 && verb1->m_dFlaeche.GetValue() < verb2->m_dFlaeche.GetValue()) {
                    double v = 0.0, f = 0.0, rest = 0.0;
                    verb2->NimmGeschwindigkeitsdruck(satz, &v, &f, &rest);
                    verb1->AddGeschwindigkeitsdruck(satz, v);
                }
            }
        }
    }

    // 8. to 10. Draught, room requirement and required draught.
    double pz = kalt ? p : p - m_Muendung.CalcGeschwindigkeitsdruck();
    double pb = 0.0;
    if (zuluft) {
        pb = L.m_dPLuftSumme;
    } else if (IKopfAufstellraum* raum = AufRaum()) {
        pb = raum->CalcPl(L, s);
    }
    double pze = 0.0;
    if (ueberdruck || kalt) {
        pze = pb + q;
    } else {
        pze = q;
        if (zuluft) pze = pb + q;
        else if (caseCode & 8) pb = L.m_dPLuftSumme;
        else pze = pb + q;
        if (korrektur && !abluftanlage) pze += waerme->CalcDifferenz(satz, caseCode, pz - pze);
    }

    // 11.
    R.m_nBetriebsfall = aufbau && aufbau->IsAbgasAbluftAnlage() ? (caseCode & ~8) : caseCode;

    // 12. to 15. The heat transmission at the outlet with the head's insulation.
    const int daemmung = m_nDaemmungsArt.GetValue();
    const double alphaA = L.m_dAlphaA > 8.0 && daemmung != KopfDaemmung::kVerkleidung ? 23.0 : 8.0;
    m_dAlphaAussen.SetValue(alphaA);
    const double dh = L.m_dDh;
    const double wand = L.m_dWandstaerke;
    const double wdw = L.m_dWaermeWiderstand;
    const double alphaI = L.m_dAlphaI;
    const double t = L.m_Satz1.m_dT;
    if (m_bSchichten) BerechneSchichtDaemmung(dh, dh + 2.0 * wand, t, alphaA, wdw, alphaI);
    double da = dh + 2.0 * wand;
    double rz = 0.0;
    if (daemmung != KopfDaemmung::kKeine) {
        UebernimmWiderstand();
        da = dh + 2.0 * (m_dDicke.GetValue() + wand);
        rz = m_dWdwAnrechenbar.GetValue();
    }
    m_dDurchmesserAussen.SetValue(da);
    const double k = kWert(rz + wdw, alphaI, dh, da, alphaA);
    R.m_dK = k;
    R.m_dTuo = tu;
    L.m_dTUmgebungLuft = tu;
    const double tiob = innenwand(t, tu, k, alphaI);
    const double tob = t;

    // 16., 17. Limit temperature, second inner-wall temperature, velocities.
    // The dry limit is the dew point with the fuel's addition, as the
    // section's own limit and the designation take it.
    double tg = feucht ? 0.0 : L.m_dTaupunkt + L.m_dTaupunktZuschlag;
    if (schorn1 && schorn1->GetBauartNr() == kBauartVelar) {
        const double velar = StringToDouble(CKestrelApp::GetProfileString("Global", "TgVelar", "-99.0"));
        if (velar != -99.0) tg = velar;
    }
    const double tirb = doc ? doc->FindMinTiob(satz) : CErgebnis::kKeineTirb;
    R.m_dWm = L.m_dWMittel;
    R.m_dWo = L.m_dWAus;

    // 18. The case label.
    std::string label = " (" + LoadString((caseCode & 1) ? 139u : (caseCode & 2) ? 140u : 141u);
    if (L.m_nKondensation == 2) label += ", " + LoadString(137);                            // "mit Kondensation"
    if ((caseCode & 8) && doc && doc->IsNebenluftAktiv()) label += ", " + LoadString(138);  // "NL aktiv"
    R.m_strBetriebsfall = label + ")";

    // 19., 20.
    R.ResetFlags();
    if ((caseCode & 8) && std::fabs(pa(pz - pze)) <= 0.01) pz = pze;
    R.m_dPz = pz;
    R.m_dPze = pze;
    R.m_dPB = pb;
    R.m_dTiob = tiob;
    R.m_dTob = tob;
    R.m_dTg = tg;
    R.m_dTirb = tirb;

    // 21. The checks on rounded values.
    const auto faellt = [&R](int condition) {
        R.m_bBedingung[static_cast<std::size_t>(condition)] = 0;
        R.m_bGesamt = 0;
    };
    // A value that is not a number fulfils no condition.
    if (!std::isfinite(pz) || !std::isfinite(pze) || !std::isfinite(pb) || !std::isfinite(tiob) ||
        !std::isfinite(tg) || std::isnan(tirb) || !std::isfinite(k) || !std::isfinite(alphaI)) {
        for (const int c : {CErgebnis::kBedingungDruck, CErgebnis::kBedingungTemperatur,
                            CErgebnis::kBedingungAufstellraum, CErgebnis::kBedingungKalt})
            faellt(c);
    } else if (kalt) {
        // The maximum draught of the cold set.
        const bool zuViel = ueberdruck ? -pa(pz) < -pa(pze) : pa(pz) > pa(pze);
        if (zuViel) faellt(CErgebnis::kBedingungKalt);
    } else {
        if (pa(pz) < pa(pze)) faellt(CErgebnis::kBedingungDruck);
        if (grad(tiob) < grad(tg) || (tirb != CErgebnis::kKeineTirb && grad(tirb) < grad(tg)))
            faellt(CErgebnis::kBedingungTemperatur);
        if (!abluftanlage && !ueberdruck && pa(pz) < pa(pb)) faellt(CErgebnis::kBedingungAufstellraum);
    }

    // 22.
    m_Zustand.CopyFrom(L);
    return &m_Zustand;
}

AbgasZustand* CSKopf::CalcDruecke(AbgasZustand*, int caseCode, int, int) {
    m_Zustand.Init();
    const IAufBauEWerte* s = AufBau();
    if (const CGrunddaten* g = s ? s->GetGrunddaten() : nullptr) {
        if (m_bSatz1 != 0) {
            m_Zustand.m_dRhoL = g->m_dRhoL[1].GetValue();
            m_Zustand.m_dTL = g->m_dTl[1].GetValue();
        } else {
            m_Zustand.m_dRhoL = g->GetRhoLAktuell();
            m_Zustand.m_dTL = g->GetTlAktuell();
        }
    }
    m_Zustand.m_dPzSumme = (caseCode & 128) ? 0.0 : -m_Muendung.CalcGeschwindigkeitsdruck();
    m_Zustand.m_nAllesOk = 1;
    m_Zustand.m_bSatz1 = m_bSatz1;
    return &m_Zustand;
}

void CSKopf::BerechneSchichtDaemmung(double dh, double da, double t, double alphaA, double wdw, double alphaI) {
    const double tu = UmgebungsTemperatur();
    m_Wdw.m_dWdwGesamt.SetValue(0.0);
    m_Wdw.m_dDickeGesamt.SetValue(0.0);
    double rs = 0.0;
    double ds = 0.0;
    double k = 0.0, tiw = 0.0, tw = 0.0;
    const auto temperaturen = [&]() {
        k = kWert(rs + wdw, alphaI, dh, da + 2.0 * ds, alphaA);
        tiw = innenwand(t, tu, k, alphaI);
        tw = tiw - (t - tu) * k * wdw;
    };
    temperaturen();
    for (int pass = 0; pass < 50; ++pass) {
        const int ok = m_Wdw.CalcHeatTransfer(dh, da, m_nForm, t, k, tu, tw, 1.0, 0);
        rs = m_Wdw.GetWdwGesamt();
        ds = m_Wdw.GetDickeGesamt();
        const double vorher = tiw;
        temperaturen();
        if (ok == 0 || RoundTo(tiw, 1000.0) == RoundTo(vorher, 1000.0)) break;
    }
    m_dWdw.SetValue(rs);
    m_dDicke.SetValue(ds);
}

double CSKopf::BestimmeZuschlag(double dh, double dha, double tAus, double alphaA, double wdw, double alphaI) {
    if (m_bSchichten) BerechneSchichtDaemmung(dh, dha, tAus, alphaA, wdw, alphaI);
    UebernimmWiderstand();
    return m_dWdwAnrechenbar.GetValue();
}

}  // namespace kestrel
