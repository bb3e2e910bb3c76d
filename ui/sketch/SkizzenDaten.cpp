/*
 * Takes the values the drawing needs out of the document in one pass, for the single sketch and
 * for the occupancy plan. Most are copied, but the air duct and the fan are kept as pointers, and
 * the plan's query captures the document by reference. Neither result may therefore be used after
 * the document is gone. Wert and Text turn the raw answers of that query into numbers and strings.
 */
#include "ui/sketch/SkizzenDaten.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "foundation/app/DocumentQuery.h"

#include <algorithm>

namespace kestrel {

SkizzenDaten LiesSkizzenDaten(CKestrelDoc& doc) {
    const CAufBauE& s = doc.m_AufBau;
    SkizzenDaten d;
    d.hosenstueck = s.m_Hosenstueck.GetValue();
    d.aufsatz = s.m_Aufsatz.GetValue() != 0;
    d.waermetauscher = s.m_Waermetauscher.GetValue();
    d.nebenluft = s.m_Nebenluft.GetValue() != 0;
    d.nebenluftOrt = s.m_NebenluftOrt.GetValue();
    d.schachtCode = static_cast<std::uint32_t>(s.m_SchachtCode.GetValue());
    d.betriebsweise = s.m_Ueberdruck.GetValue() != 0 ? 1 : 0;
    d.lage = s.m_Lage.GetValue();
    d.sanierung = s.m_Sanierung.GetValue() != 0;
    d.abgasAbluft = s.m_AbgasAbluft.GetValue() != 0;
    d.brennstoffGruppe = s.m_ArtWrz.GetValue();
    d.festBrennstoff = doc.DocValue(DocKey::kSolidFuel, 0, 0) != 0;
    d.verbLuftLeitung = doc.DocValue(45, 0, 0) != 0;
    if (const CSKopf* kopf = doc.GetKopf()) d.kopfDaemmung = kopf->GetDaemmungsArt();
    d.zuluftArt = doc.m_AufRaum.GetZuluftArt();
    d.verbLuft = &doc.m_AufRaum.m_VerbLuft;
    d.sauger.gezeigt = doc.m_Sauger.m_nAus == 0;
    d.sauger.sammler = doc.m_Sauger.m_nZuegeZusammen != 0;
    d.sauger.din = doc.m_Sauger.m_Din18160.GetValue() != 0;
    d.sauger.werte = &doc.m_Sauger;
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) {
        CSchorn* section = doc.GetSchornAt(i);
        SkizzenAbschnitt a;
        // A null section still gets an entry with the default values, so that the index in schorn
        // stays equal to the section's index in the document.
        if (section) {
            a.luftLeitung = section->HasLuftLaenge();
            a.luftFuehrung = section->GetLuftFuehrung();
            // The bottom section is asked for bend entry 1, the others for entry 0.
            a.bogen = section->m_Zeta.HasBendEntry(i == 0 ? 1 : 0);
            a.vollstaendig = section->GetStatus() == kStatusValid;
            a.mantelFlaeche = section->m_dFlaecheAussen.GetValue();
            a.eintritt = section->m_bHatEintritt;
            if (i == 0) d.eintrittsWinkel = section->m_dEintrittsWinkel.GetValue();
        }
        d.schorn.push_back(a);
    }
    return d;
}

// Without a query the answer is 0; otherwise it is narrowed to int, so this suits number keys and
// not those that answer with an address.
int BelegungsDaten::Wert(int key, int a, int b) const {
    return abfrage ? static_cast<int>(abfrage(key, a, b)) : 0;
}

// The answer is taken as the address of a std::string and copied. Use it only with text keys: a
// plain non-zero number would be read as a pointer.
std::string BelegungsDaten::Text(int key, int a, int b) const {
    const std::intptr_t answer = abfrage ? abfrage(key, a, b) : 0;
    return answer ? *reinterpret_cast<const std::string*>(answer) : std::string();
}

BelegungsDaten LiesBelegungsDaten(CKestrelDoc& doc) {
    const CAufBauE& s = doc.m_AufBau;
    BelegungsDaten d;
    // Bounded by the rows that exist: a stored 7 with 5 rows gives 5, a negative value gives none.
    const int n = std::clamp(s.m_AnzBelegung.GetValue(), 0, s.BelegungCount());
    for (int row = 0; row < n; ++row) d.wrz.push_back(s.BelegAnzWrz(row));
    d.lage = s.m_Lage.GetValue();
    // The top extension counts as one more section, so 3 sections with an extension give 4; a
    // negative count is taken as 0.
    d.schornCount = std::max(s.m_AbsSchorn.GetValue(), 0) + (s.m_Aufsatz.GetValue() != 0 ? 1 : 0);
    d.abfrage = [&doc](int key, std::intptr_t a, std::intptr_t b) { return doc.DocValue(key, a, b); };
    return d;
}

}  // namespace kestrel
