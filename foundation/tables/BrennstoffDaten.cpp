/*
 * Holds the one shared cache, created empty on first use.
 */
#include "foundation/tables/BrennstoffDaten.h"

namespace kestrel {

BrennstoffCache& BrennstoffDaten() {
    static BrennstoffCache cache;
    return cache;
}

}  // namespace kestrel
