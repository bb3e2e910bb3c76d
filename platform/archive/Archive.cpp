#include "platform/archive/Archive.h"

#include "platform/archive/RegularFile.h"
#include "platform/text/Cp1252.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kestrel::archive {
namespace {

template <class U>
U getLittle(const std::uint8_t* p) {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
}

std::string where(std::size_t pos) { return " at byte " + std::to_string(pos); }

void requireMode(bool ok, const char* what) {
    if (!ok) throw std::logic_error(what);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CArchive::CArchive(Mode mode, std::vector<std::uint8_t> bytes, std::string fileName)
    : m_mode(mode), m_bytes(std::move(bytes)), m_fileName(std::move(fileName)) {}

CArchive::CArchive(CArchive&&) noexcept = default;
CArchive& CArchive::operator=(CArchive&&) noexcept = default;
CArchive::~CArchive() = default;

CArchive CArchive::ForLoading(std::vector<std::uint8_t> bytes, std::string fileName) {
    return CArchive(load, std::move(bytes), std::move(fileName));
}

CArchive CArchive::ForStoring(std::string fileName) { return CArchive(store, {}, std::move(fileName)); }

CArchive CArchive::LoadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    if (const FileProblem problem = ReadRegularFile(path, maxBytes, bytes); problem != FileProblem::None)
        throw ArchiveError(ArchiveError::Cause::OpenFailed, std::string(FileProblemText(problem)));
    return CArchive(load, std::move(bytes), path.string());
}

bool CArchive::FileNameEndsWith(std::string_view ext) const {
    if (ext.size() > m_fileName.size()) return false;
    return text::EqualsNoCase(std::string_view(m_fileName).substr(m_fileName.size() - ext.size()), ext);
}

std::size_t CArchive::Remaining() const noexcept {
    return m_mode == load && m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0;
}

void CArchive::needFailed(std::size_t size) const {
    requireMode(IsLoading(), "reading from an archive that stores");
    throw ArchiveError(ArchiveError::Cause::EndOfFile, "archive ends" + where(m_bytes.size()) + ", " +
                                                           std::to_string(size) + " bytes needed" + where(m_pos));
}

void CArchive::Write(const void* data, std::size_t size) {
    requireMode(IsStoring(), "writing into an archive that loads");
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void CArchive::Read(void* data, std::size_t size) {
    need(size);
    if (size > 0) std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
}

// --- storing ---------------------------------------------------------------

void CArchive::storeFailed() { throw std::logic_error("writing into an archive that loads"); }

CArchive& CArchive::operator<<(std::string_view utf8) {
    requireMode(IsStoring(), "writing into an archive that loads");
    std::string bytes;
    char32_t bad = 0;
    if (!text::TryUtf8ToCp1252(utf8, bytes, &bad)) {
        char cp[16];
        std::snprintf(cp, sizeof cp, "U+%04X", static_cast<unsigned>(bad));
        throw ArchiveError(ArchiveError::Cause::BadText,
                           std::string("text with character ") + cp + " cannot be stored in Windows-1252");
    }
    const std::size_t n = bytes.size();
    if (n < 0xFF) {
        *this << static_cast<std::uint8_t>(n);
    } else {
        *this << static_cast<std::uint8_t>(0xFF);
        if (n < 0xFFFE) {  // 0xFFFE would read as the mark of a UTF-16 text
            *this << static_cast<std::uint16_t>(n);
        } else {
            *this << static_cast<std::uint16_t>(0xFFFF);
            if (n < 0xFFFFFFFFu) {
                *this << static_cast<std::uint32_t>(n);
            } else {
                *this << static_cast<std::uint32_t>(0xFFFFFFFFu);
                *this << static_cast<std::uint64_t>(n);
            }
        }
    }
    Write(bytes.data(), n);
    return *this;
}

// --- loading ---------------------------------------------------------------

CArchive& CArchive::operator>>(std::string& out) {
    const std::size_t start = m_pos;
    try {
        std::uint8_t b = 0;
        std::uint16_t w = 0;
        std::uint64_t length = 0;
        bool wide = false;
        *this >> b;
        if (b < 0xFF) {
            length = b;
        } else {
            *this >> w;
            if (w == 0xFFFE) {
                wide = true;
                *this >> b;
                if (b < 0xFF) length = b;
                else *this >> w;
            }
            if (b == 0xFF) {  // not a short UTF-16 length
                if (w < 0xFFFF) {
                    length = w;
                } else {
                    std::uint32_t d = 0;
                    *this >> d;
                    length = d;
                    if (d == 0xFFFFFFFFu) *this >> length;
                }
            }
        }
        const std::uint64_t unit = wide ? 2 : 1;
        if (length > Remaining() / unit)
            throw ArchiveError(ArchiveError::Cause::BadLength,
                               "text of " + std::to_string(length) + " characters" + where(start) + " but only " +
                                   std::to_string(Remaining()) + " bytes left");
        const std::uint8_t* p = m_bytes.data() + m_pos;
        const auto n = static_cast<std::size_t>(length);
        std::string text;
        if (!wide) {
            text = text::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
        } else {
            text.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                char32_t c = getLittle<std::uint16_t>(p + 2 * i);
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
                    const char32_t lo = getLittle<std::uint16_t>(p + 2 * (i + 1));
                    if (lo >= 0xDC00 && lo < 0xE000) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                        ++i;
                    }
                }
                if (c >= 0xD800 && c < 0xE000)
                    throw ArchiveError(ArchiveError::Cause::BadText, "broken UTF-16 text" + where(start));
                text::AppendUtf8(text, c);
            }
        }
        m_pos += n * unit;
        out = std::move(text);
        return *this;
    } catch (...) {
        m_pos = start;  // a failed read leaves the archive where the text began
        throw;
    }
}

std::vector<std::uint8_t> CArchive::TakeBytes() {
    std::vector<std::uint8_t> out = std::move(m_bytes);
    m_bytes.clear();
    m_pos = 0;
    return out;
}

void CArchive::SaveFile(const std::filesystem::path& path, unsigned createMode) const {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    const auto fail = [&](const std::string& what) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw ArchiveError(ArchiveError::Cause::WriteFailed,
                           what + " " + path.string() + ": " + std::strerror(err));
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(createMode));
    if (fd < 0) fail("cannot create a new file beside");
    struct stat old {};
    bool ok = writeAll(fd, m_bytes.data(), m_bytes.size());
    if (ok && ::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok) {
        ::close(fd);
        fail("cannot write");
    }
    if (::close(fd) != 0) fail("cannot write");
    if (::rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace");
}

void SerializeInt(CArchive& ar, int& value) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(value);
    } else {
        std::int32_t v = 0;
        ar >> v;
        value = v;
    }
}

void SerializeText(CArchive& ar, std::string& text) {
    if (ar.IsStoring()) ar << text;
    else ar >> text;
}

}  // namespace kestrel::archive
