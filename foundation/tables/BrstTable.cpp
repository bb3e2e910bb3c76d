/*
 * Copies the fuels of one group from the table into the shared cache and finds cache rows by fuel
 * number. The searches read only the cache, so their indexes hold just until the next load, and
 * LoadBrennstoffe has to run first.
 */
#include "foundation/tables/BrstTable.h"

#include "foundation/app/Prompter.h"
#include "platform/text/Format.h"

namespace kestrel {

using dbase::DbStatus;

CBrstTable::CBrstTable(CDatenbank& db) : CTableObject(db, TableId::Brst, false) { Construct(); }

void CBrstTable::BindTags() { BindTag(m_pTagBrstNr, "BRSTNR"); }

int CBrstTable::LoadBrennstoffe(int group) {
    BrennstoffCache& cache = BrennstoffDaten();
    // Cleared before the checks, so a wrong group or a closed table leaves an empty cache and not
    // the fuels of the previous group.
    cache.Clear();
    if (group < 0 || group > 3) return 0;
    if (!IsOpen()) return static_cast<void>(NotOpen()), 0;
    // In a table without this column every fuel counts as active.
    const bool hasAktiv = Table()->hasField("AKTIV");
    const CNumericCol* flags[] = {&FLAG_A, &FLAG_O, &FLAG_L, &FLAG_B};
    // Both arrays are indexed by group; groups 0 and 2 share the name column RESID.
    const CNumericCol* names[] = {&RESID, &RESID1, &RESID, &RESID2};
    int leftOut = 0;
    SelectTag(m_pTagBrstNr);
    for (DbStatus st = Top(); st == DbStatus::Ok; st = Skip()) {
        if (hasAktiv && !AKTIV.IsTrue()) continue;
        if (flags[group]->AsLong() == 0) continue;
        // Goes on counting when the cache is full, so the message can give the number: 33 matching
        // fuels fill 30 rows and leave out 3.
        if (cache.Count() >= BrennstoffCache::kMaxRows) {
            ++leftOut;
            continue;
        }
        // Count() is the first free row: with nLastIndex at -1 it is 0. The index moves only after
        // the row is filled.
        BrennstoffZeile& row = cache.rows[static_cast<std::size_t>(cache.Count())];
        row.CO2MAX = CO2MAX.AsDouble();
        row.FM1 = FM1.AsDouble();
        row.FM2 = FM2.AsDouble();
        row.FR_OK = FR_OK.AsDouble();
        row.FR_MK = FR_MK.AsDouble();
        row.FC0 = FC0.AsDouble();
        row.FC1 = FC1.AsDouble();
        row.FC2 = FC2.AsDouble();
        row.FC3 = FC3.AsDouble();
        row.FW = FW.AsDouble();
        row.GRUPPE = static_cast<std::int16_t>(GRUPPE.AsInt());
        row.FX1 = FX1.AsDouble();
        row.FX2 = FX2.AsDouble();
        row.FX3 = FX3.AsDouble();
        row.FS1 = FS1.AsDouble();
        row.FS2 = FS2.AsDouble();
        row.nResId = names[group]->AsInt();
        row.ATMO = ATMO.AsInt();
        row.BRSTNR = BRSTNR.AsInt();
        row.HU = HU.AsDouble();
        ++cache.nLastIndex;
    }
    if (leftOut > 0) {
        MessageBox(text::Format("Die Brennstofftabelle %s enthält mehr als %d Brennstoffe der Gruppe %d.\n"
                                "%d Brennstoffe wurden nicht übernommen.",
                                Path(), BrennstoffCache::kMaxRows, group, leftOut),
                   MsgButtons::Ok, MsgIcon::Warning);
    }
    return leftOut;
}

std::optional<int> CBrstTable::FindBrennstoffRow(int brstnr) {
    const BrennstoffCache& cache = BrennstoffDaten();
    for (int i = 0; i < cache.Count(); ++i)
        if (cache.rows[static_cast<std::size_t>(i)].BRSTNR == brstnr) return i;
    return std::nullopt;
}

// A result of 0 can mean the first fuel or no match, even with an empty cache; FindBrennstoffRow
// tells them apart.
int CBrstTable::FindBrennstoffIndex(int brstnr) { return FindBrennstoffRow(brstnr).value_or(0); }

}  // namespace kestrel
