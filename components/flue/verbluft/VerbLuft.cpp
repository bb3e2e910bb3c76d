/*
 * Calculates the pressure loss of an air supply duct and, in the derived class CVerbLuftTRGI,
 * sizes such a duct or finds the largest flow it can carry. The inputs are value items with units,
 * limits and a preset or user state; UpdateGeometrie turns the entered widths into area, perimeter
 * and hydraulic diameter, which the calculations need beforehand. CalcZustand then fills one
 * record for a calculation step in m_Werte, with m_nAktuell as the index of the current record and
 * -1 for none. The derived class runs in the other direction: it iterates from a given pressure
 * difference or load to a cross-section, and from the cross-section to a volume flow. Copying,
 * storing, the printed list and the value lines all work on this same set of items and records.
 */
#include "components/flue/verbluft/VerbLuft.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/Querschnitt.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CVerbLuft, CObject, 1)
KESTREL_IMPLEMENT_DYNCREATE(CVerbLuftTRGI, CVerbLuft, 1)

namespace {

constexpr std::string_view kSection = "VerbLuft";

// String ids.
constexpr unsigned short kHintEinheit = 74;
constexpr unsigned short kHintVorschlagEinheit = 111;
constexpr unsigned short kHintAuswahlEinheit = 221;
constexpr unsigned short kHintVorschlag = 10523;
constexpr unsigned short kRangeDurchmesser = 63;
constexpr unsigned short kRangeWeite2 = 64;
constexpr unsigned short kRangeWeite1 = 65;
constexpr unsigned short kRangeRauigkeit = 76;
constexpr unsigned short kRangeZeta = 92;
constexpr unsigned short kRangeTemperatur = 231;
constexpr unsigned short kRangeLaenge = 232;
// The shape number is added to this base, so the shape values 0 to 3 have to stay in the order of
// the four texts; shape 2 loads text 198.
constexpr unsigned kTextFormBasis = 196;  // 196 "rund" .. 199 "oval"
constexpr unsigned kTextSicherheit = 10097;
constexpr unsigned kTextLaenge = 10144;
constexpr unsigned kTextRauigkeit = 10149;
constexpr unsigned kTextQForm = 10157;
constexpr unsigned kTextDurchmesser = 10158;
constexpr unsigned kTextKante = 10159;
constexpr unsigned kTextWeite1 = 10160;
constexpr unsigned kTextWeite2 = 10161;
constexpr unsigned kTextHydraulisch = 10162;
constexpr unsigned kTextEinzel = 10168;
constexpr unsigned kTextAnzahl = 10169;
constexpr unsigned kTextWinkel = 10170;
constexpr unsigned kTextZeta = 10171;
constexpr unsigned kTextLeitung = 10356;
constexpr unsigned kTextZuluftTemperatur = 10357;
constexpr unsigned kTextZuluftMassenstrom = 10893;
constexpr unsigned kTextZuluftVolumenstrom = 10894;

// Units.
constexpr unsigned short kUnitMeter = 1280;
constexpr unsigned short kUnitCelsius = 512;
constexpr unsigned short kUnitQuadratmeter = 40960;
constexpr unsigned short kUnitVolumenstrom = 0xC000;
constexpr unsigned short kUnitPascal = 768;
constexpr unsigned short kAnyKind = 0xFFFF;

// Gas constant of air in J/(kg K), the divisor in Dichte.
constexpr double kRLuft = 288.0;
// Floor for the Reynolds number in CalcRohrreibungszahl; it also keeps the division by re defined
// when the air stands still.
constexpr double kMinRe = 2300.0;
constexpr double kStartTemperatur = 15.0;

// File versions.
constexpr int kVersionStatus = 18;
constexpr int kVersionSeitenIndex = 28;
constexpr int kVersionMassenstrom = 91;
constexpr int kVersionTrgiWerte = 92;
constexpr int kVersionTemperatur = 110;

// Reads a limit as text from the profile section and converts it. The default is text too, so both
// take the same conversion.
double limit(std::string_view key, std::string_view defaultText) {
    return StringToDouble(CKestrelApp::GetProfileString(kSection, key, defaultText));
}

// Removes trailing blanks only; leading ones stay.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Formats a plain number exactly like a value item by passing it through a temporary one, so that
// flows and angles look like the other lines of the list.
std::string compact(double value) {
    CWDouble item;
    item.SetState(kStateUser);
    item.SetValue(value);
    return trimmed(item.GetCompactText(false));
}

void addValueLine(AusgabeZeilen& lines, int row, unsigned label, const CWDouble& item) {
    CAusgabeZeile& line = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
    line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(label);
    line.m_Spalte[CAusgabeZeile::kWert1] = trimmed(item.GetCompactText(false));
    line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(item.GetUnitName());
}

// Compares exactly, without a tolerance: values that differ only in the last bit count as
// different.
bool sameValue(const CWDouble& a, const CWDouble& b) { return a.GetValue() == b.GetValue(); }

}  // namespace

// --- CVerbLuftWerte -------------------------------------------------------------

