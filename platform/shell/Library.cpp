/*
 * Opens a shared library from one given folder and keeps its handle until the owning object dies.
 * Load maps the name first and checks the mapped result; pointers from Symbol are valid only while
 * the library stays loaded.
 */
#include "platform/shell/Library.h"

#include <dlfcn.h>

#include <cctype>

namespace kestrel::shell {

std::string MapLibraryName(std::string_view name) {
    std::string out(name);
    // A bare ".dll" has no more than four characters and stays as it is; "_Tamo.DLL" becomes
    // "_Tamo.so".
    if (out.size() > 4) {
        std::string ext = out.substr(out.size() - 4);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".dll") out.replace(out.size() - 4, 4, ".so");
    }
    return out;
}

bool IsPlainFileName(std::string_view name) noexcept {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void CLibrary::Closer::operator()(void* handle) const noexcept {
    if (handle) ::dlclose(handle);
}

std::optional<CLibrary> CLibrary::Load(const std::filesystem::path& programFolder, std::string_view name,
                                       std::string* error) {
    const std::string file = MapLibraryName(name);
    if (!IsPlainFileName(file) || programFolder.empty()) {
        if (error) *error = "not a plain library name: " + std::string(name);
        return std::nullopt;
    }
    // An absolute path: dlopen takes it as it is and searches nowhere.
    const std::filesystem::path path = std::filesystem::absolute(programFolder) / file;
    // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load and not
    // a later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* why = ::dlerror();
            *error = why ? why : "cannot load " + path.string();
        }
        return std::nullopt;
    }
    return CLibrary(handle, path);
}

void* CLibrary::Symbol(const char* name) const {
    // A moved-from object holds null, which dlsym on Linux would take as RTLD_DEFAULT and search
    // the whole process.
    return m_handle ? ::dlsym(m_handle.get(), name) : nullptr;
}

}  // namespace kestrel::shell
