#pragma once
// One old address record becomes one new address record plus one contact
// record per entry of its contact memo.
#include "tools/converter/AddressTables.h"

#include <string>
#include <string_view>

namespace kestrel::pramtolin {

// What the conversion shows while it runs: bar 1002 (fields of the record,
// 0…30), bar 1003 (records done) and the counter text 1004.
class IConvertProgress {
public:
    virtual ~IConvertProgress() = default;
    virtual void SetFieldPos(int pos) = 0;
    virtual void SetRecordRange(int total) = 0;
    virtual void SetRecordPos(int done) = 0;
    virtual void SetCounter(const std::string& text) = 0;
};

// Converts every old record in customer-number order. False when a record
// could not be written: the new table is then incomplete and must not replace
// the old one.
bool ConvertRecords(CAddressDatabase& db, IConvertProgress& progress);

// Appends the contacts of contact text T to APADR for customer number K.
// Entries are separated by '|', salutation and the rest by 'µ', name and phone
// by '~'. IDs and AKTIV count on from the customer's contacts already there.
// False when a record could not be written.
bool AddContacts(CContactTable& contacts, std::string_view customer, std::string_view text);

}  // namespace kestrel::pramtolin
