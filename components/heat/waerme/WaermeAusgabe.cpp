// The heat generator's texts: the tag-description elements, the lines of
// the value info window, the value and intermediate-results listings, the
// print rows, the fuel text and designation, the tree entries and pages.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/waerme/WaermeAufbau.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/TextHelpers.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <functional>

namespace kestrel {

namespace {

// String ids.
constexpr unsigned kTextOffenerKamin = 174;
// Shapes 0 to 3 take the ids 196 to 199, so shape 2 reads string 198. Print checks this range
// before it adds the shape.
constexpr unsigned kTextFormBasis = 196;  // + outlet shape
constexpr unsigned kTextArtBasis = 262;   // + air-supply kind of a room entry
constexpr unsigned kTextAufstellraum = 10000;
constexpr unsigned kTextFoerderdruckZuluft = 10003;
constexpr unsigned kTextExponent = 10004;
constexpr unsigned kTextLuftverhaeltnis = 10099;
constexpr unsigned kTextDurchmesser = 10158;
constexpr unsigned kTextKante = 10159;
constexpr unsigned kTextWeite1 = 10160;
constexpr unsigned kTextWeite2 = 10161;
constexpr unsigned kTextHydraulisch = 10162;
constexpr unsigned kTextWiderstaende = 10168;
constexpr unsigned kTextAnzahl = 10169;
constexpr unsigned kTextWinkel = 10170;
constexpr unsigned kTextZeta = 10171;
constexpr unsigned kTextPR = 10194;
constexpr unsigned kTextWm = 10195;
constexpr unsigned kTextM = 10209;
constexpr unsigned kTextV = 10210;
constexpr unsigned kTextQn = 10211;
constexpr unsigned kTextTw = 10212;
constexpr unsigned kTextPwo = 10213;
constexpr unsigned kTextPw = 10214;
constexpr unsigned kTextDhw = 10215;
constexpr unsigned kTextFeuerstaette = 10216;
constexpr unsigned kTextStutzen = 10217;
constexpr unsigned kTextDichte = 10218;
constexpr unsigned kTextGeschwindigkeit = 10219;
constexpr unsigned kTextZetaWert = 10220;
constexpr unsigned kTextWiderstandsdruck = 10221;
constexpr unsigned kTextArt = 10222;
constexpr unsigned kTextEinwert = 10223;
constexpr unsigned kTextFeuerFlaeche = 10224;
constexpr unsigned kTextFoerderdruck = 10225;
constexpr unsigned kTextStutzenForm = 10226;
constexpr unsigned kTextKennlinieTw = 10227;
constexpr unsigned kTextBeharrung = 10228;
// The first id heads the unit column and the ids from 10230 on head the value columns, because the
// temperature curve prints its first factor in the unit column.
constexpr unsigned kTextKopfTw = 10229;     // 10229 .. 10234: heads of the temperature curve
constexpr unsigned kTextSatzBasis = 10235;  // + factor set
constexpr unsigned kTextKennlinieP = 10239;
constexpr unsigned kTextKopfB = 10240;      // 10240 .. 10244: b0 .. b4
constexpr unsigned kTextPosition = 10245;   // "%s (Belegung %d, Position %d)"
// The rows of AddZwischenergebnisse take these ids as offsets 0 to 7. The row with id 10225 stands
// between offsets 5 and 6, so the offset is not the row's position in the listing.
constexpr unsigned kTextZwischen = 10246;   // 10246 .. 10253, with 10225 between
constexpr unsigned kTextUnterdruckNotw = 10254;
constexpr unsigned kTextUnterdruck = 10255;
constexpr unsigned kTextUeberdruckAbgas = 10282;
constexpr unsigned kTextUeberdruckNotw = 10284;
constexpr unsigned kTextHersteller = 10334;
constexpr unsigned kTextTyp = 10335;
constexpr unsigned kTextBaujahr = 10336;
constexpr unsigned kTextBrennstoff = 10337;
constexpr unsigned kTextVolllast = 10338;
constexpr unsigned kTextTeillast = 10339;
constexpr unsigned kTextFeuerBreite = 10340;
constexpr unsigned kTextFeuerHoehe = 10341;
constexpr unsigned kTextNennleistung = 10342;
constexpr unsigned kTextWirkungsgrad = 10343;
constexpr unsigned kTextFeuerung = 10344;
constexpr unsigned kTextNormvolumen = 10345;
constexpr unsigned kTextCO2 = 10346;
constexpr unsigned kTextMassenstrom = 10347;
constexpr unsigned kTextAbgastemperatur = 10348;
constexpr unsigned kTextUeberdruck = 10349;
constexpr unsigned kTextAbluftanlage = 10584;
constexpr unsigned kTextBetriebsvolumen = 10585;
constexpr unsigned kTextBeschreibung = 10622;
constexpr unsigned kTextTatUeberdruck = 10626;
constexpr unsigned kTextKennlinien = 10641;
constexpr unsigned kTextRho = 10670;
constexpr unsigned kTextPwotat = 10672;
constexpr unsigned kTextPwtat = 10825;
constexpr unsigned kTextMaxUnterdruck = 10935;
constexpr unsigned kTextMinUeberdruck = 10936;
constexpr unsigned kTextFeuerstaetteTitel = 57682;

// Document key 50 answers 1 while the system has no active fan.
constexpr int kKeyKeinSauger = 50;

// Structure codes whose outlet row also shows the combustion-air diameter.
constexpr std::uint32_t kCodesMitDHA[] = {0x20010000, 0x20010130, 0x20010230, 0x20012110, 0x20012120};

// The setting is read anew at each call and counts as off when it is absent. While it is on, Print
// leaves out the air-supply kind and the curve tables, and GetTreeEntries gives no curve entry.
bool restriktiv() { return CKestrelApp::GetProfileInt("WRZ", "Restrikt", 0) != 0; }

// A number of a value item's kind: the item's units and state with another value.
CWDouble wieItem(const CWDouble& muster, double value, bool baseUnit) {
    // Working on a copy leaves the pattern item untouched, while the number still gets that item's
    // own formatting. Callers that pass baseUnit as true write a fixed "Pa" beside the text, so
    // the copy must not keep a different unit chosen for display.
    CWDouble item(muster);
    item.SetValue(value);
    item.SetState(kStateUser);
    if (baseUnit) item.SetUnit(item.GetBaseUnit());
    return item;
}

// The value window shows the decimal separator of the settings.
void dezimal(std::string& value) {
    // Just the first point is replaced, so "12.50" becomes "12,50" with a comma as separator. An
    // empty value, or a separator that is already a point, leaves the text as it is.
    const char sep = DecimalSeparatorChar();
    if (value.empty() || sep == '.') return;
    if (const auto at = value.find('.'); at != std::string::npos) value[at] = sep;
}

}  // namespace

// --- Texts --------------------------------------------------------------------------------------

std::string CWaerme::GetBrennstoffText() const {
    // An exhaust-air system is answered before the fuel is looked up, so its text does not depend
    // on the stored fuel. For an open fireplace the fuel name is set into a surrounding text
    // instead of standing alone.
    const int art = GetArtWrz();
    if (art == ArtWrz::kAbluftanlage) return LoadString(kTextAbluftanlage);
    const std::string name = LoadString(static_cast<unsigned>(Brennstoff().nResId));
    if (art == ArtWrz::kOffenerKamin) return text::Format(LoadString(kTextOffenerKamin), name);
    return name;
}

// The place is added in multiple occupancy alone: number 2 with sub-number 1 gives the title
// followed by " (2.1)".
std::string CWaerme::GetBezeichnung() {
    std::string s = LoadString(kTextFeuerstaetteTitel);
    if (IsMehrfachbelegung()) s += text::Format(" (%d.%d)", m_nNummer, m_nSubNummer);
    return s;
}

// --- Tag description -------------------------------------------------------------------------

void CWaerme::WriteXml(std::string& text, int) {
    // The shape decides which item fills DURCHM: m_dDHW for shape 0, m_dL1 for any other. DURCHM2
    // is m_dL2 whatever the shape. Manufacturer, type and year pass through ReplaceQuotes because
    // a double quote inside them would end the attribute early. The tag is appended to the text
    // and not closed here.
    const int shape = m_QForm.GetValue();
    text += text::Format(
        "<WRZ BELEGUNG=%d POS=%d QFORM=\"%s\" DURCHM=%.3f DURCHM2=%.3f TYP=\"%s\" HERSTELL=\"%s\" "
        "BRENNSTOFF=\"%s\" BAUJAHR=\"%s\" FEUERRAUM=%.4f NENNWL=%.1f PWU=\"%s\" TW=%.1f>",
        m_nNummer, m_nSubNummer, GetQFormName(shape), shape == 0 ? m_dDHW.GetValue() : m_dL1.GetValue(),
        m_dL2.GetValue(), ReplaceQuotes(m_Typ.GetValue()), ReplaceQuotes(m_Hersteller.GetValue()),
        GetBrennstoffText(), ReplaceQuotes(m_Baujahr.GetValue()), m_dFeuFlaeche.GetValue(), m_dQnVL.GetValue(),
        m_nUeberdruckEingabe ? "JA" : "NEIN", m_dTwVL.GetValue());
}

// Writes one element for each resistance entry whose count is not 0. The elements are gathered in
// a local string and appended to the caller's text in one go at the end.
void CWaerme::WriteWiderstandXml(std::string& text) {
    std::string out;
    for (const ZetaEntry& e : m_Zeta.m_Entries) {
        const int count = e.m_Count.GetValue();
        if (count == 0) continue;
        const int type = e.m_nType;
        const double angle = e.m_Angle.GetValue();
        // The common start of the element is written here and each branch below supplies the rest,
        // so a new branch must begin with its attributes and end with the closing bracket.
        out += "<WIDERSTAND ";
        auto named = [&](const char* kind) {
            out += text::Format("ANZAHL=%d TYP=\"%s\" BEZEICHNUNG=\"\" WINKEL=%.1f DURCHM=0>", count, kind, angle);
        };
        // The numeric type is grouped into the kinds of the tag description. Type 13 and any
        // number outside 1 to 18 reach the last branch, the only one that writes the entry's own
        // name. Two entries of type 5 at 30 degrees give ANZAHL=2 TYP="BOGEN" with WINKEL=30.0,
        // whereas types 15 to 18 write the angle as 0.
        if (type == 1 || type == 2)
            named("KNICK");
        else if (type >= 3 && type <= 11)
            named("BOGEN");
        else if (type == 12)
            named("ABZWEIGE");
        else if (type == 14)
            named("HOSE");
        else if (type >= 15 && type <= 18)
            out += text::Format("ANZAHL=%d TYP=\"UEBERG\" BEZEICHNUNG=\"\" WINKEL=0 DURCHM=0>", count);
        else
            out += text::Format("ANZAHL=%d TYP=\"UNBEKANNT\" BEZEICHNUNG=\"%s\" WINKEL=0 DURCHM=0>", count,
                                e.m_Name.GetValue());
    }
    text += out;
}

// --- Value info window ---------------------------------------------------------------------------

int CWaerme::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    // The caller fetches the window line by line: each call fills the line for the cursor, moves
    // the cursor on and returns 1, until a 0 ends the list. A heat generator whose status is not
    // valid shows no lines at all.
    if (m_nStatus != kStatusValid) return 0;
    const bool teillast = flag != 0;
    const CRechnen* record = Schritt(0, step);
    if (!record && cursor > 4) return 0;
    line = ValueLine{};
    // A quantity by part load, set value and full load.
    auto wert = [&](const CWDouble& tl, const CWDouble& e, const CWDouble& vl) {
        // Part load goes first: with the flag set, the part-load item is shown even while a set
        // value is active. Without the flag an active set value replaces the full-load item.
        const CWDouble& item = teillast ? tl : m_EinstellwertAktiv.GetValue() != 0 ? e : vl;
        return item.GetText(false);
    };
    switch (cursor) {
        case 0: line.label = m_Hersteller.GetValue(); break;
        case 1: line.label = m_Typ.GetValue(); break;
        case 2: line.label = GetBrennstoffText(); break;
        case 3:
            // The line shows the quantity the user works with: the mass flow for an open
            // fireplace, else a volume flow, or the heat output when the input is by output. The
            // fireplace takes its full-load mass flow whatever the flag says.
            if (GetArtWrz() == ArtWrz::kOffenerKamin) {
                line.label = LoadString(kTextM);
                line.value = m_dMVL.GetText(false);
                line.unit = std::string(m_dMVL.GetUnitName());
            } else if (m_nVolumenEingabe != VolumenEingabe::kLeistung) {
                line.label = LoadString(kTextV);
                line.value = (teillast ? m_dVolTL : m_dVolVL).GetText(false);
                line.unit = std::string(m_dVolVL.GetUnitName());
            } else {
                line.label = LoadString(kTextQn);
                line.value = wert(m_dQnTL, m_dQnE, m_dQnVL);
                line.unit = std::string(m_dQnVL.GetUnitName());
            }
            break;
        case 4:
            line.label = LoadString(kTextTw);
            line.value = wert(m_dTwTL, m_dTwE, m_dTwVL);
            line.unit = std::string(m_dTwVL.GetUnitName());
            break;
        case 5:
            // The kind of pressure input picks both the label and the item group, so a value
            // entered as overpressure is never shown under the draught label.
            if (m_nUeberdruckEingabe) {
                line.label = LoadString(kTextPwo);
                line.value = wert(m_dPwoTL, m_dPwoE, m_dPwoVL);
            } else {
                line.label = LoadString(kTextPw);
                line.value = wert(m_dPwTL, m_dPwE, m_dPwVL);
            }
            line.unit = std::string(m_dPwVL.GetUnitName());
            break;
        case 6: {
            const bool einfach = !IsMehrfachbelegung();
            if (einfach && m_nUeberdruckEingabe && !IsUeberdruckAnlage() && record) {
                line.label = LoadString(kTextPwotat);
                line.value = wieItem(m_dPwoVL, record->m_dPwIst, false).GetText(false);
            }
            // This runs after the overpressure case, so when both apply its label and value
            // replace those set above.
            if (einfach && GetAtmo() != 0) {
                const auto& mix = m_NebenLuft.Werte(0);
                // The draught diverter keeps its own list of steps, which may be shorter than the
                // heat generator's or hold an empty place. The sign of the step is tested before
                // the cast, since a negative step would turn into a huge index. Without a record
                // the value shown is 0.
                const bool has = step >= 0 && static_cast<std::size_t>(step) < mix.size() && mix[static_cast<std::size_t>(step)];
                line.label = LoadString(kTextPwtat);
                line.value = wieItem(m_dPwVL, has ? mix[static_cast<std::size_t>(step)]->m_dWert10 : 0.0, false).GetText(false);
            }
            line.unit = std::string(m_dPwVL.GetUnitName());
            break;
        }
        case 7:
            line.label = LoadString(kTextDhw);
            line.value = m_dDHW.GetText(false);
            line.unit = std::string(m_dDHW.GetUnitName());
            break;
        case 8:
            line.label = LoadString(kTextRho);
            line.value = text::Format("%.2f", record->m_dRho.GetValue());
            line.unit = "kg/m³";
            break;
        case 9:
            line.label = LoadString(kTextWm);
            line.value = text::Format("%.2f", record->m_dW.GetValue());
            line.unit = "m/s";
            break;
        case 10:
            line.label = LoadString(kTextPR);
            line.value = text::Format("%.2f", record->m_dPRges.GetValue());
            line.unit = "Pa";
            break;
        default: return 0;
    }
    // Done once here for all cases, so a new case can format its number with a point and need not
    // care about the separator.
    dezimal(line.value);
    ++cursor;
    return 1;
}

