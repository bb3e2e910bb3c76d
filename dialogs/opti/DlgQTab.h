#pragma once
// The cross-section table: after an optimisation it lists the sizes tried
// with their verdicts, modeless beside the sketch. Choosing a row tells the
// owner (the view) to show that size's proof; closing tells it to keep the
// chosen size (OK) or to give the old one back (cancel).

#include "ui/controls/QMTDialog.h"

#include <cstdint>
#include <functional>
#include <string>

class QScrollArea;

namespace kestrel {

namespace ui {
class CLBQtabStd;
}

class CDlgQTab : public ui::CQMTDialog {
public:
    // The owner's message queue: message, wParam, lParam.
    using Poster = std::function<void(unsigned, std::intptr_t, std::intptr_t)>;
    static constexpr int kTemplate = 200;

    explicit CDlgQTab(QWidget* parent);

    // The size before the optimisation, for the title line (set before showing).
    void SetAlterQuerschnitt(int shape, double d, double w1, double w2);
    void SetOwner(Poster owner) { m_fnOwner = std::move(owner); }
    // The title line of the old size; empty when all three dimensions are 0.
    static std::string TitelText(int shape, double d, double w1, double w2);

    ui::CLBQtabStd* Liste() const;
    void SetHeading(const std::string& text);
    std::string Heading() const;
    void ResetRows();
    int AddRow(const std::string& text);
    // Selects a row without telling the owner.
    void SelectRow(int row);

    bool Cancelled() const noexcept { return m_bCancelled; }
    // A row chosen by the user.
    void OnSelChange(int row);
    // "Schließen" (cancel false) and Cancel.
    void OnSchliessen(bool cancel);

protected:
    void OnInitDialog() override;
    void OnOK() override { OnSchliessen(false); }
    void reject() override { OnSchliessen(true); }

private:
    Poster m_fnOwner;
    QScrollArea* m_pScroll = nullptr;
    int m_nForm = 0;
    double m_dAlt[3] = {0, 0, 0};
    bool m_bCancelled = false;
};

}  // namespace kestrel
