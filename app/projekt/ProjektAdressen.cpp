/*
 * Carries address data between the project and two outside libraries, using one array of text
 * buffers for the address library. Fetching and storing the recipient share one table that pairs
 * buffers with project fields, so both directions stay in step, while a fetched site takes only
 * five buffers. Each call loads its library anew, and the failure returns come before the project
 * is written, so a failed call leaves its fields as they were. The address library's folder can be
 * redirected by an INI file; the sweep search is loaded from the program folder.
 */
#include "app/projekt/ProjektAdressen.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/TextTables.h"
#include "foundation/util/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/shell/AdressBibliothek.h"

#include <charconv>
#include <optional>

namespace kestrel {

namespace {

constexpr const char* kNichtInitialisiert = "Kann Adressdatenbank nicht initalisieren !";
constexpr std::size_t kMaxOrdner = 260;

// The buffers of the address library, by their place in the call.
enum Puffer : std::size_t {
    // The order is part of the library call: an entry inserted in the middle would shift the
    // buffers after it. kFrei keeps its initial text in both calls.
    kModus, kSchluessel, kFrei, kText2, kName1, kName2, kStrasse, kPlz, kOrt, kTelefon, kFax, kHandy, kEmail,
    kInternet, kAnsprech
};

// The recipient's values in the buffers; the address key is the customer
// number, the second address text the match code.
struct PufferFeld {
    Puffer puffer;
    CWString CProjekt::*feld;
};
// Read by Holen and Speichern alike, so a row added here is both fetched and stored. kModus is
// left out because it steers the call and is no project data.
constexpr PufferFeld kEmpfaengerPuffer[] = {
    {kSchluessel, &CProjekt::m_KundenNr}, {kText2, &CProjekt::m_Matchcode},  {kName1, &CProjekt::m_EName1},
    {kName2, &CProjekt::m_EName2},        {kStrasse, &CProjekt::m_EStrasse}, {kPlz, &CProjekt::m_EPlz},
    {kOrt, &CProjekt::m_EOrt},            {kTelefon, &CProjekt::m_ETelefon}, {kFax, &CProjekt::m_EFax},
    {kHandy, &CProjekt::m_EHandy},        {kEmail, &CProjekt::m_EEmail},     {kInternet, &CProjekt::m_EInternet},
    {kAnsprech, &CProjekt::m_EAnsprech}};

// The mode the library returned, when it is a whole number.
std::optional<int> Modus(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // An empty or blank text has to leave here, before last is used to form the end pointer.
    if (first == std::string::npos) return std::nullopt;
    int value = 0;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(text.data() + first, end, value);
    // The number must fill the whole trimmed text: " 1 " gives 1, while "1a" stops before the end
    // and "+1" is not accepted by from_chars. A number too large for int also counts as none.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

double Hoehe(CPlzOrtTable* orte, const CWString& plz, const CWString& ort) {
    return orte ? orte->GetGeoH(plz.GetValue(), ort.GetValue()) : CProjekt::kKeineHoehe;
}

}  // namespace

// The project is held by reference and must outlive this object.
CProjektAdressen::CProjektAdressen(CProjekt& projekt, std::filesystem::path programFolder)
    : m_Projekt(projekt), m_ProgramFolder(programFolder.empty() ? std::filesystem::path(GetProgramDir())
                                                                : std::move(programFolder)) {}

std::filesystem::path CProjektAdressen::AdressOrdner() const {
    const std::filesystem::path ini = profile::FindNoCase(m_ProgramFolder, "TamoHANDEL.INI");
    const std::string root = profile::ReadString(ini.string(), "Datenbank", "Root", "", kMaxOrdner);
    if (root.empty()) return m_ProgramFolder;
    // Written on Windows with "\"; a relative folder counts from the program folder.
    std::string folder = root;
    // Outside Windows a backslash is an ordinary character of a file name, so "Daten\Adr" would be
    // one folder name instead of two levels.
    for (char& c : folder)
        if (c == '\\') c = '/';
    const std::filesystem::path path(folder);
    return path.is_absolute() ? path : m_ProgramFolder / path;
}

CProjektAdressen::Geholt CProjektAdressen::Holen(CPlzOrtTable* orte) {
    const auto library = shell::CAdressBibliothek::Load(AdressOrdner(), shell::CAdressBibliothek::kDateiName);
    // kModus works both ways: it goes in as "1" and is read again after the call as the library's
    // answer.
    shell::AdressTexte t{};
    t[kModus] = "1";
    t[kSchluessel] = m_Projekt.m_KundenNr.GetValue();
    if (!library || !library->Adresse("GetAdresse", t)) {
        MessageBox(kNichtInitialisiert);
        return Geholt::kNichts;
    }
    const std::optional<int> modus = Modus(t[kModus]);
    if (!modus || *modus == -1) return Geholt::kNichts;
    CProjekt& p = m_Projekt;
    if (*modus != 0) {
        // Paired by index with kStandortAdresse, so both must keep the order name 1, name 2,
        // street, postcode, place. The customer number and match code belong to the recipient and
        // stay unchanged for a site.
        constexpr Puffer kAdresse[] = {kName1, kName2, kStrasse, kPlz, kOrt};
        for (std::size_t i = 0; i < kStandortAdresse.size(); ++i) (p.*kStandortAdresse[i]).SetValue(t[kAdresse[i]]);
        // Looked up after the copy, because it reads the postcode and place just taken over.
        p.m_dStandortHoehe = Hoehe(orte, p.m_SPlz, p.m_SOrt);
        return Geholt::kStandort;
    }
    // All rows are written, so an empty buffer also replaces what the recipient's field held.
    for (const PufferFeld& f : kEmpfaengerPuffer) (p.*f.feld).SetValue(t[f.puffer]);
    p.m_dEmpfaengerHoehe = Hoehe(orte, p.m_EPlz, p.m_EOrt);
    return Geholt::kEmpfaenger;
}

bool CProjektAdressen::Speichern() {
    const auto library = shell::CAdressBibliothek::Load(AdressOrdner(), shell::CAdressBibliothek::kDateiName);
    shell::AdressTexte t{};
    t[kModus] = "1";
    for (const PufferFeld& f : kEmpfaengerPuffer) t[f.puffer] = (m_Projekt.*f.feld).GetValue();
    if (!library || !library->Adresse("SetAdresse", t)) {
        MessageBox(kNichtInitialisiert);
        return false;
    }
    // Only the key is taken back; the next Holen or Speichern sends it again.
    m_Projekt.m_KundenNr.SetValue(t[kSchluessel]);
    return true;
}

bool CProjektAdressen::BsmVorhanden() const {
    return shell::CAdressBibliothek::Vorhanden(m_ProgramFolder, shell::CAdressBibliothek::kBsmDateiName);
}

bool CProjektAdressen::BsmSuchen() {
    const auto library = shell::CAdressBibliothek::Load(m_ProgramFolder, shell::CAdressBibliothek::kBsmDateiName);
    if (!library) return false;
    CProjekt& p = m_Projekt;
    // The choice is made once for all three values, so the two addresses never mix: a site with a
    // postcode but no street gives the recipient's postcode, place and street.
    const bool standort = !p.m_SPlz.GetValue().empty() && !p.m_SStrasse.GetValue().empty();
    const CWString& plz = standort ? p.m_SPlz : p.m_EPlz;
    const CWString& ort = standort ? p.m_SOrt : p.m_EOrt;
    const CWString& strasse = standort ? p.m_SStrasse : p.m_EStrasse;
    const auto antwort =
        library->AdresseBsm(plz.GetValue(), ort.GetValue(), strasse.GetValue(), p.m_strBezirksSchornsteinfeger);
    if (!antwort) return false;
    p.m_strBezirksSchornsteinfeger = *antwort;
    return true;
}

}  // namespace kestrel
