#pragma once
// Process-wide values the start-up sets and the rest of the program reads.
//
// One instance per run, like the values of foundation/app/ProcessValues.h;
// these belong to the application object's start-up and its command line.
// Everything runs on the user-interface thread: no locking.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel {

// The run is an automatic mode: no opening window, no recovery prompt, no
// start dialog.
int AutoModeFlag();
void SetAutoModeFlag(int on);

// The next new document opens the project named by "Global"/"LstPrj".
int OpenLastProjectFlag();
void SetOpenLastProjectFlag(int on);

// "Global"/"Bedienung": Enter moves on like Tab in dialogs and pages.
int EnterAsTabFlag();
void SetEnterAsTabFlag(int on);

// "Global"/"Alternate": the alternate layout of the installation-position pages.
int AlternateLayoutFlag();
void SetAlternateLayoutFlag(int on);

// The version shown in the about box.
inline constexpr std::string_view kProgramVersion = "6.27";

// The user's name and address (sender lines of printouts, requests to
// manufacturers), read from the user data file at start-up.
struct AnwenderDaten {
    std::string name1, name2, name3, strasse, plzOrt, tel, fax, handy, eMail, www;

    // The keys of section "Anwender" of the user data file, in file order.
    static constexpr std::array<std::string_view, 10> kKeys = {
        "Name1", "Name2", "Name3", "Strasse", "PLZOrt", "TEL", "FAX", "Handy", "eMail", "WWW"};
    // The text of key index i (the order of kKeys).
    std::string& At(std::size_t i);
    const std::string& At(std::size_t i) const { return const_cast<AnwenderDaten&>(*this).At(i); }
    bool operator==(const AnwenderDaten&) const = default;
};
AnwenderDaten& Anwender();
// Sets the user data (and the first name line the tables read).
void SetAnwender(const AnwenderDaten& daten);
// The user data file, for its reader and its writer alike: the program
// folder's "Anwender.dat" while the program runs from its folder (program-
// folder mode), else the file of "Global"/"AnwenderDAT" (default
// "Anwender.dat"), a relative name counting from the program folder, never
// from the working folder.
std::filesystem::path AnwenderDatei();

// All of the above back to their start values (tests).
void ResetStartValues();

}  // namespace kestrel
