// A whole project file: any bytes read through the document under a ".qv1",
// ".qv3" or ".SPD" name give the document or an error, never a crash, a hang
// or an allocation beyond what the bytes can hold.

#include "app/doc/KestrelDoc.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel;
    if (size < 1) return 0;
    static const char* const names[] = {"ANLAGE.qv1", "ANLAGE.qv3", "ANLAGE.SPD"};
    const char* name = names[data[0] % 3];
    {
        CKestrelDoc doc;
        try {
            auto ar = archive::CArchive::ForLoading({data + 1, data + size}, name);
            doc.Serialize(ar);
        } catch (const std::exception&) {
        }
        // The head holds links into the sections; they go before the document.
        if (doc.m_pKopf) doc.m_pKopf->CutLinks();
    }
    SetFileVersion(kCurrentFileVersion);
    return 0;
}
