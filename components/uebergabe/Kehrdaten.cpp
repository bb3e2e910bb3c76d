#include "components/uebergabe/Kehrdaten.h"

#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/RohrKehrMaterial.h"
#include "components/flue/schorn/Schorn.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/units/UnitTable.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kestrel {

namespace {

constexpr std::string_view kAbschnitt = "Abgasanlage";
constexpr std::string_view kAbschnittVerb = "Verbindungsstück-1";

// Catalogue groups the import passes: the branch of the inlet and the bends.
constexpr int kKatalogEintritt = 4;
constexpr int kKatalogBogen = 1;

}  // namespace

void UebernehmeKehrdaten(CSchorn& s, const std::filesystem::path& path) {
    const std::string file = path.string();
    const auto text = [&](std::string_view key) {
        return CKestrelApp::ReadPrivateProfileString(kAbschnitt, key, "", file);
    };
    const auto zahl = [&](std::string_view section, std::string_view key) {
        return CKestrelApp::ReadPrivateProfileDouble(section, key, file, 0.0);
    };
    const auto anzahl = [&](std::string_view key) {
        return CKestrelApp::ReadPrivateProfileInt(kAbschnitt, key, file, 0);
    };

    // 1. Lengths in metres; an effective height of its own is no longer a proposal.
    s.m_dLaenge.SetValue(zahl(kAbschnitt, "GestreckteLänge"));
    s.m_dWirksameHoehe.SetValue(zahl(kAbschnitt, "WirksameHöhe"));
    if (s.m_dWirksameHoehe.GetValue() != s.m_dLaenge.GetValue()) s.m_dWirksameHoehe.SetState(kStateUser);

    // 2., 3. The cross-section, entered in centimetres.
    for (CWDouble* item : {&s.m_dDurchmesser, &s.m_dWeite1, &s.m_dWeite2}) item->SetUnit(Unit::cm);
    const std::string form = text("Querschnittsform");
    if (form == "Rund") {
        s.m_nQForm.SetValue(QForm::kRund);
        s.m_dDurchmesser.SetText(text("Länge"));
    } else if (form == "Quadratisch") {
        s.m_nQForm.SetValue(QForm::kQuadrat);
        s.m_dWeite1.SetText(text("Länge"));
    } else if (form == "Rechteckig" || form == "Oval") {
        s.m_nQForm.SetValue(form == "Oval" ? QForm::kOval : QForm::kRechteck);
        s.m_dWeite1.SetText(text("Länge"));
        s.m_dWeite2.SetText(text("Breite"));
    }

    // 4., 5. Material: the register's construction type, else the default
    // type; the resistance comes from the wall layers.
    UebernehmeKehrMaterial(s, text("Material"));

    // 6. The shape from the widths. Two widths make a rectangle, but an oval
    // the record named keeps its shape.
    const bool w1 = s.m_dWeite1.GetValue() != 0.0;
    const bool w2 = s.m_dWeite2.GetValue() != 0.0;
    if (w2 && !w1) {
        s.m_dWeite1.SetValue(s.m_dWeite2.GetValue());
        s.m_dWeite2.SetValue(0.0);
        s.m_nQForm.SetValue(QForm::kQuadrat);
    } else if (w1 && !w2) {
        s.m_nQForm.SetValue(QForm::kQuadrat);
    } else if (w1 && w2 && s.m_nQForm.GetValue() != QForm::kOval) {
        s.m_nQForm.SetValue(QForm::kRechteck);
    }
    s.UpdateInnenGeometrie();

    // 7. The connecting piece enters at 45 to 90 degrees.
    const double winkel = std::clamp(zahl(kAbschnittVerb, "EintrittsWinkel"), 45.0, 90.0);
    s.m_bHatEintritt = 1;
    if (s.m_Zeta.AddCatalogueEntries(ZetaTyp::kAbzweig, winkel, 0, kKatalogEintritt, 1, 0, 0.0, {}) >= 0)
        s.m_dEintrittsWinkel.SetValue(winkel);

    // 8. Bends.
    s.m_Zeta.AddBogen(2, 30.0, anzahl("AnzahlBögen30"), kKatalogBogen);
    s.m_Zeta.AddBogen(2, 45.0, anzahl("AnzahlBögen45"), kKatalogBogen);
    s.m_Zeta.AddBogen(6, 90.0, anzahl("AnzahlBögen90"), kKatalogBogen);

    // 9.
    s.SetStatus(s.Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid);
}

}  // namespace kestrel
