#pragma once
// The small windows of the dialog base: the prompt line at the bottom of a
// dialog, the input-error list (template 121), the unit choice (109) and the
// undo history of a field (155).
#include "ui/controls/QMTDialog.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <string>

class QListWidget;

namespace kestrel {
class CWerte;
}

namespace kestrel::ui {

class CPromptMessage : public QWidget {
public:
    explicit CPromptMessage(QWidget* owner);
    // A text, or none: then the previous text comes back (drawn at the next
    // repaint; only the background now).
    void Show(int kind, const std::optional<std::string>& text);

    int Kind() const noexcept { return m_nKind; }
    const std::string& Text() const noexcept { return m_strText; }
    const std::string& PreviousText() const noexcept { return m_strPrevious; }
    // The font's height in pixels, as the screen's height scales it.
    int FontHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceAtBottom();
    int m_nKind = 0;
    std::string m_strText;
    std::string m_strPrevious;
    bool m_bBackgroundOnly = false;
};

class CZeigFehler : public QDialog {
public:
    explicit CZeigFehler(QWidget* parent);
    void SetErrorText(const std::string& text);
};

class CDlgEinheit : public CQMTDialog {
public:
    explicit CDlgEinheit(QWidget* parent);
    unsigned short m_nUnitKey = 0;
    // OK and the double click: the chosen unit into the key's low byte.
    void Choose();
    void OnOK() override;
    QListWidget* List() const;

protected:
    void OnInitDialog() override;
};

class CDlgHistorie : public QDialog {
public:
    explicit CDlgHistorie(QWidget* parent);
    void SetWerte(CWerte* item) noexcept { m_pWerte = item; }
    // Lists the item's earlier texts, newest first; false without an item.
    bool Fill();
    void OnOK();
    const std::string& ChosenText() const noexcept { return m_strChosen; }
    int exec() override;
    QListWidget* List() const;

private:
    CWerte* m_pWerte = nullptr;
    std::string m_strChosen;
};

}  // namespace kestrel::ui
