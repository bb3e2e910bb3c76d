#pragma once
// Four small windows beside the result pane: the pressure conditions per
// operating state of a multiple-occupancy system, the result advice, the
// table of internal values and the legend of the proof.

#include "ui/controls/QMTDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QTableWidget;
class QTextEdit;

namespace kestrel {

class CKestrelDoc;

// What the pressure-conditions dialog shows of a calculated system.
class IDruckVerhQuelle {
public:
    struct Zustand {
        std::string text;
        int nummer = -1;  // the state's step; below 0 nothing to show
    };
    struct Waerme {
        int nr1 = 0, nr2 = 0;
        bool absperrung = false;  // a shut-off device in its connecting piece
        bool inBetrieb = false;
        double druck = 0;         // >= 0 negative pressure
    };
    virtual ~IDruckVerhQuelle() = default;
    virtual std::vector<Zustand> Zustaende() = 0;
    // The heat generators in array order, with their record of the state.
    virtual std::vector<Waerme> Zeilen(int zustand) = 0;
    // Fits a shut-off device into every connecting piece.
    virtual void AbsperrungenEinbauen() = 0;
};
std::unique_ptr<IDruckVerhQuelle> DruckVerhQuelle(CKestrelDoc& doc);

class CDlgDruckVerH : public ui::CQMTDialog {
public:
    CDlgDruckVerH(QWidget* parent, IDruckVerhQuelle& quelle);
    QComboBox* Combo() const;
    QTableWidget* Liste() const;
    void OnSelChange();
    void OnAbsperrung();
    int m_nGeaendert = 0;  // shut-off devices were added

protected:
    void OnInitDialog() override;

private:
    IDruckVerhQuelle& m_Quelle;
};

class CDlgInfo : public ui::CQMTDialog {
public:
    // The host view's message queue: message, wParam, lParam. Empty: run modally.
    using Poster = std::function<void(unsigned, std::intptr_t, std::intptr_t)>;
    explicit CDlgInfo(QWidget* parent, Poster host = {});
    void SetText(const std::string& text);
    QPlainTextEdit* Edit() const;
    void OnSchliessen();
    void OnMassnahme();

protected:
    void reject() override { OnSchliessen(); }
    void OnOK() override { OnSchliessen(); }

private:
    Poster m_fnHost;
};

class CDlgInternaRTF : public ui::CQMTDialog {
public:
    CDlgInternaRTF(QWidget* parent, std::optional<std::string> rtf);
    QTextEdit* Edit() const;
    void OnKopieren();

protected:
    void OnInitDialog() override;

private:
    std::optional<std::string> m_Rtf;
};

class CDlgLegende : public ui::CQMTDialog {
public:
    CDlgLegende(QWidget* parent, const std::string& text);
    QPlainTextEdit* Edit() const;
};

}  // namespace kestrel
