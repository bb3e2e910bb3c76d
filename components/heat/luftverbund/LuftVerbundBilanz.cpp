// The combustion-air composite's behaviour: the air need and supply of a
// room, the balance of an occupancy, the ducts, pictures and output lines.

#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/luftverbund/LuftVerbund.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <cmath>

namespace kestrel {

namespace {

// String ids.
constexpr unsigned kTextJa = 252;
// The ids from here on are keys of the string table, so a renumbered table has to be matched here.
// The ones marked as a base are added to a kind code, which makes the order of their entries part
// of the contract as well.
constexpr unsigned kTextNein = 253;
constexpr unsigned kTextFoerderdruckZuluft = 10003;
constexpr unsigned kTextErfuellt = 10037;
constexpr unsigned kTextNichtErfuellt = 10038;
constexpr unsigned kTextFeuerstaette = 10216;
constexpr unsigned kTextEntfaellt = 10301;
constexpr unsigned kTextBrennstoff = 10337;
constexpr unsigned kTextNennleistung = 10342;
constexpr unsigned kTextTuerBasis = 10471;      // + door kind
constexpr unsigned kTextFeuerraumoeffnung = 10481;
constexpr unsigned kTextFensterBasis = 10482;   // + window kind
constexpr unsigned kTextFeuerBasis = 10487;     // + fireplace kind (from 1)
constexpr unsigned kTextFeuerKeine = 10499;
constexpr unsigned kTextBelegung = 10503;
constexpr unsigned kTextNachweis = 10506;
constexpr unsigned kTextSchutzziel1 = 10507;
constexpr unsigned kTextVorhanden = 10508;
constexpr unsigned kTextBenoetigt = 10509;
constexpr unsigned kTextBilanz = 10510;
constexpr unsigned kTextVerduennungsraum = 10511;
constexpr unsigned kTextSchutzziel2 = 10512;
constexpr unsigned kTextVerbrennungsluft = 10513;
constexpr unsigned kTextRaumvolumen = 10514;
constexpr unsigned kTextFenster = 10515;
constexpr unsigned kTextZuluft = 10516;
constexpr unsigned kTextVolumenstrom = 10517;
constexpr unsigned kTextAbluft = 10518;
constexpr unsigned kTextZusatzFeuer = 10519;
constexpr unsigned kTextAnrechenbar = 10521;
constexpr unsigned kTextTuer = 10522;

// Line kind of headings in this listing.
constexpr int kKindUeberschrift = 4;

// Air need per kW of an appliance and per m2 of an open fire chamber, m3/h.
constexpr double kLuftJeKw = 1.6;
// Used in two places: for an additional fireplace of kind 10 or above in GetLuftBedarf, and for
// the appliance's own opening in CalcBilanz once a fireplace exists among the rooms. An opening of
// 0.25 m2 then needs 135.0 m3/h.
constexpr double kLuftJeOeffnung = 540.0;
// Applies to the appliance's opening while no room of the occupancy has an additional fireplace:
// 0.25 m2 then needs 90.0 m3/h.
constexpr double kLuftJeOeffnungOhneFeuer = 360.0;

// The part of a text table entry before ";".
std::string vorSemikolon(unsigned id) {
    // An entry without a semicolon is returned whole.
    std::string s = LoadString(id);
    if (const auto at = s.find(';'); at != std::string::npos) s.resize(at);
    return s;
}

// Print text of a supply- or exhaust-air kind.
std::string luftArtText(int kind) {
    // Kind 0 has the highest id and kinds 1 to 3 follow from 10485, so a table is needed instead
    // of a base plus the kind. A kind outside 0 to 3 prints as an empty text.
    static constexpr unsigned ids[] = {10488, 10485, 10486, 10487};
    return kind >= 0 && kind <= 3 ? vorSemikolon(ids[kind]) : std::string();
}

std::string fmt1(double v) { return text::Format("%.1f", v); }
std::string fmt4(double v) { return text::Format("%.4f", v); }

// The verdict comes from the unrounded balance while the printed number has one decimal. A balance
// of exactly 0 counts as fulfilled, but -0.04 prints as -0.0 and is not fulfilled.
std::string bilanzText(double balance, const char* unit) {
    return text::Format("%.1f %s >> %s", balance, unit,
                        LoadString(balance >= 0.0 ? kTextErfuellt : kTextNichtErfuellt));
}

// Searches node, its following siblings and all their subtrees, and stops at the first fireplace
// kind other than 0. Unlike SumLuftbilanz it does not ask whether air passes between the rooms, so
// a fireplace behind a closed-off room counts too. Siblings are walked in the loop and only
// children recurse, so the call depth follows the depth of the tree. A null node gives false.
bool hatZusatzFeuer(const CLVRaum* node) {
    for (; node; node = node->m_pNext.get()) {
        if (node->m_FeuerArt.GetValue() != 0) return true;
        if (hatZusatzFeuer(node->m_pChild.get())) return true;
    }
    return false;
}

// Appends one line and returns it for filling. The callers here finish a line's columns before
// they add the next one; keep that order, because adding to the listing may move the lines already
// in it.
CAusgabeZeile& zeile(AusgabeZeilen& lines, int row, int kind, std::string label) {
    CAusgabeZeile& line = AddAusgabeZeile(lines, row, 0, 0, kind);
    line.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
    return line;
}

}  // namespace

// --- Air of one room -----------------------------------------------------------------------

double CLVRaum::GetLuftBedarf() const {
    // An exhaust flow that is still stored counts for nothing while the kind is 0, so switching
    // the kind off is enough.
    const double abluft = m_AbluftArt.GetValue() != 0 ? m_Abluft.GetValue() : 0.0;
    // The kind decides which input feeds the need: 1 to 8 the heat output, 9 the surface, 10 and
    // above the opening. With 6 kW the fireplace takes 6 * 1.6 = 9.6 m3/h; kind 0 takes nothing.
    const int art = m_FeuerArt.GetValue();
    double feuer = 0.0;
    if (art >= 1 && art <= 8)
        feuer = m_FeuerLeistung.GetValue() * kLuftJeKw;
    else if (art == 9)
        feuer = m_Oberflaeche.GetValue() * kLuftJeKw;
    else if (art >= 10)
        feuer = m_FeuerOeffnung.GetValue() * kLuftJeOeffnung;
    // Only the fireplace's part is rounded to one decimal; the exhaust flow enters as it was
    // given.
    return abluft + RoundTo(feuer, 10.0);
}

// Not const, because a supply flow that comes from the duct is recalculated and stored in m_Zuluft
// on the way. Whoever prints m_Zuluft afterwards relies on this.
double CLVRaum::GetLuftVorhanden(bool ohneZuluft) {
    double zuluft = 0.0;
    if (m_ZuluftArt.GetValue() != 0 && !ohneZuluft) {
        // Both conditions are needed: a room can hold a duct while its supply flow was typed in,
        // and a typed flow (state 0) must not be overwritten here.
        if (m_pVerbLuft && m_Zuluft.GetState() != 0) {
            m_pVerbLuft->CalcMaxVolumenstrom();
            m_Zuluft.SetValue(m_pVerbLuft->m_MaxVolumenstrom.GetValue());
        }
        zuluft = m_Zuluft.GetValue();
    }
    double fugen = 0.0;
    // Joint air needs windows; with window kind 0 the room's volume adds nothing, whatever its
    // door is.
    if (m_FensterArt.GetValue() != 0) {
        const double v = m_Volumen.GetValue();
        // The installation room is judged by its volume alone, without its door kind. A connected
        // room gets its curve from the door that joins it.
        if (m_nArt == LVKnoten::kAufstellraum) {
            fugen = RaumluftVolumenstrom(v);
        } else {
            // Door kinds 1 to 5 limit the air by one of three curves, while kinds 6 to 9 let the
            // full room value through. For 40 m3 that is 13.5 m3/h with kind 1, 14.8 with kind 2
            // and 16.0 with kind 6.
            switch (m_TuerArt.GetValue()) {
                case 1:
                case 4: fugen = FugenluftKurve1(v); break;
                case 2:
                case 5: fugen = FugenluftKurve2(v); break;
                case 3: fugen = FugenluftKurve3(v); break;
                case 6:
                case 7:
                case 8:
                case 9: fugen = RaumluftVolumenstrom(v); break;
                // Kind 0 and unknown kinds pass no joint air, so fugen stays 0.
                default: break;
            }
        }
    }
    return zuluft + fugen;
}

// A quarter of the volume is taken as heat output in kW and turned into air at 1.6 m3/h per kW,
// which makes 0.4 m3/h per m3: 50 m3 give 12.5 kW and 20.0 m3/h.
double CLVRaum::RaumluftVolumenstrom(double v) { return RoundTo(v * 0.25 * kLuftJeKw, 10.0); }

// The polynomial gives a heat output in kW, which the last step turns into air. 40 m3 give about
// 8.45 kW and so 13.5 m3/h. The small negative constant disappears in the rounding for a volume of
// 0. There is no upper limit on v.
double CLVRaum::FugenluftKurve1(double v) {
    const double f = 1.2276e-9 * std::pow(v, 4) + 1.638e-6 * std::pow(v, 3) - 0.0010927 * v * v + 0.25262 * v - 0.011904;
    return RoundTo(f * kLuftJeKw, 10.0);
}

// Built like FugenluftKurve1 with other coefficients: 40 m3 give about 9.28 kW and so 14.8 m3/h.
double CLVRaum::FugenluftKurve2(double v) {
    const double f =
        1.1631e-8 * std::pow(v, 4) - 3.8891e-6 * std::pow(v, 3) - 0.00012541 * v * v + 0.2427 * v - 0.012207;
    return RoundTo(f * kLuftJeKw, 10.0);
}

double CLVRaum::FugenluftKurve3(double v) {
    // The curve is flat above 60 m3: straight pieces between tabulated points.
    const double schritt = 5.3 - 5.1;
    // As in the other curves, f is a heat output in kW until the return.
    double f = 0.0;
    // The polynomial reaches about 5.09 at 60 m3, close to the 5.1 where the straight pieces
    // begin, and both round to 8.2 m3/h. The pieces meet at 80, 100 and 120 m3, and from 120 m3
    // the value stays at 5.6. For 90 m3, f is 5.3 + 10 * 0.2 / 20 = 5.4, which returns 8.6 m3/h.
    // Changing one end point means changing its neighbour too.
    if (v < 60.0)
        f = 9.6232e-9 * std::pow(v, 5) - 1.668e-6 * std::pow(v, 4) + 0.00013179 * std::pow(v, 3) -
            0.0069315 * v * v + 0.26193 * v - 0.00075162;
    else if (v <= 80.0)
        f = 5.1 + (v - 60.0) * schritt / 20.0;
    else if (v <= 100.0)
        f = 5.3 + (v - 80.0) * schritt / 20.0;
    else if (v <= 120.0)
        f = 5.5 + (v - 100.0) * (5.6 - 5.5) / 20.0;
    else
        f = 5.6;
    return RoundTo(f * kLuftJeKw, 10.0);
}

// Both sums are added to and never reset, so the caller chooses the starting values; CalcBilanz
// starts the need with the appliance's own share.
void CLVRaum::SumLuftbilanz(CLVRaum* node, double& benoetigt, double& vorhanden, bool ohneZuluft) {
    for (; node; node = node->m_pNext.get()) {
        benoetigt += node->GetLuftBedarf();
        vorhanden += node->GetLuftVorhanden(ohneZuluft);
        // The air passes on to the rooms below through windows, wide
        // openings or further rooms beside the first.
        CLVRaum* child = node->m_pChild.get();
        // Only the first child's window and door are looked at, and a second child opens the way
        // regardless of them. A single room without windows and with a door kind below 6 is left
        // out with its whole subtree, on the need side as well as on the supply side.
        if (child && (child->m_FensterArt.GetValue() != 0 || child->m_TuerArt.GetValue() >= 6 || child->m_pNext))
            SumLuftbilanz(child, benoetigt, vorhanden, ohneZuluft);
    }
}

// Walks with its own stack, so long chains of rooms do not deepen the call stack. The following
// siblings of this node are included. A duct's flow is written whatever the supply kind and the
// state are, whereas GetLuftVorhanden looks at both.
void CLVRaum::CalcVerbLuftAll() {
    std::vector<CLVRaum*> stack{this};
    while (!stack.empty()) {
        CLVRaum* node = stack.back();
        stack.pop_back();
        if (node->m_pVerbLuft) {
            node->m_pVerbLuft->CalcMaxVolumenstrom();
            node->m_Zuluft.SetValue(node->m_pVerbLuft->m_MaxVolumenstrom.GetValue());
        }
        // The sibling goes on the stack first so that the child is taken first, which gives the
        // order node, children, siblings.
        if (node->m_pNext) stack.push_back(node->m_pNext.get());
        if (node->m_pChild) stack.push_back(node->m_pChild.get());
    }
}

// The tables are indexed by the same kind codes as the values, so a new kind needs its entry here
// and a wider range check. Several fireplace kinds share a picture, and those above 10 have none
// although GetLuftBedarf still counts them.
int CLVRaum::GetBildNr(Bild bild, int kind) {
    switch (bild) {
        case Bild::Tuer: {
            static constexpr int bilder[] = {409, 404, 405, 408, 401, 403, 407, 402, 410, 400};
            return kind >= 0 && kind <= 9 ? bilder[kind] : 0;
        }
        case Bild::Feuerstaette:
            if (kind == 0) return 409;
            if (kind >= 1 && kind <= 5) return 418;
            if (kind == 6) return 422;
            if (kind == 7 || kind == 8) return 419;
            if (kind == 9) return 421;
            return kind == 10 ? 420 : 0;
        case Bild::Zuluft: {
            static constexpr int bilder[] = {417, 414, 416, 412};
            return kind >= 0 && kind <= 3 ? bilder[kind] : 0;
        }
        case Bild::Abluft: {
            static constexpr int bilder[] = {417, 413, 415, 411};
            return kind >= 0 && kind <= 3 ? bilder[kind] : 0;
        }
        case Bild::Fenster: {
            static constexpr int bilder[] = {399, 398, 397};
            return kind >= 0 && kind <= 2 ? bilder[kind] : 0;
        }
    }
    return 0;
}

// --- The composite -----------------------------------------------------------------------------

CLVRaum* CLuftVerbund::FindBelegung(int a) const {
    // Occupancies are looked for only among the project node's direct children; the first match
    // wins.
    if (!m_pRoot) return nullptr;
    for (CLVRaum* node = m_pRoot->m_pChild.get(); node; node = node->m_pNext.get())
        if (node->m_nArt == LVKnoten::kBelegung && node->m_nBelegung == a) return node;
    return nullptr;
}

CLVRaum* CLuftVerbund::FindAufstellraum(int a) const {
    const CLVRaum* belegung = FindBelegung(a);
    // The first child is taken as the installation room without checking its kind, so the tree has
    // to keep it in that place.
    return belegung ? belegung->m_pChild.get() : nullptr;
}

LVBelegung* CLuftVerbund::Belegung(int a) {
    // Occupancy numbers start at 1 and the vector at 0. The pointer refers into the vector and is
    // void once m_Belegungen grows or is replaced.
    if (a < 1 || a > static_cast<int>(m_Belegungen.size())) return nullptr;
    return &m_Belegungen[static_cast<std::size_t>(a - 1)];
}

// Works on m_nAktBelegung, so callers that want another occupancy set that member first and
// restore it afterwards. Besides returning the texts it writes the required and available amounts
// into the record. Supply flows from ducts are refreshed in the nodes too, through SumLuftbilanz.
LVBilanz CLuftVerbund::CalcBilanz() {
    LVBilanz b;
    LVBelegung* rec = Belegung(m_nAktBelegung);
    CLVRaum* raum = FindAufstellraum(m_nAktBelegung);
    // Leaves before anything is written, so the record keeps its former results.
    if (!rec || !raum) return b;

    const double q = rec->m_Leistung.GetValue();
    // Schutzziel 1: 1 m3 of room per kW.
    b.schutzziel1 = rec->m_nGruppe == LVGruppe::kRaumvolumen;
    // Example: 11 kW plus a fireplace of kind 3 with 6 kW need 17 m3. An installation room of 12
    // m3 and a joined room of 8 m3 behind a door of kind 7 offer 20 m3, a balance of 3.0.
    // Fireplace kinds from 6 up add no volume need, and only direct children with door kind 7 or 9
    // add volume.
    if (b.schutzziel1) {
        const int feuer = raum->m_FeuerArt.GetValue();
        b.volumenBenoetigt = q + (feuer >= 1 && feuer <= 5 ? raum->m_FeuerLeistung.GetValue() : 0.0);
        b.volumenVorhanden = raum->m_Volumen.GetValue();
        for (const CLVRaum* r = raum->m_pChild.get(); r; r = r->m_pNext.get())
            if (r->m_TuerArt.GetValue() == 7 || r->m_TuerArt.GetValue() == 9) b.volumenVorhanden += r->m_Volumen.GetValue();
        rec->m_dVolumenBenoetigt = b.volumenBenoetigt;
        b.volumenVorhandenText = fmt1(b.volumenVorhanden);
        b.volumenBilanzText = bilanzText(b.volumenVorhanden - b.volumenBenoetigt, "m³");
    } else {
        // The volumes stay 0 and their text stays empty, so readers have to check schutzziel1
        // before using them.
        b.volumenBilanzText = LoadString(kTextEntfaellt);
    }

    // Schutzziel 2.
    const bool oeffnung = rec->m_nGruppe == LVGruppe::kFeuerraumoeffnung;
    // Any group other than the opening group, the volume group included, takes its air need from
    // the heat output: 11 kW need 17.6 m3/h.
    if (oeffnung)
        b.luftBenoetigt = rec->m_Oeffnung.GetValue() *
                          (hatZusatzFeuer(raum) ? kLuftJeOeffnung : kLuftJeOeffnungOhneFeuer);
    else
        b.luftBenoetigt = q * kLuftJeKw;
    // The appliance's share is rounded before the rooms are added, like the fireplace shares it is
    // summed with.
    b.luftBenoetigt = RoundTo(b.luftBenoetigt, 10.0);
    // Starts at the installation room with the appliance's need already in the sum. The
    // fireplaces, exhaust flows and supply of the rooms come on top.
    CLVRaum::SumLuftbilanz(raum, b.luftBenoetigt, b.luftVorhanden, false);
    rec->m_dLuftBenoetigt = b.luftBenoetigt;
    rec->m_dLuftVorhanden = b.luftVorhanden;

    b.luftBilanzText = bilanzText(b.luftVorhanden - b.luftBenoetigt, "m³/h");
    b.luftBenoetigtText = fmt1(b.luftBenoetigt);
    b.luftVorhandenText = fmt1(b.luftVorhanden);
    b.brennstoffText = rec->m_strBrennstoff;
    b.zuluftdruckText = fmt1(rec->m_Zuluftdruck.GetValue()) + " Pa";
    // Label and value change together with the group, so the page shows the input the air need was
    // calculated from.
    if (oeffnung) {
        b.leistungLabel = LoadString(kTextFeuerraumoeffnung) + " :";
        b.leistungText = fmt4(rec->m_Oeffnung.GetValue()) + " m²";
    } else {
        b.leistungLabel = LoadString(kTextNennleistung) + " :";
        b.leistungText = fmt1(q) + " kW";
    }
    return b;
}

// The ducts come first so that the balances see their current flows. The texts CalcBilanz returns
// are dropped here; what counts are the results it leaves in the records.
void CLuftVerbund::CalcAll() {
    if (!m_pRoot) return;
    m_pRoot->CalcVerbLuftAll();
    const int aktuell = m_nAktBelegung;
    for (const CLVRaum* node = m_pRoot->m_pChild.get(); node; node = node->m_pNext.get()) {
        // CalcBilanz knows no other way to choose an occupancy, so the current number is borrowed
        // during the loop and put back after it.
        m_nAktBelegung = node->m_nBelegung;
        CalcBilanz();
    }
    m_nAktBelegung = aktuell;
}

// The result is a volume flow in m3/h in spite of the name. It is the stored value, not
// recalculated, so after a change to the duct CalcAll or a balance has to run first.
double CLuftVerbund::GetAufstellraumDruck() const {
    const CLVRaum* raum = FindAufstellraum(m_nAktBelegung);
    if (!raum || raum->m_ZuluftArt.GetValue() == 0 || raum->m_Zuluft.GetState() == 0) return 0.0;
    return raum->m_Zuluft.GetValue();
}

bool CLuftVerbund::GetAufstellraumVerbLuft(CVerbLuft& duct) const {
    const CLVRaum* raum = FindAufstellraum(m_nAktBelegung);
    // The state of the supply flow is not asked here, unlike in GetAufstellraumDruck: a duct is
    // handed over even if the flow was typed in. On false, duct is left as it was.
    if (!raum || raum->m_ZuluftArt.GetValue() == 0 || !raum->m_pVerbLuft) return false;
    // The qualified name fixes the call to CVerbLuft's own CopyFrom, even if duct is really an
    // object of a derived class that overrides it.
    duct.CVerbLuft::CopyFrom(*raum->m_pVerbLuft);
    return true;
}

// --- Output lines ------------------------------------------------------------------------------

void CLuftVerbund::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    if (!m_pRoot) return;
    // The numbers the sketch shows, so that the lines and the sketch agree.
    int nummer = 1;
    // This overwrites m_strNummer in every node, including tree paths held there. In a new
    // composite the project is 1, its occupancy 2 and the installation room 3, so the first room
    // heading ends in "(3)".
    m_pRoot->NumberNodes(nummer);
    // The walk has the same order as the numbering, so headings appear with rising numbers. It
    // also puts each occupancy before its rooms, which addRaum needs because it uses the row
    // number addBelegung has just set.
    std::vector<CLVRaum*> stack{m_pRoot.get()};
    while (!stack.empty()) {
        CLVRaum* node = stack.back();
        stack.pop_back();
        if (node->m_nArt == LVKnoten::kBelegung)
            addBelegung(lines, counter, *node);
        else if (node->m_nArt != LVKnoten::kProjekt)
            addRaum(lines, counter, *node);
        if (node->m_pNext) stack.push_back(node->m_pNext.get());
        if (node->m_pChild) stack.push_back(node->m_pChild.get());
    }
}

