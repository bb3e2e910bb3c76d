// The archive form of the system structure, with the readers of older files:
// the options before version 54 (converted into the structure code) and the
// occupancy block before version 97 (five floors of five positions).

#include "app/aufbau/AufBauE.h"

#include "foundation/app/ProcessValues.h"
#include "platform/text/Format.h"

namespace kestrel {

using archive::ArchiveError;
using archive::CArchive;

namespace {

int readCount(CArchive& ar, const char* what) {
    std::int32_t value = 0;
    ar >> value;
    if (value < 0 || value > CAufBauE::kMaxCount)
        throw ArchiveError(ArchiveError::Cause::BadLength,
                           text::Format("Systemaufbau: %s %d ausserhalb 0 bis %d", what, static_cast<int>(value),
                                        CAufBauE::kMaxCount));
    return value;
}

}  // namespace

void CAufBauE::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerializeMembers(ar);
        return;
    }
    // Read into a copy first, so that a short or damaged file leaves the
    // structure (and the occupancy sizes of the result tables) as it was.
    // The copy does not carry every stored member (CopyFrom leaves some of
    // the basic data out), so the record, now known to be sound, is read
    // once more into this structure.
    const std::size_t start = ar.Position();
    auto loaded = std::make_unique<CAufBauE>();
    loaded->CopyFrom(*this);
    loaded->SerializeMembers(ar);
    // The document builds this many components from the counts: a damaged
    // count must not make it allocate far beyond what any file can hold.
    for (const auto& [item, what] : {std::pair{&loaded->m_AnzWrz, "AnzWrz"}, std::pair{&loaded->m_AbsVerb, "AbsVerb"},
                                     std::pair{&loaded->m_AbsSchorn, "AbsSchorn"}}) {
        const int value = item->GetValue();
        if (value < -1 || value > kMaxCount)
            throw ArchiveError(ArchiveError::Cause::BadLength,
                               text::Format("Systemaufbau: %s %d ausserhalb -1 bis %d", what, value, kMaxCount));
    }
    const std::vector<std::uint8_t>& bytes = ar.Bytes();
    CArchive again = CArchive::ForLoading(
        std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(ar.Position())),
        ar.GetFileName());
    SerializeMembers(again);
    // The result tables of multiple occupancy are sized for the file just read.
    SetOccupancyCount(m_nBelegungCount);
    SetHeatGeneratorsPerOccupancy(m_nBelegFstCount);
}

void CAufBauE::SerializeMembers(CArchive& ar) {
    const int ver = ar.IsStoring() ? kCurrentFileVersion : FileVersion();

    // The first option stands twice: files of every version hold it so.
    m_Anordnung.Serialize(ar);
    m_Anordnung.Serialize(ar);
    m_AufbauAlt.Serialize(ar);
    m_AbsSchorn.Serialize(ar);
    m_Sanierung.Serialize(ar);
    if (ver >= 9) m_Aufsatz.Serialize(ar);
    m_Hosenstueck.Serialize(ar);
    m_AbsVerb.Serialize(ar);
    if (ver >= 16) m_EinsatzrohrSchacht.Serialize(ar);
    if (ver >= 29) m_HoseEN13384.Serialize(ar);
    m_AnzWrz.Serialize(ar);
    m_ArtWrz.Serialize(ar);
    m_Zuluft.Serialize(ar);
    m_Nebenluft.Serialize(ar);
    m_NebenluftOrt.Serialize(ar);
    m_Grunddaten.Serialize(ar);
    archive::SerializeInt(ar, m_nStatus);

    if (ver >= 97) SerializeBelegung(ar);
    else SerializeBelegungAlt(ar, ver);

    if (ver >= 30) m_Waermetauscher.Serialize(ar);
    if (ver >= 54) {
        m_Variante.Serialize(ar);
        m_Ueberdruck.Serialize(ar);
        m_Feucht.Serialize(ar);
        m_Lage.Serialize(ar);
        m_SchachtCode.Serialize(ar);
    } else {
        ConvertPre54();
    }
    if (ver >= 85) m_Ueberstroem.Serialize(ar);
    if (ver >= 113 && m_nBelegungCount > 0) {
        const auto grids = CalcGrids();
        for (int r = 0; r < m_nBelegungCount; ++r)
            for (int c = 0; c < m_nBelegFstCount; ++c)
                for (CWShortGrid* grid : grids) grid->At(r, c).Serialize(ar);
    }
    if (ver >= 114) m_OhneIteration.Serialize(ar);
}

