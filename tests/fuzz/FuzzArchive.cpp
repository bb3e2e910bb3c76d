// The component records of a project file: any bytes read as the record of
// one class at one file version give the record or an ArchiveError, never a
// crash, a hang or an allocation beyond what the bytes can hold.

#include "app/aufbau/AufBauE.h"
#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"
#include "tests/fuzz/FuzzInputs.h"

#include <memory>

namespace {

template <class T, class... Args>
void readInto(kestrel::archive::CArchive& ar, Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->Serialize(ar);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel;
    if (size < 2) return 0;
    const std::size_t kind = data[0] % fuzz::kArchiveClassCount;
    SetFileVersion(1 + data[1] % kCurrentFileVersion);
    // Odd kinds read the ".SPD" form where a class has one.
    auto ar = archive::CArchive::ForLoading({data + 2, data + size}, (data[0] & 0x80) ? "ANLAGE.SPD" : "ANLAGE.qv1");
    static CAufBauE structure;
    try {
        switch (kind) {
            case 0: readInto<CWaerme>(ar, &structure); break;
            case 1: readInto<CNebenLuft>(ar); break;
            case 2: readInto<CAufRaum>(ar); break;
            case 3: readInto<CAbluftVentil>(ar); break;
            case 4: readInto<CVerbLuft>(ar); break;
            case 5: readInto<CVerbLuftTRGI>(ar); break;
            default: readInto<CAufBauE>(ar); break;
        }
    } catch (const archive::ArchiveError&) {
    }
    return 0;
}
