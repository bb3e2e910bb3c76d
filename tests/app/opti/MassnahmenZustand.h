#pragma once
// What the measures act on, as named values, and what a measure changed:
// the geometry and insulation of the chimney sections (by their numbers,
// which a rebuild keeps), the insulation of the connecting pieces and of the
// head, and the structure's switches.

#include "app/doc/KestrelDoc.h"
#include "app/opti/Opti.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace kestrel::test {

using Werte = std::map<std::string, double>;

inline Werte Zustand(CKestrelDoc& doc) {
    Werte w;
    char name[32];
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) {
        const CSchorn& s = *doc.GetSchornAt(i);
        std::snprintf(name, sizeof name, "Schorn %d ", s.m_nNummer);
        const std::string n = name;
        w[n + "L"] = s.m_dLaenge.GetValue();
        w[n + "H"] = s.m_dWirksameHoehe.GetValue();
        w[n + "D"] = s.m_dDurchmesser.GetValue();
        w[n + "im Freien"] = s.m_dLaengeFreien.GetValue();
        w[n + "Anteil im Freien"] = s.m_dAnteilFreien.GetValue();
        w[n + "Dämmung Ringspalt"] = s.m_dDicke2.GetValue();
    }
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) {
        const CVerb& v = *doc.GetVerbAt(i);
        std::snprintf(name, sizeof name, "Verb %d.%d ", v.m_nNummer, v.m_nSubNummer);
        const std::string n = name;
        w[n + "Wandgruppe"] = v.m_nWdwGruppe.GetValue();
        w[n + "Dämmschicht"] = v.m_Wdw.Schicht(1).m_dDicke.GetValue();
    }
    const CSKopf& kopf = *doc.GetKopf();
    w["Kopf Dämmung"] = kopf.m_nDaemmungsArt.GetValue();
    w["Kopf Dämmschicht"] = kopf.m_Wdw.Schicht(0).m_dDicke.GetValue();
    w["Feucht"] = doc.m_AufBau.m_Feucht.GetValue();
    w["Nebenluft"] = doc.m_AufBau.m_Nebenluft.GetValue();
    w["Nebenluft-Ort"] = doc.m_AufBau.m_NebenluftOrt.GetValue();
    w["Kondensation"] = doc.m_nKondensation;
    w["Aufsatz"] = doc.m_AufBau.m_Aufsatz.GetValue();
    w["Schachtcode"] = doc.m_AufBau.m_SchachtCode.GetValue();
    return w;
}

// The values that differ after the measure (or that it added).
inline Werte Aenderung(const Werte& vorher, const Werte& nachher) {
    Werte d;
    for (const auto& [k, v] : nachher)
        if (const auto it = vorher.find(k); it == vorher.end() || it->second != v) d[k] = v;
    return d;
}

// What changed from vorher is exactly erwartet (a new value counts as changed).
inline void ErwarteAenderung(const Werte& vorher, CKestrelDoc& doc, const Werte& erwartet) {
    const Werte nachher = Zustand(doc);
    const Werte d = Aenderung(vorher, nachher);
    for (const auto& [k, v] : erwartet) {
        const auto it = d.find(k);
        if (it == d.end()) {
            EXPECT_EQ(nachher.count(k) ? nachher.at(k) : -999.0, v) << k << " unchanged";
            continue;
        }
        EXPECT_NEAR(it->second, v, 1e-9) << k;
    }
    for (const auto& [k, v] : d) EXPECT_TRUE(erwartet.count(k)) << k << " changed to " << v;
}

// One measure of the kind chosen alone and applied changes exactly erwartet.
template <class Opti>
void ErwarteMassnahme(CKestrelDoc& doc, typename Opti::Massnahme massnahme, const Werte& erwartet) {
    const Werte vorher = Zustand(doc);
    Opti o;
    o.SetDocument(&doc);
    o.Wert(massnahme) = COpti::kGewaehlt;
    o.Apply();
    ErwarteAenderung(vorher, doc, erwartet);
}

}  // namespace kestrel::test
