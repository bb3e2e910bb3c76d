/*
 * Models a wall of up to five layers and calculates its thermal resistance. Layers are filled from
 * a material or a construction type through the installed IWdwMaterialSource, and each keeps its
 * table rows so that later calculations need not read them again. CalcThermalResistance treats the
 * wall as plane, CalcHeatTransfer as layers around a flue; both alternate between layer
 * temperatures and the values InterpolateLayer derives from them until these settle. Gaps in the
 * master data are collected through Melde. The limits and the thickness unit are shared by all
 * walls and must be loaded before a layer gets its attributes.
 */
#include "calc/wdw/Wdw.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CWdw, CObject, 1)

namespace {

constexpr std::string_view kSection = "WDW";
constexpr unsigned short kDickeControl = 1088;
// Both limits end an iteration that has not settled; the values of the last pass then stand.
constexpr int kMaxLayerPasses = 51;
constexpr int kMaxResistancePasses = 26;

// One set serves every CWdw. After ForgetLimits the loaded flag is false, and the next wall
// constructed reads the profile again.
struct WdwGrenzen {
    bool loaded = false;
    double waMin = 0, waMax = 0;
    double wlzMin = 0, wlzMax = 0;
    double wdwMin = 0, wdwMax = 0;
    unsigned short dickeUnit = Unit::m;
};

WdwGrenzen& grenzen() {
    static WdwGrenzen g;
    return g;
}

double readNumber(std::string_view key, std::string_view defaultText) {
    return StringToDouble(CKestrelApp::GetProfileString(kSection, key, defaultText));
}

template <class T>
void serializeValue(archive::CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// The straight line through (x1, z1) and (x2, z2) at x; z2 when both points coincide in x.
double linear(double x1, double z1, double x2, double z2, double x) {
    if (x2 == x1) return z2;
    // Anchored at the second point and not clamped to the two points: through (0.02, 0.10) and
    // (0.06, 0.30), x = 0.03 gives 0.30 + 0.20 * (-0.03) / 0.04 = 0.15.
    return z2 + (z2 - z1) * (x - x2) / (x2 - x1);
}

// lambda and R together.
struct Kennpaar {
    double wlz = 0.0;
    double wdw = 0.0;
};

struct Dickenzeile {
    double sdicke = 0.0;
    Kennpaar werte;
};

// One temperature group of the thickness-dependent rows: its thin row (the
// last with SDICKE <= d) and thick row (the first with SDICKE > d).
struct Gruppe {
    double temp = 0.0;
    Dickenzeile duenn;
    Dickenzeile dick;
};

std::optional<Gruppe> evaluateGroup(const SCHICHT& layer, int group, double d) {
    std::optional<Dickenzeile> thin;
    std::optional<Dickenzeile> thick;
    for (int i = 0; i < 5; ++i) {
        const SchichtKennwert& row = layer.m_Kennwerte[static_cast<std::size_t>(group * 5 + i)];
        if (row.dTemp == 0.0) break;  // an unused row
        const Dickenzeile z{row.dSDicke, {row.dWlz, row.dWdw}};
        if (row.dSDicke <= d) thin = z;
        else if (!thick) thick = z;
    }
    if (!thin && !thick) return std::nullopt;
    // A group whose thicknesses all lie on one side of d gives that side's row for both.
    Gruppe g;
    g.temp = layer.m_Kennwerte[static_cast<std::size_t>(group * 5)].dTemp;
    g.duenn = thin ? *thin : *thick;
    g.dick = thick ? *thick : *thin;
    return g;
}

// The values of a group at the thickness d: the thick row up to 10 mm, the
// thin row from 50 mm, linear in d between them.
Kennpaar atThickness(const Gruppe& g, double d) {
    if (d <= 0.01) return g.dick.werte;
    if (d >= 0.05) return g.duenn.werte;
    // If evaluateGroup put the same row on both sides, the two thicknesses coincide and linear
    // returns that row's values instead of extrapolating.
    return {RoundTo(linear(g.duenn.sdicke, g.duenn.werte.wlz, g.dick.sdicke, g.dick.werte.wlz, d), 1000.0),
            RoundTo(linear(g.duenn.sdicke, g.duenn.werte.wdw, g.dick.sdicke, g.dick.werte.wdw, d), 1000.0)};
}

}  // namespace

// --- SCHICHT ------------------------------------------------------------------

void SCHICHT::CopyFrom(const SCHICHT& o) {
    // Of the value items only value and state are taken, so the target keeps its own control
    // numbers, limits and units. m_nUrsprung is left alone too; CalcHeatTransfer sets it after
    // copying.
    m_strName.SetValue(o.m_strName.GetValue());
    m_dDicke.SetValue(o.m_dDicke.GetValue());
    m_dLambda.SetValue(o.m_dLambda.GetValue());
    m_dWdw.SetValue(o.m_dWdw.GetValue());
    m_dDicke.SetState(o.m_dDicke.GetState());
    m_dLambda.SetState(o.m_dLambda.GetState());
    m_dWdw.SetState(o.m_dWdw.GetState());
    m_bMehrzeilig = o.m_bMehrzeilig;
    m_bLuft = o.m_bLuft;
    m_bNeuBerechnen = o.m_bNeuBerechnen;
    m_bLambda = o.m_bLambda;
    m_nBauartNr = o.m_nBauartNr;
    m_bAktiv = o.m_bAktiv;
    m_bAusBauart = o.m_bAusBauart;
    m_Kennwerte = o.m_Kennwerte;
}

void SCHICHT::Reset() {
    m_strName.SetValue({});
    for (CWDouble* item : {&m_dDicke, &m_dLambda, &m_dWdw}) {
        item->SetValue(0.0);
        item->SetState(kStatePreset);
    }
    m_bMehrzeilig = 0;
    m_bLuft = 0;
    m_bNeuBerechnen = 1;
    m_bLambda = 1;
    m_nBauartNr = 0;
    m_bAktiv = 0;
    m_bAusBauart = 0;
    // A negative origin means that the layer stands for no layer of the wall; CalcHeatTransfer
    // skips it when it writes results back.
    m_nUrsprung = -1;
    ClearKennwerte();
}

void SCHICHT::ClearKennwerte() { m_Kennwerte.fill(SchichtKennwert{}); }

void SCHICHT::Serialize(archive::CArchive& ar) {
    // When storing, the current version applies and every field is written. When loading, the
    // file's version tells which fields the stream holds: a file of version 58 has m_bAktiv but
    // neither m_nBauartNr nor m_bAusBauart, which then keep their values. The fields must stay in
    // this order, and the thickness must be read before m_bAktiv can be derived from it.
    const int v = ar.IsStoring() ? kCurrentFileVersion : FileVersion();
    m_strName.Serialize(ar);
    m_dDicke.Serialize(ar);
    m_dLambda.Serialize(ar);
    m_dWdw.Serialize(ar);
    serializeValue(ar, m_bMehrzeilig);
    serializeValue(ar, m_bLuft);
    serializeValue(ar, m_bNeuBerechnen);
    serializeValue(ar, m_bLambda);
    if (v >= 57) serializeValue(ar, m_bAktiv);
    else m_bAktiv = m_dDicke.GetValue() > 0.0 ? 1 : 0;  // older files: a layer with a thickness is in use
    if (v >= 60) serializeValue(ar, m_nBauartNr);
    if (v >= 74) serializeValue(ar, m_bAusBauart);
    for (SchichtKennwert& row : m_Kennwerte) {
        serializeValue(ar, row.dSDicke);
        serializeValue(ar, row.dWdw);
        serializeValue(ar, row.dWlz);
        serializeValue(ar, row.dTemp);
    }
}

// --- Data gaps ----------------------------------------------------------------

std::string BeschreibeDatenluecke(const WdwDatenluecke& l) {
    switch (l.art) {
    case WdwDatenluecke::Art::KennwerteUeberzaehlig:
        return text::Format("Material %d hat %d Kennwertzeilen; nur die ersten %d werden verwendet.", l.nummer,
                            l.anzahl, SCHICHT::kKennwertZeilen);
    case WdwDatenluecke::Art::MaterialFehlt:
        return text::Format("Material %d ist in der Materialtabelle nicht vorhanden.", l.nummer);
    case WdwDatenluecke::Art::BauartFehlt:
        return text::Format("Bauart %d ist in der Bauarttabelle nicht vorhanden; die Schichtdicke bleibt erhalten.",
                            l.nummer);
    }
    // A kind without a case gives an empty text.
    return {};
}

void CWdw::Melde(const WdwDatenluecke& luecke) {
    // The same gap is met again at every calculation, so an equal entry is not added twice.
    if (std::find(m_Datenluecken.begin(), m_Datenluecken.end(), luecke) == m_Datenluecken.end())
        m_Datenluecken.push_back(luecke);
}

// --- Construction ---------------------------------------------------------------

void CWdw::LoadLimits() {
    WdwGrenzen& g = grenzen();
    // The profile is read by the first wall only. The flag is set last, so if a read throws, the
    // next wall tries again.
    if (g.loaded) return;
    g.waMin = readNumber("Wamin", "0.0001");
    g.waMax = readNumber("Wamax", "0.5");
    g.wlzMin = readNumber("Wlzmin", "0.001");
    g.wlzMax = readNumber("Wlzmax", "500");
    g.wdwMin = readNumber("Wdwmin", "0");
    g.wdwMax = readNumber("Wdwmax", "3");
    g.dickeUnit = CQMTBase::LoadUnitSetting(kSection, kDickeControl, "1280 # 0x0500");
    g.loaded = true;
}

void CWdw::ForgetLimits() { grenzen() = WdwGrenzen{}; }

CWdw::CWdw() {
    // Must come first, because SetLayerAttributes takes the limits and the thickness unit from the
    // shared set.
    LoadLimits();
    for (int i = 0; i < kSchichten; ++i) SetLayerAttributes(i);
}

CWdw::~CWdw() = default;

// The control numbers run on with the index: the thicknesses have 1088 to 1092. Lambda and R of
// one layer share a number (1093 + i), so the number alone does not tell them apart; LayerOf
// compares addresses instead.
void CWdw::SetLayerAttributes(int i) {
    const WdwGrenzen& g = grenzen();
    SCHICHT& s = m_Schicht[static_cast<std::size_t>(i)];
    const auto n = static_cast<unsigned short>(i);
    const bool first = i == 0;
    s.m_strName.SetAttributes(static_cast<unsigned short>(1083 + n), 0, first ? 10768 : 224, first ? 0x3A : 0x38,
                              WerteKind::kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    s.m_dDicke.SetAttributes(static_cast<unsigned short>(kDickeControl + n), 0, 74, first ? 0x0D : 0x0C, 8,
                             g.dickeUnit, Unit::m, 1103, kStatePreset, 69, g.waMin, g.waMax, 0);
    s.m_dLambda.SetAttributes(static_cast<unsigned short>(1093 + n), 0, 230, 0x18, 8, Unit::W_mK, Unit::W_mK, 0,
                              kStatePreset, 86, g.wlzMin, g.wlzMax, 0);
    s.m_dWdw.SetAttributes(static_cast<unsigned short>(1093 + n), 0, 229, 0x18, 8, Unit::m2K_W, Unit::m2K_W, 0,
                           kStatePreset, 67, g.wdwMin, g.wdwMax, 0);
}

// --- Filling layers ---------------------------------------------------------------

void CWdw::LoadMaterial(int layer, int matnr) { LoadMaterial(m_Schicht.at(static_cast<std::size_t>(layer)), matnr); }

// The old rows and the multi-row flag go before the source is asked, so a material without rows
// leaves none of the previous material's rows behind. Lambda, R and their states keep their values
// in that case.
void CWdw::LoadMaterial(SCHICHT& layer, int matnr) {
    layer.ClearKennwerte();
    layer.m_bMehrzeilig = 0;
    IWdwMaterialSource* source = GetWdwMaterialSource();
    if (!source) return;
    const std::vector<WdwKennwert> rows = source->GetKennwerte(matnr);
    if (rows.empty()) return;

    const WdwKennwert& first = rows.front();
    layer.m_dWdw.SetValue(first.wdw);
    layer.m_dLambda.SetValue(first.wlz);
    // A first row without lambda describes the material by its resistance; the calculations then
    // start from R and derive lambda.
    layer.m_bLambda = first.wlz != 0.0 ? 1 : 0;
    // A temperature in the first row means that the values depend on temperature. The result state
    // carries this to CalcThermalResistance and CalcHeatTransfer, which raise their flag on it.
    // The cast cuts off decimals, so 0.5 counts as no temperature.
    const short state = static_cast<int>(first.temp) != 0 ? kStateResult : kStatePreset;
    layer.m_dLambda.SetState(state);
    layer.m_dWdw.SetState(state);

    // The layer keeps twenty rows; further rows of the table are left out.
    const std::size_t kept = std::min<std::size_t>(rows.size(), SCHICHT::kKennwertZeilen);
    for (std::size_t i = 0; i < kept; ++i)
        layer.m_Kennwerte[i] = {rows[i].sdicke, rows[i].wdw, rows[i].wlz, rows[i].temp};
    if (rows.size() > kept)
        Melde({WdwDatenluecke::Art::KennwerteUeberzaehlig, matnr, static_cast<int>(rows.size())});
    // With a single row the flag stays 0, InterpolateLayer returns at once and the values set
    // above hold at every temperature.
    if (rows.size() > 1) layer.m_bMehrzeilig = 1;
}

int CWdw::SetLayerMaterial(int layer, int matnr, double thickness) {
    // An index outside the wall throws std::out_of_range here, whereas the LoadFromBauart methods
    // answer it with a failure result.
    return SetLayerMaterial(m_Schicht.at(static_cast<std::size_t>(layer)), matnr, thickness);
}

int CWdw::SetLayerMaterial(SCHICHT& layer, int matnr, double thickness) {
    IWdwMaterialSource* source = GetWdwMaterialSource();
    WdwMaterial material;
    const int code = source ? source->FindMaterial(matnr, material) : kWdwKeineQuelle;
    // On failure the layer is still unchanged. Number 0 stands for "no material" and is therefore
    // not recorded as a gap.
    if (code != kWdwGefunden) {
        if (matnr != 0) Melde({WdwDatenluecke::Art::MaterialFehlt, matnr});
        return code;
    }
    layer.m_strName.SetValue(material.bez);
    layer.m_dDicke.SetValue(thickness);
    layer.m_dDicke.SetState(kStatePreset);
    layer.m_nBauartNr = 0;
    layer.m_bLuft = material.luft ? 1 : 0;
    LoadMaterial(layer, matnr);
    return kWdwGefunden;
}

// Null means that there is nothing to add, either because no material is named or because the
// lookup failed; AppendBauartLayers skips such a pair.
std::unique_ptr<SCHICHT> CWdw::CreateLayer(int matnr, double thickness) {
    if (matnr <= 0) return nullptr;  // 0, or -1 as the construction-type maintenance stores "none"
    auto layer = std::make_unique<SCHICHT>();
    if (SetLayerMaterial(*layer, matnr, thickness) != kWdwGefunden) return nullptr;
    return layer;
}

// The three loaders differ only in how they find the construction type. When the lookup fails,
// neither the layers nor the roughness references are changed. The index is checked here because
// ApplyBauart uses it without a check.
int CWdw::LoadFromBauart(int layerIndex, long recordNumber, double& roughness, double& secondRoughness,
                         double& shaftRoughness, int concentricFlag) {
    if (layerIndex < 0 || layerIndex >= kSchichten) return kWdwNichtGefunden;
    IWdwMaterialSource* source = GetWdwMaterialSource();
    WdwBauart bauart;
    const int code = source ? source->GoBauart(recordNumber, bauart) : kWdwKeineQuelle;
    if (code != kWdwGefunden) return code;
    ApplyBauart(bauart, layerIndex, roughness, secondRoughness, shaftRoughness, concentricFlag);
    return kWdwGefunden;
}

bool CWdw::LoadFromBauartByName(std::string_view bezeichnung, int layerIndex, double& roughness,
                                double& secondRoughness, double& shaftRoughness, int concentricFlag) {
    if (layerIndex < 0 || layerIndex >= kSchichten) return false;
    IWdwMaterialSource* source = GetWdwMaterialSource();
    WdwBauart bauart;
    if (!source || source->FindBauartByName(bezeichnung, bauart) != kWdwGefunden) return false;
    ApplyBauart(bauart, layerIndex, roughness, secondRoughness, shaftRoughness, concentricFlag);
    return true;
}

bool CWdw::LoadFromBauartBySysNr(int sysnr, int layerIndex, double& roughness, double& secondRoughness,
                                 double& shaftRoughness, int concentricFlag) {
    if (layerIndex < 0 || layerIndex >= kSchichten) return false;
    IWdwMaterialSource* source = GetWdwMaterialSource();
    WdwBauart bauart;
    if (!source || source->FindBauartBySysNr(sysnr, bauart) != kWdwGefunden) return false;
    ApplyBauart(bauart, layerIndex, roughness, secondRoughness, shaftRoughness, concentricFlag);
    return true;
}

void CWdw::ApplyBauart(const WdwBauart& bauart, int layerIndex, double& roughness, double& secondRoughness,
                       double& shaftRoughness, int concentricFlag) {
    // The concentric case needs both the caller's flag and the mark in the construction type. It
    // spreads the type over the whole wall, and layerIndex then plays no role; otherwise the type
    // becomes the single layer at layerIndex.
    if (concentricFlag != 0 && bauart.lasHl) {
        m_bKonzentrisch = concentricFlag;
        LoadLasLayers(bauart);
    } else {
        m_bKonzentrisch = 0;
        SCHICHT& s = m_Schicht[static_cast<std::size_t>(layerIndex)];
        // A type marked for calculation is later replaced by its own material layers: m_bAusBauart
        // makes CalcHeatTransfer look it up again by m_nBauartNr. Without the mark the layer
        // counts with the fixed resistance of the type.
        const bool calc = bauart.wdwCalc.value_or(false);
        s.m_strName.SetValue(bauart.bezeichnung);
        s.m_bLuft = 0;
        s.m_dDicke.SetValue(bauart.wa);
        s.m_dDicke.SetState(kStatePreset);
        s.m_bLambda = 0;
        s.m_dWdw.SetValue(bauart.wdw);
        s.m_dWdw.SetState(calc ? kStateResult : kStatePreset);
        s.m_dLambda.SetValue(0.0);
        s.m_nBauartNr = bauart.sysnr;
        s.m_bMehrzeilig = 0;
        s.m_bNeuBerechnen = 1;
        s.m_bAusBauart = calc ? 1 : 0;
        s.ClearKennwerte();
    }
    roughness = bauart.rauhigkeit;
    // The second roughness falls back when it is 0, the shaft roughness only when it is absent:
    // with a roughness of 0.001, a stored 0 gives 0.001 for the second but stays 0 for the shaft.
    secondRoughness = bauart.rausen != 0.0 ? bauart.rausen : bauart.rauhigkeit;
    shaftRoughness = bauart.rschacht.value_or(bauart.rauhigkeit);
}

void CWdw::LoadLasLayers(const WdwBauart& bauart) {
    // The target can jump from index 0 straight to 3, which leaves indices 1 and 2 unwritten, so
    // their former contents have to go first.
    m_Schicht[1].Reset();
    m_Schicht[2].Reset();

    // Pair 1 goes to layer 1; pairs 2 and 3 to layer 4 when they are an air
    // layer, else to the next layer; pairs 4 and 5 to the next layer. So the air
    // gap lands in layer 4 and the outer pipe in layer 5. A pair without a
    // material (or with one the table does not have) is left out instead of
    // repeating the previous pair.
    SCHICHT work;
    int target = -1;
    // Example: pipe, insulation, air, outer pipe. Pair 1 goes to index 0, pair 2 to 1, pair 3 is
    // air and jumps to 3, pair 4 follows at 4. The loop condition then ends the loop, so the
    // target never leaves the array.
    for (std::size_t p = 0; p < 5 && target < kSchichten - 1; ++p) {
        if (bauart.s[p] <= 0) continue;
        if (SetLayerMaterial(work, bauart.s[p], bauart.w[p]) != kWdwGefunden) continue;
        if (p == 0) target = 0;
        else if ((p == 1 || p == 2) && work.m_bLuft) target = 3;
        else target = target + 1;
        m_Schicht[static_cast<std::size_t>(target)].CopyFrom(work);
    }

    std::string name = bauart.bezeichnung;
    // Drops a prefix of one lower-case letter and a hyphen: "a-Rohr" becomes "Rohr", while
    // "A-Rohr" stays.
    if (name.size() >= 2 && name[0] >= 'a' && name[0] <= 'z' && name[1] == '-') name.erase(0, 2);
    // Done after the loop, because the copied work layer brings the material's name and type
    // number 0 with it.
    for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
        m_Schicht[i].m_strName.SetValue(name);
        m_Schicht[i].m_nBauartNr = bauart.sysnr;
    }
}

// --- Interpolation ---------------------------------------------------------------

void CWdw::InterpolateLayer(SCHICHT& layer, double t) {
    // Single-row layers keep their stored lambda and R. The others take one of three ways: air by
    // a formula, rows by temperature, or rows by temperature and thickness.
    if (layer.m_bMehrzeilig == 0) return;

    if (layer.m_bLuft != 0) {
        // Gaps wider than 0.05 m count as 0.05 m. At t = 0 and s = 0.03 the formula gives 0.1165 +
        // 0.1308 - 0.0522 = 0.1951, stored as 0.195.
        const double s = std::min(layer.m_dDicke.GetValue(), 0.05);
        const double r = 0.1165 - 0.000488 * t + 6.5e-7 * t * t + (4.36 - 0.0351 * t + 8.2e-5 * t * t) * s -
                         (58.0 - 0.46 * t + 0.0011 * t * t) * s * s;
        layer.m_dWdw.SetValue(RoundTo(r, 1000.0));
        layer.m_dLambda.SetValue(0.0);
        return;
    }

    const auto& rows = layer.m_Kennwerte;
    // The first row decides for the whole table: thickness 0 there means that the rows differ by
    // temperature alone.
    if (rows[0].dSDicke == 0.0) {
        // Rows by temperature only.
        std::size_t lower = 0;
        std::size_t upper = 0;
        // Finds the rows around t, relying on ascending temperatures. With rows at 20, 100 and
        // 200, t = 150 ends with lower = 100 and upper = 200; t = 250 stops at the last used row
        // with both on 200; t = 10 stops with both on 20.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            upper = i;
            if (i == 0 || rows[i].dTemp <= t) lower = i;
            if (t <= rows[i].dTemp) break;
            if (i + 1 < rows.size() && rows[i + 1].dTemp == 0.0) break;
        }
        const SchichtKennwert& lo = rows[lower];
        const SchichtKennwert& up = rows[upper];
        // Outside the table, and when t hits a row exactly, the upper row is taken as it is. Cases
        // where both indices meet end here too, so the division below has a nonzero denominator.
        if (t <= lo.dTemp || t >= up.dTemp) {
            layer.m_dLambda.SetValue(up.dWlz);
            layer.m_dWdw.SetValue(up.dWdw);
            return;
        }
        const double f = (t - lo.dTemp) / (up.dTemp - lo.dTemp);
        layer.m_dLambda.SetValue(RoundTo(lo.dWlz + (up.dWlz - lo.dWlz) * f, 1000.0));
        layer.m_dWdw.SetValue(RoundTo(lo.dWdw + (up.dWdw - lo.dWdw) * f, 1000.0));
        return;
    }

