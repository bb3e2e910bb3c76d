// The project file: CKestrelDoc::Serialize.
//
// One archive, little-endian, members inline without class tags, in this
// order (v = the file's version; a store always writes every row at the
// current version):
//   version | v>=3 calculation mode, input-limit mode | v>=4 occupancy mode |
//   v>=17 condensation heat | v>=27 minimum value | v>=43 gas constant |
//   structure | calculated flag | project | remarks | room | heat generators |
//   connecting pieces | chimney sections | v>=10 room entries |
//   v>=49 common room | secondary air | head with results | trouser piece |
//   v>=23 composite | v>=24 fan | v>=30 heat exchanger | v>=35 mixing unit |
//   v>=45 surface temperature | v>=50 EN 13384 | v>=81 wall layers |
//   v>=94 location id | v>=99 connecting-piece start index | v>=103 key 87.
// How many heat generators, pieces, sections and room entries follow is not
// stored: the structure read before them decides, and the arrays are rebuilt
// from it before their records are read.

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/doc/Lebenslauf.h"
#include "calc/stoff/Stoff.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/values/QMTBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrel {

using archive::ArchiveError;
using archive::CArchive;

namespace {

bool g_bLadeMeldung = true;

// Sets the serialising flag and designates the document for the keyed query
// while its members read or write themselves; both are undone whatever
// happens. The previous designation comes back (not none), so that a
// calculation that writes its recovery snapshot keeps querying its document.
class SerialisierGuard {
public:
    explicit SerialisierGuard(CKestrelDoc& doc) : m_doc(doc), m_active(doc) { m_doc.m_bSerialisierung = 1; }
    ~SerialisierGuard() { m_doc.m_bSerialisierung = 0; }
    SerialisierGuard(const SerialisierGuard&) = delete;
    SerialisierGuard& operator=(const SerialisierGuard&) = delete;

private:
    CKestrelDoc& m_doc;
    ScopedActiveDocument m_active;
};

template <class F>
void jedesElement(const std::vector<std::unique_ptr<CModul>>& array, F&& f) {
    for (const auto& m : array)
        if (m) f(*m);
}

CQMTBase* werte(CModul& m) { return dynamic_cast<CQMTBase*>(&m); }

// Row 28 of a file of version v held whole in the archive: the last int
// (v 99 to 102) or the one before the last (v >= 103); 0 before version 99.
int GespeicherterStartIndex(const CArchive& ar, int v) {
    if (v < 99) return 0;
    const std::vector<std::uint8_t>& bytes = ar.Bytes();
    const std::size_t from = v >= 103 ? 8 : 4;
    if (bytes.size() < from + 4) throw ArchiveError(ArchiveError::Cause::EndOfFile, "Projektdatei: zu kurz");
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + bytes.size() - from, sizeof value);
    if (value < 0 || value > CAufBauE::kMaxCount)
        throw ArchiveError(ArchiveError::Cause::BadLength, "Projektdatei: Startindex ausserhalb des Bereichs");
    return value;
}

// Every component the builders make from a structure reads a record of its
// own from the file. A damaged count must not make the document build (and
// link) far more components than the rest of the file could ever hold, so
// the structure is refused when even the shortest records would not fit.
// The shortest record of any version is several kilobytes (a heat generator
// about 3 KB, a pipe section of version 10 more than 6 KB): 1 KB leaves room.
constexpr std::size_t kKuerzesterDatensatz = 1024;

std::size_t KomponentenHoechstens(const CAufBauE& s, bool mehrfach) {
    const auto nichtNegativ = [](int v) { return static_cast<std::size_t>(std::max(v, 0)); };
    std::size_t n = nichtNegativ(s.m_AbsSchorn.GetValue()) + 1;
    if (!mehrfach) {
        const std::size_t wrz = nichtNegativ(s.m_AnzWrz.GetValue());
        return n + (wrz + 1) + (nichtNegativ(s.m_AbsVerb.GetValue()) + 2 * wrz + 1);
    }
    for (int row = 0; row < s.BelegungCount(); ++row) {
        // The value items hold whatever 32 bits the file had: counted wide.
        const std::size_t d = nichtNegativ(s.BelegAnzWrz(row));
        n += d + 2;  // heat generators, junction and chimney section of the floor
        const std::size_t spalten = std::min<std::size_t>(2 * d, nichtNegativ(s.m_AbschnitteVerb.GetColumns()));
        for (std::size_t c = 0; c < spalten; ++c)
            n += 2 * nichtNegativ(std::max(s.m_AbschnitteVerb.Value(row, static_cast<int>(c)), 1));
    }
    return n;
}

}  // namespace

