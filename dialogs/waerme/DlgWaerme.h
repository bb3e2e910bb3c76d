#pragma once
// The page of one heat generator (template 102): fuel, manufacturer and type
// from the heat-generator database or typed, the operating values in three
// columns (full load, part load, set value) whose rows show one of two or
// three quantities, the outlet and its combustion-air connection; the
// steam-boiler mass-flow calculator and the request for a heat generator the
// database lacks. The page edits the copy its component made; the master
// applies the page (its check) before the component takes the copy back.
#include "dialogs/base/KtrDialog.h"
#include "foundation/values/WDouble.h"

#include <memory>

namespace kestrel {
class CWaerme;
class CWaermeDBTable;
struct PageRequest;
}  // namespace kestrel

namespace kestrel::ui {

class CComboWrzTyp;
class CLuftAnschluss;
class CMyComboBox;

class CDlgWaerme : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 102;
    // The page of single occupancy on the copy its creator filled.
    CDlgWaerme(QWidget* parent, CWaerme* waerme);
    // For the multiple-occupancy page: its template, its own copy and its
    // context (the page beside it), which it keeps for itself.
    CDlgWaerme(int templateId, QWidget* parent, CWaerme* waerme, CKtrDialog* kontext);
    ~CDlgWaerme() override;
    // The page a heat generator asks for (SeiteVon<CWaerme>).
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CWaerme& Waerme() const noexcept { return *m_pWaerme; }
    CKtrDialog* Kontext() const noexcept { return m_pKontext; }
    CMyComboBox* HerstellerCombo() const;
    CComboWrzTyp* TypCombo() const;

    // --- Rows with alternatives ----------------------------------------------------------
    // Binds row 1035, 103, 101 or 113 to the quantities of its mode field.
    void SwitchAlternative(int controlId);
    // 1035, 103, 101 and 113 in this order.
    void SwitchAllAlternatives();
    // The part-load column (and what depends on it) enabled or not.
    void EnableTeillast(bool enable);

    // --- Handlers of the controls --------------------------------------------------------
    virtual void OnTeillast();       // 128
    virtual void OnSetValue();       // 1324
    void OnUnterdruckAngabe();       // 1772
    void OnLuftAnschluss();          // 1216
    virtual void OnShapeChanged();   // 121
    virtual void OnFuelChanged();    // 123
    void OnCalcMassenstrom();        // 1750
    void OnMailRequest();            // 1757
    void OnVonTor();                 // 1494
    void OnSaveToDb();               // 1238
    void OnSuchen();                 // 1239
    void OnHerstellerInfo();         // 1645
    void OnViewer();                 // 1734
    void OnTextImport();             // 1735

    // --- Data capture ------------------------------------------------------------------------
    // Reads a data-sheet block into the copy and saves it: a block of a file
    // the user imports without questions, a block from the clipboard only
    // after the save question. False when the text is no block.
    bool ParseDataSheet(const std::string& utf8, bool fromClipboard);
    // Every block of the file, each saved once; false when it cannot be read.
    bool ImportTextFile(const std::string& path);

    // --- The heat-generator database -------------------------------------------------------
    void FillHerstellerList();
    void FillTypList();
    void OnHerstellerChosen();
    void OnTypChosen();
    // The table while it can be read, else null.
    static CWaermeDBTable* WaermeDb();

    // --- The page's own operations ----------------------------------------------------------
    // The check: store, the item check as the copy's status (2 also when its
    // resistances have errors) and, for a complete copy, the outlet's area,
    // circumference and hydraulic diameter.
    virtual void StoreAndCheck();
    // The variant's hook after a heat generator was loaded; nothing here.
    virtual void AfterRecordLoaded() {}
    // After a record of the heat-generator table was read into the copy.
    virtual void OnDatabaseRecordLoaded();

    void ApplyPage() override { StoreAndCheck(); }
    int ExchangeItems(bool store) override;
    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;
    std::intptr_t OnItemPreset(CWerte* item) override;
    void OnChoiceList(CWerte* item) override;

    // --- State ---------------------------------------------------------------------------
    int m_nCurrentRecord = 0;   // record of the table last loaded
    bool m_bPackOnClose = false;
    int m_nChosenTypeData = 0;  // record number of the type picked in the list
    // False while a data capture saves: no question, no duplicate check.
    bool m_bAskOnSave = true;
    // The actual overpressure of the last calculation: full load, part load, set value.
    CWDouble m_dUeberdruckVL, m_dUeberdruckTL, m_dUeberdruckE;

protected:
    void OnInitDialog() override;
    // The database's terms of use: asked once; declined, the table is closed
    // for the run and the page works in free input.
    void CheckHaftung();
    // The reminder to update the database when its data are old.
    void CheckDatenbankStand();

private:
    void Aufbauen();
    void Binde(CWerte& item);
    void Loese(CWerte& item);
    void Show(int id, bool show);
    void Enable(int id, bool enable);
    void SetLabel(int id, unsigned stringId, const char* suffix = "");
    void SetUnitLabel(int id, const CWerte& item);
    void SetReadOnly(int id, bool readOnly);
    void BindeFeueroeffnung();
    bool Datenbankmodus() const;
    int ArtWrz() const;
    bool IstHersteller(int controlId, const CWerte* item) const;
    bool IstTyp(int controlId, const CWerte* item) const;
    void ToggleDatenbankmodus(CMyComboBox* partnerCombo);
    void AnzeigeUeberdruck();
    void OnComboVerlassen(QWidget* old, QWidget* now);

    void OnClipboardChanged();

    CWaerme* m_pWaerme;
    CKtrDialog* m_pKontext = nullptr;
    QMetaObject::Connection m_Viewer;
    // The viewer mode's choice of the air connection of each sheet.
    std::unique_ptr<CLuftAnschluss> m_pLuftAnschluss;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