    // Rows by temperature and thickness: four groups of five rows, one
    // temperature per group, thicknesses ascending within it.
    const double d = layer.m_dDicke.GetValue();
    std::optional<Gruppe> lowerGroup;
    std::optional<Gruppe> upperGroup;
    // The last group below t becomes the lower one, the first at or above t the upper one. For
    // groups at 50, 100 and 200 and t = 100 these are 50 and 100.
    for (int g = 0; g < SCHICHT::kKennwertZeilen / 5; ++g) {
        const double temp = rows[static_cast<std::size_t>(g * 5)].dTemp;
        if (temp == 0.0) break;
        if (temp < t) {
            if (auto group = evaluateGroup(layer, g, d)) lowerGroup = group;
        } else {
            upperGroup = evaluateGroup(layer, g, d);
            break;
        }
    }
    // Outside the temperatures of the rows the nearest group serves for both.
    if (!lowerGroup) lowerGroup = upperGroup;
    if (!upperGroup) upperGroup = lowerGroup;
    if (!lowerGroup) return;  // no usable row: the values stay

    // Below 10 mm both values become 0. The difference is rounded first, so 0.0098 still passes as
    // 10 mm while 0.009 does not.
    if (RoundTo(d - 0.01, 1000.0) < 0.0) {
        layer.m_dLambda.SetValue(0.0);
        layer.m_dWdw.SetValue(0.0);
        return;
    }

