#include "tools/converter/AddressConversion.h"

#include "tools/converter/AddressLayouts.h"

#include <algorithm>

namespace kestrel::pramtolin {

using dbase::DbStatus;
using dbase::DbTable;

namespace {

std::string TrimRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Splits at the first occurrence of sep: (before, after); without it
// (empty, whole).
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, std::string_view sep) {
    const auto pos = text.find(sep);
    if (pos == std::string_view::npos) return {{}, text};
    return {text.substr(0, pos), text.substr(pos + sep.size())};
}

// Contacts of a customer already in APADR. The key is padded to the field's
// width, so that customer "1" does not count the contacts of "10".
int CountContacts(DbTable& table, std::string_view customer) {
    if (table.selectTag("KUNDENNR") != 0 || table.recordCount() == 0) return 0;
    std::string key(customer);
    if (key.size() < 10) key.resize(10, ' ');
    int count = 0;
    if (table.seek(key) != DbStatus::Ok) return 0;
    do {
        ++count;
    } while (table.seekNext(key) == DbStatus::Ok);
    return count;
}

bool AppendContact(DbTable& table, std::string_view customer, int id, bool active,
                   std::string_view salutation, std::string_view name, std::string_view phone) {
    if (table.startAppend() != 0) return false;
    // Texts longer than a field are cut to its width by the table layer; the
    // ID field holds one character, so a tenth contact keeps only "1".
    table.field("KUNDENNR")->assign(customer);
    table.field("ID")->assign(std::to_string(id));
    table.field("NAME")->assign(name);
    table.field("ANREDE")->assign(salutation);
    table.field("TEL")->assign(phone);
    table.field("AKTIV")->assignLong(active ? 1 : 0);
    return table.append() == DbStatus::Ok;
}

}  // namespace

bool AddContacts(CContactTable& contacts, std::string_view customer, std::string_view text) {
    DbTable* table = contacts.table();
    if (!table) return text.empty();
    while (!text.empty()) {
        std::string_view entry = text;
        if (const auto bar = text.find('|'); bar != std::string_view::npos) {
            entry = text.substr(0, bar);
            text = text.substr(bar + 1);
        } else {
            text = {};
        }
        // 'µ' is byte 0xB5 in the file, U+00B5 here.
        const auto [salutation, rest] = SplitAt(entry, "\xC2\xB5");
        const auto [name, phone] = SplitAt(rest, "~");
        const int existing = CountContacts(*table, customer);
        if (!AppendContact(*table, customer, existing + 1, existing == 0, salutation, name, phone)) {
            return false;
        }
    }
    return true;
}

bool ConvertRecords(CAddressDatabase& db, IConvertProgress& progress) {
    DbTable* old = db.OldTable().table();
    DbTable* neu = db.NewTable().table();
    if (!old || !neu) return false;
    const int total = static_cast<int>(std::min<std::uint32_t>(old->recordCount(), 65535));
    const std::string totalText = std::to_string(old->recordCount());
    progress.SetCounter(totalText);
    progress.SetRecordRange(total);
    if (old->selectTag("KUNDENNR") != 0) return false;
    // Carried over as well, though the copy list leaves them out: dropping
    // them would lose the remarks and the pool flag.
    const char* const carried[] = {"POOL", "BEMERKUNG", "DUMMY"};
    int n = 0;
    DbStatus s = old->top();
    for (; s == DbStatus::Ok; s = old->skip()) {
        ++n;
        if (neu->startAppend() != 0) return false;
        int pos = 0;
        for (const char* name : CopiedAddressFields()) {
            const dbase::DbField* from = old->field(name);
            if (from) neu->field(name)->assign(TrimRight(from->text()));
            progress.SetFieldPos(pos++);
        }
        for (const char* name : carried) {
            if (const dbase::DbField* from = old->field(name)) neu->field(name)->assignField(*from);
        }
        const dbase::DbField* contactField = old->field("ANSPRECH");
        const std::string contacts = contactField ? contactField->text() : std::string();
        const std::string customer = neu->field("KUNDENNR")->text();
        if (neu->append() != DbStatus::Ok) return false;
        if (!contacts.empty()) {
            if (!AddContacts(db.Contacts(), TrimRight(customer), contacts)) return false;
            progress.SetFieldPos(21);
        }
        progress.SetCounter(std::to_string(n) + "/" + totalText);
        progress.SetRecordPos(std::min(n, total));
        progress.SetFieldPos(30);
    }
    return s == DbStatus::Eof;
}

}  // namespace kestrel::pramtolin