CVerbLuftWerte::CVerbLuftWerte() {
    m_PZusammen.SetAttributes(0, 0, 0, 0, 0, kUnitPascal, kUnitPascal, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_PAbzweig.SetAttributes(0, 0, 0, 0, 0, kUnitPascal, kUnitPascal, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_ZetaZusammen.SetAttributes(0, 0, 0, 0, 0, 0, 0, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_ZetaAbzweig.SetAttributes(0, 0, 0, 0, 0, 0, 0, 0, kStateResult, 0, 0.0, 0.0, 0);
}

// Copies the ten plain numbers, the same ones that Serialize handles. The four junction items
// (m_ZetaZusammen, m_PZusammen, m_ZetaAbzweig, m_PAbzweig) are left as they are; CalcZustand sets
// them afresh.
void CVerbLuftWerte::CopyFrom(const CVerbLuftWerte& other) {
    m_dEta = other.m_dEta;
    m_dRe = other.m_dRe;
    m_dLambda = other.m_dLambda;
    m_dRho = other.m_dRho;
    m_dW = other.m_dW;
    m_dDruckverlust = other.m_dDruckverlust;
    m_dMassenstrom = other.m_dMassenstrom;
    m_dVolumenstrom = other.m_dVolumenstrom;
    m_dTemperatur = other.m_dTemperatur;
    m_dZusatzdruck = other.m_dZusatzdruck;
}

// The order of the three groups is the file format. Six numbers are in every file, the two flows
// follow from version 91 and the last two from version 110. When an older file is read, the
// numbers it lacks keep the value they had, so the caller should pass a fresh record.
void CVerbLuftWerte::Serialize(archive::CArchive& ar) {
    double* const always[] = {&m_dEta, &m_dRe, &m_dLambda, &m_dRho, &m_dW, &m_dDruckverlust};
    double* const flows[] = {&m_dMassenstrom, &m_dVolumenstrom};
    double* const late[] = {&m_dTemperatur, &m_dZusatzdruck};
    auto io = [&ar](double* const* values, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (ar.IsStoring())
                ar << *values[i];
            else
                ar >> *values[i];
        }
    };
    const int version = ar.IsStoring() ? kCurrentFileVersion : FileVersion();
    io(always, std::size(always));
    if (version >= kVersionMassenstrom) io(flows, std::size(flows));
    if (version >= kVersionTemperatur) io(late, std::size(late));
}

// --- CVerbLuft --------------------------------------------------------------------

CVerbLuft::CVerbLuft() { initItems(); }

CVerbLuft::CVerbLuft(const IAufBauEWerte* settings) {
    initItems();
    SetSettings(settings);
}

// Gives each item its id, unit, limits and starting state. Limits and units come from the profile
// section, with the texts given here as defaults, so the ranges can differ from one installation
// to another.
void CVerbLuft::initItems() {
    const unsigned short unitLaenge = LoadUnitSetting(kSection, kIdLaenge, "1280 # 0x0500");
    const unsigned short unitWeite = LoadUnitSetting(kSection, kIdDurchmesser, "1280 # 0x0500");
    const unsigned short unitRauigkeit = LoadUnitSetting(kSection, kIdRauigkeit, "1280 # 0x0500");
    const unsigned short unitTemperatur = LoadUnitSetting(kSection, kIdTemperatur, "512 # 0x0200");
    const double dMin = limit("Dhmin", "0.05");
    const double dMax = limit("Dhmax", "2.0");

    m_Laenge.SetAttributes(kIdLaenge, 129, kHintEinheit, 12, 8, unitLaenge, kUnitMeter, 1262, kStatePreset,
                           kRangeLaenge, limit("Lmin", ".1"), limit("Lmax", "50.0"), 0);
    m_Durchmesser.SetAttributes(kIdDurchmesser, 129, kHintEinheit, 12, 4, unitWeite, kUnitMeter, 1252, kStateUser,
                                kRangeDurchmesser, dMin, dMax, 0);
    // m_Weite1 carries the same id as m_Durchmesser, so the id alone does not tell the two apart.
    // Validate puts only one of them on its list for a given shape.
    m_Weite1.SetAttributes(kIdDurchmesser, 129, kHintEinheit, 12, 4, unitWeite, kUnitMeter, 1252, kStateUser,
                           kRangeWeite1, dMin, dMax, 0);
    m_Weite2.SetAttributes(kIdWeite2, 129, kHintEinheit, 12, 4, unitWeite, kUnitMeter, 1255, kStateUser,
                           kRangeWeite2, dMin, dMax, 0);
    m_QForm.SetAttributes(kIdQForm, 129, kHintAuswahlfenster, 8, kAnyKind, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Flaeche.SetAttributes(0, 0, 0, 0, 0, kUnitQuadratmeter, kUnitQuadratmeter, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_Umfang.SetAttributes(0, 0, 0, 0, 0, kUnitMeter, kUnitMeter, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_Rauigkeit.SetAttributes(kIdRauigkeit, 0, kHintAuswahlEinheit, 44, 4, unitRauigkeit, kUnitMeter, 1257,
                              kStateUser, kRangeRauigkeit, limit("rmin", "0.0005"), limit("rmax", "0.005"), 0);
    m_Rauigkeit.SetValue(0.001);
    m_Temperatur.SetAttributes(kIdTemperatur, 0, kHintVorschlagEinheit, 13, 4, unitTemperatur, kUnitCelsius, 1259,
                               kStatePreset, kRangeTemperatur, limit("Tlmin", "0.0"), limit("Tlmax", "30.0"), 0);
    // The value is set after SetAttributes has marked the item as preset; OnValueChanged turns it
    // into a user value and SetDefault brings this one back.
    m_Temperatur.SetValue(kStartTemperatur);
    m_Sicherheit.SetAttributes(0, 0, 0, 0, 0, 0, 0, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_Sicherheit.SetValue(kSicherheitsZahl);
    m_ZetaSumme.SetAttributes(kIdZetaSumme, 0, kHintHilfe, 8, 8, 0, 0, 0, kStateResult, 0, -10.0, 10.0, 0);
    m_FlaecheNach.SetAttributes(0, 0, 0, 0, 0, kUnitQuadratmeter, kUnitQuadratmeter, 0, kStateResult, 0, 0.0, 0.0,
                                0);
}

std::unique_ptr<CVerbLuft> CVerbLuft::Clone() const { return std::make_unique<CVerbLuft>(*this); }

// Keeps plain pointers without taking ownership, so the settings have to outlive the duct or be
// replaced. Null clears both pointers, after which GetGrunddaten falls back to the active
// structure.
void CVerbLuft::SetSettings(const IAufBauEWerte* settings) {
    m_pSettings = settings;
    m_pGrunddaten = settings ? settings->GetGrunddaten() : nullptr;
}

// Looks in three places in turn: the pointer cached by SetSettings, the settings themselves, then
// the active structure. The second helps when the settings had no basic data yet at the time of
// SetSettings. The result can still be null, and the callers here check for it.
CGrunddaten* CVerbLuft::GetGrunddaten() const {
    if (m_pGrunddaten) return m_pGrunddaten;
    if (m_pSettings) return m_pSettings->GetGrunddaten();
    const IAufBauEWerte* structure = AktiveAufBauE();
    return structure ? structure->GetGrunddaten() : nullptr;
}

// Dynamic viscosity in Pa s as a quadratic in the temperature in degrees Celsius. At 15 degrees:
// 1.5e-5 + 7.05e-7 - 4.5e-9 = about 1.57e-5.
double CVerbLuft::Viskositaet(double t) { return 1.5e-5 + 4.7e-8 * t - 2e-11 * t * t; }

// Ideal gas law with pL in Pa and t in degrees Celsius. For 101325 Pa and 15 degrees it gives
// 101325 / (288 * 288.15), about 1.22 kg/m3.
double CVerbLuft::Dichte(double pL, double t) { return pL / (kRLuft * CelsiusToKelvin(t)); }

// Switch between two sizing rules, off by default. It is asked again on every call, and
// CalcQuerschnittDruckverlust, CalcQuerschnittZvshk and CalcMaxVolumenstrom all depend on it.
bool CVerbLuft::TrgiZvshk() { return CKestrelApp::GetProfileInt("Luftverbund", "TrgiZvshk", 0) != 0; }

// Adds m_Zeta of the user entries whose count is not zero. The count only selects the entry here;
// it is not used as a factor.
double CVerbLuft::SummeEinzelwiderstaende() const {
    double sum = 0.0;
    for (int i = 0; i < CZeta::kUserEntries; ++i) {
        const ZetaEntry& e = m_Zeta.m_Entries[static_cast<std::size_t>(i)];
        if (e.m_Count.GetValue() != 0) sum += e.m_Zeta.GetValue();
    }
    return sum;
}

// Has to run after a change of shape or width and before a calculation, since CalcZustand and
// CalcMaxVolumenstrom read only the stored area and diameter. The three locals start with the
// current values and are written back afterwards, and the diameter item then holds the hydraulic
// diameter, also for shapes that are entered by their widths.
void CVerbLuft::UpdateGeometrie() {
    double area = m_Flaeche.GetValue();
    double umfang = m_Umfang.GetValue();
    double dh = m_Durchmesser.GetValue();
    CalcQuerschnitt(m_Durchmesser.GetValue(), m_Weite1.GetValue(), m_Weite2.GetValue(), m_QForm.GetValue(), area,
                    umfang, dh);
    m_Flaeche.SetValue(area);
    m_Umfang.SetValue(umfang);
    m_Durchmesser.SetValue(dh);
}

// An empty list and index -1 belong together; code that clears one has to reset the other.
void CVerbLuft::ResetWerte() {
    m_Werte.clear();
    m_nAktuell = -1;
}

// Returns null for a step without a record. The pointer leads into the vector, so it must not be
// kept across CalcZustand, RemoveStep or ResetWerte.
const CVerbLuftWerte* CVerbLuft::GetWerte(int step) const {
    if (step < 0 || static_cast<std::size_t>(step) >= m_Werte.size()) return nullptr;
    return &m_Werte[static_cast<std::size_t>(step)];
}

// Solves the Colebrook-White equation for the pipe friction factor by repeated substitution. A dh
// of 0 stands for the duct's own diameter; the sizing loop passes the diameter of its trial area
// instead.
double CVerbLuft::CalcRohrreibungszahl(double re, double r, double dh) const {
    if (dh == 0.0) dh = m_Durchmesser.GetValue();
    if (dh <= 0.0) return 0.0;  // no duct to speak of
    // Starting value from roughness and diameter, with a separate constant for a smooth wall
    // because r = 0 would make it zero and the first round would divide by zero. For r = 0.001 and
    // dh = 0.1 it is 0.118 * 0.178 / 0.398, about 0.053.
    const double start = r > 0.0 ? 0.118 * std::pow(r, 0.25) / std::pow(dh, 0.4) : 0.3457 / std::pow(dh, 0.4);
    if (re < kMinRe) re = kMinRe;
    double lambda = start;
    double previous = 0.0;
    for (int i = 0; i < 50; ++i) {
        const double x = -2.0 * std::log10(2.51 / (re * std::sqrt(lambda)) + r / (3.71 * dh));
        lambda = 1.0 / (x * x);
        // Settled once two successive values agree when rounded to five decimals.
        if (RoundTo(lambda, 100000.0) == RoundTo(previous, 100000.0)) return lambda;
        previous = lambda;
    }
    // Without agreement after 50 rounds the starting value is returned, not the last iterate.
    return start;
}

// Later records move down by one. With m_nAktuell = 3, removing step 1 puts the old records 2 and
// 3 at 1 and 2 and leaves m_nAktuell = 2. A step outside 0 to m_nAktuell is ignored.
void CVerbLuft::RemoveStep(int step) {
    if (step < 0 || step > m_nAktuell) return;
    if (static_cast<std::size_t>(step) < m_Werte.size())
        m_Werte.erase(m_Werte.begin() + static_cast<std::ptrdiff_t>(step));
    --m_nAktuell;
}

// Computes one step and returns its pressure loss in Pa. It reads the area and diameter left by
// UpdateGeometrie, the air pressure from the basic data and the flows from the given state, and
// leaves the details in the record and the resistance sum in m_ZetaSumme.
double CVerbLuft::CalcZustand(const AbgasZustand& state, int /*caseCode*/, int step, int, int) {
    // 1. The record of the step.
    if (step == -1) {
        // Step -1 begins a new run: old records go and the result lands in record 0.
        m_Werte.clear();
        m_Werte.emplace_back();
        m_nAktuell = 0;
    } else if (step > m_nAktuell) {
        // A step beyond the current one becomes current, and the list is filled up with empty
        // records to reach it. With one record and step 3 the list grows to four. A step that is
        // not beyond it leaves m_nAktuell alone, and the record at that index is written again.
        m_nAktuell = step;
        m_Werte.emplace_back();
        while (m_Werte.size() < static_cast<std::size_t>(step) + 1) m_Werte.emplace_back();
    }
    if (m_nAktuell < 0 || m_Werte.empty()) {  // a negative step other than -1 on an empty list
        m_Werte.assign(1, CVerbLuftWerte{});
        m_nAktuell = 0;
    }
    CVerbLuftWerte& rec = m_Werte[static_cast<std::size_t>(m_nAktuell)];

    // 2. The air through the duct.
    const IAufBauEWerte* settings = m_pSettings ? m_pSettings : AktiveAufBauE();
    // With a Hosenstueck set in the structure, the duct carries the air flow of the state twice.
    // The second mass flow is added afterwards and is not doubled.
    double m1 = state.m_dMassenstromLuft;
    if (settings && settings->GetHosenstueck() != 0) m1 *= 2.0;
    const double m = m1 + state.m_dMassenstrom2;

    // 3. Air properties.
    const double t = m_Temperatur.GetValue();
    const CGrunddaten* g = GetGrunddaten();
    const double pL = g ? g->GetPlAktuell() : 0.0;
    const double area = m_Flaeche.GetValue();
    const double d = m_Durchmesser.GetValue();
    // The record is cleared before the check below, so a step that cannot be computed shows its
    // mass flow and temperature and zeros elsewhere, never results of an earlier calculation.
    rec = CVerbLuftWerte{};
    rec.m_dMassenstrom = m;
    rec.m_dTemperatur = t;
    // Written on every run, so a value that came in by copying or loading gives way to the
    // constant that the formula really uses.
    m_Sicherheit.SetValue(kSicherheitsZahl);
    // Area, diameter and air density are divisors further down. Missing basic data gives pL = 0
    // and ends here as well.
    if (area <= 0.0 || d <= 0.0 || pL <= 0.0) return 0.0;  // not computable
    const double eta = Viskositaet(t);
    const double rho = Dichte(pL, t);

    // 4. Velocity and friction.
    const double w = m / area / rho;
    // Density over dynamic viscosity, so the Reynolds number has no unit. CalcRohrreibungszahl
    // raises it to 2300 if it is lower, but the record keeps the true number.
    const double re = w * d * rho / eta;
    const double lambda = CalcRohrreibungszahl(re, m_Rauigkeit.GetValue(), 0.0);

    // 5., 6. Safety factor and single resistances.
    const double sE = kSicherheitsZahl;
    const double zeta = m_Zeta.CalcSectionZeta(area, m_FlaecheNach.GetValue(), state.m_dLuftWert, 1.0, 1.0, 0);
    m_ZetaSumme.SetValue(zeta);

    // 7. Junction of the air flows.
    double z1 = 0.0, p1 = 0.0, z2 = 0.0, p2 = 0.0;
    const double v1 = state.m_dEintrittsMassenstromLuft;
    const double v2 = state.m_dMassenstromLuftZweig;
    const double wJ = state.m_dWLuftVor;
    const double rhoJ = state.m_dRhoLuftVor;
    // The flow v1 is the divisor of the ratio, so without it there is no junction loss. If v2 is
    // half of v1, z1 is 0.35 * 0.25 = 0.0875. The pressure uses velocity and density from the
    // state (m_dWLuftVor, m_dRhoLuftVor), not those of this duct.
    if (state.m_nAbzweigArt == 1 && v1 > 0.0) {
        z1 = 0.35 * (v2 / v1) * (v2 / v1);
        p1 = z1 * rhoJ / 2.0 * wJ * wJ;
    } else if (state.m_nAbzweigArt == 2 && v1 > 0.0 && state.m_dSpaltFlaecheZweig > 0.0) {
        const double q = v2 / v1;
        const double a = state.m_dEintrittsSpaltFlaeche / state.m_dSpaltFlaecheZweig;
        const double alpha = state.m_dEintrittsWinkel * kPi / 180.0;
        // Resistance from the flow ratio q, the area ratio a and the entry angle, which was
        // converted from degrees above. For q = 0.5, a = 1 and 90 degrees the cosine term
        // vanishes: 1.25 * (1 - 0.3 * 0.927) is about 0.90.
        z2 = (1.0 - 2.0 * q * a * std::cos(alpha) + (q * a) * (q * a)) *
             (1.0 - 0.3 * std::pow(a, 0.27) * std::pow(q, 0.11));
        p2 = z2 * rhoJ / 2.0 * wJ * wJ;
    }
    rec.m_ZetaZusammen.SetValue(z1);
    rec.m_PZusammen.SetValue(p1);
    rec.m_ZetaAbzweig.SetValue(z2);
    rec.m_PAbzweig.SetValue(p2);

    // 8. Pressure loss; a negative junction term counts without the safety factor.
    const double f1 = p1 >= 0.0 ? sE : 1.0;
    const double f2 = p2 >= 0.0 ? sE : 1.0;
    // Friction and single resistances times the dynamic pressure, then the junction terms, which
    // are already pressures. With lambda 0.03, 5 m length, d = 0.1 m and zeta 1.5 the bracket is
    // 3; at 1.2 kg/m3 and 2 m/s that is 3 * 2.4 = 7.2 Pa before the safety factor.
    const double dp = sE * (lambda * m_Laenge.GetValue() / d + zeta) * rho / 2.0 * w * w + f1 * p1 + f2 * p2;
    rec.m_dEta = eta;
    rec.m_dRe = re;
    rec.m_dLambda = lambda;
    rec.m_dRho = rho;
    rec.m_dW = w;
    // Rounded to two decimals, and the caller gets this rounded value, so the record and the sum
    // built from it agree.
    rec.m_dDruckverlust = RoundTo(dp, 100.0);
    // Converted to m3/h with one decimal: 0.01 kg/s at 1.2 kg/m3 gives 30.0.
    rec.m_dVolumenstrom = RoundTo(m / rho * 3600.0, 10.0);
    rec.m_dZusatzdruck = 0.0;
    return rec.m_dDruckverlust;
}

// The test for the same object matters because m_Werte is reset before the records are copied,
// which would wipe the source. The settings and basic data pointers are shared, not duplicated.
void CVerbLuft::CopyFrom(const CVerbLuft& other) {
    if (&other == this) return;
    m_nStatus = other.m_nStatus;
    m_Laenge.CopyFrom(other.m_Laenge);
    m_Durchmesser.CopyFrom(other.m_Durchmesser);
    m_Weite1.CopyFrom(other.m_Weite1);
    m_Weite2.CopyFrom(other.m_Weite2);
    m_QForm.CopyFrom(other.m_QForm);
    m_Flaeche.CopyFrom(other.m_Flaeche);
    m_Umfang.CopyFrom(other.m_Umfang);
    m_Rauigkeit.CopyFrom(other.m_Rauigkeit);
    m_Temperatur.CopyFrom(other.m_Temperatur);
    m_Sicherheit.CopyFrom(other.m_Sicherheit);
    m_ZetaSumme.CopyFrom(other.m_ZetaSumme);
    m_FlaecheNach.CopyFrom(other.m_FlaecheNach);
    m_Zeta.CopyFrom(other.m_Zeta);
    m_pSettings = other.m_pSettings;
    m_pGrunddaten = other.m_pGrunddaten;
    m_nBildNummer = other.m_nBildNummer;
    m_nAktuell = other.m_nAktuell;
    m_Werte.assign(other.m_Werte.size(), CVerbLuftWerte{});
    for (std::size_t i = 0; i < m_Werte.size(); ++i) m_Werte[i].CopyFrom(other.m_Werte[i]);
}

// Compares inputs and derived geometry, but not the calculation records, the settings pointers or
// m_FlaecheNach. Two ducts with the same data are equal even if only one has been calculated.
bool CVerbLuft::IsEqual(const CVerbLuft& other) const {
    return m_nStatus == other.m_nStatus && m_QForm.GetValue() == other.m_QForm.GetValue() &&
           sameValue(m_Laenge, other.m_Laenge) && sameValue(m_Durchmesser, other.m_Durchmesser) &&
           sameValue(m_Weite1, other.m_Weite1) && sameValue(m_Weite2, other.m_Weite2) &&
           sameValue(m_Flaeche, other.m_Flaeche) && sameValue(m_Umfang, other.m_Umfang) &&
           sameValue(m_Rauigkeit, other.m_Rauigkeit) && sameValue(m_Temperatur, other.m_Temperatur) &&
           sameValue(m_Sicherheit, other.m_Sicherheit) && sameValue(m_ZetaSumme, other.m_ZetaSumme) &&
           m_Zeta.IsEqual(other.m_Zeta);
}

void CVerbLuft::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        SerializeMembers(ar);
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the duct as it was.
    std::unique_ptr<CVerbLuft> loaded = Clone();
    loaded->SerializeMembers(ar);
    CopyFrom(*loaded);
}

// The order of the calls is the file format, for storing and loading alike; a new member needs a
// version number and a check on reading.
void CVerbLuft::SerializeMembers(archive::CArchive& ar) {
    m_Laenge.Serialize(ar);
    m_Durchmesser.Serialize(ar);
    m_Weite1.Serialize(ar);
    m_Weite2.Serialize(ar);
    m_QForm.Serialize(ar);
    m_Flaeche.Serialize(ar);
    m_Umfang.Serialize(ar);
    m_Rauigkeit.Serialize(ar);
    m_Temperatur.Serialize(ar);
    m_Sicherheit.Serialize(ar);
    m_ZetaSumme.Serialize(ar);
    m_Zeta.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nStatus);
        // Any negative index is stored as -1, which means no records. Otherwise current + 1
        // records follow, so index 2 is followed by three.
        const std::int32_t current = m_nAktuell < 0 ? -1 : m_nAktuell;
        ar << current;
        for (std::int32_t i = 0; i <= current; ++i) {
            if (static_cast<std::size_t>(i) < m_Werte.size()) {
                m_Werte[static_cast<std::size_t>(i)].Serialize(ar);
            } else {
                // Fills up with an empty record if the list is shorter than the index says. The
                // reader relies on the index for the number of records and would otherwise read
                // the following data as records.
                CVerbLuftWerte empty;
                empty.Serialize(ar);
            }
        }
        return;
    }
    std::int32_t status = kStatusNotValidated;
    if (FileVersion() >= kVersionStatus) ar >> status;
    m_nStatus = status;
    std::int32_t current = -1;
    ar >> current;
    m_Werte.clear();
    m_nAktuell = -1;
    for (std::int32_t i = 0; i <= current; ++i) {
        m_Werte.emplace_back().Serialize(ar);
        // The index follows the list record by record, so the two match at the end of the loop.
        m_nAktuell = i;
    }
}

// Appends the duct's block to the output list. Every line gets the row number found in counter,
// which is not advanced here.
void CVerbLuft::AddAusgabe(AusgabeZeilen& lines, int& counter) const {
    const int row = counter;
    {
        CAusgabeZeile& line = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kInfoZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextLeitung);
    }
    addValueLine(lines, row, kTextLaenge, m_Laenge);
    const int shape = m_QForm.GetValue();
    {
        CAusgabeZeile& line = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kInfoZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextQForm);
        if (shape >= 0 && shape <= 3) line.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextFormBasis + shape);
    }
    // Round and square show a single width, both taken from m_Durchmesser; the two-sided shapes
    // show both sides and the hydraulic diameter.
    switch (shape) {
        case QForm::kRund: addValueLine(lines, row, kTextDurchmesser, m_Durchmesser); break;
        case QForm::kQuadrat: addValueLine(lines, row, kTextKante, m_Durchmesser); break;
        case QForm::kRechteck:
        case QForm::kOval:
            addValueLine(lines, row, kTextWeite1, m_Weite1);
            addValueLine(lines, row, kTextWeite2, m_Weite2);
            addValueLine(lines, row, kTextHydraulisch, m_Durchmesser);
            break;
        default: break;
    }
    addValueLine(lines, row, kTextRauigkeit, m_Rauigkeit);
    addValueLine(lines, row, kTextZuluftTemperatur, m_Temperatur);
    if (!m_Werte.empty()) {
        // The flows come from the first record, not from the current one, and are left out
        // altogether before the first calculation.
        const CVerbLuftWerte& first = m_Werte.front();
        CAusgabeZeile& mass = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
        mass.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextZuluftMassenstrom);
        mass.m_Spalte[CAusgabeZeile::kWert1] = compact(first.m_dMassenstrom);
        mass.m_Spalte[CAusgabeZeile::kEinheit] = "kg/s";
        CAusgabeZeile& volume = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
        volume.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextZuluftVolumenstrom);
        volume.m_Spalte[CAusgabeZeile::kWert1] = compact(first.m_dVolumenstrom);
        volume.m_Spalte[CAusgabeZeile::kEinheit] = "m³/h";
    }
    addValueLine(lines, row, kTextSicherheit, m_Sicherheit);
    bool heading = false;
    for (const ZetaEntry& e : m_Zeta.m_Entries) {
        if (e.m_Count.GetValue() == 0) continue;
        // The heading is added with the first entry in use, so a duct without single resistances
        // gets none.
        if (!heading) {
            CAusgabeZeile& h = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
            h.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextEinzel);
            h.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextAnzahl);
            h.m_Spalte[CAusgabeZeile::kWert1 + 1] = LoadString(kTextWinkel);
            h.m_Spalte[CAusgabeZeile::kWert1 + 2] = LoadString(kTextZeta);
            heading = true;
        }
        CAusgabeZeile& line = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = e.m_Name.GetValue();
        line.m_Spalte[CAusgabeZeile::kWert1] = std::to_string(e.m_Count.GetValue());
        if (e.m_nAngleAdjustable) line.m_Spalte[CAusgabeZeile::kWert1 + 1] = compact(e.m_Angle.GetValue());
        line.m_Spalte[CAusgabeZeile::kWert1 + 2] = trimmed(e.m_Zeta.GetCompactText(true));
    }
}

