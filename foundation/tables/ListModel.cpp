/*
 * Holds the rows of a list, each with a text and a data value, and one selected index, in the
 * manner of a Windows list box. Indexes count from 0 and -1 stands for none. An index outside the
 * rows changes no row, and deleting another row keeps the selection on the same entry.
 */
#include "foundation/tables/ListModel.h"

#include "platform/text/Cp1252.h"

namespace kestrel {

// Upper case decides first; texts that differ only in case fall back to the plain comparison, so
// "ABC" comes before "abc".
bool SortedListLess(const std::string& a, const std::string& b) {
    const std::string ua = text::ToUpper(a), ub = text::ToUpper(b);
    return ua != ub ? ua < ub : a < b;
}

void CListModel::ResetContent() {
    m_rows.clear();
    m_selection = -1;
}

int CListModel::AddString(std::string_view text) {
    m_rows.push_back({std::string(text), 0});
    return GetCount() - 1;
}

int CListModel::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return -1;
    m_rows.erase(m_rows.begin() + index);
    // With row 3 selected, deleting row 1 moves the selection to 2; deleting row 3 clears it.
    if (m_selection == index) m_selection = -1;
    else if (m_selection > index) --m_selection;
    return GetCount();
}

bool CListModel::SetItemData(int index, std::intptr_t data) {
    if (index < 0 || index >= GetCount()) return false;
    m_rows[static_cast<std::size_t>(index)].data = data;
    return true;
}

std::intptr_t CListModel::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return m_rows[static_cast<std::size_t>(index)].data;
}

std::string CListModel::GetLBText(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return m_rows[static_cast<std::size_t>(index)].text;
}

template <class Match>
int CListModel::Find(int start, Match match) const {
    const int n = GetCount();
    if (n == 0) return -1;
    // The search begins after start and wraps, so start itself is tested last: 2 of 5 rows gives
    // 3, 4, 0, 1, 2. A start outside the rows begins at 0.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(m_rows[static_cast<std::size_t>(i)].text)) return i;
    }
    return -1;
}

int CListModel::FindString(std::string_view prefix, int start) const {
    // An empty prefix would match every row, so it finds none.
    if (prefix.empty()) return -1;
    const std::string wanted = text::ToUpper(prefix);
    return Find(start, [&](const std::string& row) {
        const std::string upper = text::ToUpper(row);
        return upper.compare(0, wanted.size(), wanted) == 0;
    });
}

int CListModel::FindStringExact(std::string_view value, int start) const {
    if (value.empty()) return -1;
    return Find(start, [&](const std::string& row) { return text::EqualsNoCase(row, value); });
}

bool CListModel::SetCurSel(int index) {
    // -1 clears the selection and succeeds; any other index outside the rows clears it too but
    // returns false.
    if (index < -1 || index >= GetCount()) {
        m_selection = -1;
        return false;
    }
    m_selection = index;
    return true;
}

}  // namespace kestrel
