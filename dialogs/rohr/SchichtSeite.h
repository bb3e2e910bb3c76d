#pragma once
// The wall-layer rows shared by the construction page of a section and the
// chimney-head page: per row a name combo (from the lists or typed, F6
// switches), a thickness edit and one edit for either the thermal
// conductivity lambda or the thermal resistance 1/Delta (F6 switches), with
// the label that says which. The pages fill the lists and decide what a
// chosen entry does to the layer (OnRowSelected).
#include "dialogs/base/KtrDialog.h"

#include <QWidget>

#include <string>

class QLabel;

namespace kestrel {
class CWdw;
class SCHICHT;
}

namespace kestrel::ui {

class CMyComboBox;
class CParsedEdit;

// A hidden static of a page into which a picture of the picture table is
// drawn, by its number (the program's own pictures "PICT<n>").
class CBildFeld : public QWidget {
public:
    CBildFeld(QWidget* parent, int nummer);
    int Nummer() const noexcept { return m_nNummer; }
    void SetNummer(int nummer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nNummer;
};

class CSchichtSeite : public CKtrDialog {
    Q_OBJECT
public:
    // The rows show layers 1 .. rows of wall; the head's rows follow its own rules.
    CSchichtSeite(int templateId, QWidget* parent, CQMTBase* owner, int promptMode, CWdw& wall, int rows, bool head);
    ~CSchichtSeite() override;

    CWdw& Wand() const noexcept { return *m_pWand; }
    SCHICHT& Schicht(int row) const;
    int Zeilen() const noexcept { return m_nZeilen; }
    CMyComboBox* NameCombo(int row) const;
    CParsedEdit* DickeEdit(int row) const;
    CParsedEdit* LambdaEdit(int row) const;
    QLabel* LambdaLabel(int row) const;

    // Lambda or 1/Delta of the row: the edit shows and checks the one the
    // layer's entry flag selects, hidden for a type that computes its resistance.
    void LayoutLambda(int row);
    // The row from the list (its entry selected, the layer following it) or typed.
    void LayoutKatalog(int row);
    // The entry of the row's list that stands for the layer: by construction
    // type, else by name; -1 when none does or the row is typed.
    int CurrentEntry(int row) const;
    void SelectCurrentEntry(int row);
    // The entry "-" of the row's list, -1 without one.
    int DashEntry(int row) const;
    // The row's chosen entry (none chosen: "-"), the entry after a heading
    // for the heading, selected and with the controls stored; -1 when none.
    int TakeChosenEntry(int row);
    // What the chosen entry of the row does to its layer.
    virtual void OnRowSelected(int row) = 0;

    int ExchangeItems(bool store) override;
    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;

    // The row whose name, thickness or lambda/1-Delta item this is; -1 for none.
    int RowOfName(const CWerte* item) const;
    int RowOfDicke(const CWerte* item) const;
    int RowOfLambda(const CWerte* item) const;

    // The page is setting itself up (its initialisation runs).
    bool m_bInit = false;

protected:
    // Cancel: the shared one of the input pages (the master drops every page unstored).
    void reject() override { OnSharedCancel(); }
    // Binds the row's combo (with a partner edit for typed names unless
    // without) and thickness, then lays the row out.
    void BindRow(int row, bool partner);
    void Show(int id, bool show);
    void Enable(int id, bool enable);
    // The labels of the Greek letters and the unit captions.
    void SetzeSymbolTexte();

private:
    CWdw* m_pWand;
    int m_nZeilen;
    bool m_bKopf;
};

}  // namespace kestrel::ui
