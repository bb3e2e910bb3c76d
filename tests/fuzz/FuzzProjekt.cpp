// A whole project file: any bytes read through the document under a ".qv1",
// ".qv3" or ".SPD" name give the document or an error, never a crash, a hang
// or an allocation beyond what the bytes can hold. The input goes through
// the file reader too, whose refusal of what is no regular file is checked
// at the start.

#include "app/doc/KestrelDoc.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/HeadlessPrompter.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "platform/archive/Archive.h"

#include "tests/fuzz/FuzzInputs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace kestrel;
    // the refusals' messages go nowhere
    static std::ostringstream nowhere;
    static HeadlessPrompter quiet(nowhere);
    SetPrompter(&quiet);
    nowhere.str({});
    const std::string folder = fuzz::ScratchFolder() + "/ordner.qv1";
    const std::string fifo = fuzz::ScratchFolder() + "/pipe.qv1";
    std::filesystem::create_directories(folder);
    ::mkfifo(fifo.c_str(), 0600);
    for (const std::string& path : {folder, fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        CKestrelDoc doc;
        if (doc.OnOpenDocument(path)) std::abort();
    }
    return 0;
}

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
