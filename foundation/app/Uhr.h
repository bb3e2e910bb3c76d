#pragma once
// "Now" as the model sees it: the system clock, unless a test set a time of
// its own (date-dependent rules such as the database's update reminder).

#include <chrono>
#include <functional>

namespace kestrel {

using Zeitpunkt = std::chrono::system_clock::time_point;

// The current time of the registered clock, else of the system.
Zeitpunkt Jetzt();
// Registers a clock; an empty function returns to the system clock.
void SetUhr(std::function<Zeitpunkt()> uhr);

// Sets a clock for the lifetime of the guard and restores the system clock.
class ScopedUhr {
public:
    explicit ScopedUhr(Zeitpunkt fest) { SetUhr([fest] { return fest; }); }
    ~ScopedUhr() { SetUhr({}); }
    ScopedUhr(const ScopedUhr&) = delete;
    ScopedUhr& operator=(const ScopedUhr&) = delete;
};

}  // namespace kestrel
