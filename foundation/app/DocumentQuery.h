#pragma once
// The keyed query on the active document.
//
// Pages, components, help and printing read and set document state through
// one keyed call instead of holding a document pointer. The document lives
// several layers above the model, so it implements IDocumentQuery and the
// application registers it (CKestrelApp::SetDocumentQuery); until then every
// query answers 0. Arguments and results are pointer-sized: some keys answer
// a pointer, some an integer, and some take a pointer argument.

#include <cstdint>

namespace kestrel {

class IDocumentQuery {
public:
    virtual ~IDocumentQuery() = default;
    // The answer of the active document to key; 0 (null) when the key does not apply.
    virtual std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b) = 0;
};

// Keys of CKestrelDoc::DocValue that the model uses.
namespace DocKey {
inline constexpr int kSolidFuel = 0;              // non-zero when some heat generator burns fuel 1, 3 or 5
inline constexpr int kOccupancyMode = 2;          // 0 single, non-zero multiple occupancy
inline constexpr int kSet1Selector = 8;           // non-zero while a multiple-occupancy walk computes set 1
inline constexpr int kChimneyHead = 9;            // CSKopf*
inline constexpr int kRoomExponent = 10;          // double*: exponent of the room-pressure increase
inline constexpr int kHeadInsulationKind = 14;    // 0 .. 3, additional insulation of the head
inline constexpr int kFirstHeatGeneratorFlag = 19;  // the first heat generator enters Pwo instead of Pw
inline constexpr int kVerbText = 29;              // (numbers) "designation, L=.. H=.., Dh=.." of a connecting piece
inline constexpr int kSchornLaengenText = 30;     // (numbers) "L=.. H=.." of a chimney section
inline constexpr int kSchornDhText = 31;          // (numbers) "Dh=.." of a chimney section
inline constexpr int kDocument = 37;              // CKestrelDoc*
inline constexpr int kTrouserPiecePosition = 38;  // 1 connecting piece, 2 chimney
inline constexpr int kCondensationHeat = 40;      // "Kondensationswärme berücksichtigen"
inline constexpr int kProgressWindow = 46;        // progress window of a multiple-occupancy run, or null
inline constexpr int kReadPresetAll = 47;         // every module re-reads its presets; answers the sum
inline constexpr int kLargestChimneyNumber = 48;
inline constexpr int kPipeAtPosition = 49;        // (position code 0 .. 6) CRohr* or null
inline constexpr int kFanInUse = 50;              // 1 while a fan is in use
inline constexpr int kStructure = 51;             // CAufBauE*
// The pipe sections around a device (CRohr* or null): by the secondary-air
// position code (1, 2, 5, 6) before and after it, by the heat exchanger's
// position code (1, 2) before and after it.
inline constexpr int kSectionBeforeNebenluft = 55;
inline constexpr int kSectionAfterNebenluft = 56;
inline constexpr int kSectionBeforeWTauscher = 57;
inline constexpr int kSectionAfterWTauscher = 58;
inline constexpr int kInterpolateDryWet = 59;     // "interpolieren zwischen trocknen und feuchten Bereich ..."
inline constexpr int kHeadResistance = 64;        // (section) CWDouble* of the head or null
inline constexpr int kHeadAirResistance = 65;     // (section) copy of a head value or null
inline constexpr int kOutdoorAndColdLength = 68;  // double*
inline constexpr int kSetFlueDamper = 71;         // (module) damper kind 4 in the connecting piece it feeds
inline constexpr int kGapAirTemperature = 73;     // (set) double*
inline constexpr int kMaxDistance = 74;           // double*
inline constexpr int kStoreGapAirTemperature = 75;  // (set, double*)
inline constexpr int kLayerBuildUp = 78;          // "über Schichtenaufbau ermitteln ..."
inline constexpr int kVentilatedRoomZone = 81;    // (component number) 1 when the zone applies
inline constexpr int kSetLocationNumber = 82;     // (location number)
inline constexpr int kSegmentHeatBalance = 89;    // (flag) non-zero = variant A
inline constexpr int kDinKorrektur = 94;
}  // namespace DocKey

}  // namespace kestrel
