/*
 * Mixes room exhaust air into the flue gas of an operating state and works out the volume flow and
 * the pressure this takes. Limits read once from the profile set up the input items; CalcMischung
 * then fills one record per call from the state, the opening and its resistances. The value lines,
 * the listing and the printout read the finished records of sets 0 and 1, so results appear only
 * after a calculation. Editing runs on a copy that the pages hold; TakeBack compares it, copies it
 * in and sets both statuses.
 */
#include "components/heat/abgasabluft/AbgasAbluft.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/Ausgabe.h"
#include "components/heat/WertText.h"
#include "components/heat/aufraum/AufRaumZugriff.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CAbgasAbluft, CNebenLuft, 1)

namespace {

constexpr unsigned kTextAbluftoeffnung = 10612;
constexpr unsigned kTextEinzelwiderstaende = 10611;
// The exhaust air's gas constant, fixed (J/(kg K)).
constexpr double kRAbluft = 288.0;

AbgasAbluftGrenzen& grenzen() {
    static AbgasAbluftGrenzen g;
    return g;
}

}  // namespace

const AbgasAbluftGrenzen& CAbgasAbluft::LoadLimits() {
    AbgasAbluftGrenzen& g = grenzen();
    // The flag lives in the shared struct, so the profile is read once for all units and again
    // only after ForgetLimits.
    if (g.gelesen) return g;
    g.gelesen = true;
    g.dhMin = StringToDouble(CKestrelApp::GetProfileString("ABGASABL", "Dh_min", "0.05"));
    g.dhMax = StringToDouble(CKestrelApp::GetProfileString("ABGASABL", "Dh_max", "2.0"));
    g.unitD = CQMTBase::LoadUnitSetting("ABGASABL", 1590, "1280 # 0x0500");
    return g;
}

// Assigning a default struct also clears gelesen. References handed out by LoadLimits stay valid,
// but show the defaults until the next reading.
void CAbgasAbluft::ForgetLimits() { grenzen() = AbgasAbluftGrenzen{}; }

CAbgasAbluft::CAbgasAbluft() {
    setOwnAttributes();
    // A new unit starts with a rectangle of 0.1 m by 0.15 m, an area of 0.015 m², inside the
    // default limits of 0.05 to 2.0.
    m_Oeffnung.m_Form.SetValue(QForm::kRechteck);
    m_Oeffnung.m_dW1.SetValue(0.1);
    m_Oeffnung.m_dW2.SetValue(0.15);
    // The resistance set starts with one entry of type 1 and one of type 24, taken from the
    // catalogue masks 128 and 64.
    m_ZetaAL.AddCatalogueEntries(1, 90.0, 0, 128, 1, 0, 0.0, {});
    m_ZetaAL.AddCatalogueEntries(24, 90.0, 0, 64, 1, 0, 0.0, {});
}

CAbgasAbluft::~CAbgasAbluft() = default;