// --- Value-owner interface ---------------------------------------------------------

void CVerbLuft::SetDefault(CWerte& item) {
    if (&item != &m_Temperatur) return;
    m_Temperatur.SetValue(kStartTemperatur);
    m_Temperatur.SetState(kStatePreset);
}

void CVerbLuft::OnUnitChanged(CWerte& item) {
    if (&item == &m_Durchmesser || &item == &m_Weite1 || &item == &m_Weite2) {
        const unsigned short unit = item.GetUnit();
        // The diameter and both widths share one unit: changing one changes and saves all three,
        // so a change of shape does not change the unit.
        for (CWDouble* w : {&m_Durchmesser, &m_Weite1, &m_Weite2}) {
            w->SetUnit(unit);
            SaveUnitSetting(kSection, *w);
        }
    } else if (&item == &m_Laenge || &item == &m_Rauigkeit || &item == &m_Temperatur) {
        SaveUnitSetting(kSection, item);
    }
}

bool CVerbLuft::OnValueChanged(CWerte& item) {
    if (&item == &m_Temperatur) {
        // Marks the temperature as entered by the user, which sets it apart from the preset. Items
        // that are not handled here are passed on to the single resistances.
        m_Temperatur.SetState(kStateUser);
        return true;
    }
    return m_Zeta.OnValueChanged(item);
}

