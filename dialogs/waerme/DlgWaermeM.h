#pragma once
// The heat-generator page of multiple occupancy (template 102): everything of
// the single-occupancy page, and what EN 13384-2 asks of a heat generator:
// the kind of fireplace chosen by the fuel, the characteristic curves (derived
// from kind, fuel and nominal values, or typed freely on the curves page
// beside it), the exchange of data with another position and the take-over of
// a heat generator from the product-range program.
//
// The free-curves flag of the copy decides who owns the curves: clear, this
// page derives them and the curves page only shows them; set, the user types
// them on the curves page and this page takes temperatures and draughts from
// them (those four fields read-only).
#include "dialogs/waerme/DlgWaerme.h"
#include "dialogs/waerme/DlgWrzKennlinien.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace kestrel::ui {

class IKennlinienSeite;

class CDlgWaermeM : public CDlgWaerme, public IWrzKennlinienPartner {
    Q_OBJECT
public:
    CDlgWaermeM(QWidget* parent, CWaerme* waerme);
    // The page a heat generator of multiple occupancy asks for (SeiteVon<CWaerme>).
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // --- The curves page beside it -----------------------------------------------------------
    // The page of multiple occupancy among parent's children that edits this
    // copy: the curves page, asked for with the same copy, finds its partner here.
    static CDlgWaermeM* FindFor(const CWaerme* copy, QWidget* parent);
    // The curves page (a CKtrDialog that is an IKennlinienSeite); not owned.
    void SetCurvesPage(CKtrDialog* page);
    IKennlinienSeite* CurvesPage() const;
    // 0x41c: from the curves page, SetCurveSource(wParam).
    std::intptr_t OnPageMessage(std::intptr_t wParam, std::intptr_t lParam) override;
    // The curves page of this copy calls here (it found the page by its announcement).
    void OnKennlinienMeldung(int meldung, CDlgWrzKennlinien& seite) override;
    // 0 take the curves over from the curves page, 1 curves by EN 13384-2, 2 free curves.
    virtual void SetCurveSource(int source);

    // --- Kind of fireplace --------------------------------------------------------------------
    // The kinds for a fuel number as string ids, "unbekannt" last; none above 16.
    static std::vector<unsigned> KindIds(int fuelNumber);
    void FillKindCombo();
    void ApplyKindToCurves();
    void OnKindChanged();  // 1215

    // --- Other positions and the product range ------------------------------------------------
    void OnExchangeGenerator();  // 1240
    void OnTradeRange();         // 1583
    void OnReload();             // command 5
    // The heat generator of section "WRZ" of the transfer file into the copy,
    // when its "Key" is the request's; false (and nothing read) otherwise.
    bool ReadTransferFile(const std::string& file, const std::string& requestKey);
    // "qmt_transfer.ini" in the program folder.
    static std::string TransferFile();

    // --- Where the page differs from the single-occupancy page -----------------------------------
    void OnTeillast() override;
    void OnSetValue() override;
    void OnFuelChanged() override;
    void StoreAndCheck() override;
    void AfterRecordLoaded() override;
    void OnDatabaseRecordLoaded() override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    void OnProposalApplied(CWerte* item) override;

protected:
    void OnInitDialog() override;

private:
    // The curves page's mode forced; it answers with SetCurveSource. A page
    // that does not answer (or none) gets the same from here.
    void ForceCurveMode(bool byStandard);
    // Step 4 of ApplyKindToCurves: the curves from the curve type and the
    // nominal values, unless they are free, and the curves page shows them.
    void DeriveCurves();
    void SetModeWord();
    void SetCurveType(int type);
    void SetEditsReadOnly(bool readOnly);
    bool Frei() const;
    int Teillast() const;
    int Einstellwert() const;
    bool IsCurvesPage(std::intptr_t lParam) const;

    QPointer<CKtrDialog> m_pKennlinien;
    // The curves page of the same copy, made after this page, finds it by this.
    std::unique_ptr<CDlgWrzKennlinien::PartnerAnmeldung> m_pAnmeldung;
    int m_nAntworten = 0;  // messages of the curves page handled
};

}  // namespace kestrel::ui
