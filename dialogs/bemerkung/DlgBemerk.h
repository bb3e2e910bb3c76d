#pragma once
// The editor of a formatted remark ("Bemerkungen", template 147): a rich
// edit with face, size, bold, italic and underline of the selection, the
// clipboard commands of its context menu, and the remarks table BEMERKUN to
// take a stored text from or to store this one under a match code. The
// caller hands in the stored remark (RTF or plain text) and takes back RTF.
//
// Remarks stay RTF of the restricted subset (platform/report/Rtf.h): what
// comes from a project file, the table or the clipboard is read through it,
// so embedded objects, pictures and fields are dropped and nothing is
// loaded. The face "Arial" is kept in the text; the screen shows its
// substitute.

#include <QDialog>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class QComboBox;
class QMenu;
class QMimeData;

namespace kestrel {

class CDatenbank;
class CBemerkunTable;

// The rich edit: pastes and drops RTF through the restricted reader and
// anything else as plain text; copies as RTF and plain text.
class CBemerkungEdit : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;
    // Replaces the selection with a stored remark (RTF or plain text).
    void InsertRemark(const std::string& text);
    std::function<void(QPoint)> onContextMenu;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CDlgBemerk : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 147;
    static constexpr const char* kSchrift = "Arial";
    static constexpr int kPunkte = 10;

    // Opens the remarks table for the dialog's life (the open database when none is given).
    explicit CDlgBemerk(QWidget* parent = nullptr, CDatenbank* db = nullptr);
    // Closes the remarks table again.
    ~CDlgBemerk() override;

    // In: the stored remark; the caption (the template's when empty).
    std::string m_strText;
    std::string m_strTitel;
    // Out, after "&Weiter": the remark as RTF (empty for an empty editor;
    // the text handed in, unchanged, when nothing was edited).
    std::string m_strRtf;

    CBemerkungEdit* Edit() const;
    QComboBox* Schriften() const;
    QComboBox* Groessen() const;
    QAbstractButton* Schalter(int id) const;
    // The table the two database buttons work on; null when it could not be opened.
    CBemerkunTable* Tabelle() const;

    // Menu 552 for the current selection and clipboard.
    std::unique_ptr<QMenu> KontextMenue();

    void OnSchrift();
    void OnGroesse();
    // 9011 bold, 9017 italic, 9013 underline.
    void OnSchalter(int id);
    void OnSelChange();
    void OnLoeschen();
    void OnAusDatenbank();
    void OnInDatenbank();
    void OnWeiter();
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // The size list for the face of the selection.
    void FillGroessen(const QString& face);
    void ZeigeGroesse(double punkte);
    void Anwenden(const QTextCharFormat& format);

    CDatenbank* m_pDb;
    bool m_bInit = false;
    bool m_bInAuswahl = false;
    bool m_bGeaendert = false;  // the text or a format was changed after loading
};

}  // namespace kestrel
