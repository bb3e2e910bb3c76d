// Chimney section output: the element ABSCHNITT of the tag description, the
// dimension element "Masse" and the value lines of the balloon and the print.

#include "components/flue/Querschnitt.h"
#include "components/flue/schorn/Schorn.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace kestrel {

namespace {

// Millimetres of a length in metres, truncated.
int mm(double metres) { return static_cast<int>(metres * 1000.0); }

// "%.2f" of x rounded to 1/factor.
std::string zahl(double x, double factor) { return text::Format("%.2f", RoundTo(x, factor)); }

// A length in the shown unit of the item it belongs to.
void laenge(ValueLine& out, const CWDouble& item, double value) {
    // The text is built on a copy that takes over the item's unit, so a derived value, such as the
    // length plus the part above the shaft, is shown in that unit while the section's own item
    // keeps its value.
    CWDouble shown;
    shown.CopyFrom(item);
    shown.SetValue(value);
    shown.SetState(kStateUser);
    out.value = shown.GetText(false);
    out.unit = std::string(shown.GetUnitName());
}

// The last non-zero of the layer inlet temperatures, taken in order up to the first 0.
double letzteSchichtTemperatur(const CRechnen& st) {
    double last = 0.0;
    for (const CZustandsWert& t : st.m_dTSchichtEin) {
        // A 0 marks the end of the used layers: 180, 120, 60, 0 gives 60. With a 0 in first place
        // the result is 0.
        if (t.GetValue() == 0.0) break;
        last = t.GetValue();
    }
    return last;
}

}  // namespace

// Appends to text and never clears it, since the whole subtree writes into the same string. The
// order is fixed: start tag, resistances, then the upstream pieces, with the end tag either before
// or after them.
void CSchorn::WriteXml(std::string& text, int) {
    const IAufBauEAbschnitt* a = AbschnittAufbau(*this);
    const int n = m_nNummer;
    int kaskade = 0;
    // 0 stands for at most one heat source, and also for section number 0 or a missing structure;
    // 1 is a cascade, 2 several sources that are not one. The null test on a must stay ahead of
    // both calls.
    if (n != 0 && a && a->GetWaermeAnzahl(n) > 1) kaskade = a->IsKaskade(n) ? 1 : 2;

    const int form = m_nQForm.GetValue();
    // The larger of the pipe length including the part above the shaft and the structure height:
    // 8.0 + 1.5 against 10.0 gives 10.00.
    const double gestreckt =
        std::max(m_dLaenge.GetValue() + m_dLaengeUeberSchacht.GetValue(), m_dAufbauHoehe.GetValue());
    const double wa = GetLuftFuehrung() != 0 ? m_dDicke1.GetValue() : m_dWandstaerke.GetValue();
    const double w1 = m_nQFormAussen.GetValue() != 0 ? m_dWeite1Aussen.GetValue() : m_dDurchmesserAussen.GetValue();
    // The arguments follow the order of the placeholders, so a new attribute needs its value at
    // the same position. Number 0 is written as POS=1, and W1 is the outer width only when the
    // outer shape is non-zero, otherwise the outer diameter.
    text += text::Format(
        "<ABSCHNITT POS=%d KASKADE=%d SYSTEM=%d SYSTEM_S=%d HGES=%.2f GESTRECKT=%.2f WIRKSAM=%.2f LUES=%.2f "
        "QFORM=\"%s\" DURCHM=%.3f DURCHM2=%.3f ISOLIERUNG=\"%s\" WI=%.3f WA=%f W1=%.3f W2=%.3f>",
        n == 0 ? 1 : n, kaskade, GetBauartNr(), GetBauartNr2(), m_dAufbauHoehe.GetValue(), gestreckt,
        m_dWirksameHoehe.GetValue(), m_dLaengeUeberSchacht.GetValue(), GetQFormName(form),
        form < 1 ? m_dDurchmesser.GetValue() : m_dWeite1.GetValue(), m_dWeite2.GetValue(),
        m_dDicke2.GetValue() > 0.0 ? "JA" : "NEIN", m_dDicke2.GetValue(), wa, w1, m_dWeite2Aussen.GetValue());
    WriteWiderstandXml(text);

    // A section or trouser piece above another, or a secondary-air device,
    // is a sibling: the element closes before the subtree.
    const auto ist = [](const CModul* m, std::string_view name) { return m && IsKindOfName(*m, name); };
    const bool nebenluft = ist(m_pVor, "CNebenLuft") || ist(m_pVor, "CAbgasAbluft");
    // A connecting piece on the branch of a secondary-air device keeps the element open, so that
    // both subtrees are nested inside it.
    const bool nebenZweig = m_pZweig && nebenluft && ist(m_pZweig, "CVerb");
    bool geschlossen = false;
    if (m_pVor && !nebenZweig && (ist(m_pVor, "CSchorn") || ist(m_pVor, "CHosenSt") || nebenluft)) {
        text += "</ABSCHNITT>";
        // Remembered so that the end tag is not written a second time after the subtree.
        geschlossen = true;
    }
    if (m_pVor) m_pVor->WriteXml(text, 1);
    if (m_pZweig) m_pZweig->WriteXml(text, 1);
    // In multiple occupancy the junction closes it.
    if (!geschlossen && !CBelegungsLauf::Mehrfachbelegung()) text += "</ABSCHNITT>";
}

