/*
 * Builds a table that describes members of CRohr row by row, so that a caller can set, copy and
 * compare them in a loop. Each row pairs a setter, which turns an integer seed into a value, with
 * a reader, which turns the member back into text, so members of different types can be compared
 * as strings. Lambdas build the rows for the plain item types; arrays, owned parts and the state
 * lists bring their own setter and reader. The row for the settings points into a pool with static
 * lifetime, so the pointer stays valid after the table is gone.
 */
#pragma once
// Every member of a pipe section that a copy or a comparison may touch, with
// the copy group it belongs to, whether the comparison looks at it, a setter
// that gives it a value of its own per seed and a reader that shows it.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::test {

// Structures that only tell sections apart.
struct LeereStruktur : IAufBauEWerte {
    // The three answers are the same in each pool element, so two structures differ by address
    // alone.
    bool IsFeuchtbetrieb() const override { return false; }
    bool HatNebenluft() const override { return false; }
    int GetAnordnung() const override { return 0; }
};
// The function-local static gives the same eight addresses on each call, which the "Settings" row
// relies on when it compares pointers.
inline std::array<LeereStruktur, 8>& StrukturPool() {
    static std::array<LeereStruktur, 8> pool;
    return pool;
}

// One row of the table. Both functions take the section as an argument, so one table serves any
// number of sections.
struct RohrFeld {
    std::string name;
    // A copy limited to certain groups should change the member exactly when this bit is among
    // them.
    int gruppe;      // RohrKopie bit, 0: copied by no group
    // Independent of the group: "Nummern", "Zustaende", "Klassifizierung" and "Settings" are
    // copied but not compared.
    bool verglichen; // part of IstGleich
    // Writes a value derived from the seed; the same seed writes the same value again.
    std::function<void(CRohr&, int)> setze;
    // Shows the member as text without changing the section. Doubles go through std::to_string and
    // so carry six decimals, which is enough for the fractions the setters use.
    std::function<std::string(const CRohr&)> lies;
};

