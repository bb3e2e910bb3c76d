// The heat generator and the manufacturers' database: a record of WAERMEDB
// into the heat generator, the look-up by manufacturer, type, fuel and
// output, and the import of the appliance section of a text interface file.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbExpression.h"
#include "platform/text/Format.h"

#include <cstdlib>

namespace kestrel {

namespace {

// Section of the interface file from which ReadSchnittstelle reads each of its keys, so it has to
// match the file's section name exactly.
constexpr std::string_view kSchnittstelle = "Feuerstätte-1";

// Strips trailing blanks, as dBase pads character fields to their full width. An untrimmed name
// would differ from typed text, for example when FindInWaermeDb compares the year.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Takes a value together with its state from a pair of columns, so that the state stored with the
// value survives the round trip through WriteWaermeDb.
void valueAndState(CWDouble& item, const CColumn& value, const CColumn& state) {
    item.SetValue(value.AsDouble());
    item.SetState(static_cast<short>(state.AsLong()));
}

// The fuel number of the interface file's fuel and burner texts.
int brennstoffNummer(const std::string& brennstoff, const std::string& brennerArt) {
    // The comparison is exact: a missing burner text or another spelling counts as a burner with a
    // fan. Oil and wood ignore it.
    const bool ohneGeblaese = brennerArt == "ohne Gebläse";
    if (brennstoff == "Erdgas" || brennstoff == "Stadtgas") return ohneGeblaese ? 1 : 0;
    if (brennstoff == "Flüssiggas/-Luftgemisch") return ohneGeblaese ? 5 : 4;
    if (brennstoff == "Heizöl") return 6;
    if (brennstoff == "Holz") return 11;
    // A fuel text not listed here gets number 0, the same as natural gas with a fan burner.
    return 0;
}

}  // namespace

// Expands a short year to four digits, so that FindInWaermeDb can compare it with the record's
// year. Four-digit years come back unchanged.
std::string CWaerme::BaujahrText(std::string_view baujahr) {
    std::string year(baujahr);
    // An empty year says nothing; a one-digit year is a year of its decade.
    if (year.empty()) return year;
    if (year.size() == 1) year.insert(0, "0");
    // Two-digit years turn at 50: "49" becomes "2049" and "50" becomes "1950". The digit "5" was
    // padded to "05" just before and so becomes "2005".
    if (year.size() <= 3) year.insert(0, std::atoi(year.c_str()) < 50 ? "20" : "19");
    return year;
}

// Overwrites the heat generator with the record on which the table stands, including the
// manufacturer, type, year, fuel and output that FindInWaermeDb searches by. Callers who still
// need their own input must save it first.
void CWaerme::ReadWaermeDb(const CWaermeDBTable& t) {
    if (!m_pSettings) m_pSettings = AktiveAufBauE();
    // The table holds a fuel number, the heat generator an index into the fuel table.
    // WriteWaermeDb goes back through GetBrennstoffNummer.
    m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(t.BRST.AsInt()));
    m_dQnVL.SetValue(t.QN.AsDouble());
    valueAndState(m_dQfVL, t.QF, t.QF_F);
    valueAndState(m_dEtaVL, t.ETA, t.ETA_F);
    valueAndState(m_dCO2VL, t.CO2, t.CO2_F);
    valueAndState(m_dMVL, t.M, t.M_F);
    m_dTwVL.SetValue(t.TW.AsDouble());
    valueAndState(m_dPwVL, t.PW, t.PW_F);
    m_dPwoVL.SetValue(t.PWU.AsDouble());
    // The part-load columns below are read whatever this flag says, while WriteWaermeDb fills them
    // only where the flag is set.
    m_TeillastErlaubt.SetValue(t.TLFLAG.AsInt());
    m_dQnTL.SetValue(t.QN_TL.AsDouble());
    valueAndState(m_dQfTL, t.QF_TL, t.QF_F_TL);
    valueAndState(m_dEtaTL, t.ETA_TL, t.ETA_F_TL);
    valueAndState(m_dCO2TL, t.CO2_TL, t.CO2_F_TL);
    valueAndState(m_dMTL, t.M_TL, t.M_F_TL);
    m_dTwTL.SetValue(t.TW_TL.AsDouble());
    valueAndState(m_dPwTL, t.PW_TL, t.PW_F_TL);
    m_dPwoTL.SetValue(t.PWU_TL.AsDouble());
    m_QForm.SetValue(t.QFORM.AsInt());
    m_dDHW.SetValue(t.DHW.AsDouble());
    m_dL1.SetValue(t.L1.AsDouble());
    m_dL2.SetValue(t.L2.AsDouble());
    // DHA and PFMAX may be absent from the table that is open. An unbound column counts as 0 here,
    // and WriteWaermeDb skips it.
    m_dDHA.SetValue(t.DHA.IsBound() ? t.DHA.AsDouble() : 0.0);
    m_dFeuBr.SetValue(t.FEU_BR.AsDouble());
    m_dFeuH.SetValue(t.FEU_H.AsDouble());
    // The area has no column of its own in this exchange and is derived from width and height, so
    // both must be set before this line.
    m_dFeuFlaeche.SetValue(m_dFeuBr.GetValue() * m_dFeuH.GetValue());
    m_Hersteller.SetValue(trimRight(t.HERSTELLER.Text()));
    m_Typ.SetValue(trimRight(t.TYP.Text()));
    m_Baujahr.SetValue(trimRight(t.BAUJAHR.Text()));
    m_nVolumenEingabe = t.VOLFLAG.AsInt();
    m_nO2Eingabe = t.VOLO2.AsInt();
    m_nUeberdruckEingabe = t.PWUFLAG.AsInt();
    m_dLuftVerhaeltnis.SetValue(t.BETA.AsDouble());
    m_LuftAnschluss.SetValue(t.KONZ.AsInt());
    m_CENR.SetValue(trimRight(t.CENR.Text()));

