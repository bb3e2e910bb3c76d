/*
 * Works out and presents the operating point of a flue-gas fan: density, velocity, volume flow and
 * the pressure it must deliver, plus the printed data sheet and short value lines. The caller
 * fills the reference fields, calls SetBetriebsdaten and then CalcBetriebspunkt, which overwrites
 * V and P_F only while their state is not kStateUser. Edits come in through OnValueChanged and
 * resets through SetDefault; both change that state and may start the calculation again. Copying,
 * comparing and archiving each list the fields by hand, so a new field has to be entered in each
 * of them that it concerns.
 */
#include "components/heat/sauger/Sauger.h"

#include "components/heat/Ausgabe.h"
#include "components/heat/WertText.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <cstdint>
#include <cstdlib>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CSauger, CModul, 1)

namespace {

constexpr unsigned kHintVorschlagEinheit = 111;
constexpr unsigned kHintVorschlag = 10523;
constexpr unsigned kHintHersteller = 10528;
constexpr unsigned kHintTyp = 10529;
constexpr unsigned kTextRauchsauger = 10544;

// The throttle damper's draught loss a fuel test presets on a fan never entered (Pa).
constexpr double kPDVorgabe = 25.0;

}  // namespace

CSauger::CSauger() {
    setItemAttributes();
    m_Drossel.SetValue(kDrosselEntfaellt);
    // Text that is not a number gives 0 from atof, and this 0 then replaces the 0.7 of the member
    // initializer.
    m_dZetaH = std::atof(CKestrelApp::GetProfileString("Sauger", "ZetaHose", "0.7").c_str());
}

CSauger::~CSauger() = default;