    Kennpaar result;
    // Temperature interpolation happens only between 40 and 200. With groups at 50 and 100 and
    // lambdas of 0.040 and 0.050, t = 75 gives 0.045. If one group stands in for both, the
    // temperatures coincide and linear returns the upper value.
    if (t <= 40.0) {
        result = atThickness(*upperGroup, d);
    } else if (t >= 200.0) {
        result = atThickness(*lowerGroup, d);
    } else {
        const Kennpaar lo = atThickness(*lowerGroup, d);
        const Kennpaar up = atThickness(*upperGroup, d);
        result = {RoundTo(linear(lowerGroup->temp, lo.wlz, upperGroup->temp, up.wlz, t), 1000.0),
                  RoundTo(linear(lowerGroup->temp, lo.wdw, upperGroup->temp, up.wdw, t), 1000.0)};
    }
    layer.m_dLambda.SetValue(result.wlz);
    layer.m_dWdw.SetValue(result.wdw);
}

// --- Plane wall ------------------------------------------------------------------

int CWdw::CalcThermalResistance(double tCheck, double ti, double ta, int kind, double alphaI, double alphaA) {
    // Each pass adds up the layer resistances, derives the layer temperatures from the total and
    // the layer values from those temperatures, until the total settles. An early return hands
    // back the flag, which is 1 when some layer's lambda is in the result state; a completed
    // calculation returns 1.
    double total = 0.0;
    int flag = 0;
    for (const SCHICHT& s : m_Schicht) {
        total += s.m_dDicke.GetValue();
        if (s.m_dLambda.GetState() == kStateResult) flag = 1;
    }
    m_dDickeGesamt.SetValue(total);
    // Up to here only the total thickness has been written. Layers that depend on temperature
    // cannot be calculated without ti.
    if (tCheck == 0.0 || (flag == 1 && ti == 0.0)) return flag;

    // With the combustion air in the wall, an air layer in layer 4 or 5 and
    // everything outside it do not count.
    int counted = kSchichten;
    // With air at index 3, counted becomes 3, so the outer pipe at index 4 drops out as well.
    if (kind == 2 || kind == 3) {
        for (int i = 3; i < kSchichten; ++i) {
            if (m_Schicht[static_cast<std::size_t>(i)].m_bLuft != 0) {
                counted = i;
                break;
            }
        }
    }
    auto counts = [&](int i) {
        return i < counted && m_Schicht[static_cast<std::size_t>(i)].m_dDicke.GetValue() != 0.0;
    };

    for (int pass = 0; pass < kMaxResistancePasses; ++pass) {
        const double previous = m_dWdwGesamt.GetValue();
        double resistance = 0.0;
        double thickness = 0.0;
        for (int i = 0; i < counted; ++i) {
            SCHICHT& s = m_Schicht[static_cast<std::size_t>(i)];
            const double d = s.m_dDicke.GetValue();
            if (d == 0.0) continue;
            thickness += d;
            // Repeated in every pass, because the previous pass may have changed lambda: 0.1 m at
            // 0.5 gives R = 0.2. Layers described by R contribute the value they hold.
            if (s.m_bLambda != 0) s.m_dWdw.SetValue(d / s.m_dLambda.GetValue());
            resistance += s.m_dWdw.GetValue();
        }
        m_dWdwGesamt.SetValue(resistance);
        m_dDickeGesamt.SetValue(thickness);
        // Leaving here, before the temperatures are derived anew, keeps the layer values in step
        // with the total just stored.
        if (std::abs(RoundTo(previous - resistance, 100.0)) <= 0.05) break;

        // Layer temperatures from the outside in, for the temperature-dependent values.
        const double w = 1.0 / alphaA + 1.0 / alphaI + resistance;
        // The temperature drops in proportion to the resistance passed. With ti = 100, ta = 0,
        // alphaA = 20, alphaI = 10 and 0.85 for the layers, w is 1.0 and the outer face has 0.05 *
        // 100 = 5 degrees.
        double outer = ta + (1.0 / alphaA) * (ti - ta) / w;
        for (int i = kSchichten - 1; i >= 1; --i) {
            if (!counts(i)) continue;
            double outside = 0.0;
            for (int j = i; j < kSchichten; ++j)
                if (counts(j)) outside += m_Schicht[static_cast<std::size_t>(j)].m_dWdw.GetValue();
            // outside includes the layer itself, so this is its inner face. Continuing the example
            // above, a sum of 0.45 gives (0.05 + 0.45) * 100 = 50 degrees and, with the outer face
            // at 5, a mean of 27.5.
            const double inner = ta + (1.0 / alphaA + outside) * (ti - ta) / w;
            const double mean = (outer + inner) / 2.0;
            SCHICHT& s = m_Schicht[static_cast<std::size_t>(i)];
            if (s.m_bNeuBerechnen != 0) {
                if (s.m_bLuft != 0) {
                    // An air layer is handled here by conductivity, so the next pass has to derive
                    // its R from the new lambda; at a mean of 50 degrees that lambda is 0.02755.
                    s.m_bLambda = 1;
                    s.m_dLambda.SetValue(0.0242 + 0.000067 * mean);
                } else {
                    InterpolateLayer(s, mean);
                }
            }
            // The inner face of this layer is the outer face of the next one towards the flue,
            // which is why the loop runs inwards.
            outer = inner;
        }
    }
    return 1;
}