    m_StandardKessel.SetValue(0);
    // For an open fireplace the air ratio is a preset and is calculated at once; for the other
    // kinds the BETA value just read stands as a user's entry. This must follow the reading of
    // BETA.
    if (GetArtWrz() == ArtWrz::kOffenerKamin) {
        m_dLuftVerhaeltnis.SetState(kStatePreset);
        CalcLuftverhaeltnis();
    } else {
        m_dLuftVerhaeltnis.SetState(kStateUser);
    }
    // One column serves both loads, and 0 stands for no limit given, which also clears the flag.
    // WriteWaermeDb accordingly stores the full-load value alone.
    const double pfmax = t.PFMAX.IsBound() ? t.PFMAX.AsDouble() : 0.0;
    m_dMaxUnterdruckVL.SetValue(pfmax);
    m_dMaxUnterdruckTL.SetValue(pfmax);
    m_MaxUnterdruckAngabe.SetValue(pfmax != 0.0 ? 1 : 0);

    // Area, perimeter and hydraulic diameter start from the present values and are stored back
    // after the call. DHW, L1, L2 and QFORM must already come from the record, as the results
    // follow from them.
    double area = m_dStutzenFlaeche.GetValue(), umfang = m_dStutzenUmfang.GetValue(), dh = m_dDHW.GetValue();
    CalcQuerschnitt(m_dDHW.GetValue(), m_dL1.GetValue(), m_dL2.GetValue(), m_QForm.GetValue(), area, umfang, dh);
    m_dStutzenFlaeche.SetValue(area);
    m_dStutzenUmfang.SetValue(umfang);
    m_dDHW.SetValue(dh);
}

