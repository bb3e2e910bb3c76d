/*
 * Derives six short class texts from two calculation states and a fuel, and joins them into one
 * designation. Compose is the entry point: it stores the addition flag first, because the pressure
 * and condensate steps read it, then runs the six setters and joins their results last. Each
 * setter writes one string member and can run alone, but the joined text follows only through
 * Compose. The condensate and corrosion classes also ask the active structure, so equal arguments
 * can give different texts in different documents.
 */
#include "calc/klassifizierung/Klassifizierung.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/rechnen/Rechnen.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrennstoffDaten.h"

#include <array>
#include <cmath>
#include <utility>

namespace kestrel {
namespace {

constexpr unsigned short kBezeichnungId = 1046;

// Three setters branch on this number. Temperature and soot-fire class treat groups 1 and 2 alike,
// while the corrosion class tells them apart.
int fuelGroup(int fuelIndex) { return BrennstoffDaten().Row(fuelIndex).GRUPPE; }

// A null object passes through the cast as null, and an object that does not implement the
// interface gives null too, so the caller has to test the result.
const IAufBauEFeuerstaette* aktiveFeuerstaette() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kStructure);
    return dynamic_cast<const IAufBauEFeuerstaette*>(object);
}

}  // namespace

CKlassifizierung::CKlassifizierung() {
    m_Bezeichnung.SetAttributes(kBezeichnungId, 0, kHintHilfe, WerteCaps::kHelp, WerteKind::kAny, 0, 0, 0,
                                kStateUser, 0, 0.0, 0.0, 0);
}

void CKlassifizierung::Compose(const CRechnen& stateA, const CRechnen& stateB, double pz, int fuelIndex,
                               bool flag) {
    m_bDruckZuschlag = flag ? 1 : 0;
    SetTemperaturklasse(stateA.m_dTe.GetValue(), fuelIndex);
    SetDruckklasse(stateB.m_dPH.GetValue(), stateB.m_dPRges.GetValue(), pz);
    SetWaermedurchlassklasse(stateA.m_dRWand.GetValue());
    // The limit is the dew point plus its supplement: 45 and 5 give 50, so an inner wall of 48 is
    // classed "W".
    SetKondensatklasse(stateA.m_dTiob.GetValue(),
                       stateA.m_dTaupunkt.GetValue() + stateA.m_dTaupunktZuschlag.GetValue());
    SetRussbrandklasse(fuelIndex);
    SetKorrosionsklasse(fuelIndex);
    // Has to come last, since it reads the members that the six setters above have just written.
    m_Bezeichnung.SetText(BuildBezeichnung());
}

void CKlassifizierung::SetTemperaturklasse(double t, int fuelIndex) {
    const int group = fuelGroup(fuelIndex);
    // Groups 1 and 2 skip the fine steps: at 150 degrees a fuel of group 3 gets "T160", one of
    // group 1 gets "T400".
    if (group != 1 && group != 2) {
        static constexpr std::array<std::pair<double, const char*>, 8> kStufen{{
            {80.0, "080"}, {100.0, "100"}, {120.0, "120"}, {140.0, "140"},
            {160.0, "160"}, {200.0, "200"}, {250.0, "250"}, {300.0, "300"},
        }};
        // The first limit that is not below t wins, so the steps must stay in rising order. Limits
        // are inclusive: 160.0 gives "T160", 160.1 gives "T200".
        for (const auto& [limit, text] : kStufen) {
            if (t <= limit) {
                m_strTemperaturklasse = std::string("T") + text;
                return;
            }
        }
    }
    const char* text = t <= 400.0 ? "400" : t <= 450.0 ? "450" : t <= 600.0 ? "600" : "???";
    m_strTemperaturklasse = std::string("T") + text;
}

void CKlassifizierung::SetDruckklasse(double ph, double pr, double pz) {
    // With ph 10 and pr 25 the balance is -15, class "P1/P2"; a pz of 20 with the flag set lifts
    // it to 5, class "N1/N2".
    double x = ph - pr;
    if (m_bDruckZuschlag) x += pz;
    // EN 1443: P1/P2 are the overpressure classes up to 200 Pa, H1/H2 those above.
    if (x >= 0.0)
        m_strDruckklasse = "N1/N2";
    else if (x >= -200.0)
        m_strDruckklasse = "P1/P2";
    else
        m_strDruckklasse = "H1/H2";
}