void CSchorn::GetMasseXml(std::string& text) {
    text.clear();
    if (m_nStatus != kStatusValid) return;
    // Taken from the first resistance entry and cut to a whole number: 87.9 becomes 87.
    const int winkel = static_cast<int>(m_Zeta.m_Entries[0].m_Angle.GetValue());
    const int wh = mm(m_dWirksameHoehe.GetValue());
    const int dh = mm(m_dDurchmesser.GetValue());
    if (GetMasseTyp() == 9) {
        // Both insulation layers are added before truncation: 0.0256 m twice gives 51, while
        // truncating each one first would give 50. DHE and DH carry the same inner diameter.
        text = text::Format(
            "<Masse><DHS>%d</DHS><DS>%d</DS><DAEMM>%d</DAEMM><L>%d</L><DHE>%d</DHE><DH>%d</DH><WINKEL>%d</WINKEL>"
            "</Masse>",
            mm(m_dDurchmesserAussen.GetValue()), mm(m_Wdw.Schicht(4).m_dDicke.GetValue()),
            mm(m_Wdw.Schicht(1).m_dDicke.GetValue() + m_Wdw.Schicht(2).m_dDicke.GetValue()), wh, dh, dh, winkel);
    } else if (m_nNummer == 1) {
        // Only the bottom section gets BODEN and an L2 of 100; every other number, 0 included,
        // takes the branch below with L2 0.
        text = text::Format(
            "<Masse><L2>100</L2><L3>%d</L3><BODEN>1</BODEN><WINKEL>%d</WINKEL><DH>%d</DH><DAEMM>%d</DAEMM></Masse>", wh,
            winkel, dh, mm(m_dWandstaerke.GetValue()));
    } else {
        text = text::Format("<Masse><L3>%d</L3><L2>0</L2><DH>%d</DH><DAEMM>%d</DAEMM><WINKEL>%d</WINKEL></Masse>", wh,
                            dh, mm(m_dWandstaerke.GetValue()), winkel);
    }
}

