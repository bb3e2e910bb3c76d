/*
 * Hands out a head's surcharge interface through a registered function, so this code need not know
 * the head's class.
 */
#include "components/flue/rohr/KopfZuschlag.h"

namespace kestrel {

namespace {

KopfZuschlagZugriff& zugriffDesKopfes() {
    // A function-local static is ready at first use, even during static initialisation.
    static KopfZuschlagZugriff zugriff = nullptr;
    return zugriff;
}

}  // namespace

void SetKopfZuschlagZugriff(KopfZuschlagZugriff zugriff) noexcept { zugriffDesKopfes() = zugriff; }

IKopfZuschlag* KopfZuschlag(CSKopf* head) {
    const KopfZuschlagZugriff zugriff = zugriffDesKopfes();
    return head && zugriff ? zugriff(head) : nullptr;
}

}  // namespace kestrel
