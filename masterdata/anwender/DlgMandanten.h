#pragma once
// The overview of the users kept in the user table: one row per record
// (name 1, name 2, street, place); "Übernehmen" or a double click ends with
// 1 and the chosen record number, "Löschen" removes the selected record for
// good.

#include <QDialog>

#include <cstdint>

class QTableWidget;

namespace kestrel {

class CKtrAnwenderTable;

class CDlgMandanten : public QDialog {
public:
    static constexpr int kTemplate = 529;

    // The table of the open database when none is given; without a table the list stays empty.
    explicit CDlgMandanten(QWidget* parent = nullptr, CKtrAnwenderTable* table = nullptr);

    QTableWidget* Liste() const;
    // The chosen record number after 1; 0 before.
    std::uint32_t m_nRecord = 0;

    void FillList();
    // The record number of the first selected row, 0 for none.
    std::uint32_t GetSelectedRecord() const;
    void OnUebernehmen();
    void OnLoeschen();

private:
    CKtrAnwenderTable* m_pTable;
};

}  // namespace kestrel
