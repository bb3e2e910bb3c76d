/*
 * Reads and writes the application's main profile and remembers what was read for as long as a
 * CProfilLauf object lives. The outermost such object puts a cache in place, GetProfileString and
 * GetProfileInt look there before they go to the file, and its destructor parks the cache for the
 * next run. A parked cache is taken over only if the file name and contents are unchanged. Writing
 * an entry or changing the main profile's path discards what was remembered. The
 * ReadPrivateProfile calls are given their own file and bypass the cache.
 */
#include "foundation/app/KestrelApp.h"

#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// The framework's profile reader used a buffer of 4096 characters.
constexpr std::size_t kMainProfileMaxLength = 4095;

std::optional<std::filesystem::path>& mainProfile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

std::string mainProfileName() { return CKestrelApp::GetMainProfile().string(); }

// What the reads of the running CProfilLauf found, by section, entry and
// default: a run reads a few dozen entries, each many times.
struct Gelesen {
    struct Eintrag {
        std::string section, entry, vorgabe;
        int zahlVorgabe = 0;
        // Tells the two kinds apart, so a number read and a text read of the same entry never
        // answer each other.
        bool zahl = false;
        std::string text;
        int wert = 0;
    };
    std::vector<Eintrag> eintraege;
    // The default is part of the key because it can itself be the answer: what a missing entry
    // gave with default "a" must not be served to a read with default "b". The returned pointer
    // holds only until eintraege next changes.
    const Eintrag* finde(std::string_view section, std::string_view entry, std::string_view vorgabe) const {
        for (const Eintrag& e : eintraege)
            if (!e.zahl && e.entry == entry && e.section == section && e.vorgabe == vorgabe) return &e;
        return nullptr;
    }
    const Eintrag* finde(std::string_view section, std::string_view entry, int vorgabe) const {
        for (const Eintrag& e : eintraege)
            if (e.zahl && e.zahlVorgabe == vorgabe && e.entry == entry && e.section == section) return &e;
        return nullptr;
    }
};

// Non-null while an outermost CProfilLauf lives; the getters take null as the sign to read the
// file directly.
std::unique_ptr<Gelesen>& gelesen() {
    static std::unique_ptr<Gelesen> lauf;
    return lauf;
}

// What the last run read, with the file and the contents it read them from:
// the next run takes them over while the profile is unchanged (commands follow
// each other by the thousand in an optimisation or a batch of projects).
struct LetzterLauf {
    std::unique_ptr<Gelesen> gelesen;
    std::string datei;
    // Compared by address, not byte by byte; holding the pointer also keeps that address from
    // being given to later contents.
    std::shared_ptr<const void> inhalt;
};

LetzterLauf& letzterLauf() {
    static LetzterLauf letzter;
    return letzter;
}

// The running cache is emptied but stays in place, so the run goes on and reads afresh. Clearing
// the file name as well makes the next run's comparison fail, so it starts with an empty cache.
void vergiss() {
    if (Gelesen* lauf = gelesen().get()) *lauf = {};
    letzterLauf() = {};
}

}  // namespace

// A nested object finds a cache in place and changes nothing.
CProfilLauf::CProfilLauf() : m_bAeusserer(!gelesen()) {
    if (!m_bAeusserer) return;
    std::string datei = mainProfileName();
    std::shared_ptr<const void> inhalt = profile::Contents(datei);  // the run's one look at the file
    LetzterLauf& letzter = letzterLauf();
    if (!letzter.gelesen || letzter.datei != datei || letzter.inhalt != inhalt)
        letzter = {std::make_unique<Gelesen>(), std::move(datei), std::move(inhalt)};
    // Only the cache moves out; file name and contents stay behind for the next run's comparison.
    gelesen() = std::move(letzter.gelesen);
}

CProfilLauf::~CProfilLauf() {
    // Moving the cache out leaves gelesen() null, which ends the run; a nested object must not do
    // this while the outer one still lives.
    if (m_bAeusserer) letzterLauf().gelesen = std::move(gelesen());
}

void CKestrelApp::SetMainProfile(std::filesystem::path file) {
    mainProfile() = std::move(file);
    vergiss();
}

const std::filesystem::path& CKestrelApp::GetMainProfile() {
    auto& file = mainProfile();
    // Worked out on first use and again after a reset.
    if (!file) file = profile::ProgramFolder() / profile::kMainProfileName;
    return *file;
}

void CKestrelApp::ResetMainProfile() {
    mainProfile().reset();
    vergiss();
}

std::string CKestrelApp::GetProfileString(std::string_view section, std::string_view entry,
                                          std::string_view defaultValue) {
    Gelesen* lauf = gelesen().get();
    if (!lauf) return profile::ReadString(mainProfileName(), section, entry, defaultValue, kMainProfileMaxLength);
    if (const Gelesen::Eintrag* e = lauf->finde(section, entry, defaultValue)) return e->text;
    std::string value = profile::ReadString(mainProfileName(), section, entry, defaultValue, kMainProfileMaxLength);
    lauf->eintraege.push_back({std::string(section), std::string(entry), std::string(defaultValue), 0, false, value, 0});
    return value;
}

int CKestrelApp::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    Gelesen* lauf = gelesen().get();
    if (!lauf) return profile::ReadInt(mainProfileName(), section, entry, defaultValue);
    if (const Gelesen::Eintrag* e = lauf->finde(section, entry, defaultValue)) return e->wert;
    const int value = profile::ReadInt(mainProfileName(), section, entry, defaultValue);
    lauf->eintraege.push_back({std::string(section), std::string(entry), {}, defaultValue, true, {}, value});
    return value;
}

bool CKestrelApp::WriteProfileString(std::string_view section, std::string_view entry,
                                     std::optional<std::string_view> value) {
    vergiss();
    return profile::WriteString(mainProfileName(), section, entry, value);
}

bool CKestrelApp::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    vergiss();
    return profile::WriteInt(mainProfileName(), section, entry, value);
}

std::string CKestrelApp::ReadPrivateProfileString(std::string_view section, std::string_view key,
                                                  std::string_view defaultValue, std::string_view file) {
    return profile::ReadString(file, section, key, defaultValue, profile::kMaxValueLength);
}

double CKestrelApp::ReadPrivateProfileDouble(std::string_view section, std::string_view key,
                                             std::string_view file, double defaultValue) {
    return profile::ReadDouble(file, section, key, defaultValue);
}

int CKestrelApp::ReadPrivateProfileInt(std::string_view section, std::string_view key, std::string_view file,
                                       int defaultValue) {
    return profile::ReadInt(file, section, key, defaultValue);
}

}  // namespace kestrel
