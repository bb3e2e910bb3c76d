/*
 * Defines the lookups of the text tables on top of CTableObject. Each constructor hands its table
 * slot to the base and calls Construct() in its own body, where the column members exist and
 * virtual calls reach that class's overrides. A lookup selects a tag, seeks a key and reads the
 * columns of the record it lands on, so the selected tag and the current record are state shared
 * by the methods of one table.
 */
#include "foundation/tables/TextTables.h"

#include "foundation/app/KestrelApp.h"
#include "platform/text/Format.h"

namespace kestrel {

using dbase::DbStatus;

CAdresseTable::CAdresseTable(CDatenbank& db) : CTableObject(db, TableId::Adresse, true) { Construct(); }

void CAdresseTable::BindTags() {
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagSound, "SOUND");
}

CBemerkunTable::CBemerkunTable(CDatenbank& db) : CTableObject(db, TableId::Bemerkun, true) { Construct(); }

CInfoDbTable::CInfoDbTable(CDatenbank& db) : CTableObject(db, TableId::InfoDb, false) { Construct(); }

void CInfoDbTable::BindTags() { BindTag(m_pTagPrimary, "PRIMARY"); }

std::optional<std::string> CInfoDbTable::FindInfo(int infoId) {
    SelectTag(m_pTagPrimary);
    // The number is sought as right-aligned text: 7 becomes "  7", as the key STR(INFOID,3) holds
    // it.
    if (Seek(text::Format("%3d", infoId)) != DbStatus::Ok) return std::nullopt;
    return FieldText(INFO);
}

CSonstTable::CSonstTable(CDatenbank& db) : CTableObject(db, TableId::Sonst, false) { Construct(); }

void CSonstTable::BindTags() { BindTag(m_pTagPrimary, "PRIMARY"); }

std::vector<SonstEintrag> CSonstTable::Entries(std::string_view key) {
    std::vector<SonstEintrag> out;
    if (!IsOpen()) return static_cast<void>(NotOpen()), out;
    // The key padded to the field's width, so that "ZETA" does not also find "ZETA2".
    std::string padded(key);
    const int width = Table()->field("KEY") ? Table()->field("KEY")->length() : 5;
    // With a width of 5, "ZETA" is sought as "ZETA ". A longer key is not cut.
    if (static_cast<int>(padded.size()) < width) padded.append(static_cast<std::size_t>(width) - padded.size(), ' ');
    SelectTag(m_pTagPrimary);
    for (DbStatus st = Seek(padded); st == DbStatus::Ok; st = SeekNext(padded))
        out.push_back({FieldText(BEZ), WERTE.Text()});
    return out;
}

CPlzOrtTable::CPlzOrtTable(CDatenbank& db) : CTableObject(db, TableId::PlzOrt, false) { Construct(); }

void CPlzOrtTable::BindTags() {
    BindTag(m_pTagPlz, "PLZ");
    BindTag(m_pTagKeyOrt, "KEYORT");
    // m_pTagId stays null without the field ID, and GetJpgLieferById relies on that test.
    if (Table()->hasField("ID")) BindTag(m_pTagId, "ID");
}

double CPlzOrtTable::GetGeoH(std::string_view plz, std::string_view ort, std::string* land) {
    // An empty postcode returns before land is cleared, so land keeps its content here; a search
    // without a match leaves it empty.
    if (plz.empty()) return -99.0;
    if (land) land->clear();
    SelectTag(m_pTagPlz);
    for (DbStatus st = Seek(plz); st == DbStatus::Ok; st = SeekNext(plz)) {
        // Several places can share a postcode, so the loop goes on until the name matches too.
        if (FieldText(ORT) != ort) continue;
        if (land) *land = FieldText(LAND);
        if (Table()->hasField("JPG")) CKestrelApp::QueryActiveDocument(DocKey::kSetLocationNumber, ID.AsLong());
        return GEOH.AsDouble();
    }
    return -99.0;
}

void CPlzOrtTable::GetJpgLieferById(int id, std::string& jpg, std::string& liefer) {
    jpg.clear();
    liefer.clear();
    if (!m_pTagId) return;
    SelectTag(m_pTagId);
    if (Seek(static_cast<double>(id)) == DbStatus::Ok) {
        jpg = FieldText(JPG);
        liefer = FieldText(LIEFER);
    }
    // Puts back the default tag, also when the seek failed.
    SelectTag(m_pTagPlz);
}

bool CPlzOrtTable::FillOrtCombo(std::string_view plz, std::string& place, CListModel& list) {
    while (list.GetCount() > 0) list.DeleteString(0);
    if (IsOpen()) {
        SelectTag(m_pTagPlz);
        for (DbStatus st = Seek(plz); st == DbStatus::Ok; st = SeekNext(plz)) list.AddString(FieldText(ORT));
    } else {
        NotOpen();
    }
    // A place already given is kept and nothing is selected; the result is true only when place
    // was filled here.
    if (place.empty() && list.GetCount() > 0 && !plz.empty()) {
        place = list.GetLBText(0);
        list.SetCurSel(0);
        return true;
    }
    return false;
}

CKtrPictTable::CKtrPictTable(CDatenbank& db) : CTableObject(db, TableId::KtrPict, false) { Construct(); }

void CKtrPictTable::BindTags() { BindTag(m_pTagPicId, "PICID"); }

std::optional<std::string> CKtrPictTable::LoadPicture(int picId) {
    SelectTag(m_pTagPicId);
    if (Seek(static_cast<double>(picId)) != DbStatus::Ok) return std::nullopt;
    // The string holds its own copy, which stays when the table moves to another record.
    return std::string(PICTURE.Contents());
}

CVarianteTable::CVarianteTable(CDatenbank& db) : CTableObject(db, TableId::Variante, true) { Construct(); }

CKtrAnwenderTable::CKtrAnwenderTable(CDatenbank& db) : CTableObject(db, TableId::KtrAnwender, false) {
    Construct();
}

}  // namespace kestrel
