#pragma once
// Small file layer under the table library: positional reads and writes on a
// descriptor, advisory locks and case-insensitive look-up of existing files.
// Internal to platform/dbase.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::dbase::detail {

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file; false when it cannot be opened.
    bool open(const std::string& path, bool writable);
    // Creates (or truncates) a file.
    bool create(const std::string& path);
    void close() noexcept;
    bool isOpen() const noexcept { return m_fd >= 0; }
    bool writable() const noexcept { return m_writable; }

    // Reads exactly n bytes; false on a short read or an error.
    bool readAt(std::uint64_t offset, void* buffer, std::size_t n) const;
    // Reads up to n bytes; returns how many were read (0 at the end or on error).
    std::size_t readSome(std::uint64_t offset, void* buffer, std::size_t n) const;
    bool writeAt(std::uint64_t offset, const void* buffer, std::size_t n);
    std::uint64_t size() const;
    bool truncate(std::uint64_t size);
    // The file's bytes from offset 0 in memory, covering at least [0, end):
    // reads of them need no call into the system and copy nothing. The caller
    // reads only bytes it knows to be in the file (a part cut off while mapped
    // would fault); writes through this descriptor show at once. The pointer
    // stays valid until a call with a larger end, close or a move. Null when
    // the system refuses a mapping (read with readAt then).
    const std::uint8_t* mapped(std::uint64_t end);
    // The same where the mapping covers end already; null otherwise.
    const std::uint8_t* mappedAlready(std::uint64_t end) const noexcept {
        return end <= m_mapLength ? static_cast<const std::uint8_t*>(m_map) : nullptr;
    }
    bool sync();

    // Advisory locks held by this descriptor (open file description locks: a
    // second open in the same process conflicts too, and closing another
    // descriptor of the file does not drop them).
    // The opener's lock, shared or exclusive; non-blocking. It covers the
    // file's bytes, not the write lock's byte far beyond them.
    bool lockShared();
    bool lockExclusive();
    // The write lock of shared use: one writer at a time. Waits up to waitMs
    // for another holder to give it back.
    bool lockWrite(int waitMs);
    void unlockWrite();
    // True when another descriptor holds an opener's lock on the file.
    bool sharedWithOthers() const;

private:
    void unmap() noexcept;

    int m_fd = -1;
    bool m_writable = false;
    void* m_map = nullptr;
    std::uint64_t m_mapLength = 0;
};

// "\" as used in the program's path texts becomes "/".
std::string NormalizePath(std::string_view path);

// The existing file for a path, found without regard to the case of its name
// (and of its folders when they do not exist as written). Nothing when none.
std::optional<std::string> FindExisting(const std::string& path);

// The path's extension (with the dot) or empty; its name without folder.
std::string_view Extension(std::string_view path);
std::string_view FileName(std::string_view path);
std::string WithoutExtension(std::string_view path);

// True when another opener (this process or another) holds a lock on the file.
bool IsLockedByOther(const std::string& path);

// Replaces target by source (rename on the same file system).
bool ReplaceFile(const std::string& source, const std::string& target);
bool RemoveFile(const std::string& path);

}  // namespace kestrel::dbase::detail
