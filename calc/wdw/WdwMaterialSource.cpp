/*
 * Holds the one process-wide pointer to the registered material source, which stays null until one
 * is set.
 */
#include "calc/wdw/WdwMaterialSource.h"

namespace kestrel {
namespace {

IWdwMaterialSource*& sourceSlot() {
    static IWdwMaterialSource* source = nullptr;
    return source;
}

}  // namespace

IWdwMaterialSource* GetWdwMaterialSource() { return sourceSlot(); }
void SetWdwMaterialSource(IWdwMaterialSource* source) { sourceSlot() = source; }

}  // namespace kestrel
