/*
 * Reads a tab-separated transfer text into a record and fills two heat generators from it.
 * UebernehmeSchnittstelle looks up each key in a table of member pointers and stores the converted
 * value, so it has to run before SetWaerme1 and SetWaerme2, which read those fields. Both map
 * their fuel type to a code, gather their values in a Werte and pass it to fuelle, which writes
 * the generator and sets its status from CheckWerte. The outlet diameter is one field shared by
 * both generators.
 */
#include "components/uebergabe/SchnittstellenDaten.h"

#include "foundation/app/Prompter.h"
#include "platform/text/Cp1252.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

namespace kestrel {

namespace {

constexpr std::string_view kFehlerSchwefel = "Brennstoffart nicht definiert (Schwefelgehalt)";

// The record's fields by key.
using Feld = std::variant<std::string SchnittstellenDaten::*, double SchnittstellenDaten::*,
                          int SchnittstellenDaten::*>;

struct Schluessel {
    std::string_view key;
    // The alternative held here also picks the conversion: text is copied, a double goes through
    // zahl, an int through ParseLeadingInt.
    Feld feld;
};

// The size has to match the rows: more than 32 do not compile, and fewer would leave entries with
// an empty key and a null member pointer.
const std::array<Schluessel, 32> kSchluessel = {{
    {"BRE_LAND", &SchnittstellenDaten::m_strLand},
    {"ORT_HOEHE", &SchnittstellenDaten::m_dOrtHoehe},
    {"ORT_TUMG_MAX", &SchnittstellenDaten::m_dOrtTumgMax},
    {"ORT_TUMG_MIN", &SchnittstellenDaten::m_dOrtTumgMin},
    {"ORT_WIND", &SchnittstellenDaten::m_dOrtWind},
    {"ORT_KUESTE", &SchnittstellenDaten::m_nOrtKueste},
    {"CONT_TRAN", &SchnittstellenDaten::m_nContTran},
    {"BRST1_TYPNR", &SchnittstellenDaten::m_nBrst1Typ},
    {"BRST1_MassVL", &SchnittstellenDaten::m_dBrst1MassVL},
    {"BRST1_MassTL", &SchnittstellenDaten::m_dBrst1MassTL},
    {"BRST1_TWVL", &SchnittstellenDaten::m_dBrst1TwVL},
    {"BRST1_TWTL", &SchnittstellenDaten::m_dBrst1TwTL},
    {"BRST1_dPwVL", &SchnittstellenDaten::m_dBrst1dPwVL},
    {"BRST1_dPwTL", &SchnittstellenDaten::m_dBrst1dPwTL},
    {"BRST1_ddTv", &SchnittstellenDaten::m_dBrst1ddTv},
    {"BRST2_TYPNR", &SchnittstellenDaten::m_nBrst2Typ},
    {"BRST2_SG", &SchnittstellenDaten::m_dBrst2SG},
    {"BRST2_MassVL", &SchnittstellenDaten::m_dBrst2MassVL},
    {"BRST2_MassTL", &SchnittstellenDaten::m_dBrst2MassTL},
    {"BRST2_TWVL", &SchnittstellenDaten::m_dBrst2TwVL},
    {"BRST2_TWTL", &SchnittstellenDaten::m_dBrst2TwTL},
    {"BRST2_dPwVL", &SchnittstellenDaten::m_dBrst2dPwVL},
    {"BRST2_dPwTL", &SchnittstellenDaten::m_dBrst2dPwTL},
    {"BRST2_ddTv", &SchnittstellenDaten::m_dBrst2ddTv},
    {"dHges", &SchnittstellenDaten::m_ddHges},
    {"dHw", &SchnittstellenDaten::m_ddHw},
    {"s_IR", &SchnittstellenDaten::m_dsIR},
    {"VERB_Laenge", &SchnittstellenDaten::m_dVerbLaenge},
    {"VERB_Bogen", &SchnittstellenDaten::m_nVerbBogen},
    {"VERB_Bogen45", &SchnittstellenDaten::m_nVerbBogen45},
    {"VERB_Daemmung", &SchnittstellenDaten::m_nVerbDaemmung},
    {"DABGAS", &SchnittstellenDaten::m_dDAbgas},
}};

const Schluessel* findeSchluessel(std::string_view key) {
    for (const Schluessel& s : kSchluessel) {
        if (s.key == "DABGAS" ? text::EqualsNoCase(key, s.key) : key == s.key) return &s;
    }
    return nullptr;
}

// The non-empty fields of a line between tabs.
std::vector<std::string_view> felder(std::string_view line) {
    // The parts are views into the line, so its text must outlive them. "1", tab, tab, "dHw", tab,
    // "8" gives "1", "dHw" and "8": the second tab is found at the start position itself, and that
    // empty part is dropped.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find('\t', start), line.size());
        if (end > start) out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A decimal number with a point; what is no finite number ("inf", "nan",
// out of range) counts as 0.
double zahl(std::string_view value) {
    const double x = text::ParseLeadingDouble(value);
    return std::isfinite(x) ? x : 0.0;
}

// The values of one heat generator of the transfer.
struct Werte {
    int brennstoff = 0;
    double massVL = 0.0, massTL = 0.0, twVL = 0.0, twTL = 0.0, dPwVL = 0.0, dPwTL = 0.0;
};

// Shared by both generators. Returns an empty string when the check passes, else its message.
std::string fuelle(CWaerme& w, const Werte& v, double dAbgas, const IAufBauEWerte* structure) {
    // 1., 2.
    w.SetSettings(structure);
    w.m_Brennstoff.SetValue(static_cast<short>(v.brennstoff));
    // 3. The transfer gives mass flows, so the outputs are only placeholders.
    w.m_dQnVL.SetValue(10.0);
    w.m_dEtaVL.SetValue(100.0);
    w.m_dQfVL.SetValue(10.0);
    w.m_dCO2VL.SetValue(10.0);
    // 4. A positive draught value is an overpressure.
    w.m_dMVL.SetValue(v.massVL);
    w.m_dTwVL.SetValue(v.twVL);
    // The two items take the same draught value with opposite signs: -12 gives 12 here and -12 in
    // the next one. The flag follows the full-load value alone, and 0 counts as overpressure.
    w.m_dPwVL.SetValue(-v.dPwVL);
    w.m_dPwoVL.SetValue(v.dPwVL);
    w.m_nUeberdruckEingabe = v.dPwVL >= 0.0 ? 1 : 0;
    // 5.
    if (v.massTL > 0.0) {
        // Reached only with a part-load mass flow above 0; otherwise the part-load items keep what
        // they had.
        w.m_TeillastErlaubt.SetValue(1);
        w.m_dQnTL.SetValue(10.0);
        w.m_dQfTL.SetValue(10.0);
        w.m_dCO2TL.SetValue(10.0);
        w.m_dEtaTL.SetValue(100.0);
        w.m_dMTL.SetValue(v.massTL);
        w.m_dTwTL.SetValue(v.twTL);
        w.m_dPwTL.SetValue(-v.dPwTL);
        w.m_dPwoTL.SetValue(v.dPwTL);
    }
    // 6. The outlet diameter; shape and the other sizes stay.
    w.SetGeometrie(dAbgas, w.m_dL1.GetValue(), w.m_dL2.GetValue(), w.m_QForm.GetValue(), w.m_dDHA.GetValue(), 0.0,
                   0.0, 0);
    // 7.
    w.m_dLuftVerhaeltnis.SetValue(0.9);
    // 8.
    std::string message;
    // The check comes after all values and the geometry are written, because it judges the
    // generator as a whole; any result but 0 is a failure.
    if (w.CheckWerte(&message) != 0) {
        w.SetStatus(kStatusFaulty);
        return message;
    }
    w.SetStatus(kStatusValid);
    return {};
}

}  // namespace

int BrennstoffCodeWaerme2(int typ, double schwefel) {
    if (typ != 4) return 6;
    // Each limit belongs to the next range: 0.99 gives 10, 1.0 gives 9, 2.0 gives 8 and 4.0 gives
    // -1. A sulphur content that was never transferred stays 0 and gives 10.
    if (schwefel < 1.0) return 10;
    if (schwefel < 2.0) return 9;
    if (schwefel < 4.0) return 8;
    return -1;
}

std::string SchnittstellenDaten::SetWaerme1(const IAufBauEWerte* structure) {
    Werte v;
    // Type 2 keeps its number, types 6 to 8 become 4, and the rest, including the default 0 of an
    // absent key, become 0. Type 7 gives 4, type 5 gives 0.
    v.brennstoff = m_nBrst1Typ == 2 ? 2 : (m_nBrst1Typ >= 6 && m_nBrst1Typ <= 8 ? 4 : 0);
    v.massVL = m_dBrst1MassVL, v.massTL = m_dBrst1MassTL, v.twVL = m_dBrst1TwVL, v.twTL = m_dBrst1TwTL;
    v.dPwVL = m_dBrst1dPwVL, v.dPwTL = m_dBrst1dPwTL;
    return fuelle(*this, v, m_dDAbgas, structure);
}

std::string SchnittstellenDaten::SetWaerme2(const IAufBauEWerte* structure) {
    Werte v;
    v.brennstoff = BrennstoffCodeWaerme2(m_nBrst2Typ, m_dBrst2SG);
    // The -1 must not reach fuelle, which would store it as a fuel code. The mass flows and
    // temperatures of the generator stay as they were.
    if (v.brennstoff < 0) {
        // A fuel the sulphur content does not define cannot be checked.
        m_Waerme2.SetSettings(structure);
        m_Waerme2.SetStatus(kStatusFaulty);
        return std::string(kFehlerSchwefel);
    }
    v.massVL = m_dBrst2MassVL, v.massTL = m_dBrst2MassTL, v.twVL = m_dBrst2TwVL, v.twTL = m_dBrst2TwTL;
    v.dPwVL = m_dBrst2dPwVL, v.dPwTL = m_dBrst2dPwTL;
    return fuelle(m_Waerme2, v, m_dDAbgas, structure);
}

void UebernehmeSchnittstelle(SchnittstellenDaten& daten, std::string_view bytes, bool debug) {
    const std::string utf8 = text::IsValidUtf8(bytes) ? std::string(bytes) : text::Cp1252ToUtf8(bytes);
    // The lines and fields below are views into utf8, so that string has to live until the loop
    // ends.
    const std::string_view inhalt = utf8;
    std::size_t start = 0;
    while (start < inhalt.size()) {
        std::size_t end = inhalt.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = inhalt.size();
        const std::string_view line = inhalt.substr(start, end - start);
        start = end + 1;
        // Either character ends a line, so a CR LF pair yields an empty line between its two
        // characters, which is skipped here before the message box.
        if (line.empty()) continue;
        if (debug) MessageBox(line);

        const std::vector<std::string_view> f = felder(line);
        // A key with nothing after it leaves two fields, so the line is skipped and the earlier
        // value stays. As empty fields are dropped before counting, the value is the next
        // non-empty field after the key.
        if (f.size() < 3) continue;
        const Schluessel* s = findeSchluessel(f[1]);
        if (!s) continue;
        const std::string_view value = f[2];
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(daten.*member)>;
                // The branches have to be chosen at compile time, since assigning a string to a
                // number field would not compile.
                if constexpr (std::is_same_v<T, std::string>)
                    daten.*member = std::string(value);
                else if constexpr (std::is_same_v<T, double>)
                    daten.*member = zahl(value);
                else
                    daten.*member = text::ParseLeadingInt(value);
            },
            s->feld);
    }
}

}  // namespace kestrel
