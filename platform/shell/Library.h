#pragma once
// Outside libraries, loaded by name from the program folder only: a name is
// a plain file name (no folder, no ".."), and the ".dll" the program's old
// names end in stands for ".so". No search path is consulted, so a library
// of that name elsewhere on the machine is never loaded in its place.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::shell {

// "_Pelvanet.dll" -> "_Pelvanet.so" (any case of ".dll"); other names unchanged.
std::string MapLibraryName(std::string_view name);
// A file name without separators and not "." or "..".
bool IsPlainFileName(std::string_view name) noexcept;

class CLibrary {
public:
    // Nothing when the name is not plain or the file does not load; error
    // (when given) says why.
    static std::optional<CLibrary> Load(const std::filesystem::path& programFolder, std::string_view name,
                                        std::string* error = nullptr);

    // The entry of that name, or null.
    void* Symbol(const char* name) const;
    template <class F>
    F* Function(const char* name) const {
        return reinterpret_cast<F*>(Symbol(name));
    }
    const std::filesystem::path& Path() const noexcept { return m_path; }

private:
    struct Closer {
        void operator()(void* handle) const noexcept;
    };
    CLibrary(void* handle, std::filesystem::path path) : m_handle(handle), m_path(std::move(path)) {}
    std::unique_ptr<void, Closer> m_handle;
    std::filesystem::path m_path;
};

}  // namespace kestrel::shell
