// The measures of multiple occupancy: system-wide ones and four per heat
// generator, judged from the head's multiple-occupancy result.

#include "app/doc/KestrelDoc.h"
#include "app/opti/Opti.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel {

// --- Matrix ---------------------------------------------------------------------------

void COptiMatrix::Resize(int rows, int columns) {
    // Negative counts become 0 before the conversion to an unsigned size, where they would turn
    // into huge numbers. Earlier cell values are not carried over: after a resize each cell reads
    // -1.
    m_nRows = std::max(rows, 0);
    m_nColumns = std::max(columns, 0);
    m_nZellen.assign(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nColumns), kNichtAnwendbar);
}

// The cells lie row by row: with 4 columns, row 1 and column 2 lead to index 1 * 4 + 2 = 6.
int COptiMatrix::Get(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns) return kNichtAnwendbar;
    return m_nZellen[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                     static_cast<std::size_t>(column)];
}

// Outside the matrix the caller gets a spare cell, so Anwendbar can be called without a range
// test. It is set back to -1 on each such request, so a value written there earlier does not show.
int& COptiMatrix::At(int row, int column) {
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns) {
        m_nAussen = kNichtAnwendbar;
        return m_nAussen;
    }
    return m_nZellen[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                     static_cast<std::size_t>(column)];
}

// --- Measures ---------------------------------------------------------------------------

COpti_M::COpti_M() {
    // The dimensions are fixed here from the process-wide counts. Reset clears the values but does
    // not adapt the size if those counts change later.
    for (COptiMatrix& m : m_Matrix) m.Resize(OccupancyCount(), HeatGeneratorsPerOccupancy());
    Reset();
}

void COpti_M::Reset() {
    m_nWert.fill(kNichtAnwendbar);
    for (COptiMatrix& m : m_Matrix) m.Fill(kNichtAnwendbar);
}

// Assigning a matrix takes its dimensions along with its cells, so the two objects need not have
// been built for the same counts.
void COpti_M::CopyFrom(const COpti_M& other) {
    for (std::size_t i = 0; i < m_Matrix.size(); ++i) m_Matrix[i].Assign(other.m_Matrix[i]);
    m_nWert = other.m_nWert;
    m_pDoc = other.m_pDoc;
}

// Only pieces directly behind a heat generator are found; one that follows another connecting
// piece fails the cast and is left out. The arguments count from 0, the stored numbers from 1:
// occupancy 0, position 1 looks for 1 and 2. The pointers belong to the document, so ask again
// after a rebuild instead of keeping them.
std::vector<CVerb*> COpti_M::verbindungen(int occupancy, int position) const {
    std::vector<CVerb*> out;
    for (int i = 0; i < m_pDoc->GetVerbAnzahl(); ++i) {
        CVerb* v = m_pDoc->GetVerbAt(i);
        if (!v || !v->m_pVor) continue;
        const auto* w = dynamic_cast<const CWaerme*>(v->m_pVor);
        if (w && w->m_nNummer == occupancy + 1 && w->m_nSubNummer == position + 1) out.push_back(v);
    }
    return out;
}

namespace {

constexpr double kDurchmesserToleranz = 1e-9;  // m: far below any diameter entered

// Uses the same shift from 0-based to 1-based numbers as verbindungen. The result is null for a
// position without a heat generator, which callers must expect.
const CWaerme* waermeAt(const CKestrelDoc& doc, int occupancy, int position) {
    for (int i = 0; i < doc.GetWaermeAnzahl(); ++i)
        if (const CWaerme* w = doc.GetWaermeAt(i); w && w->m_nNummer == occupancy + 1 && w->m_nSubNummer == position + 1)
            return w;
    return nullptr;
}

bool istGas(const CWaerme& w) {
    const int fuel = w.GetBrennstoffNummer();
    return fuel >= 0 && fuel <= 5;
}

}  // namespace

// Without a head or a multiple-occupancy result the measures all stay at -1. The three checks are
// independent, and each returns early when its own conditions are met.
void COpti_M::Analyse(CKestrelDoc& doc) {
    Reset();
    m_pDoc = &doc;
    const CSKopf* kopf = doc.GetKopf();
    const CErgebnis_MF* result = kopf ? kopf->GetErgebnisse().GetErgebnisMF() : nullptr;
    if (!result) return;
    CheckDruck(*result);
    CheckTemperatur(*result);
    CheckGeschwindigkeit(*result);
}