// --- Layered wall of a section -------------------------------------------------------

void CWdw::AdjustAirGap(SCHICHT& layer, int sysnr, double d, double inner) {
    // Fits the gap between the inner pipe's outside and the outer width from the table: a width of
    // 0.25, d = 0.15 and 0.02 of inner layers leave (0.25 - 0.19) / 2 = 0.03 m. Without a table
    // entry, or when nothing would be left, the thickness from the construction type stands.
    IWdwMaterialSource* source = GetWdwMaterialSource();
    double w1s = 0.0;
    if (!source || source->FindAussenweite(sysnr, 0, d, 0.0, w1s) != kWdwGefunden || !(w1s > 0.0)) return;
    const double gap = (w1s - (d + 2.0 * inner)) / 2.0;
    if (gap > 0.0) layer.m_dDicke.SetValue(gap);
}

// Looks for missing construction types without calculating. New findings join those already
// collected by loading and calculating, so the returned list holds both.
const std::vector<WdwDatenluecke>& CWdw::PruefeStammdaten() {
    IWdwMaterialSource* source = GetWdwMaterialSource();
    for (const SCHICHT& s : m_Schicht) {
        if (s.m_bAusBauart == 0 || !source) continue;
        WdwBauart bauart;
        if (source->FindBauartBySysNr(s.m_nBauartNr, bauart) != kWdwGefunden)
            Melde({WdwDatenluecke::Art::BauartFehlt, s.m_nBauartNr});
    }
    return m_Datenluecken;
}

