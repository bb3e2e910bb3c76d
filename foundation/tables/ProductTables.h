#pragma once
// Table classes of the manufacturers and their products: manufacturers
// (HERSTELL), the heat-generator database (WAERMEDB), flue-gas fans (SAUGER)
// and flue-gas flaps and back-flow devices (ZETAZUB).

#include "foundation/tables/ListModel.h"
#include "foundation/tables/TableObject.h"

#include <string>
#include <string_view>

namespace kestrel {

class CHerstellTable : public CTableObject {
public:
    explicit CHerstellTable(CDatenbank& db);

    // HNR of the first manufacturer whose HERSTELLER matches the name (query
    // "HERSTELLER=<name>", the name quoted safely; the query stays set); -1
    // when none does.
    int FindHnr(std::string_view name);
    // The print name (NAME, else HERSTELLER) of the manufacturer with that
    // number in the selected tag (PRIMARY); empty when none has it.
    std::string GetNameByHnr(int hnr);

    CCharCol HERSTELLER{*this, "HERSTELLER"}, STRASSE{*this, "STRASSE"};
    // numeric in the file, text to the program
    CCharCol PLZPOSTFAC{*this, "PLZPOSTFAC"}, PLZ{*this, "PLZ"};
    CCharCol ORT{*this, "ORT"}, TEL{*this, "TEL"}, FAX{*this, "FAX"};
    CMemoCol INFO{*this, "INFO"};
    CNumericCol VONWAS{*this, "VONWAS"}, HNR{*this, "HNR"};
    CCharCol BRST{*this, "BRST"}, EMAIL{*this, "EMAIL"}, WWW{*this, "WWW"}, NAME{*this, "NAME"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // HNR
    dbase::DbTag* m_pTagKeyV = nullptr;     // VONWAS

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

class CWaermeDBTable : public CTableObject {
public:
    // Opens the table; while "Datenbank"/"WDBNeu" is set it also converts the
    // old fuel codes of the hand-entered heat generators into fuel numbers
    // (the first step of the heat-generator database renewal).
    explicit CWaermeDBTable(CDatenbank& db);

    // The next free heat-generator number: the first call of a run scans all
    // records (deleted ones too) for the largest WRZNR, later calls count on.
    int NextWrzNr();
    // Result of the fuel-code conversion of the constructor: -1 not run, 0
    // done, else the library's error code.
    int RenewalResult() const noexcept { return m_nRenewalResult; }
    // The conversion itself; 0 or the library's error code.
    int ConvertFuelCodes();
    // The new fuel number of an old fuel code; -1 for a code without one.
    static int NewFuelNumber(int oldCode);

    CNumericCol BRENNSTOFF{*this, "BRENNSTOFF"}, QN{*this, "QN"}, QF{*this, "QF"}, ETA{*this, "ETA"},
        CO2{*this, "CO2"}, O2{*this, "O2"}, M{*this, "M"}, TW{*this, "TW"}, PW{*this, "PW"}, PWU{*this, "PWU"},
        QFORM{*this, "QFORM"}, DHW{*this, "DHW"}, L1{*this, "L1"}, L2{*this, "L2"};
    CNumericCol QN_TL{*this, "QN_TL"}, QF_TL{*this, "QF_TL"}, ETA_TL{*this, "ETA_TL"}, CO2_TL{*this, "CO2_TL"},
        O2_TL{*this, "O2_TL"}, M_TL{*this, "M_TL"}, TW_TL{*this, "TW_TL"}, PW_TL{*this, "PW_TL"},
        PWU_TL{*this, "PWU_TL"};
    CNumericCol VOL{*this, "VOL"}, VOL_TL{*this, "VOL_TL"}, FEU_BR{*this, "FEU_BR"}, FEU_H{*this, "FEU_H"},
        TLFLAG{*this, "TLFLAG"}, VOLFLAG{*this, "VOLFLAG"}, VOLO2{*this, "VOLO2"};
    CNumericCol QF_F{*this, "QF_F"}, ETA_F{*this, "ETA_F"}, CO2_F{*this, "CO2_F"}, M_F{*this, "M_F"},
        PW_F{*this, "PW_F"}, QF_F_TL{*this, "QF_F_TL"}, ETA_F_TL{*this, "ETA_F_TL"}, CO2_F_TL{*this, "CO2_F_TL"},
        M_F_TL{*this, "M_F_TL"}, PW_F_TL{*this, "PW_F_TL"}, PWUFLAG{*this, "PWUFLAG"};
    CCharCol HERSTELLER{*this, "HERSTELLER"}, TYP{*this, "TYP"}, TYPSOUND{*this, "TYPSOUND"},
        BAUJAHR{*this, "BAUJAHR"};
    CBoolCol HAND{*this, "HAND"};
    // missing from older files: bound only when the table has PST
    CNumericCol DHA{*this, "DHA"};
    CCharCol KENNZEICH{*this, "KENNZEICH"}, ERFASSDAT{*this, "ERFASSDAT"}, QST{*this, "QST"}, PST{*this, "PST"};
    CNumericCol BRST{*this, "BRST"}, BETA{*this, "BETA"}, KONZ{*this, "KONZ"};
    CCharCol CENR{*this, "CENR"};
    CNumericCol WRZNR{*this, "WRZNR"}, PFMAX{*this, "PFMAX"};

    // PRIMARY and KEY_H_BRST are kept in the index but get no handle.
    dbase::DbTag* m_pTagKeyH = nullptr;
    dbase::DbTag* m_pTagKeyT = nullptr;
    dbase::DbTag* m_pTagKeyB = nullptr;
    dbase::DbTag* m_pTagKeyQn = nullptr;
    dbase::DbTag* m_pTagKeyTsnd = nullptr;
    dbase::DbTag* m_pTagKeyWrzNr = nullptr;
    dbase::DbTag* m_pTagPrimE = nullptr;
    dbase::DbTag* m_pTagKeyHBE = nullptr;

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagKeyH; }
    bool WantsColumn(const CColumn& column) const override;

private:
    int m_nRenewalResult = -1;
};

// A fan's pressure curve and limits as stored.
struct SaugerKennlinie {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    double volMin = 0.0, volMax = 0.0;
    std::string bmp;
    double omega = 0.0;
};

class CSaugerTable : public CTableObject {
public:
    explicit CSaugerTable(CDatenbank& db);