// --- Value listing ---------------------------------------------------------------------------------

void CWaerme::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    ++counter;
    // The number is copied after it is raised, so the lines of this heat generator share one row
    // number. The counter itself is passed on to the draught diverter at the end, which can
    // continue from it.
    const int row = counter;
    auto zeile = [&](int kind, std::string label) -> CAusgabeZeile& {
        // The caller gets the new line by reference to fill in further columns, and is done with
        // it before it asks for the next one.
        CAusgabeZeile& l = AddAusgabeZeile(lines, row, m_nNummer, m_nSubNummer, kind);
        l.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
        return l;
    };
    auto wert = [&](unsigned label, std::string value, const char* unit) {
        CAusgabeZeile& l = zeile(CAusgabeZeile::kWertZeile, LoadString(label));
        l.m_Spalte[CAusgabeZeile::kWert1] = std::move(value);
        l.m_Spalte[CAusgabeZeile::kEinheit] = unit;
    };
    zeile(CAusgabeZeile::kInfoZeile, LoadString(kTextFeuerstaette));
    // Each calculated step gives its own block, headed by the name of its operating case. Places
    // without a record are passed over without a heading.
    for (const auto& record : GetSchritte(0)) {
        if (!record) continue;
        zeile(CAusgabeZeile::kUnterUeberschrift, LoadString(kTextStutzen) + " " + record->m_strBetriebsfall);
        zeile(CAusgabeZeile::kLeerZeile, "");
        wert(kTextDichte, record->m_dRho.GetCompactText(false), "kg/m³");
        wert(kTextGeschwindigkeit, record->m_dW.GetCompactText(false), "m/s");
        // This item belongs to the heat generator and not to the step, so the same figure is
        // repeated in each block, between values that change from step to step.
        wert(kTextZetaWert, m_dUebergangZeta.GetCompactText(false), "");
        wert(kTextWiderstandsdruck, record->m_dPR.GetCompactText(false), "Pa");
        // The pressure that actually arises is worth a line only when an overpressure was entered
        // while the system itself does not run under overpressure. GetValueLine and Print use the
        // same pair of conditions, and both add single occupancy to it.
        if (m_nUeberdruckEingabe && !IsUeberdruckAnlage())
            wert(kTextTatUeberdruck, wieItem(m_dPwoVL, record->m_dPwIst, true).GetCompactText(false), "Pa");
    }
    if (CKestrelApp::QueryActiveDocument(DocKey::kSolidFuel) != 0 && !IsMehrfachbelegung())
        m_NebenLuft.AddAusgabe(lines, counter);
}