// True only if at least one layer counts and no layer with a thickness lacks usable values. Layers
// without a thickness are passed over; a single unusable one makes the whole wall unusable.
bool CWdw::HatNutzbareSchichten() const {
    bool eine = false;
    for (const SCHICHT& s : m_Schicht) {
        // A layer built from a construction type brings its own layers.
        if (s.m_bAusBauart != 0) {
            eine = true;
            continue;
        }
        const double dicke = s.m_dDicke.GetValue();
        if (!(dicke > 0.0)) continue;
        const bool lambda = s.m_bLambda != 0;
        bool kennwert = s.m_bLuft != 0 && s.m_bMehrzeilig != 0;  // the air layer's own formula
        if (s.m_bMehrzeilig != 0)
            for (const SchichtKennwert& k : s.m_Kennwerte) kennwert = kennwert || (lambda ? k.dWlz : k.dWdw) > 0.0;
        const double r = s.m_dWdw.GetValue();
        // Lambda must be positive because it is divided by, whereas a resistance of 0 is allowed:
        // CalcHeatTransfer puts a lambda of 200 in its place.
        const bool nutzbar = kennwert || (lambda ? s.m_dLambda.GetValue() > 0.0 : std::isfinite(r) && r >= 0.0);
        if (!nutzbar || !std::isfinite(dicke)) return false;
        eine = true;
    }
    return eine;
}