// Fills the columns of the table's record from this heat generator, the counterpart of
// ReadWaermeDb. It does not stop at a failing column: the rest are still assigned, and the first
// error code is returned, or 0 if there was none. Calling for the record to be added or saved is
// left to the caller.
int CWaerme::WriteWaermeDb(CWaermeDBTable& t, int wrzNr) const {
    int fehler = 0;
    const auto zahl = [&fehler](CColumn& column, double value) {
        // The test for fehler == 0 keeps the first error; a later one does not replace it.
        if (const int rc = column.AssignDouble(value); rc != 0 && fehler == 0) fehler = rc;
    };
    const auto text = [&fehler](CColumn& column, std::string_view value) {
        if (const int rc = column.Assign(value); rc != 0 && fehler == 0) fehler = rc;
    };
    // The columns of one load: values, and states of what the maker may not have given.
    const auto last = [&zahl](std::initializer_list<std::pair<CColumn*, const CWDouble*>> werte,
                              std::initializer_list<std::pair<CColumn*, const CWDouble*>> zustaende) {
        for (const auto& [column, item] : werte) zahl(*column, item->GetValue());
        // A state goes into its column as a plain number, which valueAndState turns back into a
        // short on reading.
        for (const auto& [column, item] : zustaende) zahl(*column, item->GetState());
    };
    zahl(t.BRST, GetBrennstoffNummer());
    zahl(t.BRENNSTOFF, -1);
    last({{&t.QN, &m_dQnVL}, {&t.QF, &m_dQfVL}, {&t.ETA, &m_dEtaVL}, {&t.CO2, &m_dCO2VL}, {&t.M, &m_dMVL},
          {&t.TW, &m_dTwVL}, {&t.PW, &m_dPwVL}, {&t.PWU, &m_dPwoVL}},
         {{&t.QF_F, &m_dQfVL}, {&t.ETA_F, &m_dEtaVL}, {&t.CO2_F, &m_dCO2VL}, {&t.M_F, &m_dMVL}, {&t.PW_F, &m_dPwVL}});
    zahl(t.TLFLAG, m_TeillastErlaubt.GetValue());
    // Without part load these columns are left as they are in the record, so a caller who reuses a
    // record must not expect them to be cleared.
    if (m_TeillastErlaubt.GetValue() != 0)
        last({{&t.QN_TL, &m_dQnTL}, {&t.QF_TL, &m_dQfTL}, {&t.ETA_TL, &m_dEtaTL}, {&t.CO2_TL, &m_dCO2TL},
              {&t.M_TL, &m_dMTL}, {&t.TW_TL, &m_dTwTL}, {&t.PW_TL, &m_dPwTL}, {&t.PWU_TL, &m_dPwoTL}},
             {{&t.QF_F_TL, &m_dQfTL}, {&t.ETA_F_TL, &m_dEtaTL}, {&t.CO2_F_TL, &m_dCO2TL}, {&t.M_F_TL, &m_dMTL},
              {&t.PW_F_TL, &m_dPwTL}});
    zahl(t.QFORM, m_QForm.GetValue());
    zahl(t.DHW, m_dDHW.GetValue());
    zahl(t.L1, m_dL1.GetValue());
    zahl(t.L2, m_dL2.GetValue());
    if (t.DHA.IsBound()) zahl(t.DHA, m_dDHA.GetValue());
    zahl(t.FEU_BR, m_dFeuBr.GetValue());
    zahl(t.FEU_H, m_dFeuH.GetValue());
    text(t.HERSTELLER, m_Hersteller.GetValue());
    text(t.TYP, m_Typ.GetValue());
    text(t.BAUJAHR, m_Baujahr.GetValue());
    // The sound code is derived from the type written just above, so both columns have to change
    // together.
    text(t.TYPSOUND, CDatenbank::SoundexCode(m_Typ.GetValue()));
    zahl(t.VOLFLAG, m_nVolumenEingabe);
    zahl(t.VOLO2, m_nO2Eingabe);
    zahl(t.PWUFLAG, m_nUeberdruckEingabe);
    // A logical column needs AssignBool and so cannot go through the helpers above; the rule of
    // keeping the first error is repeated here.
    if (const int rc = t.HAND.AssignBool(true); rc != 0 && fehler == 0) fehler = rc;
    if (t.BETA.IsBound()) zahl(t.BETA, m_dLuftVerhaeltnis.GetValue());
    zahl(t.KONZ, m_LuftAnschluss.GetValue());
    text(t.CENR, m_CENR.GetValue());
    // The number comes from the caller, not from the heat generator, and ReadWaermeDb does not
    // read it back.
    zahl(t.WRZNR, wrzNr);
    if (t.PFMAX.IsBound()) zahl(t.PFMAX, m_dMaxUnterdruckVL.GetValue());
    return fehler;
}

