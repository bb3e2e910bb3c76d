// Connecting piece: the import of section "Verbindungsstück-1" of the text
// interface file that outside programs write.

#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/RohrKehrMaterial.h"
#include "components/flue/verb/Verb.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/units/UnitTable.h"

#include <string_view>

namespace kestrel {

namespace {

// Catalogue kind of the connecting piece's resistances.
constexpr int kKatalogVerb = 9;

}  // namespace

void CVerb::ReadSchnittstelle(const std::filesystem::path& path) {
    const std::string file = path.string();
    const std::string_view section = kSchnittstellenAbschnitt;
    const auto text = [&](std::string_view key) {
        return CKestrelApp::ReadPrivateProfileString(section, key, "", file);
    };
    const auto zahl = [&](std::string_view key) {
        return CKestrelApp::ReadPrivateProfileDouble(section, key, file, 0.0);
    };

    // 1. Lengths in metres.
    m_dLaenge.SetValue(zahl("Länge"));
    m_dWirksameHoehe.SetValue(zahl("WirksameHöhe"));

    // 2., 3. The cross-section, entered in centimetres.
    for (CWDouble* item : {&m_dDurchmesser, &m_dWeite1, &m_dWeite2}) item->SetUnit(Unit::cm);
    const std::string form = text("Querschnittsform");
    if (form == "Rund" || form == "Quadratisch") {
        m_nQForm.SetValue(form == "Rund" ? QForm::kRund : QForm::kQuadrat);
        m_dDurchmesser.SetText(text("Durchmesser"));
    } else if (form == "Rechteckig" || form == "Oval") {
        m_nQForm.SetValue(form == "Rechteckig" ? QForm::kRechteck : QForm::kOval);
        m_dWeite1.SetText(text("Durchmesser"));
        m_dWeite2.SetText(text("Breite"));
    }

    // 4., 5., 6. Material and construction type; the resistance comes from
    // the wall layers.
    UebernehmeKehrMaterial(*this, text("Material"));

    // 7. Bends.
    m_Zeta.AddBogen(2, 30.0, CKestrelApp::ReadPrivateProfileInt(section, "AnzahlBögen30", file, 0), kKatalogVerb);
    m_Zeta.AddBogen(2, 45.0, CKestrelApp::ReadPrivateProfileInt(section, "AnzahlBögen45", file, 0), kKatalogVerb);
    m_Zeta.AddBogen(6, 90.0, CKestrelApp::ReadPrivateProfileInt(section, "AnzahlBögen90", file, 0), kKatalogVerb);

    // 8.
    UpdateInnenGeometrie();
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
}

}  // namespace kestrel