// Puts the material layers of the construction type into the work list in place of the layer
// itself, and writes their overall thickness back to the layer. If the type is not found, the gap
// is recorded and the layer stays as it was.
bool CWdw::AppendBauartLayers(SCHICHT& layer, double d) {
    IWdwMaterialSource* source = GetWdwMaterialSource();
    WdwBauart bauart;
    if (!source || source->FindBauartBySysNr(layer.m_nBauartNr, bauart) != kWdwGefunden) {
        Melde({WdwDatenluecke::Art::BauartFehlt, layer.m_nBauartNr});
        return false;
    }
    const double inner = bauart.w[0] + bauart.w[1] + bauart.w[2];
    bool airGap = false;
    double gap = 0.0;
    for (std::size_t p = 0; p < 5; ++p) {
        std::unique_ptr<SCHICHT> work = CreateLayer(bauart.s[p], bauart.w[p]);
        if (!work) continue;
        // Only the fourth pair can be the air gap; inner holds the three pairs inside it, which
        // AdjustAirGap needs for the outside of the inner pipe.
        if (p == 3 && work->m_bLuft != 0) {
            AdjustAirGap(*work, bauart.sysnr, d, inner);
            airGap = true;
            gap = work->m_dDicke.GetValue();
        }
        m_Arbeitsschichten.push_back(std::move(work));
    }
    // With a gap, the adjusted width replaces the table's: inner layers of 0.04, a gap of 0.03 and
    // an outer pipe of 0.001 give 0.071.
    layer.m_dDicke.SetValue(airGap ? inner + gap + bauart.w[4]
                                   : bauart.w[0] + bauart.w[1] + bauart.w[2] + bauart.w[3] + bauart.w[4]);
    layer.m_dDicke.SetState(kStatePreset);
    return true;
}

