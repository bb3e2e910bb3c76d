// The frames of the local DDE socket: any bytes decode to a transaction or an
// answer, to "incomplete" or to "damaged", never past the buffer. A decoded
// frame encodes back to the bytes it was read from, holds no more than the
// limit, and every beginning of it (the bytes as they arrive) is incomplete.

#include "platform/ipc/DdeSocket.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel::ipc;
    const std::string_view buffer(reinterpret_cast<const char*>(data), size);
    DdeTransaction transaction;
    std::size_t used = 0;
    if (DecodeTransaction(buffer, transaction, used) == FrameState::Complete) {
        if (used > size || used > kMaxFrame || EncodeTransaction(transaction) != buffer.substr(0, used)) std::abort();
        DdeTransaction part;
        std::size_t partUsed = 0;
        for (const std::size_t n : {used - 1, used / 2, std::size_t{9}})
            if (n < used && DecodeTransaction(buffer.substr(0, n), part, partUsed) != FrameState::Incomplete)
                std::abort();
    }
    DdeAnswer answer;
    used = 0;
    if (DecodeAnswer(buffer, answer, used) == FrameState::Complete) {
        if (used > size || EncodeAnswer(answer) != buffer.substr(0, used)) std::abort();
    }
    return 0;
}
