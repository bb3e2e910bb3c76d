/*
 * Holds what value owners share: keeping the shown unit of an item in the profile, validating a
 * list of items, and the defaults for listings. Saving and loading a unit both build the entry
 * name with unitEntry, so they meet at the same entry. Validation runs each item's own Check and
 * leaves the outcome in m_nStatus.
 */
#include "foundation/values/QMTBase.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/values/WDouble.h"
#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

namespace kestrel {
namespace {

// Control id 1034 gives "0x040A".
std::string unitEntry(unsigned short controlId) { return text::Format("0x%04X", controlId); }

}  // namespace

int CQMTBase::GetValueLine(int&, ValueLine&, int, int) { return 0; }

int CQMTBase::GetShownValueLine(int& cursor, ValueLine& line, int step, int flag) {
    const int more = GetValueLine(cursor, line, step, flag);
    // After the last line the result is 0 and the line is left alone, since it may hold nothing
    // new.
    if (more != 0) line.value = ZahlText(line.value);
    return more;
}

std::string CQMTBase::GetExtraText(int) const { return {}; }

// Unit 513 is stored as "513 # 0x0201"; LoadUnitSetting takes the 513 and ignores the rest.
bool CQMTBase::SaveUnitSetting(std::string_view classKey, const CWerte& item) {
    const unsigned unit = item.GetUnit();
    return CKestrelApp::WriteProfileString(classKey, unitEntry(item.GetID()),
                                           text::Format("%d # 0x%04X", unit, unit));
}

bool CQMTBase::SaveUnitSetting(const CWerte& item) const { return SaveUnitSetting(GetClassKey(), item); }

unsigned short CQMTBase::LoadUnitSetting(std::string_view classKey, unsigned short controlId,
                                         std::string_view defaultText) {
    const std::string value = CKestrelApp::GetProfileString(classKey, unitEntry(controlId), defaultText);
    return static_cast<unsigned short>(text::ParseLeadingInt(value));
}

unsigned short CQMTBase::LoadUnitSetting(unsigned short controlId, std::string_view defaultText) const {
    return LoadUnitSetting(GetClassKey(), controlId, defaultText);
}

bool CQMTBase::ValidateItems(std::initializer_list<CWerte*> items, std::string* message,
                             std::vector<int>* failedIds) {
    return ValidateItems(std::span<CWerte* const>(items.begin(), items.size()), message, failedIds);
}

// The message is emptied first, but failedIds is only added to, so ids from several owners can
// collect in one list. An empty list of items counts as valid.
bool CQMTBase::ValidateItems(std::span<CWerte* const> items, std::string* message, std::vector<int>* failedIds) {
    if (message) message->clear();
    int failed = 0;
    for (CWerte* item : items) {
        if (!item) continue;
        // Check only ever sets failed to 1, so one failure survives the items that pass after it.
        const std::string line = item->Check(failedIds, &failed);
        if (message) *message += line;
    }
    m_nStatus = failed ? kStatusFaulty : kStatusValid;
    return failed != 0;
}

}  // namespace kestrel