// --- Intermediate results ----------------------------------------------------------------------------

void CWaerme::AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int step, int flag) {
    const Schritte& set0 = GetSchritte(0);
    const Schritte& set1 = GetSchritte(1);
    // The parameters serve as a range of steps: step is the first one and flag the one after the
    // last. Both are cut to the records of set 0, so step -1 and flag 5 with three records give
    // steps 0 to 2. An empty range still writes the labels, but without values.
    const int first = std::max(step, 0);
    const int end = std::min(flag, static_cast<int>(set0.size()));
    auto zeile = [&](int kind, std::string label) -> CAusgabeZeile& {
        // The counter is used as it stands and not raised, so these lines carry the row number the
        // caller set.
        CAusgabeZeile& l = AddAusgabeZeile(lines, counter, m_nNummer, m_nSubNummer, kind);
        l.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
        return l;
    };
    zeile(CAusgabeZeile::kInfoZeile, " ");
    zeile(CAusgabeZeile::kUnterUeberschrift,
          text::ToUpper(text::Format(LoadString(kTextPosition), LoadString(kTextFeuerstaette), m_nNummer, m_nSubNummer)));

    using Feld = std::function<double(const CRechnen&)>;
    // The record of a step: set 0, or set 1 where set 0's chooser is 0.
    auto waehle = [&](int i, const Feld& chooser) -> const CRechnen* {
        // Set 0 is indexed without a test, so i must lie below end, which is capped at the size of
        // that set. The chooser tells whether set 0 has a result for this quantity: anything but 0
        // settles for it.
        const CRechnen* r0 = set0[static_cast<std::size_t>(i)].get();
        if (r0 && chooser(*r0) != 0.0) return r0;
        // Set 1 may be shorter than set 0, hence the test of its size. Its record is taken even
        // when its own chooser value is 0. Set 0 is the fallback when set 1 has no record, and the
        // result is null when neither has one.
        const CRechnen* r1 = static_cast<std::size_t>(i) < set1.size() ? set1[static_cast<std::size_t>(i)].get() : nullptr;
        return r1 ? r1 : r0;
    };
    // In an overpressure system the two pressure rows that use this factor change their sign to
    // suit their overpressure labels: a stored -12 Pa is listed as 12 Pa.
    const double vorzeichen = IsUeberdruckAnlage() ? -1.0 : 1.0;
    // Without an active fan the second pressure row shows m_dPze, the same figure as the row above
    // it. With a fan it shows m_dPz.
    const bool ohneSauger = CKestrelApp::QueryActiveDocument(kKeyKeinSauger) == 1;
    // These three serve both as row values and as choosers. The mass flow rows are chosen by the
    // nominal mass flow, the CO2 rows by m_dCO2 and the remaining rows by m_dTgIst. Rows of one
    // group thus come from the same record, while two groups may take the same step from different
    // sets.
    const Feld nenn = [](const CRechnen& r) { return r.m_dMassenstromNenn; };
    const Feld co2 = [](const CRechnen& r) { return r.m_dCO2; };
    const Feld tg = [](const CRechnen& r) { return r.m_dTgIst; };
    struct Zeile {
        std::string label;
        const char* unit;
        Feld value;
        Feld chooser;
    };
    const bool ueberdruck = IsUeberdruckAnlage();
    // The order of this list is the order of the printed rows. The functions with the sign and the
    // fan state hold copies of them, so they do not depend on the locals they were made from.
    std::vector<Zeile> rows = {
        {LoadString(kTextZwischen), "kg/s", nenn, nenn},
        {LoadString(kTextZwischen + 1), "kg/s", [](const CRechnen& r) { return r.m_dMassenstrom; }, nenn},
        {LoadString(kTextZwischen + 2), "%", co2, co2},
        {LoadString(kTextZwischen + 3), "%", [](const CRechnen& r) { return r.m_dCO2Ist; }, co2},
        {LoadString(kTextZwischen + 4), "°C", [](const CRechnen& r) { return r.m_dTg; }, tg},
        {LoadString(kTextZwischen + 5), "°C", tg, tg},
        {LoadString(kTextFoerderdruck), "Pa", [](const CRechnen& r) { return r.m_dPw; }, tg},
        {LoadString(kTextZwischen + 6), "Pa", [](const CRechnen& r) { return r.m_dPwIst; }, tg},
        {LoadString(kTextZwischen + 7), "Pa", [](const CRechnen& r) { return r.m_dPwLuft; }, tg},
        {LoadString(ueberdruck ? kTextUeberdruckNotw : kTextUnterdruckNotw), "Pa",
         [=](const CRechnen& r) { return r.m_dPze * vorzeichen; }, tg},
        {LoadString(ueberdruck ? kTextUeberdruckAbgas : kTextUnterdruck), "Pa",
         [=](const CRechnen& r) { return (ohneSauger ? r.m_dPze : r.m_dPz) * vorzeichen; }, tg},
        {"Pr", "Pa", [](const CRechnen& r) { return r.m_dPR.GetValue(); }, tg},
        {"Pg", "Pa", [](const CRechnen& r) { return r.m_dPG.GetValue(); }, tg},
    };
    // The first step alone decides whether the optional rows appear, and they then run through all
    // steps of the range. The range test must come first, because waehle reads set 0 without
    // checking the index.
    const CRechnen* erster = first < end ? waehle(first, tg) : nullptr;
    if (erster && erster->m_dZeta23.GetValue() != 0.0) {
        rows.push_back({"Zeta23", "", [](const CRechnen& r) { return r.m_dZeta23.GetValue(); }, tg});
        rows.push_back({"P23", "Pa", [](const CRechnen& r) { return r.m_dP23.GetValue(); }, tg});
    }
    if (erster && erster->m_dZeta23Luft.GetValue() != 0.0) {
        rows.push_back({"Zeta23_B", "", [](const CRechnen& r) { return r.m_dZeta23Luft.GetValue(); }, tg});
        rows.push_back({"P23_B", "Pa", [](const CRechnen& r) { return r.m_dP23Luft.GetValue(); }, tg});
        rows.push_back({"PgB", "Pa", [](const CRechnen& r) { return r.m_dPGLuft.GetValue(); }, tg});
    }
    for (const Zeile& z : rows) {
        CAusgabeZeile& l = zeile(CAusgabeZeile::kWertZeile, z.label);
        l.m_Spalte[CAusgabeZeile::kEinheit] = z.unit;
        int column = 0;
        // A step with no record in either set hands over no value. The loop does not advance the
        // column itself, it passes it to SetAusgabeWert, and each row starts again at 0.
        for (int i = first; i < end; ++i)
            if (const CRechnen* r = waehle(i, z.chooser)) SetAusgabeWert(l, column, z.value(*r));
    }
}

