#pragma once
// The project data of one document: number, editor and date of the
// calculation, the recipient's and the site's address, and the altitudes
// their towns give (-99: not known).
//
// Only what the document reads so far is here; the project page, the archive
// form and the remaining fields come with the project file.

#include "foundation/values/QMTBase.h"
#include "foundation/values/WString.h"
#include "platform/archive/Object.h"

#include <string_view>

namespace kestrel {

class CProjekt : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CProjekt);

public:
    CProjekt();

    void CopyFrom(const CProjekt& other);

    // CQMTBase: nothing to propose or check.
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "PROJEKT"; }
    bool Validate(std::string* message, std::vector<int>*) override {
        if (message) message->clear();
        return false;
    }

    static constexpr double kKeineHoehe = -99.0;

    CWString m_Nummer;       // project number
    CWString m_Bearbeiter;   // editor
    CWString m_Datum;        // "%02d.%02d.%04d"
    CWString m_EName1;       // recipient
    CWString m_EName2;
    CWString m_EStrasse;
    CWString m_EOrt;
    CWString m_SName1;       // site
    CWString m_SName2;
    CWString m_SStrasse;
    CWString m_SOrt;
    CWString m_EPlz;
    CWString m_SPlz;
    double m_dEmpfaengerHoehe = kKeineHoehe;
    double m_dStandortHoehe = kKeineHoehe;
};

}  // namespace kestrel
