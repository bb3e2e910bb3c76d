#include "foundation/app/KestrelApp.h"

#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace kestrel {
namespace {

// The framework's profile reader used a buffer of 4096 characters.
constexpr std::size_t kMainProfileMaxLength = 4095;

std::optional<std::filesystem::path>& mainProfile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

std::string mainProfileName() { return CKestrelApp::GetMainProfile().string(); }

// What the reads of the running CProfilLauf found, by section, entry and default.
struct Gelesen {
    std::unordered_map<std::string, std::string> texte;
    std::unordered_map<std::string, int> zahlen;
};

std::unique_ptr<Gelesen>& gelesen() {
    static std::unique_ptr<Gelesen> lauf;
    return lauf;
}

std::string schluessel(std::string_view section, std::string_view entry, std::string_view defaultValue) {
    std::string key;
    key.reserve(section.size() + entry.size() + defaultValue.size() + 2);
    key.append(section).push_back('\0');
    key.append(entry).push_back('\0');
    key.append(defaultValue);
    return key;
}

}  // namespace

CProfilLauf::CProfilLauf() : m_bAeusserer(!gelesen()) {
    if (m_bAeusserer) gelesen() = std::make_unique<Gelesen>();
}

CProfilLauf::~CProfilLauf() {
    if (m_bAeusserer) gelesen().reset();
}

void CKestrelApp::SetMainProfile(std::filesystem::path file) {
    mainProfile() = std::move(file);
    if (Gelesen* lauf = gelesen().get()) *lauf = {};
}

const std::filesystem::path& CKestrelApp::GetMainProfile() {
    auto& file = mainProfile();
    if (!file) file = profile::ProgramFolder() / profile::kMainProfileName;
    return *file;
}

void CKestrelApp::ResetMainProfile() {
    mainProfile().reset();
    if (Gelesen* lauf = gelesen().get()) *lauf = {};
}

std::string CKestrelApp::GetProfileString(std::string_view section, std::string_view entry,
                                          std::string_view defaultValue) {
    Gelesen* lauf = gelesen().get();
    if (!lauf) return profile::ReadString(mainProfileName(), section, entry, defaultValue, kMainProfileMaxLength);
    std::string key = schluessel(section, entry, defaultValue);
    if (const auto it = lauf->texte.find(key); it != lauf->texte.end()) return it->second;
    std::string value = profile::ReadString(mainProfileName(), section, entry, defaultValue, kMainProfileMaxLength);
    lauf->texte.emplace(std::move(key), value);
    return value;
}

int CKestrelApp::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    Gelesen* lauf = gelesen().get();
    if (!lauf) return profile::ReadInt(mainProfileName(), section, entry, defaultValue);
    std::string key = schluessel(section, entry, std::to_string(defaultValue));
    if (const auto it = lauf->zahlen.find(key); it != lauf->zahlen.end()) return it->second;
    const int value = profile::ReadInt(mainProfileName(), section, entry, defaultValue);
    lauf->zahlen.emplace(std::move(key), value);
    return value;
}

bool CKestrelApp::WriteProfileString(std::string_view section, std::string_view entry,
                                     std::optional<std::string_view> value) {
    if (Gelesen* lauf = gelesen().get()) *lauf = {};
    return profile::WriteString(mainProfileName(), section, entry, value);
}

bool CKestrelApp::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    if (Gelesen* lauf = gelesen().get()) *lauf = {};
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
