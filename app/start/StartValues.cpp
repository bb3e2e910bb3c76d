/*
 * Keeps the start-up flags and the user's address texts in one process-wide struct, which the
 * accessors reach through values(), and works out where the user data file lies.
 */
#include "app/start/StartValues.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "platform/profile/ProgramFolder.h"

namespace kestrel {
namespace {

struct Values {
    int autoMode = 0;
    int openLastProject = 0;
    int enterAsTab = 0;
    int alternateLayout = 0;
    AnwenderDaten anwender;
};

// Built on the first call, so it is ready even for code running during static initialisation.
Values& values() {
    static Values v;
    return v;
}

}  // namespace

int AutoModeFlag() { return values().autoMode; }
void SetAutoModeFlag(int on) { values().autoMode = on; }
int OpenLastProjectFlag() { return values().openLastProject; }
void SetOpenLastProjectFlag(int on) { values().openLastProject = on; }
int EnterAsTabFlag() { return values().enterAsTab; }
void SetEnterAsTabFlag(int on) { values().enterAsTab = on; }
int AlternateLayoutFlag() { return values().alternateLayout; }
void SetAlternateLayoutFlag(int on) { values().alternateLayout = on; }

// The order must match kKeys: At(4) is plzOrt, key "PLZOrt". The index is not checked and must
// stay below 10.
std::string& AnwenderDaten::At(std::size_t i) {
    std::string* const fields[] = {&name1, &name2, &name3, &strasse, &plzOrt, &tel, &fax, &handy, &eMail, &www};
    return *fields[i];
}

AnwenderDaten& Anwender() { return values().anwender; }

void SetAnwender(const AnwenderDaten& daten) {
    values().anwender = daten;
    // Writing through the reference from Anwender() skips this step.
    SetAnwenderName1(daten.name1);
}

std::filesystem::path AnwenderDatei() {
    if (ProgramFolderMode()) return profile::FindNoCase(profile::ProgramFolder(), "Anwender.dat");
    return profile::ResolveFileName(CKestrelApp::GetProfileString("Global", "AnwenderDAT", "Anwender.dat"));
}

void ResetStartValues() { values() = Values{}; }

}  // namespace kestrel