// Which widths are checked depends on the shape, so a leftover value in a field the shape does not
// use cannot block the input. Texts are appended to message, which may be null, and the single
// resistances are looked at only once the duct's own items have passed.
bool CVerbLuft::Validate(std::string* message, std::vector<int>* failedIds) {
    std::vector<CWerte*> items = {&m_Laenge, &m_Rauigkeit, &m_Temperatur};
    switch (m_QForm.GetValue()) {
        case QForm::kRund: items.push_back(&m_Durchmesser); break;
        case QForm::kQuadrat: items.push_back(&m_Weite1); break;
        case QForm::kRechteck:
        case QForm::kOval:
            items.push_back(&m_Weite1);
            items.push_back(&m_Weite2);
            break;
        default: break;
    }
    std::string own;
    const bool failed = ValidateItems(items, &own, failedIds);
    if (message) *message += own;
    if (!failed) {
        std::string zetaText;
        if (m_Zeta.Validate(&zetaText, failedIds)) {
            m_Zeta.SetStatus(kStatusFaulty);
            m_nStatus = kStatusFaulty;
            if (message) *message += zetaText;
        } else {
            m_Zeta.SetStatus(kStatusValid);
        }
    }
    return failed;
}

int CVerbLuft::GetValueLine(int& cursor, ValueLine& line, int, int) {
    if (m_nStatus != kStatusValid) return 0;
    auto fill = [&line](std::string label, const CWerte* item) {
        line.label = std::move(label);
        line.value.clear();
        line.unit.clear();
        if (!item) return;
        // The downcast is unchecked: pass only CWDouble items to fill.
        const auto* d = static_cast<const CWDouble*>(item);
        line.value = trimmed(d->GetCompactText(false));
        line.unit = std::string(d->GetUnitName());
    };
    const int shape = m_QForm.GetValue();
    switch (cursor) {
        case 0: fill("L", &m_Laenge); break;
        case 1:
            if (shape == QForm::kRund)
                fill("Dh", &m_Durchmesser);
            else
                fill("lw1", &m_Weite1);
            break;
        // Round and square ducts yield a blank line here instead of skipping it, so the later
        // lines keep their numbers for every shape.
        case 2:
            if (shape == QForm::kRechteck || shape == QForm::kOval)
                fill("lw2", &m_Weite2);
            else
                fill("", nullptr);
            break;
        case 3: fill("r", &m_Rauigkeit); break;
        case 4: fill("Tl", &m_Temperatur); break;
        case 5:
            fill("Zeta", &m_ZetaSumme);
            line.unit.clear();
            break;
        default: return 0;
    }
    ++cursor;
    return 1;
}

