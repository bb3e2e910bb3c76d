// The keyed query of the document (keys 0 to 95) and the general transfer file.

#include "app/doc/DocKomponenten.h"
#include "app/doc/KestrelDoc.h"
#include "app/doc/TransferIni.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/ModulKlasse.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/util/Paths.h"
#include "foundation/values/WDouble.h"
#include "platform/text/Format.h"

#include <cmath>
#include <optional>
#include <system_error>

namespace kestrel {

namespace {

// The storage that double and text keys answer the address of.
double g_dValue = 0.0;
// Holds one text answer at a time, as g_dValue holds one number: the next key that answers the
// same kind of address overwrites it, so a caller has to copy the value before it asks again.
std::string g_strValue;

std::intptr_t addressOf(const void* p) { return reinterpret_cast<std::intptr_t>(p); }
std::intptr_t objectAddress(archive::CObject* object) { return reinterpret_cast<std::intptr_t>(object); }

// The address handed out is the same for every double key; only what is stored there differs.
std::intptr_t staticDouble(double value) {
    g_dValue = value;
    return addressOf(&g_dValue);
}

// Gives a caller of a text key an address it can read even when there is nothing to say, which is
// not the same as the answer 0.
std::intptr_t emptyText() {
    g_strValue.clear();
    return addressOf(&g_strValue);
}

// The text is complete before the shared string changes, because the parameter is built first and
// then moved in.
std::intptr_t staticText(std::string text) {
    g_strValue = std::move(text);
    return addressOf(&g_strValue);
}

CWaerme* asWaerme(const CModul* module) { return ModulAls<CWaerme>(const_cast<CModul*>(module)); }

// A heat generator's row of the fuel cache, -1 when it has none.
int fuelIndex(const CModul& module) {
    // The CWaerme item is read directly; another kind of module is asked through IDocWaerme. The
    // -1 for neither is turned away by the range checks in fuelGroup and fuelNumber.
    if (const CWaerme* w = asWaerme(&module)) return w->m_Brennstoff.GetValue();
    const auto* waerme = dynamic_cast<const IDocWaerme*>(&module);
    return waerme ? waerme->GetBrennstoffIndex() : -1;
}

// The newest result record whose case code has the bit; null when none.
CErgebnis* newestWithBit(const IDocKopf* kopf, int bit) {
    if (!kopf) return nullptr;
    const CErgebnisListe& results = const_cast<IDocKopf*>(kopf)->GetErgebnisse();
    // Walking from the back makes the first hit the newest. An empty list starts at -1 and ends
    // the loop at once.
    for (int i = results.GetSize() - 1; i >= 0; --i) {
        CErgebnis* r = results.GetAt(i);
        if (r && r->HatBit(bit)) return r;
    }
    return nullptr;
}

// The fuel group (GRUPPE) of a heat generator, -1 when it has no fuel row.
int fuelGroup(const CModul& module) {
    const int index = fuelIndex(module);
    const BrennstoffCache& cache = BrennstoffDaten();
    // nLastIndex is itself a valid row: with nLastIndex 9 the indexes 0 to 9 pass and 10 gives -1.
    if (index < 0 || index > cache.nLastIndex) return -1;
    return cache.Row(index).GRUPPE;
}

// Same range rule as fuelGroup, read from the BRSTNR column. The -1 matches none of the numbers
// key 0 looks for.
int fuelNumber(const CModul& module) {
    const int index = fuelIndex(module);
    const BrennstoffCache& cache = BrennstoffDaten();
    if (index < 0 || index > cache.nLastIndex) return -1;
    return cache.Row(index).BRSTNR;
}

}  // namespace

// Both numbers have to match and the status has to be kStatusValid, so a module in another status
// is treated as absent. The array keeps ownership of the returned module.
CModul* CKestrelDoc::FindByNummer(const std::vector<std::unique_ptr<CModul>>& array, std::intptr_t first,
                                  std::intptr_t second) {
    for (const auto& module : array) {
        if (module && module->m_nNummer == first && module->m_nSubNummer == second &&
            module->GetStatus() == kStatusValid)
            return module.get();
    }
    return nullptr;
}

// An index past the end gives null instead of an access outside the array, so the position keys
// can ask for sections that do not exist and answer 0.
CModul* CKestrelDoc::ElementAt(const std::vector<std::unique_ptr<CModul>>& array, std::size_t i) {
    return i < array.size() ? array[i].get() : nullptr;
}

// Codes 0 to 2 choose a connecting piece and 3 to 6 a chimney section. A code outside that range
// and a position without an element both answer 0.
std::intptr_t CKestrelDoc::ByPositionCode(std::intptr_t code) const {
    const CModul* element = nullptr;
    switch (code) {
    case 0: element = ElementAt(m_arrVerb, 0); break;
    // With a single piece, code 1 falls back to that piece; with two or more it means the second.
    // Code 5 treats the chimney sections the same way, while codes 2 and 6 have no such fallback.
    case 1: element = ElementAt(m_arrVerb, m_arrVerb.size() == 1 ? 0 : 1); break;
    case 2: element = ElementAt(m_arrVerb, 2); break;
    case 3: case 4: element = ElementAt(m_arrSchorn, 0); break;
    case 5: element = ElementAt(m_arrSchorn, m_arrSchorn.size() == 1 ? 0 : 1); break;
    case 6: element = ElementAt(m_arrSchorn, 2); break;
    default: return 0;
    }
    return objectAddress(const_cast<CModul*>(element));
}

// The key decides what the answer is: a number or flag, the address of one of the two shared
// values, or the address of an object the document holds. It also decides what a and b are, a
// number or a pointer in integer form. Pointers are cast back without a type check, so the caller
// has to pass exactly the type the key expects.
std::intptr_t CKestrelDoc::DocValue(int key, std::intptr_t a, std::intptr_t b) {
    // Done for every key, even one that answers no double, so an address obtained from an earlier
    // double key reads 0.0 after any further query. The shared text is not reset here.
    g_dValue = 0.0;
    CAufBauE& s = m_AufBau;
    switch (key) {
    case 0:  // some heat generator burns fuel 1, 3 or 5
        for (const auto& w : m_arrWaerme) {
            const int number = fuelNumber(*w);
            if (number == 1 || number == 3 || number == 5) return 1;
        }
        return 0;
    case 1: return s.m_Lage.GetValue() != 0 ? 1 : 0;
    case 2: return m_nBelegungsModus;
    case 3: return addressOf(&m_arrWaerme);
    case 4: {  // fuel class of heat generator (a, b)
        const CModul* w = FindByNummer(m_arrWaerme, a, b);
        // The answer 3 is kept for a heat generator that is not found. One without a fuel row has
        // group -1 and ends in the 0 of the last line.
        if (!w) return 3;
        const int group = fuelGroup(*w);
        if (group == 1 || group == 2) return 2;
        return group == 3 ? 1 : 0;
    }
    case 5: case 6: case 7: case 20:
    case 25: case 26: case 27: case 28: {
        // Texts of heat generator (a, b).
        const CWaerme* w = asWaerme(FindByNummer(m_arrWaerme, a, b));
        // From here on the inner switch can rely on a heat generator; without one each of these
        // keys answers an empty text, not 0.
        if (!w) return emptyText();
        switch (key) {
        case 5: return staticText(FormatString(10064, w->m_dQnE.GetValue()));
        case 6: {
            // A zero in m_dTwE counts as not given: with m_dTwE 0 and m_dTwVL 160 the text shows
            // 160.
            const double tw = w->m_dTwE.GetValue() != 0.0 ? w->m_dTwE.GetValue() : w->m_dTwVL.GetValue();
            return staticText(FormatString(10065, tw));
        }
        case 7: return staticText(FormatString(10066, w->m_dPwE.GetValue()));
        case 20: return staticText(FormatString(10184, w->m_dDHW.GetValue()));
        case 25: {
            const BrennstoffCache& cache = BrennstoffDaten();
            const int index = w->m_Brennstoff.GetValue();
            if (index < 0 || index > cache.nLastIndex) return emptyText();
            const std::string name = LoadString(static_cast<unsigned>(cache.Row(index).nResId));
            // Only the first word of the fuel name is kept. A name without a space stays whole,
            // because find then gives npos and substr takes everything.
            return staticText(name.substr(0, name.find(' ')));
        }
        case 26: return staticText(w->m_Hersteller.GetValue());
        case 27: return staticText(w->m_Typ.GetValue());
        default: return staticText(w->GetArtText());
        }
    }
    case 8: return m_nBetriebsVariante;
    case 9: return objectAddress(m_pKopf.get());
    case 10:
        // Outside mode 0 the exponent comes from the room list, and a missing first entry answers
        // 0, which is no address. In mode 0 it is the fixed 1.5.
        if (m_nBelegungsModus != 0) {
            // The exponent of the first room entry.
            if (m_arrAufRaumMF.empty() || !m_arrAufRaumMF.front()) return 0;
            return staticDouble(m_arrAufRaumMF.front()->m_dExponent.GetValue());
        }
        return staticDouble(1.5);
    case 11:  // every heat generator burns fuel kind 4
        // One deviating generator decides for 0. With no heat generators at all nothing speaks
        // against it and the answer is 1.
        for (const auto& w : m_arrWaerme)
            if (fuelGroup(*w) != 4) return 0;
        return 1;
    case 12:
        for (const auto& w : m_arrWaerme) {
            const int group = fuelGroup(*w);
            // A generator with status 0 is passed over here, unlike in key 11, which looks at the
            // fuel alone.
            if (w->GetStatus() != 0 && (group == 1 || group == 2)) return 1;
        }
        return 0;
    case 13: return m_nFileType;
    case 14: {
        const IDocKopf* kopf = Kopf();
        return kopf ? kopf->GetDaemmungsArt() : 0;
    }
    case 15: return s.m_Zuluft.GetValue() != 0 ? 1 : 0;
    case 16: {
        // The item is made unsigned so that it compares cleanly with the unsigned constants.
        const auto code = static_cast<std::uint32_t>(s.m_SchachtCode.GetValue());
        return code == 0x20001130u || code == 0x20001230u ? 1 : 0;
    }
    case 17: case 61: {  // the supply-air requirement of the newest full-load / part-load result
        CErgebnis* r = newestWithBit(Kopf(), key == 17 ? Betriebsfall::kVolllast : Betriebsfall::kTeillast);
        // The address points into the result record itself, so it is good only as long as the head
        // keeps that record.
        return r ? addressOf(&r->m_dPB) : 0;
    }
    case 18:
        // The calculated marks are cleared before the views are told, so that a redraw already
        // reads the new state.
        m_nBerechnet = 0;
        SetCalculatedFlag(0);
        View().UpdateAllViews(ViewHint::kRefresh);
        return 0;
    case DocKey::kFirstHeatGeneratorFlag: {  // the first heat generator enters Pwo, so its Pw is not recomputed
        const CWaerme* w = m_arrWaerme.empty() ? nullptr : asWaerme(m_arrWaerme.front().get());
        return w && w->m_nUeberdruckEingabe != 0 ? 1 : 0;
    }
    case 21: {
        // Comes before the early exits, so the document counts as modified even when a is 0 and
        // nothing else happens.
        SetModifiedFlag(true);
        if (a == 0 || RestrictiveCalcFlag() == 0) return 0;
        s.m_Grunddaten.SetAllStatesProposed();
        // The grid is limited only with multiple occupancy and at least one occupancy; the
        // proposed states set above stay in either case.
        if (m_nBelegungsModus == 0 || s.BelegungCount() < 1) return 0;
        bool changed = false;
        CWShortGrid& grid = s.m_AbschnitteVerb;
        for (int r = 0; r < grid.GetRows(); ++r) {
            for (int c = 0; c < grid.GetColumns(); ++c) {
                // Counts above 1 are cut to 1, while 0 and 1 stay: a row of 0, 1, 3 becomes 0, 1,
                // 1.
                if (grid.At(r, c).GetValue() > 1) {
                    grid.At(r, c).SetValue(1);
                    changed = true;
                }
            }
        }
        if (changed) {
            // Fewer connecting-piece sections: the tree is built anew from the grid.
            BuildAnlageMF();
            // Marked after the rebuild, so that the status lands on the connecting pieces that are
            // in the list from now on, and before the views are updated.
            for (const auto& v : m_arrVerb)
                if (auto* owner = dynamic_cast<CQMTBase*>(v.get())) owner->SetStatus(kStatusFaulty);
            View().UpdateAllViews(ViewHint::kAufbauGeaendert);
        }
        return 0;
    }
    case 22: case 23: {
        // Key 22 adds up the lengths and key 23 the heights, each with the part above the shaft.
        // Sections without pipe values are left out.
        double sum = 0.0;
        for (const auto& section : m_arrSchorn) {
            const std::optional<DocRohrWerte> r = LeseRohrWerte(section.get());
            if (!r) continue;
            const double part = r->ueberSchacht + (key == 22 ? r->laenge : r->hoehe);
            // For the height only, a section whose sum is exactly 0.0 counts as 3.0.
            sum += (key == 23 && part == 0.0) ? 3.0 : part;
        }
        // The answer is an integer in thousandths, cut and not rounded: sections of 2.5 and 1.0
        // give 3500.
        return static_cast<std::intptr_t>(std::trunc(1000.0 * sum));
    }
    case 24: {
        for (const auto& v : m_arrVerb) {
            // The first connecting piece that finds heat generator (a, b) through GetVorModul
            // decides; if it has no pipe values the answer is 0 and no further piece is tried.
            if (v->GetVorModul(ModulKind::kWaerme, static_cast<int>(a), static_cast<int>(b))) {
                const std::optional<DocRohrWerte> r = LeseRohrWerte(v.get());
                return r ? r->klappe : 0;
            }
        }
        return 0;
    }
    case DocKey::kVerbText: case DocKey::kSchornLaengenText: case DocKey::kSchornDhText: {
        // The key picks the list as well as the text: kVerbText searches the connecting pieces,
        // the other two the chimney sections. A module that is no CRohr is treated like one that
        // is not found.
        const auto* r = dynamic_cast<const CRohr*>(FindByNummer(key == DocKey::kVerbText ? m_arrVerb : m_arrSchorn, a, b));
        if (!r) return emptyText();
        const auto wert = [](const CWDouble& v) { return v.GetText(false) + std::string(v.GetUnitName()); };
        const std::string lh = "L=" + wert(r->m_dLaenge) + " H=" + wert(r->m_dWirksameHoehe);
        const std::string dh = "Dh=" + wert(r->m_dDurchmesser);
        // Three lines parted by carriage return and line feed: the designation, length with
        // height, and the diameter.
        if (key == DocKey::kVerbText) return staticText(r->m_strBezeichnung.GetValue() + "\r\n" + lh + "\r\n" + dh);
        return staticText(key == DocKey::kSchornLaengenText ? lh : dh);
    }
    // A set Aufsatz counts as one more section: 2 sections with it give 3.
    case 32: return s.m_AbsSchorn.GetValue() + (s.m_Aufsatz.GetValue() != 0 ? 1 : 0);
    case 33: return s.m_Aufsatz.GetValue();
    case 34: {  // summary text of the chimney: needs the first chimney section
        // An empty chimney answers 0, while a first section that is no CRohr answers an empty
        // text; callers have to tell the two apart.
        if (m_arrSchorn.empty()) return 0;
        const auto* erster = dynamic_cast<const CRohr*>(m_arrSchorn.front().get());
        if (!erster) return emptyText();
        // Two copies of the first section's length item, so that both carry its unit.
        CWDouble laenge, hoehe;
        laenge.CopyFrom(erster->m_dLaenge);
        hoehe.CopyFrom(erster->m_dLaenge);
        // Zeroed only after the copy, so that the sums start at 0.0 but keep the unit taken from
        // the first section.
        laenge.SetValue(0.0);
        hoehe.SetValue(0.0);
        g_strValue.clear();
        for (const auto& m : m_arrSchorn) {
            const auto* r = dynamic_cast<const CRohr*>(m.get());
            if (!r) continue;
            // The part above the shaft goes into both sums, once next to the length and once next
            // to the effective height.
            laenge.SetValue(laenge.GetValue() + r->m_dLaengeUeberSchacht.GetValue() + r->m_dLaenge.GetValue());
            hoehe.SetValue(hoehe.GetValue() + r->m_dLaengeUeberSchacht.GetValue() + r->m_dWirksameHoehe.GetValue());
            // The text is made at a section with number 1, so it carries the sums of the list up
            // to and including that section. If no section has this number the text stays empty.
            if (r->m_nNummer != 1) continue;
            const std::string innen = FormatQuerschnitt(r->m_nQForm.GetValue(), r->m_dDurchmesser, r->m_dWeite1, r->m_dWeite2);
            const std::string h = hoehe.GetText(false), hu(hoehe.GetUnitName());
            const std::string l = laenge.GetText(false), lu(laenge.GetUnitName());
            // With an air duct the text also names the shaft and its outer cross-section; without
            // one only the inner cross-section appears. The argument order has to fit the string
            // resource used.
            if (const_cast<CRohr*>(r)->GetLuftFuehrung() != 0) {
                const std::string aussen = FormatQuerschnitt(r->m_nQFormAussen.GetValue(), r->m_dDurchmesserAussen,
                                                             r->m_dWeite1Aussen, r->m_dWeite2Aussen);
                g_strValue = FormatString(10265, FormatAnlagenText(3), r->m_strBezeichnungSchacht.GetValue(), aussen,
                                          r->m_strBezeichnung.GetValue(), innen, h, hu, l, lu);
            } else {
                g_strValue = FormatString(10266, FormatAnlagenText(3), r->m_strBezeichnung.GetValue(), innen, h, hu,
                                          l, lu);
            }
        }
        return addressOf(&g_strValue);
    }
    case 35: case 36: {  // the head's multiple-occupancy checks
        IDocKopf* kopf = Kopf();
        const CErgebnis_MF* mf = kopf ? kopf->GetErgebnisse().GetErgebnisMF() : nullptr;
        // Without a multiple-occupancy result key 35 answers an empty text and key 36 answers 0,
        // so neither reports a condition as met.
        if (!mf) return key == 35 ? emptyText() : 0;
        bool druck = true;
        // All listed conditions have to hold; after the first that fails, the && keeps
        // CheckBedingung from being called again.
        for (int type : {18, 17, 16, 8, 4, 3, 2, 1, 0}) druck = druck && mf->CheckBedingung(type);
        const bool temperatur = mf->CheckBedingung(9);
        if (key == 36) {
            bool alle = temperatur;
            // Type 8 counts in the pressure verdict of key 35 but not here, so a system that fails
            // only type 8 still answers 1 for key 36.
            for (int type : {18, 17, 16, 4, 3, 2, 1, 0}) alle = alle && mf->CheckBedingung(type);
            return alle ? 1 : 0;
        }
        const auto verdict = [](bool met) { return LoadString(met ? 10037 : 10038); };
        return staticText(FormatString(10267, verdict(druck), verdict(temperatur)));
    }
    case 37: return objectAddress(this);
    case 38: return s.m_Hosenstueck.GetValue();
    case 39: {
        const int row = static_cast<int>(a);
        // The kind of connection matters only from two heat generators in the row on; with fewer
        // the answer is 0.
        return s.BelegAnzWrz(row) >= 2 ? s.BelegVerbArt(row) : 0;
    }
    case 40: return m_nKondensation;
    case 41: m_nKondensation = static_cast<int>(a); return 0;
    case 42: {  // the first heat generator's full-load mass flow
        const CWaerme* w = m_arrWaerme.empty() ? nullptr : asWaerme(m_arrWaerme.front().get());
        // 0 here means that there is no heat generator; a mass flow of zero would come as an
        // address that holds 0.0.
        return w ? staticDouble(w->m_dMVL.GetValue()) : 0;
    }
    case 43: return s.m_ArtWrz.GetValue() == 1 ? 1 : 0;
    case 44: {
        CSchorn* first = GetSchornAt(0);
        if (!first) return 0;
        return staticDouble(first->m_ZetaLuft.m_Entries[0].m_Angle.GetValue());
    }
    case 45: return m_arrVerb.empty() ? 0 : m_arrVerb.front()->GetLuftFuehrung();
    case 46: return addressOf(m_pProgressWnd.get());
    case 47:
        if (CModul* root = TreeRoot()) {
            // Only the start value for the walk through the tree; what is left in it afterwards is
            // dropped.
            double preset = 0.0;
            root->ReadPresetAll(&preset);
        }
        return 0;
    case 48: {
        // Starts at 0, which is therefore the answer for a chimney without sections.
        int highest = 0;
        for (const auto& section : m_arrSchorn) highest = std::max(highest, section->m_nNummer);
        return highest;
    }
    case 49: return ByPositionCode(a);
    case 50: return m_Sauger.m_nAus == 0 ? 1 : 0;
    case 51: return objectAddress(&m_AufBau);
    case 52: case 53: return 0;
    case 54: {
        const std::filesystem::path path = WriteAllgemeinIni();
        // The path is left in the shared text while the answer is 0, so it is read through an
        // address that a text key gave earlier.
        g_strValue = path.string();
        return 0;
    }
    case 55:
        switch (a) {
        case 1: return objectAddress(ElementAt(m_arrVerb, 0));
        case 2: return objectAddress(ElementAt(m_arrVerb, 1));
        case 5: return objectAddress(ElementAt(m_arrSchorn, 0));
        case 6: return objectAddress(ElementAt(m_arrSchorn, 1));
        default: return 0;
        }
    // The partner of key 55: for the same a it gives the element that follows. With a = 6, key 55
    // gives chimney element 1 and this key element 2.
    case 56:
        switch (a) {
        case 1: return objectAddress(ElementAt(m_arrVerb, 1));
        case 2: return objectAddress(ElementAt(m_arrVerb, 2));
        case 5: return objectAddress(ElementAt(m_arrSchorn, 1));
        case 6: return objectAddress(ElementAt(m_arrSchorn, 2));
        default: return 0;
        }
    case 57:
        switch (a) {
        case 1: return objectAddress(ElementAt(m_arrVerb, 0));
        case 2: return objectAddress(ElementAt(m_arrSchorn, 0));
        default: return 0;
        }
    case 58:
        switch (a) {
        case 1: return objectAddress(ElementAt(m_arrVerb, 1));
        case 2:
            // With exactly two sections the second one is given only when no Aufsatz is set; from
            // three on it is given regardless.
            if (m_arrSchorn.size() > 2 || (m_arrSchorn.size() == 2 && s.m_Aufsatz.GetValue() == 0))
                return objectAddress(ElementAt(m_arrSchorn, 1));
            return 0;
        default: return 0;
        }
    case 59: return m_nGaskonstante;
    case 60: m_nGaskonstante = static_cast<int>(a); return 0;
    case 62: return m_nEN13384;
    case 63: {
        const auto* module = reinterpret_cast<const CModul*>(a);
        // Null is refused because a connecting piece whose m_pZweig or m_pVor is null would
        // otherwise match it.
        if (!module) return 0;
        for (const auto& v : m_arrVerb) {
            if (v->m_pZweig != module && v->m_pVor != module) continue;
            const std::optional<DocRohrWerte> r = LeseRohrWerte(v.get());
            // Both conditions have to hold on the same piece; a piece that fails them does not end
            // the search.
            if (r && r->klappe > 0 && r->klappeWert2 >= 1000.0) return 1;
        }
        return 0;
    }
    case DocKey::kHeadResistance: case DocKey::kHeadAirResistance: {  // the outlet, counted in the top sections
        const auto* section = reinterpret_cast<const CModul*>(a);
        CSKopf* kopf = GetKopf();
        if (!section || !kopf) return 0;
        // Works out the number of the top section. Four sections with m_Ueberstroem set give 3,
        // and for the air resistance a set Aufsatz lowers this to 2. A section with another number
        // gets 0, so the outlet is not counted twice along the chimney.
        int oben = static_cast<int>(m_arrSchorn.size()) - (s.m_Ueberstroem.GetValue() != 0 ? 1 : 0);
        if (key == DocKey::kHeadAirResistance && s.m_Aufsatz.GetValue() != 0) --oben;
        if (section->m_nNummer != oben) return 0;
        CMuendung& m = kopf->m_Muendung;
        // This is the address of the item inside the head, whereas the air value below is a sum
        // and has to go through the shared double.
        if (key == DocKey::kHeadResistance) return addressOf(&m.m_dZetaAustritt);
        // The combustion-air inlet; a grille adds 1.0.
        return staticDouble(m.m_dZetaEintritt.GetValue() + (m.m_bVergittert != 0 ? 1.0 : 0.0));
    }
    case 66:
        // The answer is 0 only when m_nEN13384 is set and the profile entry is 0; a missing entry
        // counts as 0 too.
        return (m_nEN13384 != 0 && CKestrelApp::GetProfileInt("Material", "WDWLuft", 0) == 0) ? 0 : 1;
    case 67: return 0;  // the sketch root
    case 68: {
        double sum = 0.0;
        for (const auto& section : m_arrSchorn)
            if (const auto r = LeseRohrWerte(section.get())) sum += r->imFreien + r->kalt;
        return staticDouble(sum);
    }
    case 69: return m_nBelegungsModus == 0 ? objectAddress(&m_AufRaum) : 0;
    case 70: {
        const auto* module = reinterpret_cast<const CModul*>(a);
        for (const auto& v : m_arrVerb)
            if (v->m_pVor == module) return objectAddress(v.get());
        return 0;
    }
    case DocKey::kSetFlueDamper: {  // a flue damper for the connecting piece fed by module a
        const auto* module = reinterpret_cast<const CModul*>(a);
        if (!module) return 0;
        for (const auto& v : m_arrVerb) {
            if (v->m_pZweig != module && v->m_pVor != module) continue;
            auto* r = dynamic_cast<CRohr*>(v.get());
            // The first piece that matches decides: if it is no CRohr, nothing is written and the
            // answer 0 tells the caller that no damper was set.
            if (!r) return 0;
            CZeta& z = r->m_Zeta;
            z.m_DamperKind.SetValue(4);
            z.m_DamperZetaOpen.SetValue(1.2);
            z.m_DamperZetaClosed.SetValue(1000.0);
            // Marks both resistances as presets and not as user input, in contrast to key 86,
            // which marks its temperatures as entered by the user.
            z.m_DamperZetaOpen.SetState(kStatePreset);
            z.m_DamperZetaClosed.SetState(kStatePreset);
            z.m_DamperText1.SetValue("");
            z.m_DamperText2.SetValue("");
            return 1;
        }
        return 0;
    }
    case 72:  // a heat generator not of the negative-pressure kind
        for (const auto& w : m_arrWaerme)
            if (const CWaerme* h = asWaerme(w.get()); h && h->IsUnterdruck() == 0) return 1;
        return 0;
    case 73: return staticDouble(a == 1 ? m_dLuftTemp1 : m_dLuftTemp0);
    case 74:
        // In mode 0 every query puts the value back to 0.4, so something written through the
        // returned address lasts only until the next key 74. In other modes it stays.
        if (m_nBelegungsModus == 0) m_dMaxDistance = 0.4;
        return addressOf(&m_dMaxDistance);
    case 75:
        // Here b carries the address of the new value and a picks the set, 1 for m_dLuftTemp1 and
        // anything else for m_dLuftTemp0. A null address changes nothing.
        if (const auto* value = reinterpret_cast<const double*>(b)) (a == 1 ? m_dLuftTemp1 : m_dLuftTemp0) = *value;
        return 0;
    case 76: {
        // Only the low 16 bits of a pick the set, so 0x20001 means set 1 as well.
        const bool set1 = (a & 0xFFFF) == 1;
        // The value -999.0 marks m_dLuftTemp1 as not given, and m_dLuftTemp0 is used in its place.
        // Key 73 has no such fallback and hands out the marker itself.
        const bool fallback = m_dLuftTemp1 == -999.0;
        return staticDouble(set1 && !fallback ? m_dLuftTemp1 : m_dLuftTemp0);
    }
    case 77: m_nSchichten = static_cast<int>(a); return 0;
    case 78: return m_nSchichten;
    case 79: return static_cast<std::intptr_t>(m_arrWaerme.size());
    case 80: {  // the heat generators' actual mass flows of a step
        double sum = 0.0;
        for (const auto& w : m_arrWaerme) {
            double value = 0.0;
            const CWaerme* h = asWaerme(w.get());
            // A generator adds to the sum only when GetRechenWert reports success, so one without
            // a value for step b does not disturb the others.
            if (h && h->GetRechenWert(a != 0 ? 1 : 0, static_cast<int>(b), 4, &value)) sum += value;
        }
        return staticDouble(sum);
    }
    case 81:
        if (s.m_Zuluft.GetValue() != 0) return 0;
        // With a room list and m_nEinRaum 0 the room is found by its number a, and only kHeizraum
        // gives 1; an unknown number gives 0.
        if (!m_arrAufRaumMF.empty() && m_nEinRaum == 0) {
            for (const auto& entry : m_arrAufRaumMF)
                if (entry && entry->m_nRaumNr == a) return entry->m_Art.GetValue() == ZuluftArt::kHeizraum ? 1 : 0;
            return 0;
        }
        // For the single room a plays no part, and every kind except kLueftungsverbund gives 1, a
        // wider test than the one for the list.
        return m_AufRaum.m_Art.GetValue() != ZuluftArt::kLueftungsverbund ? 1 : 0;
    case 82: m_nOrtId = static_cast<int>(a); return 0;  // the location, found by its place (row 27 of the file)
    case 83: {  // the first heat generator's "Einstellwert" box
        const CWaerme* w = m_arrWaerme.empty() ? nullptr : asWaerme(m_arrWaerme.front().get());
        return w && w->m_EinstellwertAktiv.GetValue() != 0 ? 1 : 0;
    }
    case 84: {
        // Saved before the switch to single occupancy and returned, so the caller can tell which
        // mode was in force. Key 85 does the same in the other direction.
        const int previous = m_nBelegungsModus;
        s.m_AnzBelegung.SetValue(1);
        m_nBelegungsModus = 0;
        return previous;
    }
    case 85: {
        const int previous = m_nBelegungsModus;
        const auto count = static_cast<std::uintptr_t>(a);
        if (count > 1) {
            s.m_AnzBelegung.SetValue(static_cast<int>(a));
            if (const auto* items = reinterpret_cast<const CWShort*>(b)) {
                // Limited by the caller's count and by the room in m_BelegAnzWrz: a count of 12
                // with 10 entries copies 10. The caller's array must hold at least that many
                // items.
                const std::size_t n = std::min<std::uintptr_t>(count, s.m_BelegAnzWrz.size());
                for (std::size_t i = 0; i < n; ++i) s.m_BelegAnzWrz[i].SetValue(items[i].GetValue());
            }
        }
        // The mode changes even when the count was 1 or less; the stored numbers then stay as they
        // were.
        m_nBelegungsModus = 1;
        return previous;
    }
    case 86:
        // The address comes in a here, not in b as for key 75.
        if (const auto* value = reinterpret_cast<const double*>(a)) {
            for (CWDouble& t : s.m_Grunddaten.m_dTl) {
                t.SetValue(*value);
                t.SetState(kStateUser);
            }
            // The current temperature is kept apart from the list and has to follow it, or the two
            // would disagree.
            s.m_Grunddaten.m_dTlAktuell = *value;
        }
        return 0;
    case 87: m_nDruckFlag = static_cast<int>(a); return 0;
    case 88:  // a value of heat generator a
        // Only the main number is compared, so the first generator in the list with number a
        // answers. Without a match the answer is an address that holds 0.0, not 0.
        for (const auto& w : m_arrWaerme)
            if (CWaerme* h = asWaerme(w.get()); h && h->m_nNummer == a) return staticDouble(*h->GetWert107());
        return staticDouble(0.0);
    case 89: SetSegmentWaermebilanzA(a != 0); return 0;
    case 90: {  // the first heat generator's "max. zulässiger Unterdruck" box
        const CWaerme* w = m_arrWaerme.empty() ? nullptr : asWaerme(m_arrWaerme.front().get());
        return w && w->m_MaxUnterdruckAngabe.GetValue() != 0 ? 1 : 0;
    }
    case 91: return 0;
    case 92: return s.AreAllBetriebszustaendeChecked() ? 1 : 0;
    case 93:
        s.ResetBetriebszustaende();
        View().UpdateAllViews(ViewHint::kAufbauGeaendert);
        return 0;
    case 94: return m_bDinKorrektur;
    case 95: return m_nMaxIteration;
    default: return 0;  // above 95, and every negative key
    }
}

// Puts the project data and the remarks into a file with a fixed name in the program folder, so
// each call replaces the file of the one before.
std::filesystem::path CKestrelDoc::WriteAllgemeinIni() const {
    const std::filesystem::path path = std::filesystem::path(GetProgramDir()) / "qmt_allgemein.ini";
    std::error_code ec;
    // The old file goes first, so that a failed write does not leave earlier data to be taken for
    // new. The error code keeps a failed removal from throwing.
    std::filesystem::remove(path, ec);

    TransferIni ini;
    const CProjekt& p = m_Projekt;
    ini.Add("Projekt", "PNr", p.m_Nummer.GetValue());
    ini.Add("Projekt", "Bearbeiter", p.m_Bearbeiter.GetValue());
    ini.Add("Projekt", "datum", p.m_Datum.GetValue());
    ini.Add("Empfaenger", "Name1", p.m_EName1.GetValue());
    ini.Add("Empfaenger", "Name2", p.m_EName2.GetValue());
    ini.Add("Empfaenger", "Str", p.m_EStrasse.GetValue());
    ini.Add("Empfaenger", "PLZ", p.m_EPlz.GetValue());
    ini.Add("Empfaenger", "Ort", p.m_EOrt.GetValue());
    ini.Add("Standort", "Name1", p.m_SName1.GetValue());
    ini.Add("Standort", "Name2", p.m_SName2.GetValue());
    ini.Add("Standort", "Str", p.m_SStrasse.GetValue());
    ini.Add("Standort", "PLZ", p.m_SPlz.GetValue());
    ini.Add("Standort", "Ort", p.m_SOrt.GetValue());
    // The height comes from the basic data of the installation; the other site entries come from
    // the project.
    ini.Add("Standort", "GEO", m_AufBau.m_Grunddaten.m_dGeoHoehe.GetCompactText(false));

    // Each line ends at a carriage return (the line feed after it is skipped);
    // a last line without one counts only when it holds something.
    const std::string& remarks = m_Bemerkung.GetValue();
    int line = 0;
    std::size_t start = 0;
    // Empty remarks write no line at all. The test also ends the loop when start has moved past
    // the end, as it does after a carriage return that is the last character.
    while (start < remarks.size()) {
        const std::size_t cr = remarks.find('\r', start);
        if (cr == std::string::npos) {
            ini.Add("Bemerkung", text::Format("Zeile%d", ++line), std::string_view(remarks).substr(start));
            break;
        }
        // The counter is raised first, so the names begin with Zeile1. An empty line in between
        // still takes a number.
        ini.Add("Bemerkung", text::Format("Zeile%d", ++line), std::string_view(remarks).substr(start, cr - start));
        // For "A\r\nB" the return is at 1 and the next line starts at 3, which gives Zeile1=A and
        // Zeile2=B.
        start = cr + 2;
    }
    ini.Write(path);  // the caller does not learn of a failed write
    return path;
}

}  // namespace kestrel