// --- Print rows --------------------------------------------------------------------------------------

void CWaerme::Print(AusgabeZeilen& lines, int& counter, int) {
    // The number is raised once and then copied, so that all lines printed here, from the title to
    // the room data, belong to one row number.
    ++counter;
    const int row = counter;
    const int art = GetArtWrz();
    const bool mf = IsMehrfachbelegung();
    const bool teillast = m_TeillastErlaubt.GetValue() != 0;
    const bool einstell = m_EinstellwertAktiv.GetValue() != 0;
    auto zeile = [&](int kind, std::string label) -> CAusgabeZeile& {
        CAusgabeZeile& l = AddAusgabeZeile(lines, row, m_nNummer, m_nSubNummer, kind);
        l.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
        return l;
    };
    auto info = [&](unsigned label, std::string value) {
        zeile(CAusgabeZeile::kInfoZeile, LoadString(label)).m_Spalte[CAusgabeZeile::kWert1] = std::move(value);
    };
    auto einzeln = [&](unsigned label, const CWDouble& item) -> CAusgabeZeile& {
        CAusgabeZeile& l = zeile(CAusgabeZeile::kWertZeile, LoadString(label));
        l.m_Spalte[CAusgabeZeile::kWert1] = item.GetCompactText(false);
        l.m_Spalte[CAusgabeZeile::kEinheit] = std::string(item.GetUnitName());
        return l;
    };
    // The columns are fixed: full load first, part load second, set value third. A load that is
    // not in use leaves its column empty, so the set value stays in the third column even when
    // part load is not permitted.
    auto drei = [&](unsigned label, const CWDouble& vl, const CWDouble& tl, const CWDouble& e) {
        CAusgabeZeile& l = einzeln(label, vl);
        if (teillast) l.m_Spalte[CAusgabeZeile::kWert1 + 1] = tl.GetCompactText(false);
        if (einstell) l.m_Spalte[CAusgabeZeile::kWert1 + 2] = e.GetCompactText(false);
    };

    // In multiple occupancy this title is placed into the text with number and position, so it
    // must be settled first.
    std::string titel = LoadString(art == ArtWrz::kAbluftanlage ? kTextAbluftanlage : kTextFeuerstaetteTitel);
    if (mf) titel = text::Format(LoadString(kTextPosition), titel, m_nNummer, m_nSubNummer);
    zeile(CAusgabeZeile::kWertZeile, titel);
    // The manufacturer is printed unless the setting turns it off. The description below needs a
    // text to appear, while type and year keep their lines even when empty.
    if (CKestrelApp::GetProfileInt("LuL", "PrintHrstWRZ", 1) != 0) info(kTextHersteller, m_Hersteller.GetValue());
    info(kTextTyp, m_Typ.GetValue());
    info(kTextBaujahr, m_Baujahr.GetValue());
    if (!m_Beschreibung.GetValue().empty()) info(kTextBeschreibung, m_Beschreibung.GetValue());
    if (art != ArtWrz::kAbluftanlage) info(kTextBrennstoff, GetBrennstoffText());
    if (mf && !restriktiv()) info(kTextArt, GetArtText());
    if (teillast) {
        CAusgabeZeile& heads = zeile(CAusgabeZeile::kWertZeile, "");
        heads.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextVolllast);
        heads.m_Spalte[CAusgabeZeile::kWert1 + 1] = LoadString(kTextTeillast);
        if (einstell) heads.m_Spalte[CAusgabeZeile::kWert1 + 2] = LoadString(kTextEinwert);
    }
    // The open fireplace is described by its fire opening, in single values without a part-load or
    // set-value column. Other heat generators show what was entered: one volume flow row, or
    // output, efficiency and heat input together. Any other input kind gets no rows here, and its
    // mass flow follows below in either case.
    if (art == ArtWrz::kOffenerKamin) {
        einzeln(kTextFeuerBreite, m_dFeuBr);
        einzeln(kTextFeuerHoehe, m_dFeuH);
        einzeln(kTextFeuerFlaeche, m_dFeuFlaeche);
    } else if (m_nVolumenEingabe == VolumenEingabe::kNormvolumen || m_nVolumenEingabe == VolumenEingabe::kBetriebsvolumen) {
        drei(m_nVolumenEingabe == VolumenEingabe::kNormvolumen ? kTextNormvolumen : kTextBetriebsvolumen, m_dVolVL,
             m_dVolTL, m_dVolE);
    } else if (m_nVolumenEingabe == VolumenEingabe::kLeistung) {
        drei(kTextNennleistung, m_dQnVL, m_dQnTL, m_dQnE);
        drei(kTextWirkungsgrad, m_dEtaVL, m_dEtaTL, m_dEtaE);
        drei(kTextFeuerung, m_dQfVL, m_dQfTL, m_dQfE);
    }
    if (art != ArtWrz::kAbluftanlage) drei(kTextCO2, m_dCO2VL, m_dCO2TL, m_dCO2E);
    drei(kTextMassenstrom, m_dMVL, m_dMTL, m_dME);
    drei(kTextAbgastemperatur, m_dTwVL, m_dTwTL, m_dTwE);
    if (m_nUeberdruckEingabe)
        drei(kTextUeberdruck, m_dPwoVL, m_dPwoTL, m_dPwoE);
    else
        drei(kTextFoerderdruck, m_dPwVL, m_dPwTL, m_dPwE);
    if (!mf && m_nUeberdruckEingabe && !IsUeberdruckAnlage()) {
        CAusgabeZeile& l = zeile(CAusgabeZeile::kWertZeile, LoadString(kTextTatUeberdruck));
        l.m_Spalte[CAusgabeZeile::kEinheit] = "Pa";
        // Flag 1 asks for the value of the full-load or set-value column and flag 2 for that of
        // the part-load column. With an active set value only the third column is filled, since
        // the figure then belongs to that load.
        auto fall = [&](int flags) { return wieItem(m_dPwoVL, FindFallWert(flags), true).GetCompactText(false); };
        if (einstell) {
            l.m_Spalte[CAusgabeZeile::kWert1 + 2] = fall(1);
        } else {
            l.m_Spalte[CAusgabeZeile::kWert1] = fall(1);
            if (teillast) l.m_Spalte[CAusgabeZeile::kWert1 + 1] = fall(2);
        }
    }
    if (m_MaxUnterdruckAngabe.GetValue() != 0) {
        // One pair of items serves two meanings: with overpressure input the limit is labelled as
        // a least overpressure, otherwise as a greatest underpressure.
        CAusgabeZeile& l = einzeln(m_nUeberdruckEingabe ? kTextMinUeberdruck : kTextMaxUnterdruck, m_dMaxUnterdruckVL);
        if (teillast) l.m_Spalte[CAusgabeZeile::kWert1 + 1] = m_dMaxUnterdruckTL.GetCompactText(false);
    }
    zeile(CAusgabeZeile::kWertZeile, LoadString(kTextLuftverhaeltnis)).m_Spalte[CAusgabeZeile::kWert1] =
        m_dLuftVerhaeltnis.GetCompactText(false);

    const int shape = m_QForm.GetValue();
    // A shape outside 0 to 3 prints an empty text, because adding it to the base would read an
    // unrelated string. None of the branches below gives it dimensions either.
    info(kTextStutzenForm, shape >= 0 && shape <= 3 ? LoadString(kTextFormBasis + static_cast<unsigned>(shape)) : "");
    if (shape == 0) {
        CAusgabeZeile& l = einzeln(kTextDurchmesser, m_dDHW);
        const IAufBauEWerte* s = Struktur();
        // Without a structure the code is 0, which is not in the list, so the combustion-air
        // diameter is left out.
        const std::uint32_t code = s ? s->GetSchachtCode() : 0;
        if (std::find(std::begin(kCodesMitDHA), std::end(kCodesMitDHA), code) != std::end(kCodesMitDHA))
            l.m_Spalte[CAusgabeZeile::kWert1 + 1] = m_dDHA.GetCompactText(false);
    } else if (shape == 1) {
        // m_dDHW is printed for each of the shapes 0 to 3 but under a different label: diameter
        // for shape 0, edge for shape 1, hydraulic diameter after the two widths for shapes 2 and
        // 3.
        einzeln(kTextKante, m_dDHW);
    } else if (shape == 2 || shape == 3) {
        einzeln(kTextWeite1, m_dL1);
        einzeln(kTextWeite2, m_dL2);
        einzeln(kTextHydraulisch, m_dDHW);
    }

    // The same two conditions decide in GetTreeEntries whether the tree has a curve entry, so the
    // printed tables and the tree agree. A change to one belongs in the other too.
    if (mf && !restriktiv()) {
        CAusgabeZeile& k = zeile(CAusgabeZeile::kInfoZeile, LoadString(kTextKennlinieTw));
        k.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextBeharrung);
        CAusgabeZeile& heads = zeile(CAusgabeZeile::kWertZeile, "");
        heads.m_Spalte[CAusgabeZeile::kEinheit] = LoadString(kTextKopfTw);
        for (int i = 0; i < CAusgabeZeile::kWertAnzahl; ++i)
            heads.m_Spalte[static_cast<std::size_t>(CAusgabeZeile::kWert1 + i)] = LoadString(kTextKopfTw + 1 + static_cast<unsigned>(i));
        auto saetze = [&](int firstValue, bool unitOfFirst) {
            for (int satz = 0; satz < CWRZKennlinie::kSaetze; ++satz) {
                // Factor sets of a load that is not in use are skipped. The remaining sets are
                // printed without a condition.
                if (satz == CWRZKennlinie::kTeillast && !teillast) continue;
                if (satz == CWRZKennlinie::kEinstellwert && !einstell) continue;
                const auto& f = m_Kennlinie.GetSatz(satz).m_dFaktor;
                CAusgabeZeile& l = zeile(CAusgabeZeile::kWertZeile, LoadString(kTextSatzBasis + static_cast<unsigned>(satz)));
                // There are two layouts. With unitOfFirst the values start at firstValue and the
                // unit column holds that factor's unit. Without it the factor at firstValue goes
                // into the unit column as a number and the values start one further on, so this
                // layout reads one factor more than there are value columns.
                const int base = unitOfFirst ? firstValue : firstValue + 1;
                for (int i = 0; i < CAusgabeZeile::kWertAnzahl; ++i)
                    l.m_Spalte[static_cast<std::size_t>(CAusgabeZeile::kWert1 + i)] =
                        f[static_cast<std::size_t>(base + i)].GetCompactText(false);
                l.m_Spalte[CAusgabeZeile::kEinheit] =
                    unitOfFirst ? std::string(f[static_cast<std::size_t>(firstValue)].GetUnitName())
                                : f[static_cast<std::size_t>(firstValue)].GetCompactText(false);
            }
        };
        saetze(CWRZKennlinieFaktoren::kY0Mit, false);
        CAusgabeZeile& b = zeile(CAusgabeZeile::kWertZeile, LoadString(kTextKennlinieP));
        for (int i = 0; i < CAusgabeZeile::kWertAnzahl; ++i)
            b.m_Spalte[static_cast<std::size_t>(CAusgabeZeile::kWert1 + i)] = LoadString(kTextKopfB + static_cast<unsigned>(i));
        saetze(CWRZKennlinieFaktoren::kB0, true);
    }

    // The heading waits for the first entry with a count, so a heat generator without resistances
    // prints no empty table.
    bool kopf = false;
    for (const ZetaEntry& e : m_Zeta.m_Entries) {
        if (e.m_Count.GetValue() == 0) continue;
        if (!kopf) {
            CAusgabeZeile& h = zeile(CAusgabeZeile::kWertZeile, LoadString(kTextWiderstaende));
            h.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextAnzahl);
            h.m_Spalte[CAusgabeZeile::kWert1 + 1] = LoadString(kTextWinkel);
            h.m_Spalte[CAusgabeZeile::kWert1 + 2] = LoadString(kTextZeta);
            kopf = true;
        }
        CAusgabeZeile& l = zeile(CAusgabeZeile::kWertZeile, e.m_Name.GetValue());
        l.m_Spalte[CAusgabeZeile::kWert1] = e.m_Count.GetCompactText(false);
        // A fixed angle leaves its column empty, and the zeta value keeps the third column either
        // way.
        if (e.m_nAngleAdjustable) l.m_Spalte[CAusgabeZeile::kWert1 + 1] = e.m_Angle.GetCompactText(false);
        l.m_Spalte[CAusgabeZeile::kWert1 + 2] = e.m_Zeta.GetCompactText(true);
    }

    const IAufBauEWerte* s = Struktur();
    // The room is printed only when one is linked, its m_nEinRaum is 0 and the air supply is not
    // independent of the room. Without a structure the last condition counts as met, so the room
    // lines still appear.
    if (mf && m_pAufRaum && m_pAufRaum->m_nEinRaum == 0 && !(s && s->IsZuluftRaumunabhaengig())) {
        info(kTextAufstellraum, LoadString(kTextArtBasis + static_cast<unsigned>(m_pAufRaum->m_Art.GetValue())));
        einzeln(kTextFoerderdruckZuluft, m_pAufRaum->m_Pl);
        zeile(CAusgabeZeile::kWertZeile, LoadString(kTextExponent)).m_Spalte[CAusgabeZeile::kWert1] =
            m_pAufRaum->m_dExponent.GetCompactText(false);
    }
}