void CLuftVerbund::addBelegung(AusgabeZeilen& lines, int& counter, CLVRaum& node) {
    // One row number covers an occupancy and all its rooms; only this place advances it.
    ++counter;
    const int row = counter;
    const int aktuell = m_nAktBelegung;
    // Borrowed for the one CalcBilanz call and restored below, so that printing does not change
    // the occupancy selected in the page.
    m_nAktBelegung = node.m_nBelegung;
    const LVBilanz b = CalcBilanz();
    // Null if the node's number lies outside the records. The balance is then all zeros, and the
    // lines below print 0.0 or leave the fuel empty.
    const LVBelegung* rec = Belegung(node.m_nBelegung);
    m_nAktBelegung = aktuell;

    // The table text for the occupancy serves as a format string, so its entry must hold exactly
    // one integer placeholder.
    zeile(lines, row, CAusgabeZeile::kWertZeile,
          LoadString(kTextNachweis) + " (" + text::Format(LoadString(kTextBelegung), node.m_nBelegung) + ")");
    CAusgabeZeile& heads = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextSchutzziel1));
    heads.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextVorhanden);
    heads.m_Spalte[CAusgabeZeile::kWert1 + 1] = LoadString(kTextBenoetigt);
    heads.m_Spalte[CAusgabeZeile::kWert1 + 2] = LoadString(kTextBilanz);
    heads.m_Spalte[CAusgabeZeile::kWert1 + 3] = LoadString(kTextErfuellt);

    CAusgabeZeile& raum = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextVerduennungsraum));
    if (b.schutzziel1) {
        const double bilanz = b.volumenVorhanden - b.volumenBenoetigt;
        raum.m_Spalte[CAusgabeZeile::kWert1] = fmt1(b.volumenVorhanden);
        raum.m_Spalte[CAusgabeZeile::kWert1 + 1] = fmt1(b.volumenBenoetigt);
        raum.m_Spalte[CAusgabeZeile::kWert1 + 2] = fmt1(bilanz);
        // Decided on the unrounded balance, as in bilanzText, so the listing and the page agree.
        raum.m_Spalte[CAusgabeZeile::kWert1 + 3] = LoadString(bilanz >= 0.0 ? kTextJa : kTextNein);
    } else {
        raum.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextEntfaellt);
    }
    raum.m_Spalte[CAusgabeZeile::kEinheit] = "m³";

    zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextSchutzziel2));
    CAusgabeZeile& luft = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextVerbrennungsluft));
    luft.m_Spalte[CAusgabeZeile::kWert1] = fmt1(b.luftVorhanden);
    luft.m_Spalte[CAusgabeZeile::kWert1 + 1] = fmt1(b.luftBenoetigt);
    luft.m_Spalte[CAusgabeZeile::kWert1 + 2] = fmt1(b.luftVorhanden - b.luftBenoetigt);
    luft.m_Spalte[CAusgabeZeile::kEinheit] = "m³/h";

    zeile(lines, row, kKindUeberschrift, LoadString(kTextFeuerstaette));
    CAusgabeZeile& brst = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextBrennstoff));
    if (rec) brst.m_Spalte[CAusgabeZeile::kWert1] = rec->m_strBrennstoff;
    // Follows the same choice of input as CalcBilanz; a missing record falls to the heat output
    // line.
    if (rec && rec->m_nGruppe == LVGruppe::kFeuerraumoeffnung) {
        CAusgabeZeile& l = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextFeuerraumoeffnung));
        l.m_Spalte[CAusgabeZeile::kWert1] = fmt4(rec->m_Oeffnung.GetValue());
        l.m_Spalte[CAusgabeZeile::kEinheit] = "m²";
    } else {
        CAusgabeZeile& l = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextNennleistung));
        l.m_Spalte[CAusgabeZeile::kWert1] = fmt1(rec ? rec->m_Leistung.GetValue() : 0.0);
        l.m_Spalte[CAusgabeZeile::kEinheit] = "kW";
    }
    CAusgabeZeile& p = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(kTextFoerderdruckZuluft));
    p.m_Spalte[CAusgabeZeile::kWert1] = fmt1(rec ? rec->m_Zuluftdruck.GetValue() : 0.0);
    p.m_Spalte[CAusgabeZeile::kEinheit] = "Pa";
}

