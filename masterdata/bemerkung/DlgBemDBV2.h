#pragma once
// The stored remarks texts ("Bemerkungstexte", template 389): a fixed-pitch
// list of the remarks of BEMERKUN in match-code order, from which the remarks
// editor takes one, and where remarks are deleted; and the match code
// ("Matchcode", template 1543) under which the editor stores its text, with
// the question whether to overwrite a remark of the same code.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;

namespace kestrel {

class CBemerkunTable;

class CDlgBemDBV2 : public QDialog {
public:
    static constexpr int kTemplate = 389;
    CDlgBemDBV2(QWidget* parent, CBemerkunTable& table);
    // Deleted remarks leave the file now, after the caller has taken the chosen text.
    ~CDlgBemDBV2() override;

    QListWidget* Liste() const;
    // "&Weiter", Enter or a double-click: the chosen remark's text, ending
    // with 1; without a chosen remark it ends as "Abbruch" does (2).
    void OnWeiter();
    // "&Löschen": the chosen remark is marked deleted and leaves the list; no question.
    void OnLoeschen();
    void reject() override { done(2); }

    // The text of the chosen remark: RTFBEMERK, or BEMERKUNG when that is empty.
    std::string m_strText;

private:
    // The record of the selected entry, made current; none when no entry is
    // selected, it has no record number or the record cannot be reached.
    std::optional<std::uint32_t> GewaehlterSatz();
    CBemerkunTable& m_Table;
    bool m_bGeloescht = false;
};

class CDlgMatchCode : public QDialog {
public:
    static constexpr int kTemplate = 1543;
    CDlgMatchCode(QWidget* parent, CBemerkunTable& table);

    QLineEdit* Edit() const;
    // "&Weiter": a remark of the same code (exactly, in the same case) is
    // overwritten only when the user says so (10915): Yes deletes it and
    // packs the table before the dialog ends with 1, No keeps the dialog open.
    void OnWeiter();
    void reject() override { done(2); }

    std::string m_strMatchCode;

private:
    CBemerkunTable& m_Table;
};

}  // namespace kestrel
