// The files other programs hand over: the HARKEMO IN file, the chimney-sweep
// record, the plant-import file "Kestrel.txt" and the BERECHNUNG transfer
// file. The first byte picks the reader, the rest is the file. Any bytes
// fill the record or the document or end with an error, never a crash, a
// hang or an allocation beyond what the bytes can hold.

#include "app/aufbau/AufBauE.h"
#include "app/doc/KestrelDoc.h"
#include "app/modus/Automatik.h"
#include "app/modus/Befehlszeile.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/uebergabe/Kehrdaten.h"
#include "components/uebergabe/SchnittstellenDaten.h"
#include "foundation/app/ProcessValues.h"
#include "platform/profile/Profile.h"
#include "tests/fuzz/FuzzInputs.h"

#include <exception>
#include <filesystem>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 4) {
        case 0: harkemo(data + 1, size - 1); break;
        case 1: kehrdaten(data + 1, size - 1); break;
        case 2: anlagenImport(data + 1, size - 1); break;
        default: transferDatei(data + 1, size - 1); break;
    }
    return 0;
}