void CAbgasAbluft::setOwnAttributes() {
    const AbgasAbluftGrenzen& g = LoadLimits();
    m_Oeffnung.m_Form.SetAttributes(1589, 0, 266, 40, WerteKind::kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    // m_dD and m_dW1 carry the same id 1590, so a failed id of 1590 does not tell which of the two
    // it was. All three dimensions start in the same shown unit, which OnUnitChanged maintains.
    m_Oeffnung.m_dD.SetAttributes(1590, 0, 47, 12, 4, g.unitD, Unit::m, 1591, kStateUser, 63, g.dhMin, g.dhMax, 0);
    m_Oeffnung.m_dW1.SetAttributes(1590, 0, 47, 12, 4, g.unitD, Unit::m, 1591, kStateUser, 65, g.dhMin, g.dhMax, 0);
    m_Oeffnung.m_dW2.SetAttributes(1592, 0, 47, 12, 4, g.unitD, Unit::m, 1593, kStateUser, 65, g.dhMin, g.dhMax, 0);
    m_dZetaAL.SetAttributes(1260, 199, 40, 8, 8, 0, 0, 0, kStateResult, 0, 0.0, 0.0, 0);
}

std::string CAbgasAbluft::GetBezeichnung() { return LoadString(kTextAbluftoeffnung); }

// --- Mixing ------------------------------------------------------------------------

void CAbgasAbluft::CalcMischung(CNebWerte& e, const AbgasZustand& s, int set) {
    // Without a room exponent in the document, m_dExponent keeps the value it had.
    if (const auto* n = CKestrelApp::QueryActiveDocumentPtr<double>(DocKey::kRoomExponent)) m_dExponent.SetValue(*n);
    m_Oeffnung.Berechne(false);

    const CGrunddaten* g = grunddaten();
    // Without basic data the mixing assumes 101325 Pa of air pressure and a factor of 1.5.
    const double pL = g ? g->GetPlAktuell() : 101325.0;
    const double sE = g ? g->GetSe() : 1.5;
    const double mG = s.m_dMassenstrom;
    const double mL = m_dMassenstromL.GetValue();
    // Ideal gas law with the temperature in kelvin: 101325 Pa and 20 °C give 101325 / 288 / 293.15
    // = 1.20 kg/m³. A mass flow of 0.01 kg/s is then about 30 m³/h.
    const double rhoL = pL / kRAbluft / (m_dTL.GetValue() + 273.15);
    const double vL = mL / rhoL * 3600.0;

    // The inherited mixing has to come first, because the pressure below reads the mixed density
    // and velocity from the record.
    MischeGas(e, s, set);

    // The junction coefficient is worked out on a local set, which leaves the opening's own
    // resistances in m_ZetaAL out of it. It takes the mass flow before and after the exhaust air
    // joins.
    CZeta scratch;
    m_dZeta.SetValue(scratch.CalcJunctionZeta(0, s.m_dFlaeche, m_dQuerschnitt, mG, mG + mL, m_dWinkel));
    const double zeta = m_dZeta.GetValue();

    // Without an installation room the supply-air pressure stays 0.
    double pl = 0.0;
    if (IAufRaumZuluft* room = GetAufRaum()) {
        pl = room->CalcPl(s, structure());
        const double mB = s.m_dMassenstromLuft;
        // The room's pressure covers the combustion air alone, so it is raised for the exhaust air
        // drawn in as well. With mL = 0.01, mB = 0.02 and an exponent of 2 the factor is 1.5² =
        // 2.25, turning 4 Pa into 9 Pa. The test on mB prevents a division by zero.
        if (mB > 0.0) pl *= std::pow(mL / mB + 1.0, m_dExponent.GetValue());
    }

    // The sum is kept in the unit and not in the record, so AddAusgabe prints the same coefficient
    // for each state.
    const double zetaAL = m_ZetaAL.CalcSectionZeta(0.0, 0.0, 0.0, 0.0, 0.0, 0);
    m_dZetaAL.SetValue(zetaAL);
    const double aAL = m_Oeffnung.m_dFlaeche.GetValue();
    // A zero opening (input not complete) adds no opening loss rather than a NaN.
    const double wL = aAL > 0.0 ? mL / aAL / rhoL : 0.0;
    // The factor sE applies to this unit's own losses, not to the pressure from upstream. With sE
    // = 1.5, a mixed-flow part of 2.16 Pa, an opening part of 1.2 Pa and m_dPVorher = 3 Pa, dp is
    // 1.5 * 3.36 + 3 = 8.04 Pa.
    const double dp =
        sE * ((zeta + 1.0) * e.m_dRhoM * 0.5 * e.m_dWM * e.m_dWM + zetaAL * rhoL * 0.5 * wL * wL) + m_dPVorher;

    // The supply-air pressure is recorded on its own and is not part of dp.
    e.m_dPl = pl;
    e.m_dWert9 = vL;
    e.m_dWert10 = dp;
}

// --- Validation, units, info lines ----------------------------------------------------

bool CAbgasAbluft::Validate(std::string* message, std::vector<int>* failedIds) {
    // True means that an item failed. The single resistances are not among these items; TakeBack
    // checks them separately.
    std::vector<CWerte*> items{&m_dTL, &m_dFeuchte};
    for (CWerte* item : m_Oeffnung.Pruefwerte(false)) items.push_back(item);
    return ValidateItems(std::span<CWerte* const>(items), message, failedIds);
}

void CAbgasAbluft::OnUnitChanged(CWerte& item) {
    CWerte* group[] = {&m_Oeffnung.m_dD, &m_Oeffnung.m_dW1, &m_Oeffnung.m_dW2};
    // Items other than the three dimensions are left alone. For a dimension, the other two take
    // over its unit and save it, while the changed item itself is skipped.
    if (std::find(std::begin(group), std::end(group), &item) == std::end(group)) return;
    for (CWerte* member : group) {
        if (member == &item) continue;
        member->SetUnit(item.GetUnit());
        SaveUnitSetting(*member);
    }
}

int CAbgasAbluft::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    if (flag != 0) return 0;
    const auto& records = Werte(0);
    const CNebWerte* e =
        step >= 0 && static_cast<std::size_t>(step) < records.size() ? records[static_cast<std::size_t>(step)].get()
                                                                     : nullptr;
    const int shape = m_Oeffnung.m_Form.GetValue();
    line = ValueLine{};
    auto wert = [&line](unsigned label, double value, const char* unit) {
        line.label = LoadString(label);
        line.value = Zahl2Text(value);
        line.unit = unit;
    };
    // Line 1 only for the shapes with two clear widths.
    if (cursor == 1 && shape < QForm::kRechteck) ++cursor;
    switch (cursor) {
        case 0: {
            const CWDouble& item = shape == QForm::kRechteck || shape == QForm::kOval ? m_Oeffnung.m_dW1 : m_Oeffnung.m_dD;
            line.label = LoadString(shape == QForm::kRund ? 10190 : 10191);
            line.value = item.GetText(false);
            // The unit of m_dD also serves m_dW1, since a unit change on either one is passed on
            // to the other.
            line.unit = std::string(m_Oeffnung.m_dD.GetUnitName());
            break;
        }
        case 1:
            line.label = LoadString(10192);
            line.value = m_Oeffnung.m_dW2.GetText(false);
            line.unit = std::string(m_Oeffnung.m_dW2.GetUnitName());
            break;
        case 2: wert(10171, m_dZetaAL.GetValue(), ""); break;
        case 3:
        case 4:
        case 5:
        case 6:
            if (!e) return 0;
            // The record holds kg/s: 0.0125 is shown as 12.50 g/s.
            if (cursor == 3) wert(10013, e->m_dMassenstromL * 1000.0, "g/s");
            if (cursor == 4) wert(10662, e->m_dTM, "°C");
            if (cursor == 5) wert(10596, e->m_dWert10, "Pa");
            if (cursor == 6) wert(10210, e->m_dWert9, "m³/h");
            break;
        default: return 0;
    }
    // The cursor moves on only when a line was written; a return of 0 tells the caller to stop.
    ++cursor;
    return 1;
}