// --- Tree entries and pages ------------------------------------------------------------------------

std::vector<ModulBaumEintrag> CWaerme::GetTreeEntries() const {
    if (!IsMehrfachbelegung() || restriktiv()) return {};
    // This is the only entry, and UpdateTreeStatus relies on that: it refreshes the first child
    // with the status of the curves.
    return {{kTextKennlinien, m_Kennlinie.GetStatus(), 1}};
}

IWaermeDokument* AktivesWaermeDokument() {
    // The document is fetched as a plain object and then cross-cast, so the result is null both
    // without an active document and for one that does not implement the interface. Callers test
    // for it.
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kDocument);
    return dynamic_cast<IWaermeDokument*>(object);
}

// Takes the edited copy back when the pages close. The copy is found through the owner of the
// first page's request, which CreatePages sets, so that page must stay at the front of the list.
// With no pages nothing is taken over and the present status is returned.
int CWaerme::UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children) {
    if (pages.empty() || !pages[0]) return m_nStatus;
    auto* copy = dynamic_cast<CWaerme*>(pages[0]->Request().owner);
    if (copy && copy != this) {
        // The comparison has to come before CopyFrom, after which there would be no difference
        // left to find. It governs just the modified mark; the copy is taken over either way.
        if (!IsEqual(*copy))
            if (IKestrelDocWerte* doc = AktivesDokument()) doc->SetModifiedFlag(true);
        // The page's check gave the copy its status (its resistances count there
        // too); a copy no page has checked is validated here.
        if (copy->m_nStatus == kStatusNotValidated)
            copy->m_nStatus = copy->CheckWerte(nullptr) != 0 ? kStatusFaulty : kStatusValid;
        // The status of the copy is settled before this step, and the document is told afterwards,
        // because it is handed this object and must find the new values in it.
        CopyFrom(*copy);
        if (IWaermeDokument* doc = AktivesWaermeDokument()) doc->WaermeUebernommen(*this);
    }
    // The list can be empty even in multiple occupancy, when the restricting setting suppresses
    // the curve entry. This comes after the takeover so that the image shows the status of the
    // curves just edited.
    if (children && IsMehrfachbelegung() && !children->empty()) children->front().image = m_Kennlinie.GetStatus();
    return m_nStatus;
}

