#pragma once
// The surface-temperature page ("Überprüfung Oberflächentemperatur",
// template 453): a pipe section of the document and a wall of four further
// layers (material from the list or typed in, thickness, lambda or 1/Delta),
// the surface temperature it gives ("&Ermitteln"), its course over the
// flue-gas temperature on the tab "Verlauf" (template 454), the print and
// preview with the proof's own remark, and the margins of its form.
//
// The document opens the page over the view on a copy of its proof and takes
// the copy back when the page closes (CKestrelDoc::OnPageClosed).

#include "dialogs/base/KtrDialog.h"
#include "dialogs/oberfl/OberflTempSeite.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace kestrel {
class CKestrelDoc;
class COberflTemp;
class SCHICHT;
struct PageRequest;
namespace report {
class CReportEngine;
}
}  // namespace kestrel

namespace kestrel::ui {

class CMyComboBox;
class CParsedEdit;
class CWndDiagOberFLTemo;

// The tab "Verlauf": the diagram of its own copy of the proof.
class CDlgDiagOberFlTemp : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 454;
    explicit CDlgDiagOberFlTemp(QWidget* parent);
    // The proof drawn from now on (copied).
    void SetProof(const COberflTemp& proof);
    CWndDiagOberFLTemo* Diagramm() const { return m_pDiagramm; }

protected:
    void OnInitDialog() override;

private:
    CWndDiagOberFLTemo* m_pDiagramm;
};

class CDlgOberFlTemp : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 453;
    static constexpr int kLayers = 5;

    CDlgOberFlTemp(QWidget* parent, COberflTemp& proof, CKestrelDoc* doc);
    ~CDlgOberFlTemp() override;
    // The page the document asks for: its own window over the view.
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    COberflTemp& Proof() const { return m_Proof; }
    CMyComboBox* Combo(int layer) const;
    CParsedEdit* WertEdit(int layer) const;   // lambda or 1/Delta
    CParsedEdit* DickeEdit(int layer) const;
    QLabel* WertLabel(int layer) const;
    QString Ergebnis() const;
    CDlgDiagOberFlTemp* Verlauf() const { return m_pVerlauf; }
    const std::vector<OberflAbschnitt>& Abschnitte() const noexcept { return m_Abschnitte; }

    void OnAbschnitt();
    void OnMaterial(int layer);
    void OnErmitteln();
    // -1 print (after the options dialog), 5 preview.
    void OnDrucken(int mode);
    void OnBemerkung();
    void OnFormular();

    int ExchangeItems(bool store) override;
    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;

    // The engine the print and preview go to (tests put their own).
    report::CReportEngine* m_pEngine;

protected:
    void OnInitDialog() override;

private:
    SCHICHT& Schicht(int layer) const;
    int LayerOfMaterial(int controlId, const CWerte* item) const;
    int LayerOfWert(const CWerte* item) const;
    // Binds lambda or 1/Delta to the layer's edit by its entry mode, with its label.
    void Eingabeart(int layer);
    // The edits of a layer by its thickness and material origin.
    void Sperren(int layer);
    void FillMaterialien();
    // The result goes and the diagram with it, until "&Ermitteln" again.
    void ErgebnisWeg();

    COberflTemp& m_Proof;
    CKestrelDoc* m_pDoc;
    std::vector<OberflAbschnitt> m_Abschnitte;
    std::string m_strErgebnis;  // the surface temperature shown, empty until "&Ermitteln"
    CDlgDiagOberFlTemp* m_pVerlauf = nullptr;
};

}  // namespace kestrel::ui
