// The field and tag lists of the seventeen tables, checked against the record
// lengths that the file formats state and against the shipped data sources.

#include "foundation/tables/TableSchemas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kestrel {
namespace {

struct Expected {
    TableId id;
    const char* file;
    std::size_t fields;
    int recordLength;
    std::size_t tags;
};

TEST(TableSchemas, FieldCountsRecordLengthsAndTags) {
    const Expected expected[] = {
        {TableId::Bauart, "BAUART", 43, 378, 2},     {TableId::Material, "MATERIAL", 7, 76, 2},
        {TableId::MatKennw, "MATKENNW", 5, 33, 2},   {TableId::Herstell, "HERSTELL", 14, 551, 2},
        {TableId::WaermeDB, "WAERMEDB", 57, 563, 10}, {TableId::Querschn, "QUERSCHN", 9, 46, 5},
        {TableId::Adresse, "ADRESSE", 16, 560, 2},   {TableId::Bemerkun, "BEMERKUN", 3, 41, 0},
        {TableId::InfoDb, "INFODB", 2, 31, 1},       {TableId::Sonst, "SONST", 3, 66, 1},
        {TableId::PlzOrt, "PLZORT", 8, 164, 3},      {TableId::Sauger, "SAUGER", 13, 193, 3},
        {TableId::ZetaZub, "ZETAZUB", 8, 133, 2},    {TableId::KtrPict, "KTRPICT", 4, 75, 1},
        {TableId::Variante, "VARIANTE", 3, 67, 0},   {TableId::Brst, "BRST", 28, 144, 1},
        {TableId::KtrAnwender, "KTRANWENDER", 11, 407, 0},
    };
    ASSERT_EQ(AllTableSchemas().size(), std::size(expected));
    for (const Expected& e : expected) {
        const TableSchema& s = GetTableSchema(e.id);
        SCOPED_TRACE(e.file);
        EXPECT_EQ(s.fileName, e.file);
        EXPECT_EQ(s.fields.size(), e.fields);
        EXPECT_EQ(s.RecordLength(), e.recordLength);
        EXPECT_EQ(s.tags.size(), e.tags);
        for (const auto& t : s.tags) {
            EXPECT_TRUE(t.filter.empty());
            EXPECT_FALSE(t.unique);
            EXPECT_EQ(t.descending, t.name == "PRIM_E") << t.name;  // the only descending tag
        }
        EXPECT_EQ(FindTableSchema(e.file), &s);
    }
    EXPECT_EQ(GetTableSchema(TableId::Brst).tags[0].expression, "brstnr");
}

// The build tool writes the shipped tables from data/tables/<TABLE>.csv, whose
// first line names the fields in the table's order.
TEST(TableSchemas, ShippedSourcesHaveTheFieldsInOrder) {
    for (const TableSchema& s : AllTableSchemas()) {
        const std::string file = std::string(KESTREL_SOURCE_DIR) + "/data/tables/" + std::string(s.fileName) + ".csv";
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        std::string header;
        std::getline(in, header);
        std::string names;
        for (const auto& f : s.fields) names += (names.empty() ? "" : ",") + f.name;
        EXPECT_EQ(header, names) << file;
    }
}

}  // namespace
}  // namespace kestrel
