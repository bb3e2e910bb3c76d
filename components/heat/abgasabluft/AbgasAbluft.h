#pragma once
// The flue-gas and exhaust-air mixing unit ("Abluftöffnung").
//
// In a flue-gas and exhaust-air system room exhaust air enters the flue-gas
// path through an opening of its own cross-section and resistances. The unit
// inherits the secondary-air device's steps, records and listing frame and
// replaces the mixing: the pressure it needs is its flow loss added to the
// required draught upstream. In the mixing records the ninth double holds
// the exhaust-air volume flow (m3/h) and the tenth the unit's pressure.
//
// Limits: profile section "ABGASABL" ("Dh_min", "Dh_max", the shown unit of 1590).

#include "calc/zeta/Zeta.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/heat/Anschluss.h"
#include "components/heat/nebenluft/NebenLuft.h"

#include <string>
#include <vector>

namespace kestrel {

struct AbgasAbluftGrenzen {
    bool gelesen = false;
    double dhMin = 0.05;
    double dhMax = 2.0;
    unsigned short unitD = 0;
};

class CAbgasAbluft : public CNebenLuft {
    KESTREL_DECLARE_DYNCREATE(CAbgasAbluft);

public:
    CAbgasAbluft();
    ~CAbgasAbluft() override;

    static const AbgasAbluftGrenzen& LoadLimits();
    static void ForgetLimits();

    void Serialize(archive::CArchive& ar) override;
    std::string GetBezeichnung() override;
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override;
    void Print(AusgabeZeilen& lines, int& counter, int flag) override;
    void CalcMischung(CNebWerte& record, const AbgasZustand& state, int set) override;

    // The unit's page (template 434) on a copy and the resistance page
    // (template 442, mask 193, variant 10611) on the copy's resistance set.
    void CreatePages(PageList& pages, bool calculated);
    // Takes the edited copy back and sets both statuses; true when it differed.
    bool TakeBack(const CAbgasAbluft& edited);
    // TakeBack with the first page's copy; the document is marked modified
    // when it differed. The status for the item, -1 without the copy.
    int UpdateTreeStatus(const PageList& pages) override;
    // ... and the children's images: the resistances' status for the child
    // of data 1, every other child the image shown before it (2 for the first).
    int UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children);
    // The child of the unit's item: 10611 "Einzelwiderstände Abluftöffnung"
    // with the resistances' status, data 1 (the resistances page).
    std::vector<ModulBaumEintrag> GetTreeEntries() const;
    // "*" without a record, else V_L of the first record to 1/10.
    std::string GetAbluftVolumenText() const;

    void CopyFrom(const CAbgasAbluft& other);
    bool IsEqual(const CAbgasAbluft& other) const;
    bool IsDifferent(const CAbgasAbluft& other) const { return !IsEqual(other); }

    void OnUnitChanged(CWerte& item) override;
    std::string_view GetClassKey() const override { return "ABGASABL"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    CAnschluss m_Oeffnung;       // 1589, 1590, 1590, 1592
    CWDouble m_dZetaAL;          // 1260: sum of the opening's resistance coefficients
    CZeta m_ZetaAL;              // the opening's single resistances
    int m_nZetaStatus = kStatusNotValidated;

private:
    void setOwnAttributes();
    void serializeOwn(archive::CArchive& ar);
    // CNebenLuft::CopyFrom leaves out what only the archive restores.
    void adopt(const CAbgasAbluft& loaded);
};

// The unit's page ("CDlgAbgasABL"): the copy and the exhaust-air volume
// flow it shows ("*" until the document is calculated).
struct AbgasAbluftSeite {
    CAbgasAbluft* einheit = nullptr;
    std::string volumenText = "*";
};

}  // namespace kestrel