// The pages work on a copy, and this heat generator keeps its values until UpdateTreeStatus takes
// the copy back. The plain pointer to the copy stays good after the unique pointer is moved, since
// the object itself does not move.
void CWaerme::CreatePages(PageList& pages) {
    IWaermeDokument* doc = AktivesWaermeDokument();
    if (doc) doc->SetCurrentWaerme(*this);
    const bool mf = IsMehrfachbelegung();
    auto copy = std::make_unique<CWaerme>(m_pSettings);
    copy->CopyFrom(*this);
    CWaerme* edited = copy.get();
    // A heat generator never validated starts from the one before it on its
    // floor (a first position from the first of the floor below), when that
    // one is complete; it keeps its own place and request data.
    if (mf && m_nStatus == kStatusNotValidated && doc) {
        // Position 3 on floor 2 looks to 2.2, and position 1 on floor 3 looks to 2.1. For 1.1 the
        // floor becomes 0, which the test below takes as having no predecessor.
        const int nummer = m_nSubNummer == 1 ? m_nNummer - 1 : m_nNummer;
        const int position = m_nSubNummer == 1 ? 1 : m_nSubNummer - 1;
        CModul* baum = doc->GetModulBaum();
        const auto* vorher = nummer != 0 && baum
                                 ? dynamic_cast<const CWaerme*>(baum->FindModul(ModulKind::kWaerme, nummer, position))
                                 : nullptr;
        // The search may find nothing, or this heat generator itself. Only a predecessor with
        // valid status is used as a pattern, so that incomplete data is not spread to the next
        // one.
        if (vorher && vorher != this && vorher->m_nStatus == kStatusValid) {
            const std::string weiterText = m_strWeiterText1;
            const std::int32_t weiterInt = m_nWeiterInt;
            // This overwrites the whole start of the copy, so the place, the room, the text and
            // the int are put back after it. Moving one of those lines above it would leave the
            // predecessor's value in the copy.
            edited->CopyFrom(*vorher);
            edited->CopyNummern(*this);
            // The room goes with the place: else the heat generator named the
            // room of the one it was copied from until the next link, and a
            // save wrote that room and then linked the right one.
            edited->m_RaumNr.CopyFrom(m_RaumNr);
            edited->m_strWeiterText1 = weiterText;
            edited->m_nWeiterInt = weiterInt;
        }
    }
    std::unique_ptr<IPage> page =
        CreatePage(PageRequest(mf ? SeitenName("CDlgWaermeM") : SeitenName("CDlgWaerme"), 102, edited, SeiteVon<CWaerme>{edited}));
    // When no page could be made, the copy is released on return and the list stays unchanged.
    if (!page) return;
    // The first entry owns the copy together with its page. The curve page added below only points
    // into that copy, so it must not be used after the first entry is gone.
    pages.push_back(std::make_unique<PageWithCopy<CWaerme>>(std::move(copy), std::move(page)));
    if (!mf) return;
    // The curves belong to the heat generator the first page edits.
    if (std::unique_ptr<IPage> second =
            CreatePage(PageRequest("CDlgWrzKennlinien", 346, &edited->m_Kennlinie, SeiteVon<CWaerme>{edited})))
        pages.push_back(std::move(second));
}

}  // namespace kestrel
