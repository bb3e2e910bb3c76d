/*
 * Composes the subject and the plain-text body of a mail that asks for a heat generator's data.
 * MailAnfrage has datenZeilen turn the values into labelled lines, sets them into a loaded text
 * and appends the sender's address block. datenZeilen decides which lines apply, while Zeilen
 * formats and collects them, so the order of the calls is the order in the mail.
 */
#include "dialogs/waerme/WaermeAnfrage.h"

#include "app/start/StartValues.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/strings/StringTable.h"
#include "platform/text/Format.h"

namespace kestrel {

namespace {

constexpr unsigned kBetreff = 10908;
constexpr unsigned kText = 10903;
constexpr unsigned kFormBasis = 196;     // + shape: "rund" ...
// The stored value is added to this base and must stay within 0 to 2: 2 gives 10907, while 3 would
// already fetch the subject text 10908.
constexpr unsigned kAnschlussBasis = 10905;  // + connection: "-", "konzentrisch", "separat"

// The compact text without the blanks that keep its width in listings.
std::string kompakt(const CWDouble& item) {
    std::string s = item.GetCompactText(false);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Zeilen {
public:
    explicit Zeilen(bool teillast) : m_bTeillast(teillast) {}

    void text(unsigned label, const std::string& value) { m_Text += LoadString(label) + " : " + value + "\n"; }
    // One value and its unit name.
    void wert(unsigned label, const CWDouble& item) { text(label, kompakt(item) + std::string(item.GetUnitName())); }
    // Full load, with part load " / " and the part-load value; gap between value and unit.
    void paar(unsigned label, const CWDouble& vl, const CWDouble& tl, const char* gap = "") {
        // The unit comes from the full-load item alone, so both items must share it. Compact texts
        // 12 and 8 with the unit Pa and a blank as gap give "12 / 8 Pa".
        std::string v = kompakt(vl);
        if (m_bTeillast) v += " / " + kompakt(tl);
        text(label, v + gap + std::string(vl.GetUnitName()));
    }
    const std::string& str() const { return m_Text; }

private:
    bool m_bTeillast;
    std::string m_Text;
};

std::string datenZeilen(const CWaerme& w, bool mehrfach) {
    Zeilen z(w.m_TeillastErlaubt.GetValue() != 0);
    z.text(10334, w.m_Hersteller.GetValue());
    z.text(10335, w.m_Typ.GetValue());
    z.text(10336, w.m_Baujahr.GetValue());
    z.text(10622, w.m_Beschreibung.GetValue());
    z.text(10337, w.GetBrennstoffText());
    if (mehrfach) z.text(10222, w.GetArtText());
    const int modus = w.m_nVolumenEingabe;
    // An open fireplace gets its own three dimensions in place of a volume or an output, whatever
    // the input mode. The block after this chain tests the mode alone.
    if (w.GetArtWrz() == ArtWrz::kOffenerKamin) {
        z.wert(10340, w.m_dFeuBr);
        z.wert(10341, w.m_dFeuH);
        z.wert(10224, w.m_dFeuFlaeche);
    } else if (modus != VolumenEingabe::kLeistung) {
        z.paar(modus == VolumenEingabe::kBetriebsvolumen ? 10585 : 10345, w.m_dVolVL, w.m_dVolTL);
    } else {
        z.paar(10342, w.m_dQnVL, w.m_dQnTL);
    }
    if (modus == VolumenEingabe::kLeistung) {
        z.paar(10343, w.m_dEtaVL, w.m_dEtaTL);
        z.paar(10344, w.m_dQfVL, w.m_dQfTL);
    }
    z.paar(10346, w.m_dCO2VL, w.m_dCO2TL);
    z.paar(10347, w.m_dMVL, w.m_dMTL);
    z.paar(10348, w.m_dTwVL, w.m_dTwTL);
    if (w.m_nUeberdruckEingabe != 0)
        z.paar(10349, w.m_dPwoVL, w.m_dPwoTL);
    else
        z.paar(10225, w.m_dPwVL, w.m_dPwTL, " ");
    z.text(10099, kompakt(w.m_dLuftVerhaeltnis));
    const int form = w.m_QForm.GetValue();
    z.text(10226, LoadString(kFormBasis + static_cast<unsigned>(form)));
    // Shapes 0 and 1 both print m_dDHW and differ only in the label; any other shape prints two
    // side lengths.
    if (form == 0) {
        z.wert(10158, w.m_dDHW);
    } else if (form == 1) {
        z.wert(10159, w.m_dDHW);
    } else {
        z.wert(10160, w.m_dL1);
        z.wert(10161, w.m_dL2);
    }
    const int anschluss = w.m_LuftAnschluss.GetValue();
    z.text(10904, LoadString(kAnschlussBasis + static_cast<unsigned>(anschluss)));
    if (anschluss != 0) z.wert(10134, w.m_dDHA);
    return z.str();
}

}  // namespace

// The user data and the string views are only borrowed for the call; the returned strings stand on
// their own.
WaermeAnfrage MailAnfrage(const CWaerme& w, const AnfrageAbsender& a, bool mehrfach) {
    const AnwenderDaten& u = a.anwender;
    const std::string version =
        text::Format("%s (%s/%d)\n", std::string(a.programm), std::string(a.version), a.datenbankVersion);
    // The values go in as arguments: a "%" in them is text.
    std::string text = text::Format(LoadString(kText), datenZeilen(w, mehrfach), u.name1, version);
    text += std::string(80, '-') + "\n";
    text += u.name1 + "\n" + u.name2 + "\n" + u.strasse + "\n" + u.plzOrt + "\nTel.: " + u.tel;
    return {LoadString(kBetreff), text};
}

}  // namespace kestrel
