// Pipe section: the fit check of an inner pipe in its shaft, the default
// inlet resistance, the default construction type and the approval text.

#include "components/flue/rohr/Rohr.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <string>

namespace kestrel {

namespace {

// Answers four questions about a pipe section from its current fields: whether the inner pipe
// fits, which resistance its inlet starts with, which construction type is the default and which
// approval text applies. SetDefaultWiderstand alone changes the section, overwriting resistance
// entry 0. The two text getters read the application profile, falling back on fixed values or an
// empty string.
constexpr unsigned kTextPasstNicht = 144;  // "Innenrohr paßt nicht in den Schacht !!"
constexpr unsigned kTextKnick = 280;       // "Knick (Ld/Dh >=30)"
constexpr unsigned kTextAbzweige = 281;    // "Abzweige"

// Keys of section "Velar" by the construction number of the first layer,
// each with the approval text the installation ships.
struct Zulassung {
    // The key may differ from the number, since several constructions share one profile entry: 77
    // reads key 76 and 91 reads key 90.
    int nummer;
    std::string_view key;
    std::string_view text;
};
constexpr Zulassung kZulassungen[] = {
    {60, "60", "Z-7.4-3060"}, {63, "63", "Z-7.4-3063"}, {69, "69", "Z-7.4-3069"}, {70, "70", "Z-7.4-3070"},
    {71, "78", "Z-7.4-3071"}, {79, "78", "Z-7.4-3071"}, {80, "78", "Z-7.4-3071"}, {76, "76", "Z-7.4-3076"},
    {77, "76", "Z-7.4-3076"}, {78, "78", "Z-7.4-3078"}, {90, "90", "Z-7.4-3090"}, {91, "90", "Z-7.4-3090"},
    {94, "94", "Z-7.4-3094"},
};

}  // namespace

// Appends to text and returns a copy of the whole, earlier messages included. flag is only ever
// set to 1, so the caller must initialise it; both pointers may be null.
std::string CRohr::CheckInnenrohrInSchacht(std::string& text, std::vector<int>* failedIds, int* flag) const {
    // A remainder of exactly zero still fits: gap 5 less thickness 5 passes, gap 5 less thickness
    // 6 gives -1 and fails.
    if (CalcRingspalt() - m_dDicke2.GetValue() < 0.0) {
        text += LoadString(kTextPasstNicht);
        text += "\r\n";
        if (flag) *flag = 1;
        if (failedIds)
            failedIds->push_back(m_nQForm.GetValue() == QForm::kRund ? m_dDurchmesser.GetID() : m_dWeite1.GetID());
    }
    return text;
}

void CRohr::SetDefaultWiderstand() {
    if (!m_bHatEintritt || m_nStatus != kStatusNotValidated) return;
    const IAufBauERohr* aufbau = Aufbau();
    if (!aufbau || aufbau->GetVerbindungsstueck() < 0) return;

    m_dEintrittsWinkel.SetValue(87.0);
    // Must precede the switch below, which reads the inlet kind set here.
    if (aufbau->IsUeberdruck() && !CBelegungsLauf::Mehrfachbelegung())
        m_nEintrittsArt.SetValue(EintrittsArt::kBogen);

    ZetaEntry& e = m_Zeta.m_Entries[0];
    e.m_Angle.SetValue(87.0);
    e.m_Zeta.SetState(kStateResult);
    e.m_Count.SetValue(1);
    e.m_nAngleAdjustable = 1;
    e.m_nAutoInserted = 1;
    m_Zeta.m_DamperKind.SetValue(0);

    // CalcEntryZeta receives only an index, so the entry's type and values have to be stored
    // before it is called.
    switch (m_nEintrittsArt.GetValue()) {
        case EintrittsArt::kAbzweig:
            e.m_Name.SetValue(LoadString(kTextAbzweige));
            e.m_nType = ZetaTyp::kAbzweig;
            e.m_dValue1 = 0.0;
            e.m_dValue2 = 90.0;
            e.m_Angle.SetLimits(0.0, 90.0);
            break;
        case EintrittsArt::kKnick:
            e.m_Name.SetValue(LoadString(kTextKnick));
            e.m_nType = ZetaTyp::kKnickA;
            e.m_dValue1 = 10.0;
            e.m_dValue2 = 90.0;
            e.m_Angle.SetLimits(0.0, 90.0);
            m_Zeta.CalcEntryZeta(0);
            break;
        case EintrittsArt::kBogen:
            e.m_Name.SetValue("VELAR-Bogen");
            e.m_nType = ZetaTyp::kStufen;
            e.m_dValue1 = 0.17;
            e.m_dValue2 = 0.0;
            m_Zeta.CalcEntryZeta(0);
            e.m_dValue2 = 90.0;
            e.m_Angle.SetLimits(60.0, 90.0);
            m_Zeta.CalcEntryZeta(0);
            break;
        default:
            break;
    }
}

std::string CRohr::GetDefBauArt(int kind, bool outer) const {
    const std::string key = "DefBauArt" + std::to_string(kind);
    const std::string_view section = GetClassKey();
    // The outer case is decided first, so a special section does not affect it; kind 2 reads
    // DefBauArt2_S.
    if (outer) return CKestrelApp::GetProfileString(section, key + "_S", "");
    if (m_bSonderabschnitt && (kind == DefBauArt::kSchornstein || kind == DefBauArt::kSchornsteinLuft))
        return CKestrelApp::GetProfileString(section, key + "_A", "");
    return std::string(kStandardBauart);
}

std::string CRohr::GetZulassung() const {
    if (m_nHerstellerSystem == 0) return {};
    const int nummer = GetBauartNr();
    for (const Zulassung& z : kZulassungen) {
        if (z.nummer != nummer) continue;
        const std::string text = CKestrelApp::GetProfileString("Velar", z.key, z.text);
        // An empty profile text yields an empty result instead of bare brackets; number 91 with
        // its table text gives (Z-7.4-3090).
        return text.empty() ? std::string() : "(" + text + ")";
    }
    return {};
}

}  // namespace kestrel
