#pragma once
// The contents of a drop-down list as the table fillers leave it: rows of text
// with one integer of item data each, and the current selection.
//
// The input pages show it in their combo boxes; the fillers never see a
// widget. The operations are those of an unsorted combo box: searches compare
// without regard to case (Windows-1252 letters), an index of -1 means none.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The order of a sorted list box: without regard to case (Windows-1252
// letters), equal texts of another case by their bytes.
bool SortedListLess(const std::string& a, const std::string& b);

class CListModel {
public:
    void ResetContent();
    // Appends a row; returns its index.
    int AddString(std::string_view text);
    // Removes a row; returns the number of rows left, -1 for a bad index.
    int DeleteString(int index);
    // False for a bad index.
    bool SetItemData(int index, std::intptr_t data);
    // 0 for a bad index.
    std::intptr_t GetItemData(int index) const;
    // Empty for a bad index.
    std::string GetLBText(int index) const;
    int GetCount() const noexcept { return static_cast<int>(m_rows.size()); }

    // The first row after `start` (-1: from the first row) that begins with
    // the text, wrapping round; -1 when none does. An empty text finds none.
    int FindString(std::string_view prefix, int start = -1) const;
    // The same for a row equal to the text.
    int FindStringExact(std::string_view text, int start = -1) const;

    // -1 clears the selection; false (and no selection) for a bad index.
    bool SetCurSel(int index);
    int GetCurSel() const noexcept { return m_selection; }

private:
    struct Row {
        std::string text;
        std::intptr_t data = 0;
    };
    template <class Match>
    int Find(int start, Match match) const;

    std::vector<Row> m_rows;
    int m_selection = -1;
};

}  // namespace kestrel
