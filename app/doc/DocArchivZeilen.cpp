// The project-file rows of the combustion-air composite (v >= 23), the fan
// (v >= 24), the heat exchanger (v >= 30) and the mixing unit (v >= 35).

#include "app/doc/KestrelDoc.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/wtauscher/WTauscher.h"

namespace kestrel {

void CKestrelDoc::SerializeZusatzKomponenten(archive::CArchive& ar, int v) {
    CWTauscher* tauscherSlot = GetWTauscher();
    CAbgasAbluft* mischerSlot = GetAbgasAbluft();
    if (!tauscherSlot || !mischerSlot)
        throw archive::ArchiveError(archive::ArchiveError::Cause::WriteFailed,
                                    "Projektdatei: Wärmetauscher oder Abgas-Abluft fehlt im Dokument");
    CWTauscher& tauscher = *tauscherSlot;
    CAbgasAbluft& mischer = *mischerSlot;
    if (ar.IsStoring()) {
        m_LuftVerbund.Serialize(ar);
        m_Sauger.Serialize(ar);
        tauscher.Serialize(ar);
        mischer.Serialize(ar);
        return;
    }
    if (v >= 23) {
        // A composite that was never entered leaves the document's own.
        CLuftVerbund gelesen;
        gelesen.Serialize(ar);
        if (gelesen.GetStatus() != kStatusNotValidated) {
            m_LuftVerbund.CopyFrom(gelesen);
            m_LuftVerbund.SetStatus(gelesen.GetStatus());
        }
    }
    if (v >= 24) m_Sauger.Serialize(ar);
    if (v >= 30) tauscher.Serialize(ar);
    if (v >= 35) mischer.Serialize(ar);
}

}  // namespace kestrel
