// The project-file rows of the combustion-air composite (v >= 23), the fan
// (v >= 24), the heat exchanger (v >= 30) and the mixing unit (v >= 35).
//
// Their records belong to components this build does not have yet: a store
// would write a file without them that no complete build could read, and a
// file that holds them cannot be read past them. Both are refused.

#include "app/doc/KestrelDoc.h"

namespace kestrel {

void CKestrelDoc::SerializeZusatzKomponenten(archive::CArchive& ar, int v) {
    using archive::ArchiveError;
    if (ar.IsStoring())
        throw ArchiveError(ArchiveError::Cause::WriteFailed,
                           "Projektdatei: Lüftungsverbund, Sauger, Wärmetauscher und Abgas-Abluft fehlen im Programm");
    if (v >= 23)
        throw ArchiveError(ArchiveError::Cause::BadLength,
                           "Projektdatei: Lüftungsverbund, Sauger, Wärmetauscher und Abgas-Abluft fehlen im Programm");
}

}  // namespace kestrel