// --- CVerbLuftTRGI -----------------------------------------------------------------

CVerbLuftTRGI::CVerbLuftTRGI() { initTrgiItems(); }

CVerbLuftTRGI::CVerbLuftTRGI(const IAufBauEWerte* settings) : CVerbLuft(settings) { initTrgiItems(); }

// Called from both constructors after the base class has set up its own items. The state of
// m_AequivalenteLaenge matters: preset means computed, user means entered.
void CVerbLuftTRGI::initTrgiItems() {
    m_MaxVolumenstrom.SetAttributes(kIdMaxVolumenstrom, 0, kHintHilfe, 8, 8, kUnitVolumenstrom, kUnitVolumenstrom, 0,
                                    kStateResult, 0, 0.0, 0.0, 0);
    m_DeltaP.SetAttributes(0, 0, 0, 0, 8, kUnitPascal, kUnitPascal, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_MinQuerschnitt.SetAttributes(kIdMinQuerschnitt, 0, kHintHilfe, 8, 8, kUnitQuadratmeter, kUnitQuadratmeter,
                                   1266, kStatePreset, 0, 0.0, 0.0, 0);
    m_Abmessung1.SetAttributes(kIdAbmessung1, 0, kHintHilfe, 8, 8, kUnitMeter, kUnitMeter, 1278, kStatePreset, 0,
                               0.0, 0.0, 0);
    m_Abmessung2.SetAttributes(kIdAbmessung2, 0, kHintHilfe, 8, 8, kUnitMeter, kUnitMeter, 1281, kStatePreset, 0,
                               0.0, 0.0, 0);
    m_AequivalenteLaenge.SetAttributes(kIdAequivalent, 0, kHintVorschlag, 9, 8, kUnitMeter, kUnitMeter, 1268,
                                       kStatePreset, kRangeZeta, 0.0, 0.0, 0);
}

std::unique_ptr<CVerbLuft> CVerbLuftTRGI::Clone() const { return std::make_unique<CVerbLuftTRGI>(*this); }

// Finds the smallest area in m2 that passes m_dVolumenstrom (m3/h) at the pressure difference
// m_DeltaP. In this method m_AequivalenteLaenge holds a resistance sum, whereas
// CalcQuerschnittZvshk keeps a length in metres in the same item.
void CVerbLuftTRGI::CalcQuerschnittDruckverlust() {
    // 2. to 4. The resistance sum: computed, or the value entered, at least 2.
    double s = SummeEinzelwiderstaende();
    if (m_AequivalenteLaenge.GetState() == kStatePreset)
        m_AequivalenteLaenge.SetValue(s);
    else
        s = m_AequivalenteLaenge.GetValue();
    // The lower bound also applies to an entered value and is written back so that the display
    // shows what was used: 1.3 becomes 2.0.
    if (s < 2.0) {
        s = 2.0;
        m_AequivalenteLaenge.SetValue(2.0);
    }
    const double dp = m_DeltaP.GetValue();
    const double v = m_dVolumenstrom;
    // The previous m_MinQuerschnitt stays in place; only m_AequivalenteLaenge has been updated by
    // now.
    if (dp <= 0.0 || v <= 0.0) return;  // nothing to size for
    // 5. First estimate with rho = 1.2 and no friction.
    double area = std::sqrt(s / dp) * v * 2.1517 / 10000.0;
    if (TrgiZvshk()) {
        m_MinQuerschnitt.SetValue(area);
        return;
    }
    // 7. With friction.
    const CGrunddaten* g = GetGrunddaten();
    const double pL = g ? g->GetPlAktuell() : 0.0;
    // Without a known air pressure there is no density, and the first estimate stands as the
    // result.
    if (pL > 0.0) {
        const double t = m_Temperatur.GetValue();
        const double eta = Viskositaet(t);
        const double l = m_Laenge.GetValue();
        const double r = m_Rauigkeit.GetValue();
        double rho = 1.2;
        // Each round takes the diameter of a circle with the trial area, gets the friction for it,
        // then the velocity the pressure difference allows and from that the next area. The
        // density 1.2 serves only the first Reynolds number; after that the real one applies. At
        // most 27 rounds are run.
        for (int counter = 0; counter <= 26; ++counter) {
            const double d = std::sqrt(4.0 * area / kPi);
            const double re = (v / 3600.0 / area) * d * rho / eta;
            const double lambda = CalcRohrreibungszahl(re, r, d);
            rho = Dichte(pL, t);
            // The 1.2 beside rho is the factor CalcMaxVolumenstrom applies when TrgiZvshk is off,
            // as it is at this point. Change both together, or sizing and maximum flow no longer
            // fit each other.
            const double w = std::sqrt(2.0 * dp / (rho * 1.2 * (lambda * l / d + s)));
            const double next = v / (3600.0 * w);
            // Settled when the area changes by less than half a square centimetre (0.00005 m2).
            const bool settled = RoundTo(next - area, 10000.0) == 0.0;
            area = next;
            if (settled) break;
        }
    }
    m_MinQuerschnitt.SetValue(area);
}

// Sizes from the load m_dLeistung and an equivalent length instead of a pressure difference,
// provided the switch TrgiZvshk is on; otherwise the pressure-loss method does the work.
void CVerbLuftTRGI::CalcQuerschnittZvshk() {
    if (!TrgiZvshk()) {
        CalcQuerschnittDruckverlust();
        return;
    }
    // 2. Equivalent length: the duct and its fittings.
    double leq = m_Laenge.GetValue();
    for (int i = 0; i < CZeta::kUserEntries; ++i) {
        const ZetaEntry& e = m_Zeta.m_Entries[static_cast<std::size_t>(i)];
        const int n = e.m_Count.GetValue();
        if (n == 0) continue;
        // Each fitting adds metres according to its type and count, and types not named here add
        // nothing. A 2 m duct with two 90 degree entries of type 1 comes to 2 + 2 * 3 = 8 m.
        if (e.m_nType == 1 || e.m_nType == 2)
            leq += (e.m_Angle.GetValue() <= 45.0 ? 1.5 : 3.0) * n;
        else if (e.m_nType >= 3 && e.m_nType <= 11)
            leq += 3.0 * n;
        else if (e.m_nType == 26)
            leq += 0.5 * n;
    }
    // 3. Base area in cm2.
    const double q = m_dLeistung;
    // The branches meet at a load of 50, where both give 150, so there is no jump. A load of 60
    // gives 170.
    const double a0 = q <= 50.0 ? 150.0 : 2.0 * q + 50.0;
    // 4. An entered equivalent length wins.
    if (m_AequivalenteLaenge.GetState() == kStatePreset)
        m_AequivalenteLaenge.SetValue(leq);
    else
        leq = m_AequivalenteLaenge.GetValue();
    // 5. Fixed point.
    double area = a0;
    for (int i = 0; i < 51; ++i) {
        // The area stands on both sides, so it is found by substitution. With a0 = 150 and leq = 8
        // the rounds give about 328, 268 and 282 and swing in from both sides. Rounding to two
        // decimals is what lets the exact comparison below end the loop; 51 rounds are the cap.
        const double next = RoundTo(a0 * std::sqrt(15.8 * leq / std::pow(area, 0.7) + 1.0), 100.0);
        if (next == area) break;
        area = next;
    }
    // Rounded to whole square centimetres, then converted to m2, the unit of the item.
    m_MinQuerschnitt.SetValue(RoundTo(area, 1.0) / 10000.0);
}

// Turns m_MinQuerschnitt into dimensions rounded to millimetres, so sizing has to come first. The
// shape is m_nAuslegungsForm, the one chosen for sizing, not the duct's own m_QForm. For round and
// square m_Abmessung2 keeps its old value.
void CVerbLuftTRGI::CalcAbmessungen() {
    const double area = m_MinQuerschnitt.GetValue();
    switch (m_nAuslegungsForm) {
        case QForm::kRund: m_Abmessung1.SetValue(RoundTo(std::sqrt(4.0 * area / kPi), 1000.0)); break;
        case QForm::kQuadrat: m_Abmessung1.SetValue(RoundTo(std::sqrt(area), 1000.0)); break;
        case QForm::kRechteck: {
            if (m_nSeitenIndex < 0 || m_nSeitenIndex >= static_cast<int>(kSeitenVerhaeltnis.size())) break;
            const double k = kSeitenVerhaeltnis[static_cast<std::size_t>(m_nSeitenIndex)];
            // The sides are x and k * x with the product equal to the area. For 0.02 m2 and k = 2
            // they are 0.1 m and 0.2 m. An index outside the table leaves both dimensions
            // unchanged.
            const double shorter = std::sqrt(area / k);
            m_Abmessung1.SetValue(RoundTo(shorter, 1000.0));
            m_Abmessung2.SetValue(RoundTo(k * shorter, 1000.0));
            break;
        }
        default: break;
    }
}

// Finds the flow in m3/h at which the entered duct uses up exactly m_DeltaP. If the input is
// invalid or the data do not suffice, the last result stays.
void CVerbLuftTRGI::CalcMaxVolumenstrom() {
    if (Validate(nullptr, nullptr)) return;
    CGrunddaten* g = GetGrunddaten();
    if (!g) return;
    // Computes the air pressure on demand. The basic data object is shared, so the new pressure is
    // visible to its other users too.
    if (g->GetPlAktuell() == 0.0) g->CalcLuftdruck();
    const double pL = g->GetPlAktuell();
    const double area = m_Flaeche.GetValue();
    const double d = m_Durchmesser.GetValue();
    const double dp = m_DeltaP.GetValue();
    if (pL <= 0.0 || area <= 0.0 || d <= 0.0 || dp < 0.0) return;  // not computable
    const double zeta = m_Zeta.CalcSectionZeta(1.0, 1.0, 1.0, 1.0, 1.0, 0);
    m_ZetaSumme.SetValue(zeta);
    const double factor = TrgiZvshk() ? 1.0 : 1.2;
    const double t = m_Temperatur.GetValue();
    const double eta = Viskositaet(t);
    const double l = m_Laenge.GetValue();
    // The friction depends on the flow being sought, so the loop starts at 100 m3/h and repeats
    // until the flow is steady to three decimals, at most 27 times. A pressure difference of 0 is
    // allowed and leads to a flow of 0.
    double v = 100.0;
    for (int counter = 0; counter <= 26; ++counter) {
        const double rho = Dichte(pL, t);
        const double re = rho * (v / 3600.0 / area * d) / eta;
        const double lambda = CalcRohrreibungszahl(re, m_Rauigkeit.GetValue(), 0.0);
        const double next = std::sqrt(2.0 * dp / rho / factor / (lambda * l / d + zeta)) * area * 3600.0;
        const bool settled = RoundTo(next - v, 1000.0) == 0.0;
        v = next;
        if (settled) break;
    }
    m_MaxVolumenstrom.SetValue(RoundTo(v, 10.0));
}

// Chooses the method by m_nRegel and sets the area only. CalcAbmessungen reads that area and
// therefore has to be called afterwards.
void CVerbLuftTRGI::Auslegen() {
    if (m_nRegel)
        CalcQuerschnittZvshk();
    else
        CalcQuerschnittDruckverlust();
}

void CVerbLuftTRGI::CopyFrom(const CVerbLuft& other) {
    if (&other == this) return;
    CVerbLuft::CopyFrom(other);
    // A plain CVerbLuft as source supplies only the common part; the sizing data of this object
    // then stay as they are.
    const auto* t = dynamic_cast<const CVerbLuftTRGI*>(&other);
    if (!t) return;
    m_MaxVolumenstrom.CopyFrom(t->m_MaxVolumenstrom);
    m_dVolumenstrom = t->m_dVolumenstrom;
    m_dLeistung = t->m_dLeistung;
    m_DeltaP.CopyFrom(t->m_DeltaP);
    m_nAuslegen = t->m_nAuslegen;
    m_nRegel = t->m_nRegel;
    m_MinQuerschnitt.CopyFrom(t->m_MinQuerschnitt);
    m_nAuslegungsForm = t->m_nAuslegungsForm;
    m_Abmessung1.CopyFrom(t->m_Abmessung1);
    m_Abmessung2.CopyFrom(t->m_Abmessung2);
    m_nSeitenIndex = t->m_nSeitenIndex;
    m_AequivalenteLaenge.CopyFrom(t->m_AequivalenteLaenge);
}

// The common part comes first, then the sizing data, in a fixed order.
void CVerbLuftTRGI::SerializeMembers(archive::CArchive& ar) {
    CVerbLuft::SerializeMembers(ar);
    m_MaxVolumenstrom.Serialize(ar);
    m_DeltaP.Serialize(ar);
    m_MinQuerschnitt.Serialize(ar);
    m_Abmessung1.Serialize(ar);
    m_Abmessung2.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nAuslegen << m_nRegel << m_nAuslegungsForm << m_nSeitenIndex << m_dVolumenstrom << m_dLeistung;
    } else {
        ar >> m_nAuslegen >> m_nRegel >> m_nAuslegungsForm;
        // Files before version 28 have no side ratio index and those before 92 no flow and load;
        // the members then keep their present values.
        if (FileVersion() >= kVersionSeitenIndex) ar >> m_nSeitenIndex;
        if (FileVersion() >= kVersionTrgiWerte) ar >> m_dVolumenstrom >> m_dLeistung;
    }
}

