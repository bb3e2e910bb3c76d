/*
 * Supplies the one out-of-header definition behind CTestRohr's dynamic-creation declaration.
 */
#include "tests/components/flue/rohr/RohrTestEnv.h"

namespace kestrel::test {

KESTREL_IMPLEMENT_DYNCREATE(CTestRohr, CRohr, 1)

}  // namespace kestrel::test
