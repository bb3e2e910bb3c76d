#pragma once
// The set-up pages of multiple occupancy on the structure copy the six
// set-up pages share: the occupancy table ("Belegungstabelle") with one row
// per floor, the grouping page ("Gruppierungen") and the connecting pieces'
// section counts; each with the occupancy layout the structure draws. And
// their row dialogs, which write the combo indices straight into the cells.
#include "dialogs/base/KtrDialog.h"
#include "ui/controls/PropertySheet.h"

#include "foundation/values/WShort.h"

#include <memory>
#include <string>

class QComboBox;

namespace kestrel {
class CAufBauE;
class CMehrStatic;
struct PageRequest;
}  // namespace kestrel

namespace kestrel::ui {

// One floor: its number, heat generators (1 to the maximum), "Kaskade" or
// "Sammler" (only with several heat generators), exhaust air (only with a
// flue-gas/exhaust-air unit).
class CDlgBelegung : public CListDialog {
    Q_OBJECT
public:
    explicit CDlgBelegung(int maxWaermeerzeuger);
    void SetData(int index, CWShort* anzahl, CWShort* art, CWShort* abluft, bool abluftMoeglich);
    void OnCountChanged();
    void OnKindChanged();
    void OnAbluftChanged();
    QComboBox* Combo(int id) const;

private:
    int m_nMax;
    std::string m_strNummer;
    CWShort* m_pAnzahl = nullptr;
    CWShort* m_pArt = nullptr;
    CWShort* m_pAbluft = nullptr;
    int m_nAnzahl = -1, m_nArt = -1, m_nAbluft = -1;
};

// One position: its text and a group number ("-", 1 to 98) or, in count
// mode, a number of sections (1 to 3).
class CDlgGruppe : public CListDialog {
    Q_OBJECT
public:
    explicit CDlgGruppe(bool anzahl);
    void SetData(const std::string& text, CWShort* zelle);
    int ExchangeItems(bool store) override;
    QComboBox* Combo() const;

private:
    bool m_bAnzahl;
    std::string m_strText;
    CWShort* m_pZelle = nullptr;
};

// What the three pages share: the structure copy, the row list and the
// layout drawn into control 1390 in the page's mode.
class CAufbauListenSeite : public CKtrDialog {
    Q_OBJECT
public:
    CAufbauListenSeite(int templateId, QWidget* parent, CAufBauE* aufbau);
    CListDlg* List() const { return m_pList; }
    CMehrStatic* Drawing() const { return m_pDrawing; }
    CAufBauE& Aufbau() const { return *m_pAufbau; }
    // 0x416: the structure draws the layout.
    std::intptr_t OnDrawStatic(QWidget* control, QPainter* painter) override;
    // Storing also stores every row (a group row writes its cell then).
    int ExchangeItems(bool store) override;
    virtual int DrawingMode() const = 0;
    // Rebuilt every time the page is shown.
    virtual void FillRows() = 0;

protected:
    // The template's controls above the list, the list, the drawing.
    void Build(const char* title, const DialogTemplate& kopf, int listId, int limit);
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void Repaint();
    CAufBauE* m_pAufbau;
    CListDlg* m_pList = nullptr;
    CMehrStatic* m_pDrawing = nullptr;
    int m_nListId = 0;
    bool m_bInit = false;
};

class CPInitBeleg : public CAufbauListenSeite {
    Q_OBJECT
public:
    CPInitBeleg(QWidget* parent, CAufBauE* aufbau);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);
    void FillRows() override;
    int DrawingMode() const override { return 0; }
    // "Anzahl Belegungen" chosen: rows added (one heat generator each) or
    // removed (their values 0), then the document and the mask tree follow.
    void OnCountChanged();
    // Multiple or single occupancy now: the document switches at once and
    // the master's tree gains and loses the items of that mode.
    void UpdateMaskTree();
    // 0x405 (1, 0) from a row: a committed change.
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    void AddTreeEntries(MaskEintrag& item) override;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    void AddRow(int index);
};

class PInitGruppe : public CAufbauListenSeite {
    Q_OBJECT
public:
    PInitGruppe(QWidget* parent, CAufBauE* aufbau);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);
    void FillRows() override;
    int DrawingMode() const override { return m_nModus; }
    void OnKindChanged();
    // The kind of the rows: 0 heat generators, 1 connecting pieces, 2 chimney sections, 3 rooms.
    CWShort m_Art;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    int m_nModus = 1;
};

class PInitAnzVerb : public CAufbauListenSeite {
    Q_OBJECT
public:
    PInitAnzVerb(QWidget* parent, CAufBauE* aufbau);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);
    void FillRows() override;
    int DrawingMode() const override { return 2; }
};

}  // namespace kestrel::ui
