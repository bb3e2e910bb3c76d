// The tag description of the system: one line of XML-like elements for
// outside programs (the DDE service, the offer program, the companion file).
// Peers read it as written: elements left open, values not escaped beyond
// double quotes turning into apostrophes.

#include "app/doc/KestrelDoc.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/TextHelpers.h"
#include "platform/text/Format.h"

namespace kestrel {

namespace {

// Each attribute brings its own leading space, so calls can be chained straight after an element
// name or a previous attribute. An empty value still yields the attribute, with nothing between
// its quotes.
std::string attr(std::string_view name, const CWString& value) {
    std::string out = " ";
    out += name;
    out += "=\"";
    out += ReplaceQuotes(value.GetValue());
    out += '"';
    return out;
}

}  // namespace

// Starts the text afresh: the first assignment drops whatever the caller passed in, and later
// steps append. The order is project data, structure, occupancy, then what the head component
// writes.
void CKestrelDoc::WriteSystemTags(std::string& text) {
    const CProjekt& p = m_Projekt;
    const CAufBauE& s = m_AufBau;
    text = text::Format("<ABGASANLAGE FORMAT=%d ERZEUGER=\"%s\">", 1, LoadString(57344).c_str());
    text += "<PROJEKT";
    text += attr("NUMMER", p.m_Nummer) + attr("BEARBEITER", p.m_Bearbeiter) + attr("DATUM", p.m_Datum);
    text += attr("KDNR", p.m_KundenNr) + attr("MATCHCODE", p.m_Matchcode) + attr("VERTNR", p.m_VertreterNr) +
            attr("RABATT", p.m_Rabatt);
    text += attr("ENAME1", p.m_EName1) + attr("ENAME2", p.m_EName2) + attr("ESTR", p.m_EStrasse) +
            attr("EPLZ", p.m_EPlz) + attr("EORT", p.m_EOrt) + attr("ETEL", p.m_ETelefon) + attr("EFAX", p.m_EFax) +
            attr("EHANDY", p.m_EHandy) + attr("EEMIAL", p.m_EEmail) + attr("EANSPRECH", p.m_EAnsprech) +
            attr("ANREDE", p.m_Anrede);
    text += attr("SNAME1", p.m_SName1) + attr("SNAME2", p.m_SName2) + attr("SSTR", p.m_SStrasse) +
            attr("SPLZ", p.m_SPlz) + attr("SORT", p.m_SOrt) + ">";

    // Mode 0 is single occupancy: BELEGUNGEN is then 1, whatever m_AnzBelegung holds.
    const bool mehrfach = m_nBelegungsModus != 0;
    const std::uint32_t code = static_cast<std::uint32_t>(s.m_SchachtCode.GetValue());
    std::string typ, las = "NEIN", hinterluft = "NEIN";
    // Overpressure is tested first and so wins over the moisture flag. LAS can leave "NEIN" only
    // in this branch, HINTERLUFT only in the other two. With m_Ueberdruck 0, m_Feucht 1 and a
    // shaft code matching 0x20, the result is TYP "FU", LAS "NEIN", HINTERLUFT "JA".
    if (s.m_Ueberdruck.GetValue() != 0) {
        typ = "AL";
        if (CAufBauE::MatchSchachtCode(code, 0x30) || CAufBauE::MatchSchachtCode(code, 0x10000)) las = "Ja";
    } else if (s.m_Feucht.GetValue() != 0) {
        typ = "FU";
        if (CAufBauE::MatchSchachtCode(code, 0x20)) hinterluft = "JA";
    } else {
        typ = "KONV";
        if (s.m_AufbauAlt.GetValue() == 4) hinterluft = "JA";
    }
    const int aussen = s.m_Lage.GetValue() != 0 ? 1 : 0;
    // Any of these components may be absent. A null pointer then gives SCHACHT "NEIN" and GEGV or
    // GEGS 0, so the attributes are written even for an incomplete system.
    CSchorn* ersterSchorn = GetSchornAt(0);
    CRohr* ersterVerb = GetVerb(0);
    CRohr* ersterAbschnitt = GetSchorn(0);
    const bool schacht = ersterSchorn && ersterSchorn->GetLuftFuehrung() != 0;
    const int gegv = ersterVerb && ersterVerb->IsKonzentrisch(nullptr) ? 1 : 0;
    const int gegs = ersterAbschnitt && ersterAbschnitt->IsKonzentrisch(nullptr) ? 1 : 0;
    CSKopf* kopf = GetKopf();
    // -1 marks a system without a head.
    const int luft = kopf ? kopf->m_Muendung.GetNummer() : -1;
    // DHZ is 1 only for a negative m_AbsVerb; zero counts as 0.
    text += text::Format(
        "<AUFBAU BELEGUNGEN=%d ABSCHNITTE=%d TYP=\"%s\" LAS=\"%s\" AUSSEN=%d SCHACHT=\"%s\" SANIERUNG=\"%s\" "
        "HINTERLUFT=\"%s\" AUFSATZ=%d NLV=%d NLVORT=%d DHZ=%d GEGV=%d GEGS=%d LUFT=%d>",
        mehrfach ? static_cast<int>(s.m_AnzBelegung.GetValue()) : 1, GetSchornAnzahl(), typ.c_str(), las.c_str(),
        aussen, schacht ? "JA" : "NEIN", s.m_Sanierung.GetValue() != 0 ? "JA" : "NEIN", hinterluft.c_str(),
        static_cast<int>(s.m_Aufsatz.GetValue()), static_cast<int>(s.m_Nebenluft.GetValue()),
        static_cast<int>(s.m_NebenluftOrt.GetValue()), s.m_AbsVerb.GetValue() < 0 ? 1 : 0, gegv, gegs, luft);
    if (mehrfach) {
        // Both limits are needed, since the floor count and the array size are separate values.
        // The first floor with no heat generator ends the list: counts 2, 0, 3 give only POS=1
        // ANZAHL=2.
        for (int floor = 0; floor < s.BelegungCount() && floor < static_cast<int>(s.m_BelegAnzWrz.size()); ++floor) {
            const int count = s.m_BelegAnzWrz[static_cast<std::size_t>(floor)].GetValue();
            if (count == 0) break;
            text += text::Format("<BELEGUNG POS=%d ANZAHL=%d>", floor + 1, count);
        }
    } else {
        text += text::Format("<HOSE EINBAU=%d>", static_cast<int>(s.m_Hosenstueck.GetValue()));
        text += "<BELEGUNG POS=1 ANZAHL=1>";
    }
    text += "</AUFBAU>";
    // The head's output lands beside the AUFBAU element, not inside it; without a head the root
    // element closes directly.
    if (m_pKopf) m_pKopf->WriteXml(text, 0);
    text += "</ABGASANLAGE>";
}

}  // namespace kestrel
