#pragma once
// What the sketch reads of the document while it draws: the structure's
// values, a few keyed answers and per chimney section the facts its symbol
// depends on. Read once at the start of a drawing, so that the symbols never
// reach into the document themselves (and tests can hand in values).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrel {

class CKestrelDoc;
class CQMTBase;

struct SkizzenAbschnitt {
    bool luftLeitung = false;  // the section has a combustion-air duct
    int luftFuehrung = 0;      // air routing, 0 none
    bool bogen = false;        // a bend entry among its single resistances
    bool vollstaendig = false; // input status 1
    double mantelFlaeche = 0.0;  // first jacket-area value
    int eintritt = 0;          // inlet flag of the first section
};

struct SkizzenSauger {
    bool gezeigt = false;      // the fan is switched on
    bool sammler = false;      // it sits on the collector of both columns
    bool din = false;          // its DIN flag
    CQMTBase* werte = nullptr; // its value lines
};

struct SkizzenDaten {
    int hosenstueck = 0;       // trouser-piece position: 0 none, 1 connecting piece, 2 chimney
    bool aufsatz = false;      // top extension
    int waermetauscher = 0;    // heat-exchanger position
    bool nebenluft = false;
    int nebenluftOrt = 0;      // position code of the secondary-air device
    std::uint32_t schachtCode = 0;
    int betriebsweise = 0;     // 0 negative, 1 positive pressure
    int lage = 0;              // 0 in, 1 at the building, 2 free-standing
    bool sanierung = false;
    bool abgasAbluft = false;  // the system has a flue-gas/exhaust-air unit
    int brennstoffGruppe = 0;
    bool festBrennstoff = false;  // some heat generator burns fuel 1, 3 or 5
    double eintrittsWinkel = 0.0; // of the first chimney section, degrees
    bool verbLuftLeitung = false; // the first connecting piece has a combustion-air duct
    int kopfDaemmung = 0;      // the head's insulation setting
    int zuluftArt = 0;         // air-supply kind of the installation room
    CQMTBase* verbLuft = nullptr; // the room's combustion-air duct
    SkizzenSauger sauger;
    std::vector<SkizzenAbschnitt> schorn;  // bottom first: index 0 is section 1

    // Hex digit i of the structure code (digit 0 the lowest).
    int Ziffer(int i) const noexcept { return static_cast<int>((schachtCode >> (4 * i)) & 0xFu); }
    int AnzahlAbschnitte() const noexcept { return static_cast<int>(schorn.size()); }
    // The sections that count: without the top extension.
    int Gezaehlt() const noexcept { return AnzahlAbschnitte() - (aufsatz ? 1 : 0); }
};

SkizzenDaten LiesSkizzenDaten(CKestrelDoc& doc);

// The square extent of the occupancy plan: 1250, or 250 per occupancy from 6 on.
constexpr int PlanExtent(int occupancies) noexcept { return occupancies < 6 ? 1250 : 250 * occupancies; }

// What the occupancy plan and its print read of the document: the
// occupancies, and the keyed query for everything else (numbers, or the
// address of a text). Tests hand in their own query.
struct BelegungsDaten {
    std::vector<int> wrz;      // heat generators per occupancy, index 0 is occupancy 1
    int lage = 0;              // the structure's placement
    int schornCount = 0;       // sections above the occupancies, the top extension included
    std::function<std::intptr_t(int key, std::intptr_t a, std::intptr_t b)> abfrage;

    int N() const noexcept { return static_cast<int>(wrz.size()); }
    // n(k) of occupancy k from 1; 0 outside.
    int Wrz(int k) const noexcept { return k >= 1 && k <= N() ? wrz[static_cast<std::size_t>(k - 1)] : 0; }
    int Extent() const noexcept { return PlanExtent(N()); }
    int Wert(int key, int a = 0, int b = 0) const;
    // A text key's answer; empty for a null answer.
    std::string Text(int key, int a = 0, int b = 0) const;
};

BelegungsDaten LiesBelegungsDaten(CKestrelDoc& doc);

}  // namespace kestrel