bool CSchorn::WertZeile(const CRohr& r, int line, int step, bool mask, bool verbindung, ValueLine& out) {
    out = ValueLine{};
    const CRechnen* s1 = r.Zustand(step, true);
    const CRechnen* s0 = r.Zustand(step, false);
    if (!s0) return false;
    if (!s1 && line > 4) return false;
    const int form = r.m_nQForm.GetValue();
    switch (line) {
        case 0: out.label = r.m_Wdw.Schicht(0).m_strName.GetValue(); break;
        case 1:
            out.label = LoadString(verbindung ? 10200 : 10188);  // "Lv" / "L"
            laenge(out, r.m_dLaenge, r.m_dLaenge.GetValue() + r.m_dLaengeUeberSchacht.GetValue());
            break;
        case 2:
            out.label = LoadString(verbindung ? 10201 : 10189);  // "Hv" / "H"
            laenge(out, r.m_dWirksameHoehe, r.m_dWirksameHoehe.GetValue() + r.m_dLaengeUeberSchacht.GetValue());
            break;
        case 3:
            if (form == QForm::kRund) {
                out.label = LoadString(verbindung ? 10202 : 10190);  // "Dhv" / "Dh"
                laenge(out, r.m_dDurchmesser, r.m_dDurchmesser.GetValue());
            } else {
                out.label = LoadString(10191);  // "lw1"
                laenge(out, r.m_dWeite1, r.m_dWeite1.GetValue());
            }
            break;
        case 4:
            if (form == QForm::kRechteck || form == QForm::kOval) {
                out.label = LoadString(10192);  // "lw2"
                laenge(out, r.m_dWeite2, r.m_dWeite2.GetValue());
            }
            break;
        case 5:
            // Sections above the first leave this line blank, but it still counts as delivered.
            if (r.m_nNummer == 1) {
                out.label = LoadString(10675);  // "Lpb"
                out.value = mask ? "*.**" : text::Format("%.1f", s1->m_dGrenzLaenge.GetValue());
                out.unit = "m";
            }
            break;
        case 6:
            out.label = LoadString(10171);  // "Zeta"
            out.value = zahl(r.m_dZetaSumme.GetValue(), 100.0);
            break;
        case 7:
            out.label = LoadString(10668);  // "Alpha(a)"
            out.value = zahl(r.m_dAlphaAussen.GetValue(), 100.0);
            break;
        case 8:
        case 9:
        case 10:
        case 11: {
            static constexpr unsigned kLabels[] = {10664, 10665, 10666, 10671};  // "Tmb", "Teb", "Tob", "Tiob"
            const CZustandsWert* values[] = {&s1->m_dTm, &s1->m_dTe, &s1->m_dTo, &s1->m_dTiob};
            out.label = LoadString(kLabels[line - 8]);
            out.value = zahl(values[line - 8]->GetValue(), 10.0);
            out.unit = "°C";
            break;
        }
        case 12:
            out.label = LoadString(10667);  // "Taeb"
            out.value = mask ? "*.**" : zahl(letzteSchichtTemperatur(*s1), 10.0);
            out.unit = "°C";
            break;
        case 13:
            out.label = LoadString(10669);  // "Tu"
            out.value = zahl(r.m_dUmgebungstemperatur.GetValue(), 10.0);
            out.unit = "°C";
            break;
        case 14:
            out.label = LoadString(10329);  // "Wm"
            // From here on the values come from s0, the state fetched with false, and no longer
            // from s1.
            out.value = zahl(s0->m_dW.GetValue(), 100.0);
            out.unit = "m/s";
            break;
        case 15:
            out.label = LoadString(10670);  // "Rho"
            out.value = zahl(s0->m_dRho.GetValue(), 100.0);
            out.unit = "kg/m³";
            break;
        case 16:
            out.label = LoadString(10193);  // "PH"
            out.value = zahl(s0->m_dPH.GetValue(), 100.0);
            out.unit = "Pa";
            break;
        case 17:
            out.label = LoadString(10194);  // "PR"
            out.value = zahl(s0->m_dPRges.GetValue(), 100.0);
            out.unit = "Pa";
            break;
        default: return false;
    }
    // A masked value reads "*.**" whatever the separator.
    const char separator = DecimalSeparatorChar();
    // Only the first dot of the value is exchanged; an empty value has none and stays as it is.
    if (separator != '.' && out.value != "*.**")
        if (const auto dot = out.value.find('.'); dot != std::string::npos) out.value[dot] = separator;
    return true;
}

int CSchorn::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    if (m_nStatus != kStatusValid) return 0;
    // In multiple occupancy the list ends after "Alpha(a)", so no temperatures, velocity or
    // pressures are shown.
    const int last = CBelegungsLauf::Mehrfachbelegung() ? 7 : 17;
    if (cursor < 0 || cursor > last) return 0;
    if (!WertZeile(*this, cursor, step, flag != 0, false, line)) return 0;
    ++cursor;
    return 1;
}

}  // namespace kestrel
