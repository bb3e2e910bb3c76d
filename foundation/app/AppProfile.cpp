#include "foundation/app/KestrelApp.h"

#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

namespace kestrel {
namespace {

// The framework's profile reader used a buffer of 4096 characters.
constexpr std::size_t kMainProfileMaxLength = 4095;

std::optional<std::filesystem::path>& mainProfile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

std::string mainProfileName() { return CKestrelApp::GetMainProfile().string(); }

}  // namespace

void CKestrelApp::SetMainProfile(std::filesystem::path file) { mainProfile() = std::move(file); }

const std::filesystem::path& CKestrelApp::GetMainProfile() {
    auto& file = mainProfile();
    if (!file) file = profile::ProgramFolder() / profile::kMainProfileName;
    return *file;
}

void CKestrelApp::ResetMainProfile() { mainProfile().reset(); }

std::string CKestrelApp::GetProfileString(std::string_view section, std::string_view entry,
                                          std::string_view defaultValue) {
    return profile::ReadString(mainProfileName(), section, entry, defaultValue, kMainProfileMaxLength);
}

int CKestrelApp::GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) {
    return profile::ReadInt(mainProfileName(), section, entry, defaultValue);
}

bool CKestrelApp::WriteProfileString(std::string_view section, std::string_view entry,
                                     std::optional<std::string_view> value) {
    return profile::WriteString(mainProfileName(), section, entry, value);
}

bool CKestrelApp::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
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
