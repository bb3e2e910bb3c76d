#pragma once
// The calculation set-up page of multiple occupancy: for each heat
// generator of each floor, in which operating states the proof takes it
// ("Norm", "Aus", "-"), and whether the calculation runs without iterations.
#include "dialogs/aufbau/InitSeiten.h"

#include <array>

namespace kestrel {
class CWShort;
}

namespace kestrel::ui {

// One heat generator: "floor.position" and its six cells, stored all at
// once on any choice. Without all six cells it exchanges only its text.
class CDlfFSTNachweis : public CListDialog {
    Q_OBJECT
public:
    // The combos in the column order of the page's headings.
    static constexpr std::array<int, 6> kSpalten = {1782, 1783, 1784, 1785, 1786, 1787};
    CDlfFSTNachweis();
    void SetData(const std::string& text, const std::array<CWShort*, 6>& zellen);
    int ExchangeItems(bool store) override;
    QComboBox* Combo(int id) const;
    std::string Text() const { return m_strText; }

private:
    void OnSelChange();
    std::string m_strText;
    std::array<CWShort*, 6> m_Zellen{};
    std::array<int, 6> m_nWerte{};
};

class PInitFSTBerech : public CAufbauListenSeite {
    Q_OBJECT
public:
    PInitFSTBerech(QWidget* parent, CAufBauE* aufbau);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);
    void FillRows() override;
    int DrawingMode() const override;
    CDlfFSTNachweis* Zeile(int index) const;
    // 1784 on light yellow, the rest as every page.
    void RefreshColours() override;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }
};

}  // namespace kestrel::ui
