#pragma once
// Table classes of addresses (ADRESSE), remarks (BEMERKUN), numbered info
// texts (INFODB), other keyed data (SONST), locations (PLZORT), pictures
// (KTRPICT), saved variants (VARIANTE) and the program's users (KTRANWENDER).

#include "foundation/tables/ListModel.h"
#include "foundation/tables/TableObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CAdresseTable : public CTableObject {
public:
    explicit CAdresseTable(CDatenbank& db);

    CCharCol MATCH{*this, "MATCH"}, NAME1{*this, "NAME1"}, NAME2{*this, "NAME2"}, NAME1_SOUN{*this, "NAME1_SOUN"},
        STRASSE{*this, "STRASSE"}, PLZ{*this, "PLZ"}, ORT{*this, "ORT"}, LAND{*this, "LAND"},
        TELEFON{*this, "TELEFON"}, TELEFAX{*this, "TELEFAX"}, ANSPRECH{*this, "ANSPRECH"};
    CMemoCol BEMERKUNG{*this, "BEMERKUNG"};
    CCharCol EMAIL{*this, "EMAIL"}, URL{*this, "URL"};
    CMemoCol DUMMY{*this, "DUMMY"};
    CCharCol HANDY{*this, "HANDY"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // MATCH
    dbase::DbTag* m_pTagSound = nullptr;    // NAME1_SOUN

protected:
    void BindTags() override;
    // none when the open had to build the index
    dbase::DbTag* DefaultTag() const override { return IndexRebuilt() ? nullptr : m_pTagPrimary; }
};

class CBemerkunTable : public CTableObject {
public:
    explicit CBemerkunTable(CDatenbank& db);

    CCharCol MATCH{*this, "MATCH"};
    CMemoCol BEMERKUNG{*this, "BEMERKUNG"}, RTFBEMERK{*this, "RTFBEMERK"};
};

class CInfoDbTable : public CTableObject {
public:
    explicit CInfoDbTable(CDatenbank& db);

    // The text of a number, found with the key "%3d"; none when missing.
    std::optional<std::string> FindInfo(int infoId);

    CNumericCol INFOID{*this, "INFOID"};
    CMemoCol INFO{*this, "INFO"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // STR(INFOID,3)

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

struct SonstEintrag {
    std::string bez;    // BEZ, right-trimmed
    std::string werte;  // WERTE, the memo as it stands
};

class CSonstTable : public CTableObject {
public:
    explicit CSonstTable(CDatenbank& db);

    // The entries of one key (exactly that key), in table order.
    std::vector<SonstEintrag> Entries(std::string_view key);

    CCharCol KEY{*this, "KEY"}, BEZ{*this, "BEZ"};
    CMemoCol WERTE{*this, "WERTE"};

    dbase::DbTag* m_pTagPrimary = nullptr;  // KEY

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPrimary; }
};

class CPlzOrtTable : public CTableObject {
public:
    explicit CPlzOrtTable(CDatenbank& db);

    // The altitude GEOH of the place with that postcode and exactly that
    // name; -99 when there is none. Its LAND goes to land, and its ID to the
    // active document as the project's location (when the table has JPG).
    double GetGeoH(std::string_view plz, std::string_view ort, std::string* land = nullptr);
    // JPG and LIEFER of the place with that ID; both empty when none.
    void GetJpgLieferById(int id, std::string& jpg, std::string& liefer);
    // Lists the places whose postcode begins with plz. When place is empty
    // and something was listed for a postcode, takes and selects the first
    // place and returns true.
    bool FillOrtCombo(std::string_view plz, std::string& place, CListModel& list);

    CCharCol PLZ{*this, "PLZ"}, ORT{*this, "ORT"}, LAND{*this, "LAND"};
    CNumericCol GEOH{*this, "GEOH"};
    CBoolCol HAND{*this, "HAND"};
    CCharCol JPG{*this, "JPG"};
    CNumericCol ID{*this, "ID"};
    CCharCol LIEFER{*this, "LIEFER"};

    dbase::DbTag* m_pTagPlz = nullptr;
    dbase::DbTag* m_pTagKeyOrt = nullptr;
    dbase::DbTag* m_pTagId = nullptr;  // only when the table has the field ID

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPlz; }
};

class CKtrPictTable : public CTableObject {
public:
    explicit CKtrPictTable(CDatenbank& db);

    // The bytes of the picture with that number (an enhanced metafile); none
    // when there is no such picture.
    std::optional<std::string> LoadPicture(int picId);

    CNumericCol PICID{*this, "PICID"};
    CMemoCol PICTURE{*this, "PICTURE"};
    CCharCol KBZ{*this, "KBZ"}, FNAME{*this, "FNAME"};

    dbase::DbTag* m_pTagPicId = nullptr;

protected:
    void BindTags() override;
    dbase::DbTag* DefaultTag() const override { return m_pTagPicId; }
};

class CVarianteTable : public CTableObject {
public:
    explicit CVarianteTable(CDatenbank& db);

    CNumericCol BART{*this, "BART"};
    CCharCol VARIANTE{*this, "VARIANTE"};
    CMemoCol CONFIG{*this, "CONFIG"};
};

class CKtrAnwenderTable : public CTableObject {
public:
    explicit CKtrAnwenderTable(CDatenbank& db);

    CCharCol SNR{*this, "SNR"}, NAME1{*this, "NAME1"}, NAME2{*this, "NAME2"}, STRASSE{*this, "STRASSE"},
        PLZORT{*this, "PLZORT"}, TEL{*this, "TEL"}, FAX{*this, "FAX"}, HANDY{*this, "HANDY"}, EMAIL{*this, "EMAIL"},
        WWW{*this, "WWW"}, NAME3{*this, "NAME3"};
};

}  // namespace kestrel