void CAufBauE::SerializeBelegung(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nBelegungCount) << static_cast<std::int32_t>(m_nBelegFstCount);
    } else {
        const int rows = readCount(ar, "Belegung");
        const int columns = readCount(ar, "BelegFst");
        // Seven cells of two columns per heat-generator position follow, each
        // at least a short: counts that the rest of the file cannot hold are
        // damage, and the grids are not made for them.
        const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(2 * columns) * 7;
        if (cells * sizeof(std::int16_t) > ar.Remaining())
            throw ArchiveError(ArchiveError::Cause::BadLength,
                               text::Format("Systemaufbau: Belegung %d x %d passt nicht in die Datei", rows, columns));
        SetCounts(rows, columns);
    }
    const int rows = m_nBelegungCount;
    const int wide = 2 * m_nBelegFstCount;
    m_AnzBelegung.Serialize(ar);
    for (int r = 0; r < rows; ++r) m_BelegAnzWrz[static_cast<std::size_t>(r)].Serialize(ar);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < wide; ++c) {
            m_GruppeWrz.At(r, c).Serialize(ar);
            m_GruppeVerb.At(r, c).Serialize(ar);
            m_GruppeSchorn.At(r, c).Serialize(ar);
            m_RaumWrz.At(r, c).Serialize(ar);
            m_AbschnitteVerb.At(r, c).Serialize(ar);
        }
    }
    for (int r = 0; r < rows; ++r) {
        m_BelegVerbArt[static_cast<std::size_t>(r)].Serialize(ar);
        for (int c = 0; c < wide; ++c) {
            m_GruppeReserve.At(r, c).Serialize(ar);
            // The connecting-piece groups stand a second time; read, the second copy wins.
            m_GruppeVerb.At(r, c).Serialize(ar);
        }
    }
    m_AbgasAbluft.Serialize(ar);
    for (int r = 0; r < rows; ++r) m_BelegAbluft[static_cast<std::size_t>(r)].Serialize(ar);
}

void CAufBauE::SerializeBelegungAlt(CArchive& ar, int ver) {
    // Files before version 97 always had five floors of five positions.
    constexpr int kRows = 5;
    SetCounts(kRows, kRows);
    if (ver >= 4) {
        m_AnzBelegung.Serialize(ar);
        for (int r = 0; r < kRows; ++r) m_BelegAnzWrz[static_cast<std::size_t>(r)].Serialize(ar);
    }
    const int n = ver < 13 ? 3 : 5;
    const int lastColumn = 2 * n - 2;
    if (ver >= 7 && IsMehrfachbelegung()) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c <= lastColumn; ++c) {
                m_GruppeWrz.At(r, c).Serialize(ar);
                m_GruppeVerb.At(r, c).Serialize(ar);
                m_GruppeSchorn.At(r, c).Serialize(ar);
                m_RaumWrz.At(r, c).Serialize(ar);
                if (ver >= 76) m_AbschnitteVerb.At(r, c).Serialize(ar);
            }
        }
    }
    if (ver >= 15) {
        for (int r = 0; r < kRows; ++r) {
            CWShort dropped;
            dropped.Serialize(ar);
            m_BelegVerbArt[static_cast<std::size_t>(r)].Serialize(ar);
            for (int c = 0; c <= lastColumn; ++c) m_GruppeReserve.At(r, c).Serialize(ar);
        }
    }
    if (ver >= 24) {
        m_AbgasAbluft.Serialize(ar);
        for (int r = 0; r < kRows; ++r) m_BelegAbluft[static_cast<std::size_t>(r)].Serialize(ar);
    }
}

void CAufBauE::ConvertPre54() {
    m_Variante.SetValue({});
    const int a = m_Anordnung.GetValue();
    const int b = m_AufbauAlt.GetValue();
    m_Ueberdruck.SetValue(a == 2 ? 1 : 0);
    m_Feucht.SetValue(a != 0 ? 1 : 0);

    auto set = [this](std::uint32_t code, int zuluft, int lage) {
        m_SchachtCode.SetValue(static_cast<int>(code));
        if (zuluft >= 0) m_Zuluft.SetValue(zuluft);
        m_Lage.SetValue(lage);
    };
    constexpr int kUnchanged = -1;
    if (a == 2) {
        switch (b) {
        case 0: set(0x10000120, 0, 0); break;
        case 1: set(0x20010130, 1, 0); break;
        case 2: set(0x10000000, 0, 1); break;
        case 3: set(0x20010000, 1, 1); break;
        case 4: set(0x20001130, 1, 0); break;
        case 5: set(0x10000000, 0, 0); break;
        default: break;
        }
    } else if (a == 0 || a == 1) {
        const std::uint32_t s = m_Sanierung.GetValue() != 0 ? 0x10000110 : 0x10000000;
        switch (b) {
        case 0: set(s, kUnchanged, 0); break;
        case 1: set(s, kUnchanged, 2); break;
        case 2: case 3: set(s, kUnchanged, 1); break;
        case 4: set(0x10000120, kUnchanged, 0); break;
        default: break;
        }
    }
}

}  // namespace kestrel