std::string CAbgasAbluft::GetAbluftVolumenText() const {
    const auto& records = Werte(0);
    if (records.empty() || !records.front()) return "*";
    CWDouble v;
    // The factor 10 keeps one decimal: 27.34 becomes 27.3.
    v.SetValue(RoundTo(records.front()->m_dWert9, 10.0));
    return v.GetText(false);
}

// --- Listings ----------------------------------------------------------------------------

void CAbgasAbluft::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    // The group number is used up even when there are no records and only the title is written.
    ++counter;
    const AusgabeOrt ort{lines, counter, m_nNummer, m_nSubNummer};
    CAusgabeZeile& title = ort.Add(CAusgabeZeile::kInfoZeile);
    title.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextAbluftoeffnung);
    const auto& set0 = Werte(0);
    const auto& set1 = Werte(1);
    if (set0.empty()) {
        title.m_Spalte[CAusgabeZeile::kBezeichnung] += LoadString(10054);
        return;
    }
    // Sets 0 and 1 are paired by index up to the shorter one. States without exhaust air are left
    // out together with their sub-headings.
    for (std::size_t i = 0; i < set0.size() && i < set1.size(); ++i) {
        const CNebWerte* e0 = set0[i].get();
        const CNebWerte* e1 = set1[i].get();
        if (!e0 || !e1 || e0->m_dMassenstromL == 0.0) continue;
        AddUeberschrift(ort, 10040, e1->m_strBetriebsfall);
        AddWertZeile(ort, 10613, {e0->m_dMassenstromL}, "kg/s");
        AddWertZeile(ort, 10620, {e0->m_dWert9}, "m³/h");
        AddWertZeile(ort, 10042, {e0->m_dH2O}, "%");
        AddWertZeile(ort, 10043, {e0->m_dCO2}, "%");
        AddWertZeile(ort, 10044, {e0->m_dRM}, "J/(kg*K)");
        AddUeberschrift(ort, 10614, {});
        ort.Add(CAusgabeZeile::kLeerZeile);
        // Where a line has two values, set 1 fills the first column and set 0 the second.
        AddWertZeile(ort, 10046, {e1->m_dTM, e0->m_dTM}, "°C");
        AddWertZeile(ort, 10047, {e1->m_dRhoM, e0->m_dRhoM}, "kg/m³");
        AddWertZeile(ort, 10048, {e1->m_dWM, e0->m_dWM}, "m/s");
        AddUeberschrift(ort, 10615, {});
        ort.Add(CAusgabeZeile::kLeerZeile);
        AddWertZeile(ort, 10051, {e0->m_dPl}, "Pa");
        AddWertZeile(ort, 10616, {e0->m_dZeta}, "");
        AddWertZeile(ort, 10052, {m_dZetaAL.GetValue()}, "");
        AddWertZeile(ort, 10617, {e0->m_dWert10}, "Pa");
    }
}

