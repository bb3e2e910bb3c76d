// Connecting piece output: the element VERBSTUECK of the tag description,
// the dimension element "Masse" and the value lines.

#include "components/flue/Querschnitt.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verb/Verb.h"
#include "foundation/app/KestrelApp.h"
#include "platform/text/Format.h"

namespace kestrel {

namespace {

int mm(double metres) { return static_cast<int>(metres * 1000.0); }

// Line of the chimney section's table that a line of the connecting piece
// shows: it has no "Lpb" line.
int schornZeile(int line) { return line < 5 ? line : line + 1; }

}  // namespace

void CVerb::WriteXml(std::string& text, int) {
    // Condensation: in some step the inner wall at the outlet lay below the dew point.
    bool kond = false;
    for (const auto& st : Zustaende1())
        if (st && st->m_dTiob.GetValue() < st->m_dTaupunkt.GetValue()) kond = true;

    const int form = m_nQForm.GetValue();
    const bool pwu = CKestrelApp::QueryActiveDocument(DocKey::kFirstHeatGeneratorFlag) != 0;
    const double wa = GetLuftFuehrung() != 0 ? m_dDicke1.GetValue() : m_dWandstaerke.GetValue();
    text += text::Format(
        "<VERBSTUECK BELEGUNG=%d POS=%d SYSTEM=%d GESTRECKT=%.2f WIRKSAM=%.2f QFORM=\"%s\" DURCHM=%.3f DURCHM2=%.3f "
        "ISOLIERUNG=\"%s\" PWU=\"%s\" WA=%f KOND=\"%s\">",
        m_nNummer == 0 ? 1 : m_nNummer, m_nSubNummer == 0 ? 1 : m_nSubNummer, GetBauartNr(),
        m_dLaenge.GetValue() + m_dLaengeUeberSchacht.GetValue(), m_dWirksameHoehe.GetValue(), GetQFormName(form),
        form < 1 ? m_dDurchmesser.GetValue() : m_dWeite1.GetValue(), m_dWeite2.GetValue(),
        m_dWdw.GetValue() > 0.0 ? "JA" : "NEIN", pwu ? "JA" : "NEIN", wa, kond ? "JA" : "NEIN");
    WriteWiderstandXml(text);
    if (m_pVor && ClassName(*m_pVor) == "CWaerme") m_pVor->WriteWiderstandXml(text);
    text += "</VERBSTUECK>";
    if (m_pVor) m_pVor->WriteXml(text, 0);
    if (m_pZweig) m_pZweig->WriteXml(text, 0);
}

void CVerb::GetMasseXml(std::string& text) {
    // The angle of the entry of the chimney section this piece leads into.
    int winkel = 90;
    if (const IAbschnittDokument* doc = AktivesAbschnittDokument())
        if (CModul* baum = doc->GetModulBaum())
            if (const auto* schorn = dynamic_cast<const CRohr*>(baum->FindModul(ModulKind::kSchorn, m_nNummer, 0)))
                winkel = static_cast<int>(schorn->m_Zeta.m_Entries[0].m_Angle.GetValue());
    const double l = m_dLaenge.GetValue();
    const double h = m_dWirksameHoehe.GetValue();
    if (GetMasseTyp() == 6)
        text = text::Format("<Masse><L1>%d</L1><L3>%d</L3><DAEMM>%d</DAEMM><WINKEL>%d</WINKEL></Masse>", mm(h),
                            mm(l - h), mm(m_dWandstaerke.GetValue()), winkel);
    else text = text::Format("<Masse><L1>%d</L1><DAEMM>%d</DAEMM></Masse>", mm(l), mm(m_dWandstaerke.GetValue()));
}

int CVerb::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    if (m_nStatus != kStatusValid) return 0;
    const int last = CBelegungsLauf::Mehrfachbelegung() ? 6 : 16;
    if (cursor < 0 || cursor > last) return 0;
    if (!CSchorn::WertZeile(*this, schornZeile(cursor), step, flag != 0, true, line)) return 0;
    ++cursor;
    return 1;
}

}  // namespace kestrel
