// The files other programs hand over: the HARKEMO IN file, the chimney-sweep
// record, the plant-import file "Kestrel.txt" and the BERECHNUNG transfer
// file. The first byte picks the reader, the rest is the file. Any bytes
// fill the record or the document or end with an error, never a crash, a
// hang or an allocation beyond what the bytes can hold. A folder, a FIFO or
// a device named in place of the transfer file or the project is refused
// without being read.

#include "app/aufbau/AufBauE.h"
#include "app/doc/KestrelDoc.h"
#include "app/modus/Automatik.h"
#include "app/modus/Befehlszeile.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/uebergabe/Kehrdaten.h"
#include "components/uebergabe/SchnittstellenDaten.h"
#include "foundation/app/HeadlessPrompter.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "platform/archive/Archive.h"
#include "platform/profile/Profile.h"
#include "tests/fuzz/FuzzInputs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace {

using namespace kestrel;

std::string scratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchFolder() + "/" + name;
    fuzz::WriteWholeFile(path, data, size);
    profile::ForgetCachedFiles();
    return path;
}

void harkemo(const std::uint8_t* data, std::size_t size) {
    SchnittstellenDaten daten;
    UebernehmeSchnittstelle(daten, std::string_view(reinterpret_cast<const char*>(data), size));
    static CAufBauE structure;
    (void)daten.SetWaerme1(&structure);
    (void)daten.SetWaerme2(&structure);
}

void kehrdaten(const std::uint8_t* data, std::size_t size) {
    CSchorn schorn;
    UebernehmeKehrdaten(schorn, scratchFile("kehr.ini", data, size));
}

void anlagenImport(const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/daten");
    scratchFile("daten/Kestrel.txt", data, size);
    CStartAuftrag auftrag;
    auftrag.m_strDatenPfad = fuzz::ScratchFolder() + "/daten/";
    auftrag.m_bVostraneJob = true;
    CKestrelDoc doc;
    {
        CAutomatik job(doc, auftrag);
        job.ImportVostrane();
    }
    if (doc.m_pKopf) doc.m_pKopf->CutLinks();
}

void transferDatei(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFile("transfer.qv1", data, size);
    CKestrelDoc doc;
    try {
        doc.LoadTransferFile(path);
    } catch (const std::exception&) {
    }
    if (doc.m_pKopf) doc.m_pKopf->CutLinks();
    SetFileVersion(kCurrentFileVersion);
}

// A name that is no regular file, picked by the byte.
std::string specialFile(std::uint8_t pick) {
    const std::string folder = fuzz::ScratchFolder() + "/ordner";
    const std::string fifo = fuzz::ScratchFolder() + "/pipe";
    std::filesystem::create_directories(folder);
    if (!std::filesystem::exists(fifo)) ::mkfifo(fifo.c_str(), 0600);
    const std::string names[] = {folder, fifo, "/dev/zero", "/dev/null"};
    return names[pick % 4];
}

void specialFiles(const std::uint8_t* data, std::size_t size) {
    // the refusals' messages go nowhere
    static std::ostringstream nowhere;
    static HeadlessPrompter quiet(nowhere);
    SetPrompter(&quiet);
    nowhere.str({});
    const std::string path = specialFile(size > 0 ? data[0] : 0);
    CKestrelDoc doc;
    try {
        doc.LoadTransferFile(path);
        std::abort();  // read what is no file
    } catch (const archive::ArchiveError& e) {
        if (e.cause() != archive::ArchiveError::Cause::OpenFailed) std::abort();
    }
    if (doc.OnOpenDocument(path)) std::abort();
    if (doc.m_pKopf) doc.m_pKopf->CutLinks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 5) {
        case 0: harkemo(data + 1, size - 1); break;
        case 1: kehrdaten(data + 1, size - 1); break;
        case 2: anlagenImport(data + 1, size - 1); break;
        case 3: transferDatei(data + 1, size - 1); break;
        default: specialFiles(data + 1, size - 1); break;
    }
    return 0;
}
