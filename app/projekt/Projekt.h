#pragma once
// The project data of one document: number, editor and date of the
// calculation, the recipient's and the site's address, customer codes, the
// district chimney sweep, and the altitudes their towns give (-99: not known).

#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WString.h"
#include "platform/archive/Object.h"

#include <array>
#include <string>
#include <string_view>

namespace kestrel {

class CProjekt : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CProjekt);

public:
    CProjekt();

    // The project-file record at the version of FileVersion() (reading) or
    // the current one (writing); files before 20 hold postcode and town in
    // one text, files before 51 no status (read as 1).
    void Serialize(archive::CArchive& ar) override;
    void CopyFrom(const CProjekt& other);
    // The texts of the project page and the three further texts. The
    // district chimney sweep is compared too: a change of it alone has to be
    // taken back and kept like any other edit.
    bool IsEqual(const CProjekt& other) const;
    bool IsDifferent(const CProjekt& other) const { return !IsEqual(other); }
    // The text before the first blank of town becomes the postcode and the
    // rest the town; without a blank the postcode is empty and town stays.
    static void SplitPlzOrt(std::string& plz, std::string& ort);
    // The project page ("CDlgProjektV2", template 388) on a copy of this
    // project, which the page holds; the document takes it back.
    void CreatePages(PageList& pages) const;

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
    CWString m_ETelefon;
    CWString m_EFax;
    CWString m_EEmail;
    CWString m_EHandy;
    CWString m_EInternet;    // printed only
    CWString m_EAnsprech;    // contact person
    CWString m_KundenNr;     // filled from outside address sources
    CWString m_Matchcode;
    CWString m_VertreterNr;
    CWString m_SName1;       // site
    CWString m_SName2;
    CWString m_SStrasse;
    CWString m_SOrt;
    CWString m_Anrede;       // recipient salutation
    CWString m_EPlz;
    CWString m_SPlz;
    CWString m_Rabatt;
    std::string m_strBezirksSchornsteinfeger;  // district chimney sweep (several lines)
    std::array<std::string, 3> m_strWeitere;   // stored, copied and compared only
    int m_nWeitere = 0;                        // stored and copied only
    double m_dEmpfaengerHoehe = kKeineHoehe;
    double m_dStandortHoehe = kKeineHoehe;  // never stored
};

// The five values of an address that the project page copies between the
// recipient and the site and that the address library fills: name 1,
// name 2, street, postcode, place.
using AdressFelder = std::array<CWString CProjekt::*, 5>;
inline constexpr AdressFelder kEmpfaengerAdresse{&CProjekt::m_EName1, &CProjekt::m_EName2, &CProjekt::m_EStrasse,
                                                 &CProjekt::m_EPlz, &CProjekt::m_EOrt};
inline constexpr AdressFelder kStandortAdresse{&CProjekt::m_SName1, &CProjekt::m_SName2, &CProjekt::m_SStrasse,
                                               &CProjekt::m_SPlz, &CProjekt::m_SOrt};
void KopiereAdresse(CProjekt& projekt, const AdressFelder& von, const AdressFelder& nach);

}  // namespace kestrel