// The two doubles near the end of each call are the range that Validate checks for P_D, t, V and
// P_F. These four start as kStatePreset, which lets CalcBetriebspunkt fill V and P_F until the
// user enters them.
void CSauger::setItemAttributes() {
    constexpr unsigned short kAny = WerteKind::kAny;
    m_Drossel.SetAttributes(1001, 0, kHintHilfe, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_dPD.SetAttributes(1003, 216, kHintVorschlagEinheit, 13, 8, Unit::Pa, Unit::Pa, 1041, kStatePreset, 10524, 0.0,
                        5000.0, 0);
    m_dT.SetAttributes(1005, 216, kHintVorschlag, 9, 8, Unit::degC, Unit::degC, 0, kStatePreset, 10525, 0.0, 400.0, 0);
    m_dV.SetAttributes(1006, 216, kHintVorschlag, 9, 8, Unit::m3_h, Unit::m3_h, 0, kStatePreset, 10526, 1.0, 50000.0,
                       0);
    m_dPF.SetAttributes(1007, 216, kHintVorschlag, 9, 8, Unit::Pa, Unit::Pa, 0, kStatePreset, 10527, 0.0, 1000.0, 0);
    m_Din18160.SetAttributes(1554, 0, kHintHilfe, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Hersteller.SetAttributes(1215, 216, kHintHersteller, 56, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Typ.SetAttributes(1216, 216, kHintTyp, 56, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
}

std::string CSauger::GetBezeichnung() { return LoadString(kTextRauchsauger); }

// --- Operating data and point -----------------------------------------------------

void CSauger::SetBetriebsdaten(double sE, double available, bool fuelTest, int occupancyMode, int fanKind,
                               double area) {
    m_dSE = sE;
    m_dPVerf = RoundTo(available, 100.0);
    // A new fan stands at -1 and becomes 0 here, while a damper already chosen (1) is kept.
    if (m_Drossel.GetValue() == kDrosselEntfaellt) m_Drossel.SetValue(kDrosselNein);
    m_nBelegung = occupancyMode;
    m_nSaugerArt = fanKind;
    // This has to follow the step above, which would otherwise turn the -1 back into 0. With
    // multiple occupancy the damper therefore ends at -1 whatever was chosen before; in single
    // occupancy -1 becomes 0, and 0 and 1 stay.
    if (m_nBelegung != 0) m_Drossel.SetValue(kDrosselEntfaellt);
    // The preset is written only while the fan has not been validated, so a fuel test does not
    // overwrite the P_D of a validated fan.
    if (fuelTest && m_nStatus == kStatusNotValidated) m_dPD.SetValue(kPDVorgabe);
    m_dFlaeche = area;
}

// The order matters: temperature gives density, density gives velocity and volume flow, and these
// together with the damper's zeta give the pressure. A false result does not mean that nothing was
// written, since values whose inputs were complete have been updated.
bool CSauger::CalcBetriebspunkt() {
    // The rounded temperature is written back, so the density rests on the same figure that the
    // item holds.
    m_dT.SetValue(RoundTo(m_dT.GetValue(), 10.0));
    const double kelvin = m_dT.GetValue() + 273.15;
    // Before the document handed the operating data every divisor may be 0:
    // what cannot be computed keeps its previous value.
    if (m_dR == 0.0 || kelvin == 0.0) return false;
    // Ideal gas law with absolute temperature. For p_L = 97000 Pa, R = 290 and t = 150 degC: 97000
    // / 290 / 423.15 gives about 0.79 kg/m3.
    const double rho = m_dPL / m_dR / kelvin;
    // The density is 0 when p_L is still 0; the divisions below could not use it.
    if (rho == 0.0) return false;
    m_dRho.SetValue(rho);
    bool computable = m_dFlaeche != 0.0;
    if (computable) m_dW = m_dMassenstrom / m_dFlaeche / rho;
    // Mass flow becomes hourly volume: 0.02 kg/s at 0.79 kg/m3 is about 91 m3/h before rounding.
    // An entered V is left alone and does not feed back, because the velocity comes from the mass
    // flow.
    if (m_dV.GetState() != kStateUser) m_dV.SetValue(RoundTo(m_dMassenstrom / rho * 3600.0, 10.0));

    double zetaD = 0.0;
    bool zetaBekannt = true;
    // The test is against 0, not for 1, so a fan still at -1 in single occupancy also enters here;
    // with no operating data its divisor is 0 and the result is "not computable".
    if (m_Drossel.GetValue() != kDrosselNein && m_nBelegung == 0) {
        // Solves P_D = SE * zeta * rho2 / 2 * w2^2 for zeta. With P_D = 25, rho2 = 0.8, w2 = 2 and
        // SE = 1.5 the divisor is 4.8 and zeta is 50 / 4.8, about 10.42.
        const double divisor = m_dRho2 * m_dW2 * m_dW2 * m_dSE;
        zetaBekannt = divisor != 0.0;
        if (zetaBekannt)
            zetaD = 2.0 * m_dPD.GetValue() / divisor;
        else
            computable = false;
    }
    // Without a damper this stores 0; with an unusable divisor the earlier coefficient stays.
    if (zetaBekannt) m_dZetaD.SetValue(zetaD);
    const double zeta = zetaD + (m_nZuegeZusammen != 0 ? m_dZetaH : 0.0);

    if (m_dPF.GetState() != kStateUser) {
        if (m_nBelegung == 0) {
            // Resistance at the fan's own case less the available draught. Continuing the example
            // with rho3 = 0.8, w = 2 and no trouser piece: 1.5 * 10.42 * 0.5 * 0.8 * 4 is 25 Pa,
            // and 5 Pa of draught leaves 20 Pa. The result is negative when the draught exceeds
            // the loss.
            if (computable) m_dPF.SetValue(RoundTo(m_dSE * zeta * 0.5 * m_dRho3 * m_dW * m_dW - m_dPVerf, 100.0));
        } else {
            // Multiple occupancy needs neither area nor velocity here, so the pressure is set even
            // when the function returns false.
            m_dPF.SetValue(RoundTo(m_dPD.GetValue() - m_dPVerf, 100.0));
        }
    }
    return computable;
}

double CSauger::CalcDruckZeta(double massFlow, double divisor) {
    const double p = divisor != 0.0 ? m_dOmega.GetValue() * massFlow * massFlow / divisor : 0.0;
    // The result is also kept in the item, from which the data sheet and the value lines show it;
    // a zero divisor therefore clears an earlier pressure.
    m_dDruckZeta.SetValue(p);
    return p;
}

// One character before the TAB is dropped along with it: "Firma \t12" gives "Firma" and 12. Text
// without a TAB comes back whole and leaves *number untouched, so callers keep the number they
// had. A null pointer skips the number.
std::string CSauger::OhneNummer(const std::string& text, int* number) {
    const auto tab = text.find('\t');
    if (tab == std::string::npos) return text;
    if (number) *number = std::atoi(text.c_str() + tab + 1);
    return text.substr(0, tab > 0 ? tab - 1 : 0);
}

// --- Data sheet -------------------------------------------------------------------------

void CSauger::Datenblatt(int& n, AusgabeZeilen& lines) {
    auto line = [&](int kind, std::string label, std::string value = {}, std::string unit = {}) -> CAusgabeZeile& {
        CAusgabeZeile& z = AddAusgabeZeile(lines, n, 0, 0, kind);
        z.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
        z.m_Spalte[CAusgabeZeile::kWert1] = std::move(value);
        z.m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
        return z;
    };
    constexpr int kKopf = CAusgabeZeile::kWertZeile;
    constexpr int kInfo = CAusgabeZeile::kInfoZeile;

    ++n;
    line(kKopf, LoadString(kTextRauchsauger));
    // Printing can change the fan: a number behind a TAB in the text is taken into m_nHnr, and the
    // table search below uses it.
    CAusgabeZeile& hersteller = line(kInfo, LoadString(10142), OhneNummer(m_Hersteller.GetValue(), &m_nHnr));
    CDatenbank* db = GetDatenbank();
    CHerstellTable* table = db ? db->Herstell() : nullptr;
    if (table && table->IsOpen() && m_nHnr >= 0) {
        // Seek looks in the selected index, so the primary tag must be chosen before searching by
        // number.
        table->SelectTag(table->m_pTagPrimary);
        if (table->Seek(static_cast<double>(m_nHnr)) == dbase::DbStatus::Ok) {
            const std::string name = FieldText(table->NAME);
            // The table's name replaces the stored text while the row reference is fresh, before
            // further rows are added. An empty name field leaves the stored text in place.
            if (!name.empty()) hersteller.m_Spalte[CAusgabeZeile::kWert1] = name;
            line(kInfo, {}, FieldText(table->STRASSE));
            line(kInfo, {}, text::Format("%d", table->PLZ.AsInt()) + " " + FieldText(table->ORT));
            line(kInfo, {}, "Tel.: " + FieldText(table->TEL));
            line(kInfo, {}, "FAX: " + FieldText(table->FAX));
        }
    }
    // The null pointer keeps a number in the type text from overwriting m_nHnr.
    line(kInfo, LoadString(10335), OhneNummer(m_Typ.GetValue(), nullptr));

    ++n;
    line(kKopf, LoadString(10549));
    line(kKopf, LoadString(10545), m_dV.GetCompactText(false), "m³/h");
    line(kKopf, LoadString(10546), m_dVolMin.GetCompactText(false), "m³/h");
    line(kKopf, LoadString(10547), m_dVolMax.GetCompactText(false), "m³/h");
    line(kKopf, LoadString(10250), m_dT.GetCompactText(false), "°C");
    line(kKopf, LoadString(10126), m_dRho.GetCompactText(false), "kg/m³");
    line(kKopf, LoadString(10548), m_dPF.GetCompactText(false), "Pa");
    // Both 0 and -1 print the second text; only 1 counts as a damper.
    line(kInfo, LoadString(10551), LoadString(m_Drossel.GetValue() == kDrosselJa ? 10552 : 10553));
    if (m_Drossel.GetValue() == kDrosselJa) line(kKopf, LoadString(10554), m_dPD.GetCompactText(false), "Pa");
    if (m_Din18160.GetValue() != 0) line(kKopf, LoadString(10774), m_dDruckZeta.GetCompactText(false), "Pa");

    ++n;
    line(kKopf, LoadString(10550));
    line(kKopf, " ");
}

// --- Value-owner interface ------------------------------------------------------------

void CSauger::SetDefault(CWerte& item) {
    if (&item == &m_dPD) {
        m_dPD.SetValue(kPDVorgabe);
    } else if (&item == &m_dT) {
        m_dT.SetValue(m_dTRef);
    } else if (&item != &m_dV && &item != &m_dPF) {
        return;
    }
    // The state must change before the calculation, which skips V and P_F as long as they are
    // kStateUser. Other items have already returned with their state unchanged.
    item.SetState(kStatePreset);
    CalcBetriebspunkt();
}

bool CSauger::OnValueChanged(CWerte& item) {
    if (&item == &m_dPD || &item == &m_dT) {
        item.SetState(kStateUser);
        CalcBetriebspunkt();
        return true;
    }
    // Marking the item is enough: later calculations leave it alone, and no other value is derived
    // from V or P_F.
    if (&item == &m_dV || &item == &m_dPF) {
        item.SetState(kStateUser);
        return true;
    }
    return false;
}

// The result is true when a check failed, not when the values are fine. The message is emptied
// first, but failedIds is only handed on to Check and keeps earlier entries.
bool CSauger::Validate(std::string* message, std::vector<int>* failedIds) {
    if (message) message->clear();
    int failed = 0;
    for (CWerte* item : {static_cast<CWerte*>(&m_dPD), static_cast<CWerte*>(&m_dT), static_cast<CWerte*>(&m_dV),
                         static_cast<CWerte*>(&m_dPF)}) {
        const std::string line = item->Check(failedIds, &failed);
        if (message) *message += line;
    }
    return failed != 0;
}

// Works as an iterator: the caller starts with cursor 0 and repeats until the result is 0. The
// cursor moves on only when a line was delivered.
int CSauger::GetValueLine(int& cursor, ValueLine& line, int, int flag) {
    if (flag != 0) return 0;
    line = ValueLine{};
    auto wert = [&line](const char* label, double value, const char* unit) {
        line.label = label;
        line.value = Zahl2Text(value);
        line.unit = unit;
    };
    switch (cursor) {
        case 0: {
            const std::string name = OhneNummer(m_Hersteller.GetValue(), nullptr);
            line.label = name.empty() ? " " : name;
            break;
        }
        case 1: line.label = m_Typ.GetValue().empty() ? " " : m_Typ.GetValue(); break;
        case 2: wert("V", m_dV.GetValue(), "m³/h"); break;
        case 3: wert("P", m_dPF.GetValue(), "Pa"); break;
        case 4: wert("T", m_dT.GetValue(), "°C"); break;
        case 5:
            // With the flag off, the step still counts and delivers an empty line.
            if (m_Din18160.GetValue() != 0) wert("Pr", m_dDruckZeta.GetValue(), "Pa");
            break;
        default: return 0;
    }
    ++cursor;
    return 1;
}

// --- Copy and compare -------------------------------------------------------------------

void CSauger::CopyFrom(const CSauger& o) {
    if (&o == this) return;
    m_nStatus = o.m_nStatus;
    m_Drossel.CopyFrom(o.m_Drossel);
    for (auto [to, from] : {std::pair{&m_dPD, &o.m_dPD}, {&m_dZetaD, &o.m_dZetaD}, {&m_dT, &o.m_dT},
                            {&m_dV, &o.m_dV}, {&m_dRho, &o.m_dRho}, {&m_dPF, &o.m_dPF}, {&m_dVolMin, &o.m_dVolMin},
                            {&m_dVolMax, &o.m_dVolMax}, {&m_dA, &o.m_dA}, {&m_dB, &o.m_dB}, {&m_dC, &o.m_dC},
                            {&m_dD, &o.m_dD}, {&m_dFoerderdruck, &o.m_dFoerderdruck}, {&m_dOmega, &o.m_dOmega},
                            {&m_dDruckZeta, &o.m_dDruckZeta}})
        to->CopyFrom(*from);
    m_Din18160.CopyFrom(o.m_Din18160);
    m_Hersteller.CopyFrom(o.m_Hersteller);
    m_Typ.CopyFrom(o.m_Typ);
    m_nHerstellerAusListe = o.m_nHerstellerAusListe;
    m_nHnr = o.m_nHnr;
    m_nTypAusListe = o.m_nTypAusListe;
    m_strBild = o.m_strBild;
    m_nAus = o.m_nAus;
    m_nSaugerArt = o.m_nSaugerArt;
    m_nZuegeZusammen = o.m_nZuegeZusammen;
    m_dTRef = o.m_dTRef;
    m_dR = o.m_dR;
    m_dPL = o.m_dPL;
    m_dMassenstrom = o.m_dMassenstrom;
    m_dRho2 = o.m_dRho2;
    m_dW2 = o.m_dW2;
    m_dRho3 = o.m_dRho3;
    m_dW = o.m_dW;
    m_dSE = o.m_dSE;
    m_dPVerf = o.m_dPVerf;
    m_dFlaeche = o.m_dFlaeche;
    m_dZetaH = o.m_dZetaH;
    m_nBelegung = o.m_nBelegung;
}

bool CSauger::IsEqual(const CSauger& o) const {
    // Only values are compared, so a preset and an entered item with the same number are equal.
    // The temperature is compared rounded because CalcBetriebspunkt rounds it in place.
    auto same = [](const CWDouble& a, const CWDouble& b) { return a.GetValue() == b.GetValue(); };
    return same(m_dPD, o.m_dPD) && same(m_dZetaD, o.m_dZetaD) &&
           RoundTo(m_dT.GetValue(), 10.0) == RoundTo(o.m_dT.GetValue(), 10.0) && same(m_dV, o.m_dV) &&
           same(m_dRho, o.m_dRho) && same(m_dPF, o.m_dPF) && same(m_dVolMin, o.m_dVolMin) &&
           same(m_dVolMax, o.m_dVolMax) && same(m_dA, o.m_dA) && same(m_dB, o.m_dB) && same(m_dC, o.m_dC) &&
           same(m_dD, o.m_dD) && same(m_dDruckZeta, o.m_dDruckZeta) && same(m_dOmega, o.m_dOmega) &&
           m_dFlaeche == o.m_dFlaeche && m_dZetaH == o.m_dZetaH && m_Hersteller.GetValue() == o.m_Hersteller.GetValue() &&
           m_Typ.GetValue() == o.m_Typ.GetValue() && m_strBild == o.m_strBild &&
           m_nZuegeZusammen == o.m_nZuegeZusammen && m_nSaugerArt == o.m_nSaugerArt && m_nAus == o.m_nAus &&
           m_nHerstellerAusListe == o.m_nHerstellerAusListe && m_nTypAusListe == o.m_nTypAusListe &&
           m_Din18160.GetValue() == o.m_Din18160.GetValue() && m_Drossel.GetValue() == o.m_Drossel.GetValue() &&
           m_nStatus == o.m_nStatus;
}

// --- Archive ------------------------------------------------------------------------------

void CSauger::Serialize(archive::CArchive& ar) {
    SerializeUeberKopie(*this, ar, [&ar](CSauger& s) { s.serializeFields(ar); });
}

void CSauger::serializeFields(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    // Writing takes the current version and reading the file's own. The order of the calls below
    // is the file format, and a block the file is too old for leaves its fields as they were. A
    // version 44 file, for example, has the area and the status but not m_dPVerf.
    const int v = storing ? kCurrentFileVersion : FileVersion();
    auto items = [&ar](std::initializer_list<CWerte*> list) {
        for (CWerte* item : list) item->Serialize(ar);
    };
    items({&m_Drossel, &m_dPD, &m_dZetaD, &m_dT, &m_dV, &m_dRho, &m_dPF, &m_Hersteller, &m_Typ, &m_dVolMin,
           &m_dVolMax, &m_dA, &m_dB, &m_dC, &m_dD, &m_dFoerderdruck});
    if (v >= 67) items({&m_dOmega, &m_dDruckZeta, &m_Din18160});
    if (storing)
        ar << m_strBild;
    else
        ar >> m_strBild;
    ArchivInt(ar, m_nAus);
    ArchivInt(ar, m_nSaugerArt);
    ArchivInt(ar, m_nTypAusListe);
    ArchivInt(ar, m_nHerstellerAusListe);
    if (v >= 25) {
        ArchivDouble(ar, m_dFlaeche);
        ArchivDouble(ar, m_dZetaH);
        ArchivInt(ar, m_nZuegeZusammen);
    }
    if (v >= 44) ArchivInt(ar, m_nStatus);
    if (v >= 63) ArchivDouble(ar, m_dPVerf);
    if (v >= 73) {
        ArchivInt(ar, m_nHnr);
    } else if (!storing) {
        // Older files kept the number behind a TAB of the manufacturer text.
        const std::string text = m_Hersteller.GetValue();
        if (text.find('\t') != std::string::npos) {
            // The manufacturer text was read further up, so it can be split here; afterwards it no
            // longer holds the number.
            m_Hersteller.SetValue(OhneNummer(text, &m_nHnr));
        } else if (!text.empty()) {
            CDatenbank* db = GetDatenbank();
            CHerstellTable* table = db ? db->Herstell() : nullptr;
            // Text without a number is looked up by name; -1 stands for no number when the table
            // is not available. An empty text leaves m_nHnr unchanged.
            m_nHnr = table && table->IsOpen() ? table->FindHnr(text) : -1;
        }
    }
}

}  // namespace kestrel
