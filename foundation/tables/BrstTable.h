#pragma once
// The fuel table (BRST) and the loading of the fuel cache from it.

#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/TableObject.h"

#include <optional>

namespace kestrel {

class CBrstTable : public CTableObject {
public:
    explicit CBrstTable(CDatenbank& db);

    // Replaces the fuel cache by the active fuels of a fuel group (0 to 3,
    // by FLAG_A, FLAG_O, FLAG_L, FLAG_B) in BRSTNR order; another group
    // leaves it empty. The cache has room for kMaxRows fuels: further ones
    // are left out and reported to the user. Returns how many were left out.
    int LoadBrennstoffe(int group);

    // The cache row of a fuel number; row 0 (the first fuel) when no row holds it.
    static int FindBrennstoffIndex(int brstnr);
    // The same with the answer whether a row holds it.
    static std::optional<int> FindBrennstoffRow(int brstnr);

    CCharCol BRST{*this, "BRST"};
    CNumericCol BRSTNR{*this, "BRSTNR"}, RESID{*this, "RESID"}, GRUPPE{*this, "GRUPPE"}, CO2MAX{*this, "CO2MAX"},
        FM1{*this, "FM1"}, FM2{*this, "FM2"}, FR_OK{*this, "FR_OK"}, FR_MK{*this, "FR_MK"}, FC0{*this, "FC0"},
        FC1{*this, "FC1"}, FC2{*this, "FC2"}, FC3{*this, "FC3"}, FW{*this, "FW"}, FS1{*this, "FS1"},
        FS2{*this, "FS2"}, FX1{*this, "FX1"}, FX2{*this, "FX2"}, FX3{*this, "FX3"}, ATMO{*this, "ATMO"},
        FLAG_A{*this, "FLAG_A"}, FLAG_O{*this, "FLAG_O"}, FLAG_L{*this, "FLAG_L"}, FLAG_B{*this, "FLAG_B"},
        RESID1{*this, "RESID1"}, RESID2{*this, "RESID2"};
    CBoolCol AKTIV{*this, "AKTIV"};
    CNumericCol HU{*this, "HU"};

    dbase::DbTag* m_pTagBrstNr = nullptr;

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagBrstNr; }
};

}  // namespace kestrel
