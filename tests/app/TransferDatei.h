#pragma once
// The BERECHNUNG transfer file of a single-occupancy document, as the calling
// program writes it: version, two texts, remarks, structure, room, heat
// generator, connecting piece, chimney section, project, head.

#include "app/doc/KestrelDoc.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <vector>

namespace kestrel::test {

inline std::vector<std::uint8_t> TransferDatei(CKestrelDoc& quelle) {
    auto ar = archive::CArchive::ForStoring();
    ar << static_cast<std::int32_t>(kCurrentFileVersion) << "eins" << "zwei";
    quelle.m_Bemerkung.Serialize(ar);
    quelle.m_AufBau.Serialize(ar);
    quelle.m_AufRaum.Serialize(ar);
    quelle.GetWaermeAt(0)->Serialize(ar);
    quelle.GetVerbAt(0)->Serialize(ar);
    quelle.GetSchornAt(0)->Serialize(ar);
    quelle.m_Projekt.Serialize(ar);
    quelle.GetKopf()->Serialize(ar);
    return ar.TakeBytes();
}

}  // namespace kestrel::test
