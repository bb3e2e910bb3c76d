#pragma once
// The main window's commands that open the pages of a part of the system.
// The model posts them to the view (a faulty input, a follow-up page)
// without knowing the menu.

namespace kestrel::Seite {

inline constexpr unsigned kAufbau = 32777;        // "&Aufbau..."
inline constexpr unsigned kGrunddaten = 40001;    // "&Grunddaten..."
inline constexpr unsigned kAufstellraum = 40006;  // "Aufstell&raum..."
inline constexpr unsigned kWaerme = 32771;        // "&Wärmeerzeuger..."
inline constexpr unsigned kVerb = 32780;          // "&Verbindungsstück..."
inline constexpr unsigned kSchorn = 32785;        // "&Schornstein..."
inline constexpr unsigned kKopf = 40003;          // "Schornstein&kopf..."
inline constexpr unsigned kNebenluft = 40004;     // "&Nebenluftvorrichtung"
inline constexpr unsigned kWTauscher = 41538;     // "Wärmetauscher..."

}  // namespace kestrel::Seite
