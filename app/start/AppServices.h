#pragma once
// Small services of the application object: the profile-name rule, the
// language resources, the help topics, the temporary folder and the file
// filters of the document template.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The main profile: base name (the program's name with ".INI") in the
// program folder; a non-empty language value turns "X.INI" into "X_<value>.INI".
// The file is found without regard to case. The CD-start switch changes nothing
// here: the folder is put in front once.
std::filesystem::path ProfileFileName(const std::filesystem::path& programDir, std::string_view baseName,
                                      std::string_view sprache);

// The language selector file in the program folder.
inline constexpr std::string_view kLanguageSelectorFile = "KtrLng.ini";

// Makes the language resource named by the profile the string table. The
// name is a file name in the program folder, never a path: its stem with
// ".lng" is loaded by absolute path. A name with a folder part, a missing
// file or a broken one leaves the built-in texts; the answer then says why
// (empty on success).
std::string LoadLanguageResource(const std::filesystem::path& programDir, std::string_view name);

// Help topics: 1 to 182, 184 to 248, 254, 257, 259.
bool IsValidHelpTopic(int topic);
// The topic the help is shown with for a context value (65536 + command,
// 131072 + resource, 196608 + prompt); multipleOccupancy tells the kind of
// the active document for the document window's context. Always a valid topic.
int HelpTopicForContext(std::uint32_t context, bool multipleOccupancy);

// A menu as the command ids of its entries, 0 for a separator. Removes the
// command's entry; when the entries before and after it were both
// separators (the menu's ends count as such), one of them goes too: the one
// before, or the one after when there is none before. False when the
// command is not in the menu.
bool RemoveMenuEntry(std::vector<unsigned>& menu, unsigned command);

// The temporary folder with its trailing separator; empty when there is none.
std::string GetTempPathString();
// The recovery file of an interrupted calculation, in the temporary folder.
inline constexpr std::string_view kRecoveryFileName = "KtrTempCalc.$$$";
std::string RecoveryFilePath();

// The one document template. Its strings (string 129) are, in order: window
// title, document name, new-file name, filter name, filter extension and the
// two registry names of the file type.
class CKestrelMultiDoc {
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    // The template's own string of an index; false for an empty one.
    bool GetOwnDocString(std::string& out, int index) const;
    // The file filters by the active document's file type (keyed query 13):
    // -1 both kinds, 1 single, 2 multiple occupancy.
    bool GetDocString(std::string& out, int index) const;
};

}  // namespace kestrel
