#pragma once
// The two dialogs of the locations table: "Orte" (1541) browses and keeps
// the places and hands the shown one to its opener with "&Weiter"; "Suche
// nach Orten/Postleitzahlen" (1542) finds a place by its first letter or
// digit and returns its record number. The rules are COrte's and COrteSuche's.

#include "masterdata/orte/Orte.h"
#include "ui/controls/QMTDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kestrel {

class CDlgOrte : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 1541;

    // The table of the open database when none is given.
    explicit CDlgOrte(QWidget* parent = nullptr, CPlzOrtTable* table = nullptr);

    // After 1: the shown postcode, place, country and altitude text.
    OrtFelder m_Felder;
    QLineEdit* Edit(int id) const;
    QLabel* Hinweis() const;
    COrte& Logik() noexcept { return m_Logik; }

    // "&Weiter": the controls into the fields, then the end with 1; nothing is stored.
    void EndWithResult() override;

protected:
    void reject() override { done(2); }

private:
    void LeseFelder();
    void ZeigeFelder();
    void Befehl(const std::function<void(COrte&)>& schritt);
    void OnSuche();

    CPlzOrtTable* m_pTable;
    COrte m_Logik;
};

class CDlgOrteSearch : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 1542;

    explicit CDlgOrteSearch(QWidget* parent = nullptr, CPlzOrtTable* table = nullptr);

    COrteSuche& Logik() noexcept { return m_Logik; }
    // The opener's settings before the run: the sort and the altitude check.
    void SetSortierung(int sortierung);
    void SetHoehePruefen(bool pruefen) { m_Logik.m_bHoehePruefen = pruefen; }
    // After 1: the chosen record number (0 for none).
    std::uint32_t Record() const noexcept { return m_Logik.m_nRecord; }

    QLineEdit* SuchFeld() const;
    QListWidget* Liste() const;
    QLabel* Hinweis() const;

    void OnSuchText(const QString& text);
    void OnAuswahl();
    void EndWithResult() override;

protected:
    void reject() override { done(2); }

private:
    void Fuellen();
    COrteSuche m_Logik;
};

}  // namespace kestrel