bool LadeMeldungAktiv() { return g_bLadeMeldung; }
void SetLadeMeldung(bool on) { g_bLadeMeldung = on; }

void CKestrelDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) Store(ar);
    else Load(ar);
}

void CKestrelDoc::SerializeKomponenten(CArchive& ar) {
    // Rows 12 to 14, in array order.
    jedesElement(m_arrWaerme, [&](CModul& m) { m.Serialize(ar); });
    jedesElement(m_arrVerb, [&](CModul& m) { m.Serialize(ar); });
    jedesElement(m_arrSchorn, [&](CModul& m) { m.Serialize(ar); });
}

void CKestrelDoc::Store(CArchive& ar) {
    SerialisierGuard guard(*this);
    m_bGespeichert = true;
    SetFileVersion(kCurrentFileVersion);
    std::int32_t version = kCurrentFileVersion;
    ar << version;
    int berechnungsart = RestrictiveCalcFlag(), grenzen = InputLimitMode();
    archive::SerializeInt(ar, berechnungsart);
    archive::SerializeInt(ar, grenzen);
    for (int* value : {&m_nBelegungsModus, &m_nKondensation, &m_nWmin, &m_nGaskonstante}) archive::SerializeInt(ar, *value);
    m_AufBau.Serialize(ar);
    archive::SerializeInt(ar, m_nBerechnet);
    m_Projekt.Serialize(ar);
    m_Bemerkung.Serialize(ar);
    m_AufRaum.Serialize(ar);
    SerializeKomponenten(ar);
    for (const auto& raum : m_arrAufRaumMF)
        if (raum) raum->Serialize(ar);
    archive::SerializeInt(ar, m_nEinRaum);
    if (m_nBelegungsModus != 0) LinkWaermeAufRaum();
    m_NebenLuft.Serialize(ar);
    m_pKopf->Serialize(ar);
    m_HosenSt.Serialize(ar);
    SerializeZusatzKomponenten(ar, kCurrentFileVersion);
    m_OberflTemp.Serialize(ar);
    m_nEN13384 = 1;
    for (int* value : {&m_nEN13384, &m_nSchichten, &m_nOrtId, &m_nStartIndex, &m_nDruckFlag}) archive::SerializeInt(ar, *value);
    SetLadeMeldung(true);
}

