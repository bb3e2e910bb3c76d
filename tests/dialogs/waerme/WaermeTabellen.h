/*
 * Gives the dialog tests a heat-generator database with contents fixed here, so that expected
 * lists and values do not depend on the shipped product tables. Before each test the fixture reads
 * one fuel number from the loaded fuels, closes the two product tables, writes new ones record by
 * record and installs a database object opened on them. The order matters: the fuel number goes
 * into the records, and the records must be written before the database opens. After the test the
 * installed pointer is cleared before its object is destroyed.
 */
#pragma once
// The heat-generator page on small heat-generator and manufacturer tables
// written here: five manufacturers, seven heat generators (boilers of one
// maker with part load, one in overpressure, open fireplaces).
#include "tests/dialogs/waerme/WaermeSeite.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"

#include <map>

namespace kestrel::test {

using Satz = std::map<std::string, std::string>;

class WaermeDatenbankTest : public WaermeSeiteTest {
protected:
    void SetUp() override {
        WaermeSeiteTest::SetUp();
        // The fuel a new open fireplace starts with (row 3 of its group, the
        // first of the three shipped).
        Db().Brst()->LoadBrennstoffe(ArtWrz::kOffenerKamin);
        // Rows count from 0, so index 3 needs at least four fuels; with three or fewer the first
        // one is taken. The number has to be read before the next load switches the group.
        kaminBrst = BrennstoffDaten().Row(BrennstoffDaten().Count() > 3 ? 3 : 0).BRSTNR;
        Db().Brst()->LoadBrennstoffe(ArtWrz::kHerkoemmlich);
        SetDatenbank(nullptr);
        Db().Herstell()->Close();
        Db().WaermeDB()->Close();
        // A maker lists its fuels as two-digit numbers, each closed by a semicolon, while a heat
        // generator holds one plain number: fuel 7 would be "07;" here and "7" in the other table.
        Schreibe(TableId::Herstell,
                 {{{"HERSTELLER", "Brennwert AG"}, {"VONWAS", "1"}, {"HNR", "2001"}, {"BRST", "01;05;"}},
                  {{"HERSTELLER", "Lüfter GmbH"}, {"VONWAS", "3"}, {"HNR", "2002"}, {"BRST", "01;"}},
                  {{"HERSTELLER", "Kohle KG"}, {"VONWAS", "1"}, {"HNR", "2003"}, {"BRST", "15;"}},
                  {{"HERSTELLER", "Abc Therm"}, {"VONWAS", "1"}, {"HNR", "2004"}, {"BRST", "01;"}},
                  {{"HERSTELLER", "Kamin GmbH"}, {"VONWAS", "1"}, {"HNR", "2005"},
                   {"BRST", text::Format("%02d;", kaminBrst)}}});
        const auto kessel = [](const char* typ, const char* brst, const char* qn) {
            return Satz{{"HERSTELLER", "Brennwert AG"}, {"TYP", typ}, {"BRST", brst}, {"QN", qn},
                        {"QN_TL", "8"}, {"TLFLAG", "1"}, {"ETA", "92"}, {"ETA_TL", "91"}, {"QF", "26"}, {"CO2", "9"},
                        {"CO2_TL", "8"}, {"M", "0.0123"}, {"M_TL", "0.005"}, {"TW", "120"}, {"TW_TL", "80"},
                        {"PW", "5"}, {"PW_TL", "3"}, {"DHW", "0.13"}, {"QFORM", "0"}, {"BAUJAHR", "2020"}, {"BETA", "0.95"}};
        };
        // Starts as a boiler like the others, then PW goes below zero and PWU takes the same
        // amount with a positive sign: 20, and 10 at part load.
        Satz turbo = kessel("Turbo 30", "1", "30");
        turbo["PW"] = "-20";
        turbo["PW_TL"] = "-10";
        turbo["PWU"] = "20";
        turbo["PWU_TL"] = "10";
        Schreibe(TableId::WaermeDB,
                 {kessel("Kessel 24", "1", "24"), kessel("Alpha 12", "1", "12"), kessel("Gas L 18", "5", "18"),
                  {{"HERSTELLER", "Brennwert AG"}, {"TYP", "Leer"}, {"BRST", "1"}},
                  {{"HERSTELLER", "Kamin GmbH"}, {"TYP", "Kamin 80"}, {"BRST", std::to_string(kaminBrst)},
                   {"FEU_BR", "0.8"}, {"FEU_H", "0.6"}},
                  {{"HERSTELLER", "Kamin GmbH"}, {"TYP", "Kamin ohne Maß"}, {"BRST", std::to_string(kaminBrst)},
                   {"QN", "10"}},
                  turbo});
        tabellen = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        tabellen->OpenDatabases();
        SetDatenbank(tabellen.get());
        copy->m_Hersteller.SetValue({});
        copy->m_Typ.SetValue({});
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        tabellen.reset();
        WaermeSeiteTest::TearDown();
    }
    // Creates the table from its schema and fills it. Fields a record does not name stay as
    // appendBlank leaves them, which is how "Leer" manages with three entries. The ASSERT macros
    // return without a value, so this function must stay void.
    static void Schreibe(TableId id, const std::vector<Satz>& saetze) {
        const TableSchema& s = GetTableSchema(id);
        dbase::DbEnvironment env;
        env.settings().safety = false;
        auto table = dbase::DbTable::Create(env, TablePath(id), s.fields, s.tags);
        ASSERT_TRUE(table);
        for (const Satz& r : saetze) {
            ASSERT_EQ(table->appendBlank(), dbase::DbStatus::Ok);
            for (const auto& [name, value] : r) {
                dbase::DbField* f = table->field(name);
                ASSERT_NE(f, nullptr) << name;
                ASSERT_EQ(f->assign(value), 0) << name;
            }
        }
        ASSERT_EQ(table->close(), 0);
    }
    static std::vector<std::string> Eintraege(QComboBox* combo) {
        std::vector<std::string> list;
        for (int i = 0; i < combo->count(); ++i) list.push_back(combo->itemText(i).toStdString());
        return list;
    }
    int kaminBrst = 0;
    std::unique_ptr<CDatenbank> tabellen;
};

}  // namespace kestrel::test
