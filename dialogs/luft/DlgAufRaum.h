#pragma once
// The installation room of single occupancy: how the room gets its
// combustion air and the supply-air pressure that goes with it. Its second
// page, the combustion-air line, edits the line inside the same room copy.
#include "dialogs/base/KtrDialog.h"

#include <memory>

namespace kestrel {
class CAufRaum;
struct PageRequest;
}

namespace kestrel::ui {

class CBildFeld;
class CParsedEdit;

class CDlgAufRaum : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 168;

    CDlgAufRaum(QWidget* parent, CAufRaum* raum, int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CAufRaum& Raum() const { return *m_pRaum; }
    CParsedEdit* DruckEdit() const;
    CBildFeld* Bild() const { return m_pBild; }

    // The radio buttons 1121, 1122, 1123 and 1126.
    void OnHeizraum() { OnArt(0); }
    void OnLueftungsverbund() { OnArt(1); }
    void OnManuell() { OnArt(2); }
    void OnVerbrennungsluftleitung() { OnArt(3); }
    // The picture and the line's child in the master's tree, by the kind.
    void UpdateBildUndBaum();

    // Stores, checks (the line's resistances count with a line) and, for a
    // valid line, computes its cross-section; the status goes to the room and its line.
    void ApplyPage() override;
    void EndWithResult() override;
    void AddTreeEntries(MaskEintrag& item) override;
    void OnChoiceList(CWerte* item) override;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void reject() override { OnSharedCancel(); }

private:
    void OnArt(int art);
    // The pressure rule of the kind (edit and value).
    void ApplyArt(int art);
    CAufRaum* m_pRaum;
    CBildFeld* m_pBild = nullptr;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