void CKlassifizierung::SetWaermedurchlassklasse(double r) {
    // Rounding down never shows more resistance than was calculated: 0.129 gives 12 and "TR12".
    // The limits below apply before the conversion to int, which would be undefined for a double
    // outside its range.
    const double hundredths = std::floor(r * 100.0);
    // Held to two digits either way; a value that is no number shows as -99.
    const int n = hundredths >= 99.0 ? 99 : hundredths > -99.0 ? static_cast<int>(hundredths) : -99;
    // "TR" and the number as "%02d" writes it: two digits, or the sign and the digits below 0.
    std::string klasse = "TR";
    const int betrag = n < 0 ? -n : n;
    // The tens digit is left out only for -1 to -9, so 5 becomes "TR05", -5 becomes "TR-5" and -12
    // becomes "TR-12".
    if (n < 0) klasse += '-';
    if (n >= 0 || betrag >= 10) klasse += static_cast<char>('0' + betrag / 10);
    klasse += static_cast<char>('0' + betrag % 10);
    m_strWaermeklasse = std::move(klasse);
}

void CKlassifizierung::SetKondensatklasse(double tiob, double tg) {
    const IAufBauEWerte* structure = AktiveAufBauE();
    // Wet operation counts only without the pressure addition. With no structure the temperatures
    // alone decide, and a wall exactly at the limit is still "D".
    const bool wet = !m_bDruckZuschlag && structure && structure->IsFeuchtbetrieb();
    m_strKondensatklasse = (wet || tiob - tg < 0.0) ? "W" : "D";
}

void CKlassifizierung::SetRussbrandklasse(int fuelIndex) {
    const int group = fuelGroup(fuelIndex);
    m_strRussbrandklasse = (group == 1 || group == 2) ? "G" : "O";
}

void CKlassifizierung::SetKorrosionsklasse(int fuelIndex) {
    switch (fuelGroup(fuelIndex)) {
        case 2: m_strKorrosionsklasse = "3"; break;
        case 1: {
            const IAufBauEFeuerstaette* structure = aktiveFeuerstaette();
            // Class "2" needs a structure that reports an open fireplace; without a structure
            // group 1 falls to "3", as group 2 does.
            m_strKorrosionsklasse = (structure && structure->GetOffeneFeuerstaette() == 1) ? "2" : "3";
            break;
        }
        case 3: m_strKorrosionsklasse = "2"; break;
        default: m_strKorrosionsklasse = "1"; break;
    }
}

std::string CKlassifizierung::BuildBezeichnung() const {
    // The order here is not the member order: condensate stands before corrosion, and thermal
    // resistance comes last.
    return "DIN V 18160-1 - " + m_strTemperaturklasse + "-" + m_strDruckklasse + "-" + m_strKondensatklasse +
           "-" + m_strKorrosionsklasse + "-" + m_strRussbrandklasse + "-" + m_strWaermeklasse;
}

void CKlassifizierung::CopyFrom(const CKlassifizierung& other) {
    m_strTemperaturklasse = other.m_strTemperaturklasse;
    m_strDruckklasse = other.m_strDruckklasse;
    m_strKorrosionsklasse = other.m_strKorrosionsklasse;
    m_strRussbrandklasse = other.m_strRussbrandklasse;
    m_strKondensatklasse = other.m_strKondensatklasse;
    m_strWaermeklasse = other.m_strWaermeklasse;
    // The flag and the joined text are copied as well, though Serialize leaves both out, so the
    // copy shows the same designation without a new Compose.
    m_bDruckZuschlag = other.m_bDruckZuschlag;
    m_Bezeichnung.CopyFrom(other.m_Bezeichnung);
}

void CKlassifizierung::Serialize(archive::CArchive& ar) {
    // One pointer list serves both directions, which keeps writing and reading in step. Changing
    // its order changes the file format.
    std::array<std::string*, 6> texts{&m_strTemperaturklasse, &m_strDruckklasse, &m_strKorrosionsklasse,
                                      &m_strRussbrandklasse, &m_strKondensatklasse, &m_strWaermeklasse};
    if (ar.IsStoring()) {
        for (const std::string* t : texts) ar << *t;
        return;
    }
    // Read all six before assigning, so that a short file changes nothing.
    std::array<std::string, 6> loaded;
    for (std::string& t : loaded) ar >> t;
    for (std::size_t i = 0; i < texts.size(); ++i) *texts[i] = std::move(loaded[i]);
}

}  // namespace kestrel
