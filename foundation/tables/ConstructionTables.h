#pragma once
// Table classes of the construction data: construction types (BAUART),
// materials (MATERIAL) with their characteristic values (MATKENNW), and the
// cross-sections of the manufacturer systems (QUERSCHN).

#include "foundation/tables/ListModel.h"
#include "foundation/tables/TableObject.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class CBauartTable : public CTableObject {
public:
    explicit CBauartTable(CDatenbank& db);

    // Through tag KEY_SYS; tag PRIMARY is selected again afterwards.
    double GetWaBySysNr(int sysnr);            // WA, 0 when none
    bool IsLasSystem(int sysnr);               // LAS_HL or LAS_NHL of the type
    std::string GetBezeichnungBySysNr(int sysnr);  // empty when none
    // Query "BEZEICHNUN=<name>" (the name quoted safely); true when a record
    // has it, then its record number goes to recordNumber when asked for.
    bool FindByBezeichnung(std::string_view name, std::uint32_t* recordNumber = nullptr);

    CCharCol BEZEICHNUN{*this, "BEZEICHNUN"};
    CNumericCol WA{*this, "WA"}, WDW{*this, "WDW"}, WDWGRUPPE{*this, "WDWGRUPPE"},
        RAUHIGKEIT{*this, "RAUHIGKEIT"}, WDWINDEX{*this, "WDWINDEX"};
    CNumericCol S1{*this, "S1"}, S2{*this, "S2"}, S3{*this, "S3"}, S4{*this, "S4"}, S5{*this, "S5"};
    CNumericCol W1{*this, "W1"}, W2{*this, "W2"}, W3{*this, "W3"}, W4{*this, "W4"}, W5{*this, "W5"};
    CNumericCol MAXWINKEL{*this, "MAXWINKEL"}, SYSNR{*this, "SYSNR"}, VERWENDUNG{*this, "VERWENDUNG"},
        HERSTELLER{*this, "HERSTELLER"}, TYP{*this, "TYP"};
    CCharCol ZNR{*this, "ZNR"};
    CNumericCol KATINDEX{*this, "KATINDEX"};
    CBoolCol VERB{*this, "VERB"}, FU{*this, "FU"}, SCHACHT{*this, "SCHACHT"}, EROHR{*this, "EROHR"},
        PUE{*this, "PUE"}, LAS_HL{*this, "LAS_HL"}, LAS_NHL{*this, "LAS_NHL"}, AUFSATZ{*this, "AUFSATZ"};
    CNumericCol RAUSEN{*this, "RAUSEN"}, TMAX{*this, "TMAX"};
    CBoolCol SCHORN{*this, "SCHORN"}, WDWCALC{*this, "WDWCALC"}, SHFT_NH{*this, "SHFT_NH"},
        SHFT_GLH{*this, "SHFT_GLH"}, SHFT_GEH{*this, "SHFT_GEH"};
    CNumericCol RSCHACHT{*this, "RSCHACHT"};
    CCharCol KLASSI{*this, "KLASSI"}, CENR{*this, "CENR"}, KLNORM{*this, "KLNORM"}, GUELTIG{*this, "GUELTIG"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // HERSTELLER
    dbase::DbTag* m_pTagKeySys = nullptr;   // SYSNR

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }

private:
    // Seeks the system number in KEY_SYS; true when found.
    bool SeekSysNr(int sysnr);
};

class CMaterialTable : public CTableObject {
public:
    explicit CMaterialTable(CDatenbank& db);

    // Through tag TAG_BEZ: true when a material's BEZ begins with the name.
    bool SeekBez(std::string_view name);
    // Lists BEZ with item data -MATNR of the materials whose use flags meet
    // the mask (0xFFFF: all; bits LUFT 1, EROHR 2, SCHACHT 4, DAEMM 8, WAND 16).
    void FillCombo(CListModel& list, int mask, bool keep, bool dash);

    CCharCol BEZ{*this, "BEZ"};
    CNumericCol MATNR{*this, "MATNR"};
    CBoolCol LUFT{*this, "LUFT"}, EROHR{*this, "EROHR"}, SCHACHT{*this, "SCHACHT"}, DAEMM{*this, "DAEMM"},
        WAND{*this, "WAND"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // MATNR
    dbase::DbTag* m_pTagBez = nullptr;      // BEZ

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

class CMatKennwTable : public CTableObject {
public:
    explicit CMatKennwTable(CDatenbank& db);
    // Sets the sort before the filter.
    int SetQuery(std::string_view filter, std::string_view sort = {}) override;

    CNumericCol MATNR{*this, "MATNR"}, WDW{*this, "WDW"}, WLZ{*this, "WLZ"}, TEMP{*this, "TEMP"},
        SDICKE{*this, "SDICKE"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // MATNR
    dbase::DbTag* m_pTagPrim2 = nullptr;    // MATNR, TEMP, SDICKE

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

class CQuerschnTable : public CTableObject {
public:
    explicit CQuerschnTable(CDatenbank& db);

    CNumericCol QFORM{*this, "QFORM"}, SYSNR{*this, "SYSNR"}, WEITE1{*this, "WEITE1"}, WEITE2{*this, "WEITE2"},
        WA{*this, "WA"}, QFORM_S{*this, "QFORM_S"}, W1_S{*this, "W1_S"}, W2_S{*this, "W2_S"}, WA_S{*this, "WA_S"};

    dbase::DbTag* m_pTagKSys = nullptr;
    dbase::DbTag* m_pTagKQForm = nullptr;
    dbase::DbTag* m_pTagKWeite = nullptr;
    dbase::DbTag* m_pTagPrimary = nullptr;
    dbase::DbTag* m_pTagFindWa = nullptr;

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

}  // namespace kestrel