// Works in three stages: judge each heat generator and offer measures for its pieces, then offer
// flue dampers if a failing one burns gas, then offer the system-wide measures if at least one
// failed.
void COpti_M::CheckDruck(const CErgebnis_MF& result) {
    CKestrelDoc& doc = *m_pDoc;
    const CAufBauE& s = doc.m_AufBau;
    const int rows = OccupancyCount();
    const int columns = HeatGeneratorsPerOccupancy();
    bool failed = false;
    bool gas = false;
    for (int j = 0; j < rows; ++j) {
        const int count = s.BelegAnzWrz(j);
        for (int i = 0; i < count && i < columns; ++i) {
            bool passt = true;
            // One failing table of the four is enough. A table too small to hold the cell is
            // passed over, so it cannot make the heat generator fail.
            for (int t = 0; t < 4; ++t) {
                const CErgebnisTabelle& table = result.Tabelle(t);
                if (j >= table.GetRows() || i >= table.GetColumns()) continue;
                const CErgebnisZelle& c = table.At(j, i);
                // Equal values pass: 12.0 against 12.0 is accepted, 11.9 against 12.0 is not.
                if (c.m_dWert[1] < c.m_dWert[0] || c.m_dWert[2] < c.m_dWert[4]) passt = false;
            }
            if (passt) continue;
            failed = true;
            const CWaerme* w = waermeAt(doc, j, i);
            for (CVerb* v : verbindungen(j, i)) {
                if (v->m_dWdw.GetValue() < 0.12) Anwendbar(Zellen(kMatrixDaemmung).At(j, i));
                const double laenge = v->m_dLaenge.GetValue();
                // The length is tested first because it is the divisor. A height of 0.4 on a
                // length of 1.0 gives 0.4 and is offered; exactly 0.5 is not.
                if (laenge > 0.0 && v->m_dWirksameHoehe.GetValue() / laenge < 0.5)
                    Anwendbar(Zellen(kMatrixHoehe).At(j, i));
                if (w) {
                    // The expression under the root turns an area of 0.24 * m^0.7 into the
                    // diameter of a circle. For m = 0.1 the area is about 0.048 and the diameter
                    // 0.247, rounded to 0.25; a piece of 0.22 is then offered the change, one of
                    // 0.23 is not. Pieces that are too wide count like those that are too narrow.
                    const double d =
                        RoundTo(std::sqrt(0.24 * std::pow(w->m_dME.GetValue(), 0.7) * 4.0 / 3.141592654), 100.0);
                    // A difference of exactly 0.02 m does not count; in binary 0.13 - 0.11 is a hair above it.
                    if (std::abs(d - v->m_dDurchmesser.GetValue()) > 0.02 + kDurchmesserToleranz)
                        Anwendbar(Zellen(kMatrixQuerschnitt).At(j, i));
                }
            }
            if (w && istGas(*w)) gas = true;
        }
    }
    // Once a failing heat generator burns gas, every gas-fired one without a
    // flue damper may get one.
    if (gas) {
        // This pass covers the whole matrix, including heat generators that met their conditions,
        // and so has to wait until the loop above has settled whether gas is involved.
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const CWaerme* w = waermeAt(doc, j, i);
                if (!w || !istGas(*w)) continue;
                for (CVerb* v : verbindungen(j, i))
                    if (v->m_Zeta.m_DamperKind.GetValue() == 0) Anwendbar(Zellen(kAbgasklappe).At(j, i));
            }
    }
    if (!failed) return;
    Anwendbar(Wert(kQuerschnittDruck));
    Anwendbar(Wert(kSanierungDruck));
    Anwendbar(Wert(kBauartDruck));
    if (s.m_Aufsatz.GetValue() == 0) Anwendbar(Wert(kAufsatz));
    if (doc.m_Sauger.m_nAus != 0) Anwendbar(Wert(kSaugerDruck));
}

void COpti_M::CheckTemperatur(const CErgebnis_MF& result) {
    bool zuKalt = false;
    // A single row whose first value lies below its second is enough; equal values pass.
    for (const CTemperaturZeile& row : result.m_Temperatur)
        if (row.m_dWert[0] < row.m_dWert[1]) zuKalt = true;
    if (!zuKalt) return;
    CKestrelDoc& doc = *m_pDoc;
    const CAufBauE& s = doc.m_AufBau;
    if (s.m_Feucht.GetValue() == 0) Anwendbar(Wert(kFeucht));
    for (int i = 0; i < doc.GetVerbAnzahl(); ++i) {
        const CRohr* v = doc.GetVerb(i);
        // Pieces with air routing 3 do not count here. The measure is system-wide, so the first
        // remaining piece below 0.12 decides and the search can stop.
        if (!v || v->m_nLuftFuehrung == 3) continue;
        if (v->m_dWdw.GetValue() < 0.12) {
            Anwendbar(Wert(kDaemmungVerb));
            break;
        }
    }
    if (doc.GetRohr(3).m_dLaengeFreien.GetValue() > 0.0) Anwendbar(Wert(kDaemmungKalt));
    if (BauartAnwendbar()) Anwendbar(Wert(kBauartTemperatur));
    if (!IstSchacht()) Anwendbar(Wert(kSanierungTemperatur));
}