// Builds a new table on each call. The builder lambdas hold f by reference and are used up before
// the return; the stored lambdas capture their member pointer by value, because they outlive this
// function.
inline std::vector<RohrFeld> RohrFelder() {
    using R = CRohr;
    std::vector<RohrFeld> f;
    // The 0.5 keeps the value off zero for any integer seed, so even seed 0 differs from an item
    // that holds 0. Seed 3 reads back as "3.500000".
    const auto d = [&f](std::string name, int gruppe, bool verglichen, CWDouble R::*item) {
        f.push_back({std::move(name), gruppe, verglichen,
                     [item](R& r, int k) { (r.*item).SetValue(0.5 + k); },
                     [item](const R& r) { return std::to_string((r.*item).GetValue()); }});
    };
    // The remainder keeps the short within 0 to 3 for seeds from 0 up. Seeds four apart therefore
    // give the same value: 1 and 5 both write 1. Two seeds meant to differ here must differ modulo
    // 4.
    const auto s = [&f](std::string name, int gruppe, bool verglichen, CWShort R::*item) {
        f.push_back({std::move(name), gruppe, verglichen, [item](R& r, int k) { (r.*item).SetValue(k % 4); },
                     [item](const R& r) { return std::to_string((r.*item).GetValue()); }});
    };
    // Text items carry the seed in clear: seed 3 gives "Text 3".
    const auto t = [&f](std::string name, int gruppe, bool verglichen, CWString R::*item) {
        f.push_back({std::move(name), gruppe, verglichen,
                     [item](R& r, int k) { (r.*item).SetValue("Text " + std::to_string(k)); },
                     [item](const R& r) { return (r.*item).GetValue(); }});
    };
    // Writes the seed itself, also into members used as flags, so a flag may hold 5. That shows
    // whether the number was copied, not merely that it is non-zero; seed 0 writes 0.
    const auto i = [&f](std::string name, int gruppe, bool verglichen, std::int32_t R::*field) {
        f.push_back({std::move(name), gruppe, verglichen, [field](R& r, int k) { r.*field = k; },
                     [field](const R& r) { return std::to_string(r.*field); }});
    };
    // The general form for members that the four typed builders cannot reach with a single member
    // pointer: array elements, plain doubles, accessors, owned objects and pairs of members.
    const auto x = [&f](std::string name, int gruppe, bool verglichen, std::function<void(R&, int)> setze,
                        std::function<std::string(const R&)> lies) {
        f.push_back({std::move(name), gruppe, verglichen, std::move(setze), std::move(lies)});
    };
    // Short names for the group bits; a 0 in their place puts a row in no group.
    constexpr int B = RohrKopie::kBauart, Q = RohrKopie::kQuerschnitt, Rest = RohrKopie::kRest;

    // Value items.
    t("Bezeichnung", B, true, &R::m_strBezeichnung);
    t("HerstellerKennzeichnung", B, true, &R::m_strHerstellerKennzeichnung);
    d("Laenge", Rest, true, &R::m_dLaenge);
    d("WirksameHoehe", Rest, true, &R::m_dWirksameHoehe);
    d("AufbauHoehe", Rest, true, &R::m_dAufbauHoehe);
    // From here the inner cross-section goes with Q, while wall group, wall thickness and
    // resistance go with B. A copy of one group alone thus leaves the other's members as they
    // were.
    s("QForm", Q, true, &R::m_nQForm);
    d("Durchmesser", Q, true, &R::m_dDurchmesser);
    d("Flaeche", Q, true, &R::m_dFlaeche);
    d("Umfang", Q, true, &R::m_dUmfang);
    // Stands among the cross-section values, but no group copies it and the comparison skips it.
    d("UmfangAussen", 0, false, &R::m_dUmfangAussen);
    d("Weite1", Q, true, &R::m_dWeite1);
    d("Weite2", Q, true, &R::m_dWeite2);
    s("WdwGruppe", B, true, &R::m_nWdwGruppe);
    d("Wandstaerke", B, true, &R::m_dWandstaerke);
    d("DhAussen", Q, true, &R::m_dDhAussen);
    d("Wdw", B, true, &R::m_dWdw);
    d("AnteilFreien", Rest, true, &R::m_dAnteilFreien);
    d("LaengeFreien", Rest, true, &R::m_dLaengeFreien);
    d("AnteilKalt", Rest, true, &R::m_dAnteilKalt);
    d("LaengeKalt", Rest, true, &R::m_dLaengeKalt);
    d("AnteilWarm", Rest, true, &R::m_dAnteilWarm);
    d("LaengeWarm", Rest, true, &R::m_dLaengeWarm);
    d("LaengeRaum", Rest, true, &R::m_dLaengeRaum);
    d("AnteilRaum", Rest, true, &R::m_dAnteilRaum);
    d("Rauigkeit", B, true, &R::m_dRauigkeit);
    d("ZetaSumme", Rest, true, &R::m_dZetaSumme);
    d("AlphaAussen", Rest, true, &R::m_dAlphaAussen);
    d("Umgebungstemperatur", Rest, true, &R::m_dUmgebungstemperatur);
    d("RauigkeitAussen", B, true, &R::m_dRauigkeitAussen);
    d("LaengeUeberSchacht", Rest, true, &R::m_dLaengeUeberSchacht);
    d("Dicke1", B, true, &R::m_dDicke1);
    d("Dicke2", B, true, &R::m_dDicke2);
    t("Bezeichnung2", B, true, &R::m_strBezeichnung2);
    d("EintrittsWinkel", Rest, true, &R::m_dEintrittsWinkel);
    s("EintrittsArt", Rest, true, &R::m_nEintrittsArt);
    t("BezeichnungSchacht", B, true, &R::m_strBezeichnungSchacht);
    // The outer shape and its sizes follow the same split as the inner ones: shape, sizes, area
    // and perimeters in Q, wall and roughness in B.
    s("QFormAussen", Q, true, &R::m_nQFormAussen);
    d("DurchmesserAussen", Q, true, &R::m_dDurchmesserAussen);
    d("DhUeberAussenwand", Q, true, &R::m_dDhUeberAussenwand);
    d("FlaecheAussen", Q, true, &R::m_dFlaecheAussen);
    d("UmfangAussenrohr", Q, true, &R::m_dUmfangAussenrohr);
    d("UmfangUeberAussenwand", Q, true, &R::m_dUmfangUeberAussenwand);
    d("Weite1Aussen", Q, true, &R::m_dWeite1Aussen);
    d("Weite2Aussen", Q, true, &R::m_dWeite2Aussen);
    d("RauigkeitSchacht", B, true, &R::m_dRauigkeitSchacht);
    d("WandstaerkeAussen", B, true, &R::m_dWandstaerkeAussen);
    s("WdwGruppeAussen", B, true, &R::m_nWdwGruppeAussen);
    d("WdwAussen", B, true, &R::m_dWdwAussen);
    d("ZetaSummeLuft", Rest, true, &R::m_dZetaSummeLuft);
    s("WandModus", B, true, &R::m_nWandModus);
    d("VersatzWinkel", Rest, true, &R::m_dVersatzWinkel);
    d("VersatzV", Rest, true, &R::m_dVersatzV);
    d("VersatzL", Rest, true, &R::m_dVersatzL);
    d("VersatzH", Rest, true, &R::m_dVersatzH);
    // No attributes, no page: nothing sets it, no copy takes it.
    d("Reserve", 0, false, &R::m_dReserve);

    // Plain values.
    x("Status", Rest, true, [](R& r, int k) { r.SetStatus(k); },
      [](const R& r) { return std::to_string(r.GetStatus()); });
    // Two members in one row: seed 3 reads "3.4", so swapped numbers would show as "4.3". They are
    // copied with Rest, but sections that differ only in their numbers still count as equal.
    x("Nummern", Rest, false, [](R& r, int k) { r.m_nNummer = k, r.m_nSubNummer = k + 1; },
      [](const R& r) { return std::to_string(r.m_nNummer) + "." + std::to_string(r.m_nSubNummer); });
    // A fraction of 0.25 is exact in binary and shows whether the value passed through an integer
    // on the way.
    x("LaengeGesamt", Rest, true, [](R& r, int k) { r.m_dLaengeGesamt = k + 0.25; },
      [](const R& r) { return std::to_string(r.m_dLaengeGesamt); });
    // n is captured by value, since the setter and reader run long after the loop variable is
    // gone. The rows are named "Frei0" to "Frei3", so a failure names the element.
    for (std::size_t n = 0; n < 4; ++n)
        x("Frei" + std::to_string(n), Rest, true, [n](R& r, int k) { r.m_dFrei[n] = k + 0.125; },
          [n](const R& r) { return std::to_string(r.m_dFrei[n]); });
    i("HatEintritt", Rest, true, &R::m_bHatEintritt);
    i("LuftFuehrung", Rest, true, &R::m_nLuftFuehrung);
    for (std::size_t n = 0; n < 3; ++n) {
        // Flag and index of a layer get separate rows, so a copy that takes one array and misses
        // the other shows up.
        x("SchichtSatz" + std::to_string(n), B, true, [n](R& r, int k) { r.m_bSchichtSatz[n] = k; },
          [n](const R& r) { return std::to_string(r.m_bSchichtSatz[n]); });
        x("SchichtIndex" + std::to_string(n), B, true, [n](R& r, int k) { r.m_nSchichtIndex[n] = k; },
          [n](const R& r) { return std::to_string(r.m_nSchichtIndex[n]); });
    }
    i("ZonenAlsLaengen", Rest, true, &R::m_bZonenAlsLaengen);
    i("FreiInt", Rest, true, &R::m_nFrei);
    i("HerstellerSystem", B, true, &R::m_nHerstellerSystem);
    i("HerstellerSystemAussen", B, true, &R::m_nHerstellerSystemAussen);
    i("SystemTyp", B, true, &R::m_nSystemTyp);
    i("Sonderabschnitt", Rest, true, &R::m_bSonderabschnitt);
    i("HatUeberstroem", Rest, true, &R::m_bHatUeberstroem);
    i("SchachtEingabe", Rest, true, &R::m_bSchachtEingabe);
    i("Versatz", Rest, true, &R::m_bVersatz);
    i("VersatzWinkelGewaehlt", Rest, true, &R::m_bVersatzWinkelGewaehlt);
    i("VersatzHGewaehlt", Rest, true, &R::m_bVersatzHGewaehlt);
    i("VersatzLGewaehlt", Rest, true, &R::m_bVersatzLGewaehlt);
    i("VersatzVGewaehlt", Rest, true, &R::m_bVersatzVGewaehlt);
    // This row and the next four, up to "Zuschlag", belong to no group and are not compared: a
    // copy has to leave the target's own values in place.
    i("IstHerstellerSystem", 0, false, &R::m_bIstHerstellerSystem);
    i("RechenFlag", 0, false, &R::m_bRechenFlag);
    i("IstVerbindung", 0, false, &R::m_bIstVerbindung);
    x("DurchmesserVorgabe", 0, false, [](R& r, int k) { r.m_dDurchmesserVorgabe = k; },
      [](const R& r) { return std::to_string(r.m_dDurchmesserVorgabe); });
    x("Zuschlag", 0, false, [](R& r, int k) { r.m_dZuschlag = k; },
      [](const R& r) { return std::to_string(r.m_dZuschlag); });

    // Owned parts.
    x("Zeta", Rest, true, [](R& r, int k) { r.m_Zeta.m_Entries[1].m_Zeta.SetValue(k); },
      [](const R& r) { return std::to_string(r.m_Zeta.m_Entries[1].m_Zeta.GetValue()); });
    // Samples another entry and another member than the "Zeta" row, entry 2 and its angle instead
    // of entry 1 and its zeta.
    x("ZetaLuft", Rest, true, [](R& r, int k) { r.m_ZetaLuft.m_Entries[2].m_Angle.SetValue(k); },
      [](const R& r) { return std::to_string(r.m_ZetaLuft.m_Entries[2].m_Angle.GetValue()); });
    // One layer stands for the whole wall. Seed 5 gives 0.05, read back as "0.050000".
    x("Wand", B, true, [](R& r, int k) { r.m_Wdw.Schicht(2).m_dDicke.SetValue(k / 100.0); },
      [](const R& r) { return std::to_string(r.m_Wdw.Schicht(2).m_dDicke.GetValue()); });
    x("AbluftVentil", Rest, true, [](R& r, int k) { r.AbluftVentil().m_Volumenstrom.SetValue(k); },
      [](const R& r) { return std::to_string(r.AbluftVentil().m_Volumenstrom.GetValue()); });
    // The duct is optional: the reader returns "-" without one, which differs from a duct of
    // length 0 ("0.000000").
    x("VerbLuft", Rest, true,
      [](R& r, int k) {
          // The duct has to exist before its length can be set. It is created with the structure
          // the section holds at this moment.
          r.CreateVerbLuft(r.GetSettings());
          r.GetVerbLuft()->m_Laenge.SetValue(k);
      },
      [](const R& r) { return r.GetVerbLuft() ? std::to_string(r.GetVerbLuft()->m_Laenge.GetValue()) : "-"; });
    // Also optional, with the same "-" for a missing part.
    x("UeberStroem", Rest, true, [](R& r, int k) { r.CreateUeberStroem().m_Zeta.SetValue(k); },
      [](const R& r) { return r.GetUeberStroem() ? std::to_string(r.GetUeberStroem()->m_Zeta.GetValue()) : "-"; });
    // Seed 4 makes 4 % 3 + 1 = 2 states in each list, with 4 and 5 in the first, and reads
    // "1:4.000000,5.000000,2".
    x("Zustaende", Rest, false,
      [](R& r, int k) {
          // Emptying both lists first makes the setter repeatable; otherwise a second seed would
          // add to the states of the first.
          r.Zustaende1().clear();
          r.Zustaende0().clear();
          // The <= gives at least one state, and both lists grow together so that a step has the
          // same index in each.
          for (int n = 0; n <= k % 3; ++n) {
              CRohr::AddRechnen(r.Zustaende1());
              CRohr::AddRechnen(r.Zustaende0());
              r.Zustaende1().back()->m_dTiob.SetValue(k + n);
          }
          // Index of the last state, one less than the list size.
          r.m_nLetzterSchritt = static_cast<std::int16_t>(k % 3);
      },
      [](const R& r) {
          // The text holds the last step, each value of the first list and just the size of the
          // second.
          std::string text = std::to_string(r.m_nLetzterSchritt) + ":";
          for (const auto& z : r.Zustaende1()) text += std::to_string(z->m_dTiob.GetValue()) + ",";
          return text + std::to_string(r.Zustaende0().size());
      });
    x("Klassifizierung", Rest, false,
      [](R& r, int k) { r.m_Klassifizierung.m_strWaermeklasse = "TR" + std::to_string(k); },
      [](const R& r) { return r.m_Klassifizierung.m_strWaermeklasse; });
    // Compares addresses, not contents: a copy has to point to the same structure. The cast to an
    // unsigned type comes before the remainder, so the index stays within the pool; seeds eight
    // apart share a structure.
    x("Settings", B, false, [](R& r, int k) { r.SetSettings(&StrukturPool()[static_cast<std::size_t>(k) % 8]); },
      [](const R& r) { return std::to_string(reinterpret_cast<std::intptr_t>(r.GetSettings())); });
    return f;
}

}  // namespace kestrel::test
