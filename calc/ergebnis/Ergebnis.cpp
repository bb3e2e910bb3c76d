/*
 * Holds the constructor, the copying and the archive format of the single-case result record and
 * of the small statistics record. Storing writes the full field list, while loading asks the file
 * version which of the later fields are present. Both directions have to name the fields in the
 * same order, or every value behind the difference is misread.
 */
#include "calc/ergebnis/Ergebnis.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CErgebnis, CObject, 1)
KESTREL_IMPLEMENT_DYNCREATE(CErgebnisStat, CObject, 1)

namespace {
constexpr unsigned kTextJa = 252;
}  // namespace

CErgebnis::CErgebnis() {
    // Pressure and temperature start with the text of string 252; the other verdict texts stay
    // empty until they are set.
    m_strErfuellt[kTextDruck] = LoadString(kTextJa);
    m_strErfuellt[kTextTemperatur] = m_strErfuellt[kTextDruck];
}

void CErgebnis::CopyFrom(const CErgebnis& other) { *this = other; }

void CErgebnis::ResetFlags() {
    m_bBedingung.fill(1);
    m_bGesamt = 1;
}

void CErgebnis::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dPz << m_dPze << m_dK << m_dTiob << m_dTob << m_dPzmin << m_dWmin << m_dWm << m_dHzuDmax << m_dHzuD
           << m_dTg << m_dPB;
        ar << m_nPBArt << m_dPfv2 << m_dWert30 << m_nBetriebsfall << m_strBetriebsfall << m_bGesamt;
        for (std::int32_t flag : m_bBedingung) ar << flag;
        ar << m_dRhoL << m_dTirb << m_dTuo << m_dPzm << m_dPzem << m_dWo;
        ar << static_cast<std::int32_t>(m_bStatFlag) << m_dStatLaenge << m_nStatRunden;
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the record as it was.
    const int v = FileVersion();
    CErgebnis r(*this);
    ar >> r.m_dPz >> r.m_dPze >> r.m_dK >> r.m_dTiob >> r.m_dTob >> r.m_dPzmin >> r.m_dWmin >> r.m_dWm >>
        r.m_dHzuDmax >> r.m_dHzuD >> r.m_dTg >> r.m_dPB;
    ar >> r.m_nPBArt >> r.m_dPfv2 >> r.m_dWert30 >> r.m_nBetriebsfall >> r.m_strBetriebsfall >> r.m_bGesamt;
    // Fields behind a version test are not read from an older file and keep the values copied from
    // this record. A version 77 file, for instance, supplies m_dTuo but not m_dPzm.
    if (v >= 2)
        for (std::int32_t& flag : r.m_bBedingung) ar >> flag;
    if (v >= 5) ar >> r.m_dRhoL;
    if (v >= 53) ar >> r.m_dTirb;
    if (v >= 77) ar >> r.m_dTuo;
    if (v >= 106) ar >> r.m_dPzm >> r.m_dPzem;
    if (v >= 112) ar >> r.m_dWo;
    if (v >= 116) {
        std::int32_t flag = 0;
        ar >> flag >> r.m_dStatLaenge >> r.m_nStatRunden;
        r.m_bStatFlag = static_cast<std::uint8_t>(flag);
    }
    *this = std::move(r);
}

void CErgebnisStat::CopyFrom(const CErgebnisStat& other) {
    m_bFlag = other.m_bFlag;
    m_dLaenge = other.m_dLaenge;
    m_nRunden = other.m_nRunden;
}

void CErgebnisStat::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_bFlag) << m_dLaenge << m_nRunden;
        return;
    }
    // All three values are read before a member changes, so an exception on a short file leaves
    // the record intact.
    std::int32_t flag = 0;
    double length = 0.0;
    std::int32_t rounds = 0;
    ar >> flag >> length >> rounds;
    m_bFlag = static_cast<std::uint8_t>(flag);
    m_dLaenge = length;
    m_nRunden = rounds;
}

}  // namespace kestrel
