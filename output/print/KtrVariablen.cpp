/*
 * Turns document data into named print variables through the IDruckJob interface, without knowing
 * the engine behind it. Header and section variables are declared for any document, with blanks or
 * dashes where data is absent. Result variables need a head and a finished calculation. Nothing is
 * kept between calls, and the document is only read.
 */
#include "output/print/KtrVariablen.h"

#include "app/doc/KestrelDoc.h"
#include "app/start/StartValues.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"

namespace kestrel::druck {

namespace {

void text(IDruckJob& job, std::string_view name, std::string_view value) {
    job.DefineVariable(name, value, DruckTyp::kText);
}

// Keeps an empty result visible as a dash instead of a gap in the form.
std::string strichWennLeer(std::string s) { return s.empty() ? "-" : s; }

}  // namespace

DruckProjekt ProjektVon(const CKestrelDoc& doc) {
    const CProjekt& p = doc.m_Projekt;
    return {p.m_Nummer.GetValue(), p.m_Anrede.GetValue(), p.m_EAnsprech.GetValue(), p.m_Bearbeiter.GetValue()};
}

void KopfVariablen(IDruckJob& job, const CKestrelDoc& doc) {
    const std::string kopf = CKestrelApp::GetProfileString("LuL", "Kopfdruck", "1");
    const std::string absender = CKestrelApp::GetProfileString("LuL", "Absenderdruck", "1");
    const AnwenderDaten& a = Anwender();
    // Paired by position with AnwenderDaten::kKeys, whose size drives the loop below. A new key
    // needs its name here at the same place; otherwise values shift to wrong names or the loop
    // reads past the array.
    const char* const anwender[] = {"AnwName1", "AnwName2", "AnwName3", "AnwStr", "AnwPLZOrt",
                                    "AnwTel",   "AnwFax",   "AnwHandy", "eMail",  "WWW"};
    for (std::size_t i = 0; i < AnwenderDaten::kKeys.size(); ++i) text(job, anwender[i], a.At(i));
    text(job, "Version", kProgramVersion);
    const CProjekt& p = doc.m_Projekt;
    const DruckProjekt projekt = ProjektVon(doc);
    text(job, "PrNr", p.m_Nummer.GetValue());
    text(job, "Bearbeiter", p.m_Bearbeiter.GetValue());
    text(job, "Datum", p.m_Datum.GetValue());
    text(job, "EmpName1", p.m_EName1.GetValue());
    text(job, "EmpName2", p.m_EName2.GetValue());
    text(job, "EmpAnsprech", EmpAnsprech(projekt));
    text(job, "EmpStr", p.m_EStrasse.GetValue());
    text(job, "EmpTel", p.m_ETelefon.GetValue());
    text(job, "EmpFax", p.m_EFax.GetValue());
    text(job, "EmpTelFaxf", EmpTelFaxf(p.m_ETelefon.GetValue(), p.m_EFax.GetValue()));
    text(job, "EmpEMail", p.m_EEmail.GetValue());
    text(job, "EmpURL", p.m_EInternet.GetValue());
    text(job, "EmpHandy", p.m_EHandy.GetValue());
    // The blank is added unconditionally, so a project without postcode and town gives a single
    // space, not an empty text.
    text(job, "EmpPLZOrt", p.m_EPlz.GetValue() + " " + p.m_EOrt.GetValue());
    text(job, "StoName1", p.m_SName1.GetValue());
    text(job, "StoName2", p.m_SName2.GetValue());
    text(job, "StoStr", p.m_SStrasse.GetValue());
    text(job, "StoPLZOrt", p.m_SPlz.GetValue() + " " + p.m_SOrt.GetValue());
    job.DefineVariable("Kopfdruck", kopf, DruckTyp::kBoolean);
    job.DefineVariable("Absenderdruck", absender, DruckTyp::kBoolean);
    const bool offen = doc.m_AufBau.GetOffeneFeuerstaette() != 0;
    job.DefineVariable("Flag_OffKam", offen ? "1" : "0", DruckTyp::kBoolean);
    // The size of the first heat generator: its rated output at full load.
    std::string groesse, groesseE;
    // Without a heat generator both texts stay empty but are still declared, so the layout finds
    // the names. The label and the value with its unit are separate variables.
    if (const CWaerme* w = doc.GetWaermeAt(0)) {
        groesse = "- " + LoadString(10342) + " :";
        groesseE = w->m_dQnVL.GetText(false) + " " + std::string(w->m_dQnVL.GetUnitName());
    }
    text(job, "WrzGroesse", groesse);
    text(job, "WrzGroesseE", groesseE);
    text(job, "Anordnung", doc.FormatAnlagenText(1));
    text(job, "Verlauf", doc.FormatAnlagenText(2));
}

void AbschnittVariablen(IDruckJob& job, const CKestrelDoc& doc) {
    // A missing pipe yields "- " without an approval text. The connecting piece is asked for only
    // if there is at least one; otherwise it is a plain "-".
    const auto typ = [](const CRohr* r) { return r ? "- " + r->GetZulassung() : std::string("- "); };
    text(job, "S_Herst_1", "-");
    text(job, "S_Typ_1", typ(doc.GetSchorn(0)));
    text(job, "V_Herst_1", "-");
    text(job, "V_Typ_1", doc.GetVerbAnzahl() > 0 ? typ(doc.GetVerb(0)) : std::string("-"));
    // These flags start as false, so that the parts depending on them stay out until a later step
    // turns them on.
    for (const char* name : {"RaumLuft", "RaumLuftSeite1", "Sauger"}) job.DefineVariable(name, "0", DruckTyp::kBoolean);
}

void ErgebnisVariablen(IDruckJob& job, const CKestrelDoc& doc) {
    const CSKopf* kopf = doc.GetKopf();
    if (!kopf || CalculatedFlag() == 0) return;
    ErgebnisCursor cursor;
    std::string value, key;
    bool ok = true;
    // Collected first, because the overall verdict is known only after the last pair, while
    // "FunktionOK" is declared ahead of the single values.
    std::vector<std::pair<std::string, std::string>> werte;
    while (kopf->ErgebnisWert(cursor, value, key)) {
        // The verdicts "Fkt_…" are "ja" or "nein" (part load after a "/").
        if (key.rfind("Fkt_", 0) == 0 && value.find(LoadString(253)) != std::string::npos) ok = false;
        werte.emplace_back(key, strichWennLeer(value));
    }
    job.DefineVariable("FunktionOK", ok ? "1" : "0", DruckTyp::kBoolean);
    for (const auto& [k, v] : werte) text(job, k, v);
}

}  // namespace kestrel::druck
