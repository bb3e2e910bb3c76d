/*
 * Builds the viewer's start code, runs the viewer and waits for it to end. Each button sets its
 * mode through BuildCode before StartViewer passes the code on. Mode 1 also exchanges text through
 * a file that is written before the run and read back after it.
 */
#include "app/modus/Zugberechnung.h"

#include "foundation/app/Prompter.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/shell/Process.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace kestrel {
namespace {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

}  // namespace

void CDlgZunek::BuildCode(int mode) {
    m_nMode = mode;
    int digit1 = m_nDigit1, digit2 = m_nDigit2;
    std::string stamp;
    // With digits 1 and 2 and mode 3, 15 February 2024 at 08:30 gives "12340450830". Choosing mode
    // 5 later gives "12540450830": the digits now come from the code, no longer from the members.
    // A missing or non-digit character counts as 0.
    if (!m_strCode.empty()) {
        // "%01d%01d%01d%s": two digits, the old mode (dropped), the time stamp.
        const auto digit = [this](std::size_t i) {
            return i < m_strCode.size() && m_strCode[i] >= '0' && m_strCode[i] <= '9' ? m_strCode[i] - '0' : 0;
        };
        digit1 = digit(0);
        digit2 = digit(1);
        if (m_strCode.size() > 3) stamp = m_strCode.substr(3, 8);
    } else {
        const std::tm t = m_fnJetzt ? m_fnJetzt() : LocalNow();
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d%03d%02d%02d", (t.tm_year + 1900) % 10, t.tm_yday, t.tm_hour,
                      t.tm_min);
        stamp = buffer;
    }
    char code[64];
    std::snprintf(code, sizeof code, "%01d%01d%01d%s", digit1 % 10, digit2 % 10, mode % 10, stamp.c_str());
    m_strCode = code;
}

void CDlgZunek::StartViewer() {
    const std::filesystem::path folder = profile::ProgramFolder();
    const shell::ProcessStart start{profile::FindNoCase(folder, "telbix5"), {"Kestrel", m_strCode}, {}};
    int error = 0;
    // A true return only sets the result to 1; otherwise the error code is shown as eight hex
    // digits.
    if (shell::RunAndWait(start, &error)) {
        m_nResult = 1;
        return;
    }
    char code[32];
    std::snprintf(code, sizeof code, "\n(Code : %08x)", static_cast<unsigned>(error));
    MessageBox("Fehler beim ausführen von ;\n" + start.program.string() + " Kestrel " + m_strCode + code);
    m_nResult = 2;
}

void CDlgZunek::OnWkoFachregeln() {
    const std::filesystem::path file = profile::ProgramFolder() / "kestrel.tbq";
    if (!m_strExchange.empty()) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (out) out << m_strExchange;
    }
    Run(1);
    // After a failed start the exchange text and the file stay as they are.
    if (m_nResult != 1) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        m_strExchange.clear();
        return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the part before the first zero byte counts as text.
    if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    m_strExchange = std::move(text);
    // Closed before removal, since some systems refuse to delete an open file. A failed removal is
    // ignored.
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

}  // namespace kestrel