void CKestrelDoc::Load(CArchive& ar) {
    // The version first: a file of a newer program is refused before anything
    // of this document or of the application changes.
    std::int32_t version = 0;
    ar >> version;
    if (version > kCurrentFileVersion) throw NeuereDateiversion(version);

    SerialisierGuard guard(*this);
    // The step records read and copied below create flue-gas states by the
    // hundred: they take the profile's correction switch read once.
    const CDinKorrekturLauf dinKorrektur;
    // 2. Open pages close as cancelled.
    View().SendMessage(ViewMsg::kDlgCloseMessage, 0, -4);
    // 3.
    m_UndoListe.Clear();
    if (!m_pVergleich) m_pVergleich = std::make_unique<CKestrelDoc>(DocRole::Kopie);
    // 4.
    SetFileVersion(version);
    const int v = version;
    const bool alt = v < kCurrentFileVersion;
    // 5. Rows 2 to 6.
    if (v >= 3) {
        int berechnungsart = 0, grenzen = 0;
        archive::SerializeInt(ar, berechnungsart);
        archive::SerializeInt(ar, grenzen);
        SetRestrictiveCalcFlag(berechnungsart);
        SetInputLimitMode(grenzen);
    }
    if (v >= 4) archive::SerializeInt(ar, m_nBelegungsModus);
    if (v >= 17) archive::SerializeInt(ar, m_nKondensation);
    else m_nKondensation = CKestrelApp::GetProfileInt("Kondensation", "Kondensat", 0);
    if (v >= 27) archive::SerializeInt(ar, m_nWmin);
    else m_nWmin = CKestrelApp::GetProfileInt("Wmin", "Wmin", 0);
    if (v >= 43) archive::SerializeInt(ar, m_nGaskonstante);
    else m_nGaskonstante = CKestrelApp::GetProfileInt("Gaskonstante", "R", 0);
    // 6.
    m_AufBau.Serialize(ar);
    if (CDatenbank* db = GetDatenbank(); db && db->Brst()) db->Brst()->LoadBrennstoffe(m_AufBau.m_ArtWrz.GetValue());
    // 7.
    int berechnet = 0;
    archive::SerializeInt(ar, berechnet);
    m_nBerechnet = alt ? 0 : berechnet;
    SetCalculatedFlag(m_nBerechnet);
    // 8. The arrays from the structure just read. How many connecting pieces
    // a floor has depends on the start index, which the file keeps near its
    // end (row 28, then row 29): it is taken from there before the rebuild,
    // so that a file opens whatever this user's profile proposes.
    if (KomponentenHoechstens(m_AufBau, m_nBelegungsModus != 0) > ar.Remaining() / kKuerzesterDatensatz)
        throw ArchiveError(ArchiveError::Cause::BadLength,
                           "Projektdatei: der Systemaufbau verlangt mehr Komponenten, als die Datei enthalten kann");
    if (m_nBelegungsModus != 0) m_nStartIndex = GespeicherterStartIndex(ar, v);
    if (m_nBelegungsModus != 0) BuildAnlageMF();
    else BuildAnlage();
    // 9.
    m_Projekt.Serialize(ar);
    m_Bemerkung.Serialize(ar);
    m_AufRaum.Serialize(ar);
    SerializeKomponenten(ar);
    if (v >= 10)
        for (const auto& raum : m_arrAufRaumMF)
            if (raum) raum->Serialize(ar);
    if (v >= 49) archive::SerializeInt(ar, m_nEinRaum);
    else m_nEinRaum = m_arrAufRaumMF.empty() || !m_arrAufRaumMF.front() ? 0 : m_arrAufRaumMF.front()->m_nEinRaum;
    if (m_nBelegungsModus != 0) LinkWaermeAufRaum();
    m_NebenLuft.Serialize(ar);
    m_pKopf->Serialize(ar);
    m_HosenSt.Serialize(ar);
    // 10, 11. Rows 20 to 26.
    SerializeZusatzKomponenten(ar, v);
    if (v >= 45) m_OberflTemp.Serialize(ar);
    if (v >= 50) archive::SerializeInt(ar, m_nEN13384);
    m_nEN13384 = 1;
    if (v >= 81) archive::SerializeInt(ar, m_nSchichten);
    else m_nSchichten = CKestrelApp::GetProfileInt("WDW", "Schichten", 1);
    if (v < 53) {
        for (const auto* array : {&m_arrSchorn, &m_arrVerb, &m_arrWaerme})
            jedesElement(*array, [](CModul& m) {
                if (CQMTBase* q = werte(m); q && q->GetStatus() != kStatusNotValidated) q->SetStatus(kStatusFaulty);
            });
    }
    // 12.
    if (v >= 94) archive::SerializeInt(ar, m_nOrtId);
    if (v >= 99) archive::SerializeInt(ar, m_nStartIndex);
    else m_nStartIndex = 0;
    if (m_nBelegungsModus != 0 && m_nStartIndex != GespeicherterStartIndex(ar, v))
        throw ArchiveError(ArchiveError::Cause::BadLength, "Projektdatei: Startindex passt nicht zum Aufbau");
    if (v >= 103) archive::SerializeInt(ar, m_nDruckFlag);
    // 13.
    SetLadeMeldung(true);
    // 14. The print job prints the file as it stands: no comparison copy, no
    // new calculation.
    if (GetStartModi().druckauftrag) return;
    // 15.
    m_pVergleich->CopyDocument(*this);
    // 16. Calculated by the rules of its time: checked and calculated again now.
    if (alt && berechnet != 0) {
        for (const auto* array : {&m_arrWaerme, &m_arrVerb, &m_arrSchorn})
            jedesElement(*array, [](CModul& m) {
                if (CQMTBase* q = werte(m); q && q->Validate(nullptr, nullptr)) q->SetStatus(kStatusFaulty);
            });
        View().PostCommand(ViewMsg::kCmdBerechnen);
    }
}

}  // namespace kestrel