// Reads the record on which the open table currently stands. Without a database, or with the table
// closed, the heat generator keeps its values and nothing is reported.
void CWaerme::ReadWaermeDb() {
    CDatenbank* db = GetDatenbank();
    if (CWaermeDBTable* table = db ? db->WaermeDB() : nullptr; table && table->IsOpen()) ReadWaermeDb(*table);
}

// Looks up manufacturer, type, fuel and nominal output, and takes over the first match. The year
// is not part of the filter and serves later to decide whether to warn of several matches. On each
// failing path the entered values stay, m_nInDatenbank becomes 0 and the status faulty.
void CWaerme::FindInWaermeDb() {
    // Every outside text goes in as a quoted literal: a name with an
    // apostrophe or a quote stays a name and cannot change the filter.
    const std::string filter =
        "Hersteller = " + dbase::QuoteText(m_Hersteller.GetValue()) + " .and. Typ = " +
        dbase::QuoteText(m_Typ.GetValue()) +
        text::Format(" .and. Brst = %ld .and. Qn=%f", static_cast<long>(GetBrennstoffNummer()), m_dQnVL.GetValue());
    // Must be taken before ReadWaermeDb, which replaces m_Baujahr with the record's year.
    const std::string year = BaujahrText(m_Baujahr.GetValue());

    CDatenbank* db = GetDatenbank();
    if (db) db->SetWaermeDbOpen(true);
    CWaermeDBTable* table = db ? db->WaermeDB() : nullptr;
    // A table that cannot be read is a table error, not an unknown heat
    // generator: the table layer reports it; the values were not looked up.
    const bool lesbar = table && table->IsOpen();
    // With a database object the error goes through its own report; without one the same error
    // text and table path are shown directly.
    if (!lesbar) {
        constexpr int kNotOpen = static_cast<int>(dbase::DbError::NotOpen);
        if (db)
            db->ReportLocation(kNotOpen, 0, TablePath(TableId::WaermeDB));
        else
            MessageBox(dbase::DescribeError(kNotOpen) + "\n" + TablePath(TableId::WaermeDB), MsgButtons::Ok,
                       MsgIcon::Error, dbase::kErrorCaption);
    }
    // The query is set only on a readable table, so the null pointer is not touched. The 0 given
    // otherwise does not mean success: lesbar is tested again below.
    const int abfrage = lesbar ? table->SetQuery(filter) : 0;
    const dbase::DbStatus erster = lesbar && abfrage == 0 ? table->QueryTop() : dbase::DbStatus::Error;
    if (!lesbar || abfrage != 0 || erster == dbase::DbStatus::Error) {
        m_nInDatenbank = 0;
        m_nStatus = kStatusFaulty;
        return;
    }
    // A query that ran but gave no record is the one case that is reported as an unknown heat
    // generator.
    const bool found = erster == dbase::DbStatus::Ok && !table->Eof();
    if (!found) {
        MessageBox(text::Format("Folgende Feuerstätte wurde in der Datenbank nicht gefunden:\n%s\n%s\n%s\n%s\n"
                                "Überprüfen Sie bitte, die Schreibweise der Feuerstätte.",
                                m_Hersteller.GetValue(), m_Typ.GetValue(), year, " "));
        m_nInDatenbank = 0;
        m_nStatus = kStatusFaulty;
        return;
    }
    ReadWaermeDb(*table);
    // A matching year settles the choice, so further matches are not looked for. Otherwise the
    // first record may be the wrong one of several, and the user is warned.
    if (year != m_Baujahr.GetValue()) {
        // Counting stops at 2, since the message needs just the fact of a second match. The skip
        // moves the table off the record taken over, which does no harm to the values already
        // read.
        int count = 1;
        while (count < 2 && table->QuerySkip(1) == dbase::DbStatus::Ok && !table->Eof()) ++count;
        if (count > 1)
            MessageBox(text::Format("In der Datenbank kommt folgender Wärmeerzeuger:\n%s\n%s\n%s\n%s\nmehrfach vor.\n"
                                    "Überprüfen Sie bitte, ob die richtige Feuerstätte gesetzt wurde.",
                                    m_Hersteller.GetValue(), m_Typ.GetValue(), year, " "));
    }
    // A match found now stands, whatever an earlier look-up said.
    m_nInDatenbank = 1;
    m_nStatus = CheckWerte(nullptr) != 0 ? kStatusFaulty : kStatusValid;
}

