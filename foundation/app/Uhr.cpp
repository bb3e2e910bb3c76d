/*
 * Holds one replaceable clock function for the whole program and asks it on each call, so a change
 * takes effect at once.
 */
#include "foundation/app/Uhr.h"

namespace kestrel {

namespace {
std::function<Zeitpunkt()>& Registriert() {
    static std::function<Zeitpunkt()> uhr;
    return uhr;
}
}  // namespace

Zeitpunkt Jetzt() {
    const auto& uhr = Registriert();
    return uhr ? uhr() : std::chrono::system_clock::now();
}

void SetUhr(std::function<Zeitpunkt()> uhr) { Registriert() = std::move(uhr); }

}  // namespace kestrel
