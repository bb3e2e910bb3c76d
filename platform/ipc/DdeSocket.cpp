/*
 * Turns transactions and answers into byte frames and back, names the socket files, and runs the
 * client side of an exchange. Numbers go out as four bytes, lowest first, and texts as a length
 * followed by their bytes. The decoders can be called again on a growing buffer: they report
 * Incomplete until a whole frame is there and fill their outputs only then. SendTransaction
 * encodes, connects, writes and reads until DecodeAnswer has a frame.
 */
#include "platform/ipc/DdeSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestrel::ipc {
namespace {

constexpr std::string_view kMagic = "KDD1";

// Shifting fixes the byte order whatever the machine's own: kDdeFack, 0x8000, becomes 00 80 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

// A reader over a buffer that may end early. Texts are read twice: first
// their lengths only (skip), so that a frame still arriving costs no copies,
// then, once the frame is whole, into the fields.
struct Reader {
    std::string_view buffer;
    std::size_t pos = 0;
    std::size_t start = 0;  // where the frame begins
    bool U32(std::uint32_t& v) {
        // pos must not lie beyond the buffer, or the unsigned subtraction wraps and the check
        // passes.
        if (buffer.size() - pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(buffer[pos + static_cast<std::size_t>(i)])} << (8 * i);
        pos += 4;
        return true;
    }
    // Incomplete, Bad (the frame grows beyond the limit) or Complete.
    FrameState Bytes(std::string* out) {
        std::uint32_t n = 0;
        if (!U32(n)) return FrameState::Incomplete;
        // The announced length is judged before its bytes arrive, so an oversized frame is refused
        // at once and not waited for. The inner min keeps the subtraction from wrapping once the
        // frame has passed the limit.
        if (n > kMaxFrame - std::min(kMaxFrame, pos - start)) return FrameState::Bad;
        if (buffer.size() - pos < n) return FrameState::Incomplete;
        if (out) out->assign(buffer.substr(pos, n));
        pos += n;
        return FrameState::Complete;
    }
};

// Owner-only folder of this user, not a link; made when missing.
bool SafeFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at a link itself, so a link to a directory fails S_ISDIR.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

int RemainingMs(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // Not negative, since poll takes a negative time-out as waiting without end.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until a deadline, not for a duration, so a signal that interrupts poll does not extend the
// wait. True also on an error or hang-up of the descriptor; the caller's next call on it then
// reports that.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point end) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, RemainingMs(end));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Layout: magic, one byte of kind, format, then service, topic and data. A "Beep!" command to
// QMT_SERV and BERECHNUNGEN takes 9 + 12 + 16 + 10 = 47 bytes.
std::string EncodeTransaction(const DdeTransaction& t) {
    std::string out(kMagic);
    out.push_back(static_cast<char>(t.kind));
    PutU32(out, t.format);
    PutBytes(out, t.service);
    PutBytes(out, t.topic);
    PutBytes(out, t.data);
    return out;
}

FrameState DecodeTransaction(std::string_view buffer, DdeTransaction& out, std::size_t& used) {
    // Compares as much of the magic as has arrived: "KD" may still become a frame, "KX" is Bad at
    // once.
    const std::size_t head = std::min(buffer.size(), kMagic.size());
    if (buffer.substr(0, head) != kMagic.substr(0, head)) return FrameState::Bad;
    if (buffer.size() < kMagic.size() + 1) return FrameState::Incomplete;
    const auto kind = static_cast<std::uint8_t>(buffer[kMagic.size()]);
    if (kind < 1 || kind > 3) return FrameState::Bad;
    const std::size_t fields = kMagic.size() + 1 + 4;
    if (buffer.size() < fields) return FrameState::Incomplete;
    Reader scan{buffer, fields, 0};
    for (int i = 0; i < 3; ++i)
        if (const FrameState s = scan.Bytes(nullptr); s != FrameState::Complete) return s;
    Reader r{buffer, kMagic.size() + 1, 0};
    DdeTransaction t;
    t.kind = static_cast<DdeKind>(kind);
    std::uint32_t format = 0;
    r.U32(format);
    t.format = format;
    for (std::string* field : {&t.service, &t.topic, &t.data}) r.Bytes(field);
    out = std::move(t);
    used = r.pos;
    return FrameState::Complete;
}

std::string EncodeAnswer(const DdeAnswer& a) {
    std::string out;
    PutU32(out, a.result);
    PutBytes(out, a.data);
    return out;
}

FrameState DecodeAnswer(std::string_view buffer, DdeAnswer& out, std::size_t& used) {
    // Starts behind the result; the size check must come before Bytes, which relies on pos lying
    // within the buffer.
    Reader scan{buffer, 4, 0};
    if (buffer.size() < 4) return FrameState::Incomplete;
    if (const FrameState s = scan.Bytes(nullptr); s != FrameState::Complete) return s;
    Reader r{buffer, 0, 0};
    DdeAnswer a;
    std::uint32_t result = 0;
    r.U32(result);
    a.result = result;
    r.Bytes(&a.data);
    out = std::move(a);
    used = r.pos;
    return FrameState::Complete;
}

std::optional<std::filesystem::path> SocketFolder() {
    std::filesystem::path base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or relative value leads to the folder under /tmp, as does a directory that grants
    // group or others any permission.
    if (runtime && *runtime == '/') {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
            base = runtime;
    }
    if (base.empty()) {
        base = "/tmp/kestrel-runtime-" + std::to_string(::geteuid());
        if (!SafeFolder(base)) return std::nullopt;
    }
    std::filesystem::path folder = base / "kestrel";
    if (!SafeFolder(folder)) return std::nullopt;
    return folder;
}

// Builds a file name such as qmt_serv.berechnungen. A dot or slash inside a part is escaped (%2E,
// %2F), so the one plain dot separates the parts and the name stays a single path component.
std::filesystem::path SocketPath(const std::filesystem::path& folder, std::string_view service,
                                 std::string_view topic) {
    std::string name;
    const auto add = [&name](std::string_view part) {
        for (const char c : part) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes from 0x80 up are escaped whatever the locale says, so only ASCII letters are
            // folded: "Ü" in UTF-8 gives %C3%9C.
            if (std::isalnum(u) && u < 0x80) {
                name.push_back(static_cast<char>(std::tolower(u)));
            } else if (c == '_' || c == '-') {
                name.push_back(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", u);
                name += hex;
            }
        }
    };
    add(service);
    name.push_back('.');
    add(topic);
    return folder / name;
}

std::optional<uid_t> PeerUid(int socketFd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return std::nullopt;
    return cred.uid;
}

bool PeerAllowed(std::optional<uid_t> peer, uid_t self) noexcept { return peer && *peer == self; }

std::optional<DdeAnswer> SendTransaction(const std::filesystem::path& socket, const DdeTransaction& transaction,
                                         int timeoutMs) {
    // One deadline covers connecting, sending and receiving together.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = socket.string();
    if (path.size() >= sizeof addr.sun_path) return std::nullopt;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    Fd s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (s.fd < 0) return std::nullopt;
    if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) return std::nullopt;
        if (!WaitFor(s.fd, POLLOUT, end)) return std::nullopt;
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return std::nullopt;
    }
    const std::string frame = EncodeTransaction(transaction);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // send may take only part of the frame. MSG_NOSIGNAL makes a peer that has closed show up
        // as an error instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(s.fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(s.fd, POLLOUT, end)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    std::string buffer;
    char chunk[4096];
    for (;;) {
        DdeAnswer answer;
        std::size_t used = 0;
        // Tried before each recv; the empty buffer of the first round is Incomplete. An answer
        // without data is complete at eight bytes.
        switch (DecodeAnswer(buffer, answer, used)) {
        case FrameState::Complete: return answer;
        case FrameState::Bad: return std::nullopt;
        case FrameState::Incomplete: break;
        }
        if (!WaitFor(s.fd, POLLIN, end)) return std::nullopt;
        const ssize_t n = ::recv(s.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // The peer closed before the answer was whole, or reading failed; what has arrived is
            // dropped.
            return std::nullopt;
        }
    }
}

}  // namespace kestrel::ipc
