#pragma once
// What the project page does besides showing its fields, without a window:
// the editor list of profile section "Bearbeiter", today's date and the
// automatic project number of a new project, and taking an edited editor
// back into the profile. The page's widget shows Bearbeiter() in its sorted
// editor combo and calls these at its initialisation and confirmation.

#include "app/projekt/Projekt.h"
#include "foundation/tables/TextTables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {

struct Tagesdatum {
    int tag = 1, monat = 1, jahr = 2000;
    static Tagesdatum Heute();
};

class CProjektSeitenLogik {
public:
    // The page's own copy of the project (not owned).
    explicit CProjektSeitenLogik(CProjekt& projekt) : m_Projekt(projekt) {}

    // The page opens: the editor list from the profile, "Letzter" for an
    // empty editor, and for a project without a date today's date and, when
    // "Projekt"/"Nr" is set, the next number of "Projekt"/"LfdNr".
    void Init(const Tagesdatum& heute = Tagesdatum::Heute());
    // The page is confirmed (its controls are already in the project): a new
    // editor joins the list, which is written back sorted, and becomes "Letzter".
    void EndWithResult();
    // Before EndWithResult on every confirmation (and when an address is
    // taken over): the altitudes of the recipient's and then the site's
    // place from the location table, -99 for a place it does not know (and
    // without a table). A place found hands its location id to the active
    // document, which stores it with the project.
    void HoehenNachschlagen(CPlzOrtTable* orte);

    // The editor combo's entries, sorted.
    const std::vector<std::string>& Bearbeiter() const noexcept { return m_Bearbeiter; }
    CProjekt& Projekt() noexcept { return m_Projekt; }

private:
    CProjekt& m_Projekt;
    std::vector<std::string> m_Bearbeiter;
};

// The file name a document without a path gets when its project is taken
// back: folder "Global"/"DatPfad" (else current), the project number (else
// "Unbenann") and ".QV3" or ".QV1".
std::filesystem::path ProjektStandardPfad(const CProjekt& projekt, bool mehrfach,
                                          const std::filesystem::path& current = std::filesystem::current_path());

}  // namespace kestrel