// Reads the same rows as CheckTemperatur but compares the third value with the fourth. Again one
// row is enough and equality passes.
void COpti_M::CheckGeschwindigkeit(const CErgebnis_MF& result) {
    bool zuLangsam = false;
    for (const CTemperaturZeile& row : result.m_Temperatur)
        if (row.m_dWert[2] < row.m_dWert[3]) zuLangsam = true;
    if (!zuLangsam) return;
    CKestrelDoc& doc = *m_pDoc;
    Anwendbar(Wert(kQuerschnittW));
    if (doc.m_Sauger.m_nAus != 0) Anwendbar(Wert(kSaugerW));
    if (doc.GetRohr(3).m_dRauigkeit.GetValue() > 0.0015) Anwendbar(Wert(kSanierungW));
}

void COpti_M::Apply() {
    if (!m_pDoc) return;
    ApplyDruck();
    ApplyTemperatur();
    ApplyGeschwindigkeit();
}

void COpti_M::ApplyDruck() {
    CKestrelDoc& doc = *m_pDoc;
    CAufBauE& s = doc.m_AufBau;
    if (Wert(kSanierungDruck) == kGewaehlt) Sanierung();
    if (Wert(kBauartDruck) == kGewaehlt) DaemmeSchornstein();
    if (Wert(kAufsatz) == kGewaehlt) {
        // The switch has to be set before the rebuild, because the builders mark the top piece
        // that Aufsatz then looks for. A build without a marked piece leaves nothing to adjust.
        s.m_Aufsatz.SetValue(1);
        doc.BuildAnlageMF();
        if (CSchorn* aufsatz = Aufsatz()) aufsatz->SetAufsatzHoehe();
    }
    const int rows = OccupancyCount();
    const int columns = HeatGeneratorsPerOccupancy();
    // The pieces are looked up only now, after the rehabilitation and the top piece may have
    // rebuilt the system, so the per-generator measures act on the final pieces.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            if (!waermeAt(doc, j, i)) continue;
            for (CVerb* v : verbindungen(j, i)) {
                if (Zellen(kMatrixDaemmung).Get(j, i) == kGewaehlt) v->ApplyInsulationMeasure();
                if (Zellen(kAbgasklappe).Get(j, i) == kGewaehlt) v->SetAbgasklappeThermisch();
                if (Zellen(kMatrixHoehe).Get(j, i) == kGewaehlt) v->SetMinSteigung();
                if (Zellen(kMatrixQuerschnitt).Get(j, i) == kGewaehlt) v->SetQuerschnittWieStutzen();
                // Every piece found leaves its group, chosen or not.
                v->m_nBelegungsId = 0;
                // The group matrix has its own dimensions, so the cell is tested before it is
                // touched.
                if (s.m_GruppeVerb.Contains(j, i)) s.m_GruppeVerb.At(j, i).SetValue(0);
            }
        }
}

void COpti_M::ApplyTemperatur() {
    CKestrelDoc& doc = *m_pDoc;
    if (Wert(kFeucht) == kGewaehlt) doc.m_AufBau.m_Feucht.SetValue(1);
    if (Wert(kDaemmungVerb) == kGewaehlt)
        for (int i = 0; i < doc.GetVerbAnzahl(); ++i)
            if (CRohr* r = doc.GetVerb(i)) r->ApplyInsulationMeasure();
    if (Wert(kDaemmungKalt) == kGewaehlt) DaemmeKopf();
    // The rehabilitation precedes the insulation below, since it rebuilds the system and gives its
    // sections new wall values.
    if (Wert(kSanierungTemperatur) == kGewaehlt) Sanierung();
    if (Wert(kBauartTemperatur) == kGewaehlt) DaemmeSchornstein();
}

// Only the liner is carried out here. The other two velocity measures, kQuerschnittW and kSaugerW,
// are reported through IsQuerschnittGewaehlt and IsSaugerGewaehlt.
void COpti_M::ApplyGeschwindigkeit() {
    if (Wert(kSanierungW) == kGewaehlt) Sanierung();
}

}  // namespace kestrel