// Calculates on copies of the layers, from the flue outwards, where the outer temperature of one
// layer is the inner temperature of the next. Lambda and R then return to the layers the copies
// came from. The result is the flag on an early exit and 1 after a full calculation.
int CWdw::CalcHeatTransfer(double d, double d0, int shape, double tm, double k, double tu, double tStart, double g,
                           int airRouting, std::span<CZustandsWert> layerTemperatures) {
    double total = 0.0;
    int flag = 0;
    for (const SCHICHT& s : m_Schicht) {
        total += s.m_dDicke.GetValue();
        if (s.m_dLambda.GetState() == kStateResult) flag = 1;
    }
    m_dDickeGesamt.SetValue(total);
    m_Arbeitsschichten.clear();

    for (int i = 0; i < kSchichten; ++i) {
        SCHICHT& s = m_Schicht[static_cast<std::size_t>(i)];
        // Combustion air flowing in the gap ends the wall here: the air layer and whatever lies
        // outside it get no work layer.
        if (s.m_bLuft != 0 && (airRouting == 2 || airRouting == 3) && i >= 3) {
            s.m_dWdw.SetValue(0.0);
            break;
        }
        if (s.m_bAusBauart == 0) {
            auto work = std::make_unique<SCHICHT>();
            work->CopyFrom(s);
            work->m_nUrsprung = i;
            m_Arbeitsschichten.push_back(std::move(work));
        } else {
            // A missing construction type keeps the layer's own thickness.
            AppendBauartLayers(s, d);
        }
    }

    // Without an inner width there is no diameter ratio to take the logarithm of. The work layers
    // and the thicknesses of expanded construction types are already in place by now.
    if (d == 0.0) {
        m_dDickeGesamt.SetState(kStatePreset);
        m_dWdwGesamt.SetState(kStateResult);
        return flag;
    }
    m_dWdwGesamt.SetState(kStateResult);
    // Temperature-dependent layers need tm. If no layer depends on temperature, the calculation
    // goes on with tm = 0 and skips the temperature part of the loop.
    if (flag == 1 && tm == 0.0) return flag;

    // Shapes 2 and 3 get 10 per cent more conduction resistance than the round formula gives.
    const double y = (shape == 2 || shape == 3) ? 1.1 : 1.0;
    double resistance = 0.0;
    double thickness = 0.0;
    // dn is the inner diameter of the current layer and grows outwards, starting at d0 if that is
    // given. d stays fixed as the diameter to which the total resistance refers.
    double dn = d0 != 0.0 ? d0 : d;
    double p = tStart;
    double mean = tStart;
    // Advances only for layers with a thickness, so the n-th item belongs to the n-th such work
    // layer and not to layer n of the wall.
    std::size_t nextTemperature = 0;
    for (const auto& work : m_Arbeitsschichten) {
        SCHICHT& s = *work;
        const double sd = s.m_dDicke.GetValue();
        if (sd == 0.0) continue;
        thickness += sd;
        const double logRatio = std::log((dn + 2.0 * sd) / dn);
        if (tm != 0.0) {
            double to = p;
            // Mean temperature, lambda and outer temperature depend on each other. The first pass
            // starts from the mean of the layer before, and the loop ends once the change rounds
            // to 0 at one decimal.
            for (int pass = 0; pass < kMaxLayerPasses; ++pass) {
                const double previous = mean;
                // An air layer is evaluated at the temperature of its inner face, the others at
                // their mean.
                if (s.m_bNeuBerechnen != 0) InterpolateLayer(s, s.m_bLuft != 0 ? p : mean);
                double lambda = s.m_dLambda.GetValue();
                if (s.m_bLambda == 0) {
                    const double r = s.m_dWdw.GetValue();
                    // The lambda that gives the stated resistance at this diameter: dn = 0.2, a
                    // thickness of 0.05 (logarithm 0.405), R = 0.5 and y = 1 give 0.081. A
                    // resistance of 0 gets 200 instead of a division by zero, which makes the drop
                    // across the layer very small.
                    lambda = r != 0.0 ? y * dn * logRatio / (2.0 * r) : 200.0;
                }
                // The drop is the layer's resistance referred to d, times the heat flux k * g *
                // (tm - tu): 0.1 at a flux of 90 lowers the temperature by 9 degrees.
                to = p - y * d * logRatio / (2.0 * lambda) * k * g * (tm - tu);
                mean = (p + to) / 2.0;
                if (RoundTo(mean - previous, 10.0) == 0.0) break;
            }
            // Never past the items the caller gave.
            if (nextTemperature < layerTemperatures.size()) layerTemperatures[nextTemperature++].SetValue(to);
            p = to;
        }
        if (s.m_bLambda != 0) {
            const double lambda = s.m_dLambda.GetValue();
            resistance += RoundTo(y * d * logRatio / (2.0 * lambda), 10000.0);
            // The layer's own R refers to its inner diameter dn, while the sum above refers to d.
            s.m_dWdw.SetValue(y * dn * logRatio / (2.0 * lambda));
        } else {
            const double r = s.m_dWdw.GetValue();
            // Converts R from the layer's inner diameter to d before adding: R = 0.6 at dn = 0.3
            // counts as 0.4 for d = 0.2.
            resistance += RoundTo(d * r / dn, 1000.0);
            s.m_dLambda.SetValue(r != 0.0 ? y * dn * logRatio / (2.0 * r) : 0.0);
        }
        // Moved on last, because the formulas above need the diameter inside this layer.
        dn += 2.0 * sd;
    }
    m_dWdwGesamt.SetValue(resistance);
    m_dDickeGesamt.SetValue(thickness);

    // The origin index leads each copy back to its layer; work layers without a valid origin have
    // no place to write to.
    for (const auto& work : m_Arbeitsschichten) {
        if (work->m_nUrsprung < 0 || work->m_nUrsprung >= kSchichten) continue;
        SCHICHT& s = m_Schicht[static_cast<std::size_t>(work->m_nUrsprung)];
        s.m_dLambda.SetValue(work->m_dLambda.GetValue());
        s.m_dWdw.SetValue(work->m_dWdw.GetValue());
    }
    return 1;
}

// --- Copy, compare, archive ---------------------------------------------------------

void CWdw::CopyFrom(const CWdw& other) {
    // The work layers and the recorded data gaps are not taken over; they belong to the
    // calculations of each wall.
    m_nStatus = other.m_nStatus;
    for (std::size_t i = 0; i < kSchichten; ++i) m_Schicht[i].CopyFrom(other.m_Schicht[i]);
    m_dWdwGesamt.CopyFrom(other.m_dWdwGesamt);
    m_dDickeGesamt.CopyFrom(other.m_dDickeGesamt);
    m_bKonzentrisch = other.m_bKonzentrisch;
}