    // Goes to the record; false when that fails.
    bool ReadKennlinie(std::uint32_t recordNumber, SaugerKennlinie& out);
    // Pressure of the current fan's curve at volume flow V: A V^3 + B V^2 + C V + D.
    double CalcDruck(double volume);
    // Diagram bounds for the current fan: the next multiples of 50 Pa above D
    // and of 500 above VOLMAX.
    void GetDiagramMax(double& pressureMax, double& volumeMax);

    // Lists the fans of a manufacturer for the country of "Sauger"/"Land" in
    // order of VOLMAX and chooses the suitable one: among the fans whose VOLMAX
    // is above V, the one with the smallest pressure that still reaches the
    // required pressure (pressure scaled by rho / 1.2). The use mask filters
    // the fans unless the user's first name line is the firm named by
    // "Sauger"/"FirmaOhneEinsatz". A selection text (cut at a tab) selects its
    // item; else the best fan's text does. False when nothing suitable is
    // found; the best text then reads "Keinen passenden Rauchsauger gefunden.".
    bool FillSaugerList(CListModel& list, double volume, double pressureRequired, std::string& best, int hnr,
                        std::string& selection, int mask, double density);

    CCharCol BEZEICHNUN{*this, "BEZEICHNUN"}, TYP{*this, "TYP"};
    CNumericCol VOLMIN{*this, "VOLMIN"}, VOLMAX{*this, "VOLMAX"};
    // curve coefficients, stored as text
    CCharCol A{*this, "A"}, B{*this, "B"}, C{*this, "C"}, D{*this, "D"};
    CCharCol LAND{*this, "LAND"}, BMP{*this, "BMP"};
    CNumericCol HERSTELLER{*this, "HERSTELLER"}, EINSATZ{*this, "EINSATZ"}, OMEGA{*this, "OMEGA"};

    dbase::DbTag* m_pTagHersteller = nullptr;
    dbase::DbTag* m_pTagPrimary = nullptr;
    dbase::DbTag* m_pTagLand = nullptr;

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

// The firm whose users see every fan regardless of the use mask: profile
// "Sauger"/"FirmaOhneEinsatz", by default the firm the program always knew.
inline constexpr std::string_view kSaugerAlleEinsatzSection = "Sauger";
inline constexpr std::string_view kSaugerAlleEinsatzKey = "FirmaOhneEinsatz";
inline constexpr std::string_view kSaugerAlleEinsatzDefault = "brantel a/s";

class CZetaZubTable : public CTableObject {
public:
    explicit CZetaZubTable(CDatenbank& db);

    // pOffen 0, zOffen 0, flag 1 first; from the record: POFFEN 0 gives
    // ZOFFEN and flag 0, else POFFEN and flag 1.
    void GetOffenValue(double& pOffen, double& zOffen, int& pressureFlag, std::uint32_t recordNumber);
    // 0, 0 first; ZOFFEN and ZZU of the record.
    void GetZetaOffenZu(double& zOffen, double& zZu, std::uint32_t recordNumber);
    // 1 and 6 first; ZOFFEN and ZZU of the record as integers.
    void GetOffenZuAsInt(int& first, int& second, std::uint32_t recordNumber);

    // The kind's fixed first entries, then the manufacturers of that kind
    // (each once); selects the item equal to the selection, else the first.
    void FillTypCombo(CListModel& list, std::string_view selection, int kind);
    // The devices of a manufacturer and kind, item data the record number;
    // selects the item equal to the selection (none when none is).
    void FillBezCombo(CListModel& list, std::string_view manufacturer, std::string_view selection, int kind);

    CCharCol HERSTELLER{*this, "HERSTELLER"}, BEZ{*this, "BEZ"};
    CNumericCol ZOFFEN{*this, "ZOFFEN"}, ZZU{*this, "ZZU"}, POFFEN{*this, "POFFEN"}, PZU{*this, "PZU"},
        TYP{*this, "TYP"}, DIN{*this, "DIN"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // TRIM(HERSTELLER)+STR(TYP,2,0)
    dbase::DbTag* m_pTagTyp = nullptr;

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

}  // namespace kestrel
