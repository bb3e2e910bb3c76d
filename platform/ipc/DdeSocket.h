#pragma once
// The bytes of a DDE transaction on the local socket, the socket's place and
// the check of the peer.
//
// A transaction: "KDD1", kind (1 byte), format (u32), then service, topic and
// data, each as a u32 length and its bytes; integers little-endian. The
// answer: result (u32) and data (u32 length and bytes). One transaction per
// connection: the client sends, the server answers and closes. A frame
// larger than kMaxFrame is refused as damaged.
//
// The server holds at most kMaxConnections connections at a time and
// refuses more; all of them together buffer at most kMaxBuffered bytes.

#include "platform/ipc/Dde.h"

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::ipc {

inline constexpr std::size_t kMaxFrame = 16u * 1024u * 1024u;
inline constexpr int kMaxConnections = 32;
inline constexpr std::size_t kMaxBuffered = 4 * kMaxFrame;

enum class FrameState { Incomplete, Complete, Bad };

std::string EncodeTransaction(const DdeTransaction& transaction);
// On Complete, used is the length of the frame at the start of buffer. An
// incomplete frame is told by its lengths alone: nothing is copied until the
// whole frame is there.
FrameState DecodeTransaction(std::string_view buffer, DdeTransaction& out, std::size_t& used);
std::string EncodeAnswer(const DdeAnswer& answer);
FrameState DecodeAnswer(std::string_view buffer, DdeAnswer& out, std::size_t& used);

// The user's folder for the sockets: "kestrel" in $XDG_RUNTIME_DIR, else in
// "/tmp/kestrel-runtime-<uid>"; created with mode 0700, owned by this user,
// no symbolic link. Nothing when no such folder can be had.
std::optional<std::filesystem::path> SocketFolder();
// Folder / "<service>.<topic>" in lower case, other characters than letters,
// digits, "_" and "-" written as "%XX".
std::filesystem::path SocketPath(const std::filesystem::path& folder, std::string_view service,
                                 std::string_view topic);

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(int socketFd);
// Only a peer of this process's own user is served.
bool PeerAllowed(std::optional<uid_t> peer, uid_t self) noexcept;

// One transaction to the socket: connect, send, read the answer, each within
// the time-out. Nothing when no server answers in time.
std::optional<DdeAnswer> SendTransaction(const std::filesystem::path& socket, const DdeTransaction& transaction,
                                         int timeoutMs = kClientTimeoutMs);

}  // namespace kestrel::ipc