void CAbgasAbluft::Print(AusgabeZeilen& lines, int& counter, int) {
    ++counter;
    const int group = counter;
    auto add = [&](int kind) -> CAusgabeZeile& { return AddAusgabeZeile(lines, group, 0, 0, kind); };
    auto item = [&](unsigned label, const CWDouble& value, std::string unit) {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(label);
        line.m_Spalte[CAusgabeZeile::kWert1] = value.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
    };
    add(CAusgabeZeile::kWertZeile).m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextAbluftoeffnung);
    CAusgabeZeile& form = add(CAusgabeZeile::kInfoZeile);
    form.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(10157);
    form.m_Spalte[CAusgabeZeile::kWert1] = FormName(m_Oeffnung.m_Form.GetValue());
    const std::string unit(m_Oeffnung.m_dD.GetUnitName());
    switch (m_Oeffnung.m_Form.GetValue()) {
        case QForm::kRund: item(10158, m_Oeffnung.m_dD, unit); break;
        case QForm::kQuadrat: item(10159, m_Oeffnung.m_dD, unit); break;
        // The remaining shapes print both widths and m_dD as well, all with the one unit taken
        // from m_dD.
        default:
            item(10160, m_Oeffnung.m_dW1, unit);
            item(10161, m_Oeffnung.m_dW2, unit);
            item(10162, m_Oeffnung.m_dD, unit);
            break;
    }
    item(10618, m_dTL, std::string(m_dTL.GetUnitName()));
    item(10619, m_dFeuchte, "%");
    if (!Werte(0).empty() && Werte(0).front()) {
        CWDouble v;
        v.SetValue(RoundTo(Werte(0).front()->m_dWert9, 10.0));
        item(10620, v, "m³/h");
    }
    // Entries with a count of 0 are left out, and type 22 is printed without an angle.
    AddEinzelwiderstaende(
        AusgabeOrt{lines, group, 0, 0}, m_ZetaAL, [](const ZetaEntry& e) { return e.m_Count.GetValue() != 0; },
        [](const ZetaEntry& e) { return e.m_nType != 22; });
}

// --- Pages ----------------------------------------------------------------------------------