void CLuftVerbund::addRaum(AusgabeZeilen& lines, int& counter, CLVRaum& node) {
    // The row is not advanced, which keeps the room's lines under its occupancy.
    const int row = counter;
    auto value = [&](unsigned label, std::string text, std::string unit) -> CAusgabeZeile& {
        CAusgabeZeile& l = zeile(lines, row, CAusgabeZeile::kWertZeile, LoadString(label));
        l.m_Spalte[CAusgabeZeile::kWert1] = std::move(text);
        l.m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
        return l;
    };
    auto blank = [&] { zeile(lines, row, CAusgabeZeile::kWertZeile, " "); };

    zeile(lines, row, kKindUeberschrift, node.m_strName + " (" + node.m_strNummer + ")");
    value(kTextRaumvolumen, fmt1(node.m_Volumen.GetValue()), "m³");
    // The kind is added to the base unchecked and must be 0 to 2, since 10485 already belongs to
    // the air kinds of luftArtText.
    value(kTextFenster, vorSemikolon(kTextFensterBasis + static_cast<unsigned>(node.m_FensterArt.GetValue())), "");
    // The installation room has no door line, in keeping with GetLuftVorhanden, which ignores its
    // door. Door kinds must be 0 to 9, as 10481 is the text of the fire-chamber opening.
    if (node.m_nArt == LVKnoten::kRaum)
        value(kTextTuer, vorSemikolon(kTextTuerBasis + static_cast<unsigned>(node.m_TuerArt.GetValue())), "");

    // Available air first: it brings a duct's supply value up to date.
    const double vorhanden = node.GetLuftVorhanden(false);
    const double bedarf = node.GetLuftBedarf();

    // The flow is taken by reference and read after GetLuftVorhanden has refreshed it. With kind 0
    // only the kind's text is printed, and a duct that still exists is not listed.
    auto luftart = [&](unsigned label, const CWShort& kind, const CWDouble& flow, const CVerbLuftTRGI* duct) {
        value(label, luftArtText(kind.GetValue()), "");
        if (kind.GetValue() == 0) return;
        CAusgabeZeile& l = zeile(lines, row, CAusgabeZeile::kWertZeile, " - " + LoadString(kTextVolumenstrom));
        l.m_Spalte[CAusgabeZeile::kWert1] = fmt1(flow.GetValue());
        l.m_Spalte[CAusgabeZeile::kEinheit] = "m³/h";
        if (duct) {
            blank();
            // The duct's listing gets its own copy of the row number, so the lines that follow for
            // this room keep theirs.
            int ductRow = row;
            duct->AddAusgabe(lines, ductRow);
            blank();
        }
    };
    luftart(kTextZuluft, node.m_ZuluftArt, node.m_Zuluft, node.m_pVerbLuft.get());
    luftart(kTextAbluft, node.m_AbluftArt, node.m_Abluft, nullptr);

    const int feuer = node.m_FeuerArt.GetValue();
    // Kind 0 needs its own text because the base id without an addition, 10487, is the text of air
    // kind 3.
    CAusgabeZeile& f = value(kTextZusatzFeuer,
                             feuer == 0 ? LoadString(kTextFeuerKeine)
                                        : vorSemikolon(kTextFeuerBasis + static_cast<unsigned>(feuer)),
                             "");
    // The branches match those of GetLuftBedarf, so the printed quantity is the one the need was
    // calculated from. It goes into the second value column because the first holds the kind's
    // text.
    if (feuer >= 1 && feuer <= 8) {
        f.m_Spalte[CAusgabeZeile::kWert1 + 1] = fmt1(node.m_FeuerLeistung.GetValue());
        f.m_Spalte[CAusgabeZeile::kEinheit] = "kW";
    } else if (feuer == 9) {
        f.m_Spalte[CAusgabeZeile::kWert1 + 1] = fmt4(node.m_Oberflaeche.GetValue());
        f.m_Spalte[CAusgabeZeile::kEinheit] = "m²";
    } else if (feuer >= 10) {
        f.m_Spalte[CAusgabeZeile::kWert1 + 1] = fmt4(node.m_FeuerOeffnung.GetValue());
        f.m_Spalte[CAusgabeZeile::kEinheit] = "m²";
    }

    // Printing is also what stores this value in the node. It is the room's own balance, without
    // the appliance's need, and may be negative: 24.0 available against 9.6 needed leaves 14.4
    // m3/h.
    node.m_Anrechenbar.SetValue(vorhanden - bedarf);
    value(kTextAnrechenbar, fmt1(vorhanden - bedarf), "m³/h");
}

}  // namespace kestrel