// Compares exact values, without tolerance. Item states, table rows, the totals, m_bAktiv,
// m_bAusBauart and m_bKonzentrisch do not take part, so walls that differ only in these count as
// equal.
bool CWdw::IsEqual(const CWdw& other) const {
    if (m_nStatus != other.m_nStatus) return false;
    for (std::size_t i = 0; i < kSchichten; ++i) {
        const SCHICHT& a = m_Schicht[i];
        const SCHICHT& b = other.m_Schicht[i];
        if (a.m_dDicke.GetValue() != b.m_dDicke.GetValue() || a.m_dLambda.GetValue() != b.m_dLambda.GetValue() ||
            a.m_dWdw.GetValue() != b.m_dWdw.GetValue() || a.m_bMehrzeilig != b.m_bMehrzeilig ||
            a.m_bLuft != b.m_bLuft || a.m_bNeuBerechnen != b.m_bNeuBerechnen || a.m_bLambda != b.m_bLambda ||
            a.m_nBauartNr != b.m_nBauartNr || a.m_strName.GetValue() != b.m_strName.GetValue())
            return false;
    }
    return true;
}

void CWdw::Serialize(archive::CArchive& ar) {
    const int v = ar.IsStoring() ? kCurrentFileVersion : FileVersion();
    m_dWdwGesamt.Serialize(ar);
    m_dDickeGesamt.Serialize(ar);
    for (SCHICHT& s : m_Schicht) s.Serialize(ar);
    // Goes through a 32-bit variable so that the stream width is fixed regardless of the member's
    // type.
    std::int32_t status = m_nStatus;
    serializeValue(ar, status);
    m_nStatus = status;
    if (v >= 69) serializeValue(ar, m_bKonzentrisch);
}

// --- CQMTBase ----------------------------------------------------------------------

SCHICHT* CWdw::LayerOf(const CWerte& item, int& which) {
    // Matches by address, so only an item that lives in this very wall is found. which becomes 0
    // for the thickness, 1 for lambda and 2 for R; without a match it stays as the caller set it.
    for (SCHICHT& s : m_Schicht) {
        if (&item == &s.m_dDicke) which = 0;
        else if (&item == &s.m_dLambda) which = 1;
        else if (&item == &s.m_dWdw) which = 2;
        else continue;
        return &s;
    }
    return nullptr;
}

// Lambda and R go back to the layer's stored rows, without asking the source. The thickness goes
// back to WA of the construction type, which is looked up anew.
void CWdw::SetDefault(CWerte& item) {
    int which = 0;
    SCHICHT* s = LayerOf(item, which);
    if (!s) return;
    if (which == 2 || which == 1) {
        CWDouble& value = which == 2 ? s->m_dWdw : s->m_dLambda;
        auto column = [which](const SchichtKennwert& row) { return which == 2 ? row.dWdw : row.dWlz; };
        value.SetValue(column(s->m_Kennwerte[0]));
        value.SetState(kStatePreset);
        // Several rows: computed at calculation time.
        if (column(s->m_Kennwerte[1]) != 0.0) {
            value.SetValue(0.0);
            value.SetState(kStateResult);
        }
        return;
    }
    // A layer without a construction type has no default thickness, so its entry stays.
    // OnValueChanged relies on this.
    if (s->m_nBauartNr == 0) return;
    IWdwMaterialSource* source = GetWdwMaterialSource();
    WdwBauart bauart;
    const bool found = source && source->FindBauartBySysNr(s->m_nBauartNr, bauart) == kWdwGefunden;
    s->m_dDicke.SetValue(found ? bauart.wa : 0.0);
    s->m_dDicke.SetState(kStatePreset);
}

void CWdw::OnUnitChanged(CWerte& item) {
    int which = 0;
    // Only the thickness unit is common to all layers; a change of the unit of lambda or R needs
    // nothing here.
    if (!LayerOf(item, which) || which != 0) return;
    const unsigned short unit = item.GetUnit();
    for (SCHICHT& s : m_Schicht) {
        s.m_dDicke.SetUnit(unit);
        SaveUnitSetting(s.m_dDicke);
    }
    // Walls created later start with the new unit, since LoadLimits does not read the profile
    // again.
    grenzen().dickeUnit = unit;
}

bool CWdw::OnValueChanged(CWerte& item) {
    int which = 0;
    SCHICHT* s = LayerOf(item, which);
    if (!s) return false;
    // Set before the default is tried: without a construction type SetDefault changes nothing, the
    // values compare equal below and this state remains. With WA = 0.03, an entry of 0.03 ends as
    // preset, and an entry of 0.04 is put back as the user's.
    item.SetState(kStateUser);
    if (which == 0) {
        // The entry stays a preset only when it equals the construction type's WA.
        const double entered = s->m_dDicke.GetValue();
        SetDefault(item);
        if (s->m_dDicke.GetValue() != entered) {
            s->m_dDicke.SetValue(entered);
            s->m_dDicke.SetState(kStateUser);
        }
    }
    return true;
}

bool CWdw::Validate(std::string* message, std::vector<int>* failedIds) {
    // The thickness of the first layer is always checked, the further layers only while they are
    // active, each with its thickness and whichever of lambda or R describes it.
    std::vector<CWerte*> items{&m_Schicht[0].m_dDicke};
    for (std::size_t i = 1; i < kSchichten; ++i) {
        SCHICHT& s = m_Schicht[i];
        if (s.m_bAktiv == 0) continue;
        items.push_back(&s.m_dDicke);
        items.push_back(s.m_bLambda != 0 ? static_cast<CWerte*>(&s.m_dLambda) : &s.m_dWdw);
    }
    return ValidateItems(std::span<CWerte* const>(items), message, failedIds);
}

}  // namespace kestrel