void CAbgasAbluft::CreatePages(PageList& pages, bool calculated) {
    auto copy = std::make_unique<CAbgasAbluft>();
    copy->CopyFrom(*this);
    // The title stays empty: the page takes its title from the kind key "ABGASABL".
    AbgasAbluftSeite seite{.einheit = copy.get()};
    if (calculated) seite.volumenText = GetAbluftVolumenText();
    // Both requests point into the copy on the heap. Moving the unique_ptr into PageWithCopy does
    // not move the object, so these pointers hold as long as the first page lives.
    const PageRequest main("CDlgAbgasABL", 434, copy.get(), seite);
    const PageRequest zeta("CDlgZeta", 442, &copy->m_ZetaAL,
                           ZetaSeite{.zeta = &copy->m_ZetaAL, .katalogart = 193, .titelId = kTextEinzelwiderstaende});
    std::unique_ptr<IPage> page = CreatePage(main);
    // Without the main page nothing is added and the copy is freed; a resistance page alone would
    // have no owner for its data.
    if (!page) return;
    pages.push_back(std::make_unique<PageWithCopy<CAbgasAbluft>>(std::move(copy), std::move(page)));
    if (std::unique_ptr<IPage> second = CreatePage(zeta)) pages.push_back(std::move(second));
}

int CAbgasAbluft::UpdateTreeStatus(const PageList& pages) { return NimmSeitenKopie(*this, pages); }

int CAbgasAbluft::UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children) {
    const int status = UpdateTreeStatus(pages);
    if (status < 0 || !children) return status;
    // With a valid resistance status, children of data 5, 1, 5 get the images faulty, valid,
    // valid. A negative status returns earlier and leaves the children as they were.
    int shown = kStatusFaulty;
    for (ModulBaumEintrag& e : *children) {
        e.image = e.data == 1 ? m_nZetaStatus : shown;
        shown = e.image;
    }
    return status;
}

std::vector<ModulBaumEintrag> CAbgasAbluft::GetTreeEntries() const {
    return {{kTextEinzelwiderstaende, m_nZetaStatus, 1}};
}

bool CAbgasAbluft::TakeBack(const CAbgasAbluft& edited) {
    // The comparison has to precede CopyFrom, after which both sides would be equal.
    const bool changed = IsDifferent(edited);
    CopyFrom(edited);
    m_nZetaStatus = m_ZetaAL.Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
    const bool faulty = Validate(nullptr, nullptr);
    m_nStatus = faulty || m_nZetaStatus == kStatusFaulty ? kStatusFaulty : kStatusValid;
    return changed;
}

// --- Copy and compare ------------------------------------------------------------------------

void CAbgasAbluft::CopyFrom(const CAbgasAbluft& o) {
    if (&o == this) return;
    CNebenLuft::CopyFrom(o);
    m_Oeffnung.CopyFrom(o.m_Oeffnung);
    m_ZetaAL.CopyFrom(o.m_ZetaAL);
    m_dZetaAL.CopyFrom(o.m_dZetaAL);
    m_nZetaStatus = o.m_nZetaStatus;
}

bool CAbgasAbluft::IsEqual(const CAbgasAbluft& o) const {
    // The calculated m_dZetaAL and the resistance status are not compared, so a new result alone
    // does not count as an edit.
    return CNebenLuft::IsEqual(o) && m_Oeffnung.IsEqual(o.m_Oeffnung) && m_ZetaAL.IsEqual(o.m_ZetaAL);
}

void CAbgasAbluft::adopt(const CAbgasAbluft& loaded) {
    CopyFrom(loaded);
    CopyArchived(loaded);
}

// --- Archive ----------------------------------------------------------------------------------

void CAbgasAbluft::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        CNebenLuft::Serialize(ar);
        serializeOwn(ar);
        return;
    }
    // Load into a fresh unit, so that a damaged file leaves this one as it was.
    CAbgasAbluft loaded;
    loaded.CopyFrom(*this);
    // The qualified call runs just the base class's part; a virtual call would come back to this
    // method without end.
    loaded.CNebenLuft::Serialize(ar);
    loaded.serializeOwn(ar);
    adopt(loaded);
}

void CAbgasAbluft::serializeOwn(archive::CArchive& ar) {
    // Reading follows the same order as writing, so a new member needs the same place in both
    // directions and a version check for older files.
    m_Oeffnung.Serialize(ar);
    m_ZetaAL.Serialize(ar);
    m_dZetaAL.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nZetaStatus);
    } else if (FileVersion() >= 59) {
        std::int32_t status = 0;
        ar >> status;
        m_nZetaStatus = status;
    } else {
        // Files before version 59 hold no resistance status, so nothing is read and it counts as
        // not validated.
        m_nZetaStatus = kStatusNotValidated;
    }
}

}  // namespace kestrel
