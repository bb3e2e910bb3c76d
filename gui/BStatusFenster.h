#pragma once
// The progress window of a multiple-occupancy run behind the progress seam:
// the case being calculated, the bar of the outer iteration's passes, the
// sorted list of tried cross-sections, "Nach jedem &Querschnitt warten",
// "&Weiter" and "&Abbrechen". While it shows, the other windows take no
// input; the run goes on in the GUI thread and lets events through at Pump.

#include "foundation/app/Progress.h"

#include <QDialog>

class QCheckBox;
class QEventLoop;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kestrel {

class CBStatusFenster : public QDialog, public IProgress {
public:
    explicit CBStatusFenster(QWidget* parent = nullptr);
    ~CBStatusFenster() override;

    void Pump() override;
    void SetText(std::string_view text) override;
    void SetPos(int pos) override;
    bool IsCancelled() const override { return m_bCancelled; }
    void Open(int templateId) override;
    void Close() override;
    void SetRange(int range) override;
    void AddLine(std::string_view line, int index) override;
    void ShowCancel(bool show) override;
    bool WaitsAfterEachSize() const override;
    void WaitForContinue() override;

    // A cancel the run has seen is taken back (the next run starts afresh).
    void ResetCancel() noexcept { m_bCancelled = false; }
    QLabel* Status() const noexcept { return m_pStatus; }
    QProgressBar* Bar() const noexcept { return m_pBar; }
    QListWidget* Liste() const noexcept { return m_pListe; }
    QCheckBox* Warten() const noexcept { return m_pWarten; }
    QPushButton* Weiter() const noexcept { return m_pWeiter; }
    QPushButton* Abbrechen() const noexcept { return m_pAbbrechen; }

protected:
    void reject() override;  // Escape is the cancel button

private:
    void Place(int templateId);

    QLabel* m_pStatus;
    QProgressBar* m_pBar;
    QListWidget* m_pListe;
    QCheckBox* m_pWarten;
    QPushButton* m_pWeiter;
    QPushButton* m_pAbbrechen;
    QEventLoop* m_pWarteSchleife = nullptr;
    bool m_bCancelled = false;
};

}  // namespace kestrel