// Copies the search keys and the year, then looks them up here, so that the remaining values come
// from the database and not from the other heat generator.
void CWaerme::CopyTypeAndFind(const CWaerme& other) {
    m_Hersteller.SetValue(other.m_Hersteller.GetValue());
    m_Typ.SetValue(other.m_Typ.GetValue());
    m_Brennstoff.SetValue(other.m_Brennstoff.GetValue());
    m_Baujahr.SetValue(other.m_Baujahr.GetValue());
    m_dQnVL.SetValue(other.m_dQnVL.GetValue());
    FindInWaermeDb();
}

// Resets the heat generator, takes the search keys from the file and lets FindInWaermeDb supply
// the rest. If nothing is found, the values from the file remain.
void CWaerme::ReadSchnittstelle(const std::filesystem::path& file) {
    // Back to a new heat generator; its place in the system (number pair) stays.
    {
        // The settings pointer is handed to the fresh object so that CopyFrom does not lose it;
        // the number pair is saved beforehand for the same reason.
        const CWaerme fresh(m_pSettings);
        const int nummer = m_nNummer, subNummer = m_nSubNummer;
        CopyFrom(fresh);
        m_nNummer = nummer;
        m_nSubNummer = subNummer;
    }
    const std::string path = file.string();
    auto text = [&](std::string_view key) { return CKestrelApp::ReadPrivateProfileString(kSchnittstelle, key, "", path); };
    auto number = [&](std::string_view key) { return CKestrelApp::ReadPrivateProfileDouble(kSchnittstelle, key, path, 0.0); };
    m_Hersteller.SetValue(text("Hersteller"));
    m_Typ.SetValue(text("Typ"));
    m_Baujahr.SetValue(text("Baujahr"));
    m_dQnVL.SetValue(number("QN"));
    // A file without QN, or with 0 there, falls back to QNMAX. The result is a search key and must
    // stand before the look-up.
    if (m_dQnVL.GetValue() == 0.0) m_dQnVL.SetValue(number("QNMAX"));
    m_dQnTL.SetValue(number("QNMIN"));
    const std::string brennerArt = text("BrennerArt");
    const std::string brennstoff = text("Brennstoff");
    m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(brennstoffNummer(brennstoff, brennerArt)));
    FindInWaermeDb();
    // Replaces the status set by the look-up: here the values alone decide. Whether the database
    // had the appliance remains in m_nInDatenbank.
    m_nStatus = CheckWerte(nullptr) != 0 ? kStatusFaulty : kStatusValid;
}

}  // namespace kestrel