void CVerbLuftTRGI::SetDefault(CWerte& item) {
    CVerbLuft::SetDefault(item);
    if (&item != &m_AequivalenteLaenge) return;
    // The state has to change before Auslegen runs, because the preset state is what makes it
    // compute the value again instead of using the entered one.
    m_AequivalenteLaenge.SetState(kStatePreset);
    if (m_nAuslegen) {
        Auslegen();
        CalcAbmessungen();
    }
}

bool CVerbLuftTRGI::OnValueChanged(CWerte& item) {
    // The base class goes first so that an entered temperature is already marked as a user value.
    const bool handled = CVerbLuft::OnValueChanged(item);
    if (&item == &m_Laenge || &item == &m_Durchmesser || &item == &m_Weite1 || &item == &m_Weite2 ||
        &item == &m_Rauigkeit || &item == &m_Temperatur || &item == &m_ZetaSumme) {
        // Geometry first, as the maximum flow is calculated from the stored area and diameter.
        UpdateGeometrie();
        if (m_nAuslegen) Auslegen();
        CalcMaxVolumenstrom();
        return true;
    }
    if (&item == &m_AequivalenteLaenge) {
        // Marked as entered before sizing; in the preset state Auslegen would overwrite the user's
        // number with the computed one.
        m_AequivalenteLaenge.SetState(kStateUser);
        if (m_nAuslegen) {
            Auslegen();
            CalcAbmessungen();
        }
        return true;
    }
    return handled;
}

}  // namespace kestrel
