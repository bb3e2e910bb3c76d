// The operating states of a multiple-occupancy calculation and the table of
// internal values built on them.

#include "app/doc/DocKomponenten.h"
#include "app/doc/KestrelDoc.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>

namespace kestrel {

namespace {

// Collects the operating states that have a calculated step and writes them as numbered columns,
// with the head's intermediate results beneath. The order in which GetBetriebszustaendeMF returns
// the states is binding: AddInterneWerte numbers the columns by it and passes the head ranges of
// these positions. Both methods only read the document; the rows go to the caller's list.
constexpr int kSpaltenJeBlock = 5;

}  // namespace

std::vector<CKestrelDoc::BetriebszustandMF> CKestrelDoc::GetBetriebszustaendeMF() const {
    using Z = BetriebszustandMF;
    std::vector<Z> out;
    const CSKopf* kopf = GetKopf();
    // Without a head there are no steps to look up, so the list stays empty.
    if (!kopf) return out;
    const auto fall = [&](int f, Z::Art art, unsigned text) {
        // A negative step means that the variant has no result, so it gets no entry and later
        // states move up.
        if (const int step = kopf->GetAuswahl(f); step >= 0) out.push_back({art, LoadString(text), step});
    };
    fall(KopfFall::kVolllastAlle, Z::kAlleMax, 10077);
    fall(KopfFall::kTeillastAlle, Z::kAlleMin, 10078);
    for (const bool teillast : {false, true}) {
        int step = kopf->GetAuswahl(teillast ? KopfFall::kTeillastEinzel : KopfFall::kVolllastEinzel);
        if (step < 0) continue;
        for (int i = 0; i < GetWaermeAnzahl(); ++i) {
            const CWaerme* w = GetWaermeAt(i);
            if (!w || !m_AufBau.EinzelfallLaeuft(*w, teillast)) continue;
            // The head knows only the step of the first single case; the others follow without
            // gaps. If that step is 4 and only the first and third generators run, they get 4 and
            // 5: a skipped generator uses up no step.
            out.push_back({teillast ? Z::kEinzelMin : Z::kEinzelMax,
                           FormatString(teillast ? 10080u : 10079u, w->m_nNummer, w->m_nSubNummer), step++, w});
        }
    }
    // The pressure condition is calculated once, for the first heat
    // generator whose highest negative pressure is given.
    bool druck = false;
    for (int i = 0; i < GetWaermeAnzahl() && !druck; ++i)
        if (const CWaerme* w = GetWaermeAt(i)) druck = w->m_MaxUnterdruckAngabe.GetValue() != 0;
    if (druck) {
        const bool ueber = m_AufBau.m_Ueberdruck.GetValue() != 0;
        fall(KopfFall::kMaxUnterdruckVL, Z::kDruck, ueber ? 10943 : 10931);
        fall(KopfFall::kMaxUnterdruckTL, Z::kDruck, ueber ? 10944 : 10932);
    }
    fall(KopfFall::kTemperatur, Z::kTemperatur, 10081);
    return out;
}

void CKestrelDoc::AddInterneWerte(AusgabeZeilen& lines, int& counter) const {
    ++counter;
    // Kept apart from counter, which is also passed to AddZwischenergebnisse, so that all rows
    // made here share one group.
    const int group = counter;
    const auto zeile = [&](int kind) -> CAusgabeZeile& { return AddAusgabeZeile(lines, group, 0, 0, kind); };
    zeile(CAusgabeZeile::kInfoZeile).m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(10076);

    const std::vector<BetriebszustandMF> zustaende = GetBetriebszustaendeMF();
    int spalte = 0;
    for (const auto& z : zustaende) {
        CAusgabeZeile& line = zeile(CAusgabeZeile::kInfoZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = FormatString(10082, ++spalte);
        line.m_Spalte[CAusgabeZeile::kWert1] = z.text;
    }

    // With a fan only the first state carries the internal values.
    const int spalten = m_Sauger.m_nAus != 0 ? spalte : std::min(spalte, 1);
    CSKopf* kopf = GetKopf();
    if (!kopf) return;
    // Seven columns give the blocks 0 to 5 and 5 to 7, the end being exclusive; their headings
    // show 1 to 5 and 6 to 7.
    for (int first = 0; first < spalten; first += kSpaltenJeBlock) {
        const int end = std::min(first + kSpaltenJeBlock, spalten);
        CAusgabeZeile& kopfzeile = zeile(CAusgabeZeile::kWertZeile);
        for (int c = first; c < end; ++c)
            kopfzeile.m_Spalte[static_cast<std::size_t>(CAusgabeZeile::kWert1 + c - first)] = FormatString(10082, c + 1);
        kopf->AddZwischenergebnisse(lines, counter, first, end);
    }
}

}  // namespace kestrel
