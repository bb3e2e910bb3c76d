/*
 * Keeps the address and contact texts of a project and moves them between the file, the edit page
 * and other project objects. The constructor gives most text fields their attributes, and
 * CreatePages hands a copy to the page, so edits do not touch the original directly. Serialize
 * reads older file versions as well and brings their combined town lines into the present form
 * with SplitPlzOrt. A new field has to be considered separately in Serialize, CopyFrom and
 * IsEqual, because each keeps its own list.
 */
#include "app/projekt/Projekt.h"

#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"


namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CProjekt, CObject, 1)

namespace {

// Fixes the arguments that the fields share, leaving the id and, for the two postcodes, a hint and
// a width to the caller.
void setAttributes(CWerte& item, unsigned short id, unsigned short hint = 0, unsigned short width = 8) {
    item.SetAttributes(id, 79, hint, width, WerteKind::kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
}

}  // namespace

CProjekt::CProjekt() {
    setAttributes(m_Nummer, 1203);
    setAttributes(m_Bearbeiter, 1215);
    setAttributes(m_Datum, 1205);
    setAttributes(m_EName1, 1207);
    setAttributes(m_EName2, 1208);
    setAttributes(m_EStrasse, 1209);
    setAttributes(m_EOrt, 1210);
    setAttributes(m_ETelefon, 1212);
    setAttributes(m_EFax, 1213);
    setAttributes(m_EEmail, 1558);
    setAttributes(m_EHandy, 1225);
    setAttributes(m_EAnsprech, 1211);
    setAttributes(m_SName1, 1217);
    setAttributes(m_SName2, 1218);
    setAttributes(m_SStrasse, 1219);
    setAttributes(m_SOrt, 1220);
    setAttributes(m_EPlz, 1544, 266, 40);
    setAttributes(m_SPlz, 1545, 266, 40);
}

// The page holds a plain pointer to the copy, so both go into one PageWithCopy and the copy lives
// as long as the page needs it. Moving the unique_ptr does not move the object, so the pointer
// stays valid. If no page is created, the copy is dropped and the list is unchanged.
void CProjekt::CreatePages(PageList& pages) const {
    auto copy = std::make_unique<CProjekt>();
    copy->CopyFrom(*this);
    std::unique_ptr<IPage> page = CreatePage(PageRequest("CDlgProjektV2", 388, copy.get(), SeiteVon<CProjekt>{copy.get()}));
    if (!page) return;
    pages.push_back(std::make_unique<PageWithCopy<CProjekt>>(std::move(copy), std::move(page)));
}

// The order of the calls is the file format: reading and writing share it, and fields of later
// versions may only be added behind a version test. Writing uses the current version and so passes
// each test; reading stops short of fields the file does not have.
void CProjekt::Serialize(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    const int v = storing ? kCurrentFileVersion : FileVersion();
    for (CWString* t : {&m_Nummer, &m_Bearbeiter, &m_Datum, &m_EName1, &m_EName2, &m_EStrasse, &m_EOrt,
                        &m_ETelefon, &m_EFax, &m_SName1, &m_SName2, &m_SStrasse, &m_SOrt, &m_Anrede})
        t->Serialize(ar);
    if (v >= 6)
        for (CWString* t : {&m_KundenNr, &m_Matchcode, &m_VertreterNr}) t->Serialize(ar);
    if (v >= 20) {
        m_EPlz.Serialize(ar);
        m_SPlz.Serialize(ar);
        if (storing) ar << m_dEmpfaengerHoehe;
        else ar >> m_dEmpfaengerHoehe;
    } else {
        // Before version 20 the postcode stood in front of the town in one text. Both addresses
        // are split after loading, and as those files hold no height, the heights are set to
        // kKeineHoehe.
        std::string plz, ort = m_EOrt.GetValue();
        SplitPlzOrt(plz, ort);
        m_EPlz.SetValue(plz);
        m_EOrt.SetValue(ort);
        plz.clear();
        ort = m_SOrt.GetValue();
        SplitPlzOrt(plz, ort);
        m_SPlz.SetValue(plz);
        m_SOrt.SetValue(ort);
        m_dEmpfaengerHoehe = kKeineHoehe;
        m_dStandortHoehe = kKeineHoehe;
    }
    if (v >= 21)
        for (CWString* t : {&m_Rabatt, &m_EEmail, &m_EInternet}) t->Serialize(ar);
    if (v >= 38) m_EHandy.Serialize(ar);
    if (v >= 41) m_EAnsprech.Serialize(ar);
    if (v >= 51) {
        archive::SerializeInt(ar, m_nStatus);
    } else {
        // Files older than version 51 carry no status, so it is set explicitly instead of keeping
        // what the object held before.
        m_nStatus = 1;
    }
    if (v >= 96) archive::SerializeText(ar, m_strBezirksSchornsteinfeger);
    if (v >= 103)
        for (std::string& t : m_strWeitere) archive::SerializeText(ar, t);
    if (v >= 111) archive::SerializeInt(ar, m_nWeitere);
}

void CProjekt::CopyFrom(const CProjekt& o) {
    if (&o == this) return;
    m_nStatus = o.m_nStatus;
    for (auto [to, from] :
         {std::pair{&m_Nummer, &o.m_Nummer}, {&m_Bearbeiter, &o.m_Bearbeiter}, {&m_Datum, &o.m_Datum},
          {&m_EName1, &o.m_EName1}, {&m_EName2, &o.m_EName2}, {&m_EStrasse, &o.m_EStrasse}, {&m_EOrt, &o.m_EOrt},
          {&m_ETelefon, &o.m_ETelefon}, {&m_EFax, &o.m_EFax}, {&m_EEmail, &o.m_EEmail},
          {&m_EInternet, &o.m_EInternet}, {&m_KundenNr, &o.m_KundenNr}, {&m_Matchcode, &o.m_Matchcode},
          {&m_VertreterNr, &o.m_VertreterNr}, {&m_SName1, &o.m_SName1}, {&m_SName2, &o.m_SName2},
          {&m_SStrasse, &o.m_SStrasse}, {&m_SOrt, &o.m_SOrt}, {&m_Anrede, &o.m_Anrede}, {&m_EPlz, &o.m_EPlz},
          {&m_SPlz, &o.m_SPlz}, {&m_Rabatt, &o.m_Rabatt}})
        to->CopyFrom(*from);
    // These two take over the value alone, unlike the fields in the list above, which go through
    // CopyFrom.
    m_EHandy.SetValue(o.m_EHandy.GetValue());
    m_EAnsprech.SetValue(o.m_EAnsprech.GetValue());
    m_dEmpfaengerHoehe = o.m_dEmpfaengerHoehe;
    m_dStandortHoehe = o.m_dStandortHoehe;
    m_strBezirksSchornsteinfeger = o.m_strBezirksSchornsteinfeger;
    m_strWeitere = o.m_strWeitere;
    m_nWeitere = o.m_nWeitere;
}

// Compares texts only; the status, the heights and m_nWeitere do not affect the answer. The array
// size must match the number of entries: a size set too large would leave null pointers that the
// loop dereferences.
bool CProjekt::IsEqual(const CProjekt& o) const {
    const auto texts = [](const CProjekt& p) {
        return std::array<const std::string*, 28>{
            &p.m_Nummer.GetValue(),    &p.m_Bearbeiter.GetValue(),  &p.m_Datum.GetValue(),
            &p.m_EName1.GetValue(),    &p.m_EName2.GetValue(),      &p.m_EStrasse.GetValue(),
            &p.m_EOrt.GetValue(),      &p.m_ETelefon.GetValue(),    &p.m_EFax.GetValue(),
            &p.m_EEmail.GetValue(),    &p.m_EHandy.GetValue(),      &p.m_EInternet.GetValue(),
            &p.m_EAnsprech.GetValue(), &p.m_KundenNr.GetValue(),    &p.m_Matchcode.GetValue(),
            &p.m_VertreterNr.GetValue(), &p.m_SName1.GetValue(),    &p.m_SName2.GetValue(),
            &p.m_SStrasse.GetValue(),  &p.m_SOrt.GetValue(),        &p.m_Anrede.GetValue(),
            &p.m_EPlz.GetValue(),      &p.m_SPlz.GetValue(),        &p.m_Rabatt.GetValue(),
            &p.m_strBezirksSchornsteinfeger, &p.m_strWeitere[0],   &p.m_strWeitere[1],
            &p.m_strWeitere[2]};
    };
    const auto a = texts(*this);
    const auto b = texts(o);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (*a[i] != *b[i]) return false;
    return true;
}

// Cuts at the first blank: "12345 Bad Musterort" gives "12345" and "Bad Musterort". Without a
// blank the postcode is empty and the town stays whole. The postcode has to be taken out before
// the town is shortened.
void CProjekt::SplitPlzOrt(std::string& plz, std::string& ort) {
    plz.clear();
    const std::size_t blank = ort.find(' ');
    if (blank == std::string::npos) return;
    plz = ort.substr(0, blank);
    ort = ort.substr(blank + 1);
}

// The two lists are paired by position, so entry i of one must mean the same as entry i of the
// other. Source and target are fields of the same project, and only their values are copied.
void KopiereAdresse(CProjekt& projekt, const AdressFelder& von, const AdressFelder& nach) {
    for (std::size_t i = 0; i < von.size(); ++i) (projekt.*nach[i]).SetValue((projekt.*von[i]).GetValue());
}

}  // namespace kestrel
