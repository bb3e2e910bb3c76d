/*
 * Decides what a DDE transaction yields, and sends commands to other servers. Dispatch takes a
 * decoded transaction, checks service and topic, and hands the bytes to the topic, which converts
 * between Windows-1252 and UTF-8 around its handler. Failures in a topic travel as CDDEerr
 * exceptions and end in Dispatch as the empty answer. Execute is the client path and needs the
 * process-wide server to look the topic up.
 */
#include "platform/ipc/Dde.h"

#include "platform/ipc/DdeSocket.h"
#include "platform/text/Cp1252.h"

namespace kestrel::ipc {

void CDDEData::OnData(std::string&, int) {}

// The comparison is exact: "beep!" rings nothing, yet is still acknowledged.
bool CDDEData::OnExecute(const std::string& command) {
    if (command == "Beep!") OnBeep();
    return true;
}

unsigned CDDEData::Execute(std::string_view topic, std::string_view command,
                           std::optional<std::string_view> service) {
    const CDDESrv* own = CDDESrv::Instance();
    if (!own) return 0;
    const CDDETopic* found = own->FindTopic(topic);
    if (!found) return 0;
    // The own server never answers its own client.
    if (own->IsListening(found->GetName()) && (!service || text::EqualsNoCase(*service, own->GetServiceName())))
        return 0;
    const std::string serviceName(service ? *service : std::string_view(own->GetServiceName()));
    const auto folder = SocketFolder();
    if (!folder) return 0;
    DdeTransaction t;
    t.kind = DdeKind::Execute;
    t.service = text::Utf8ToCp1252(serviceName);
    t.topic = text::Utf8ToCp1252(found->GetName());
    t.format = 0;
    t.data = text::Utf8ToCp1252(command);
    // The zero counts as data: "Beep!" travels as six bytes, and even an empty command arrives as
    // one byte, where HandlerText would refuse none.
    t.data.push_back('\0');
    const auto answer = SendTransaction(SocketPath(*folder, serviceName, found->GetName()), t);
    // No connection, no complete answer in time and a command not acknowledged all come back as 0.
    return answer ? answer->result : 0;
}

namespace {

// The data as the handler sees it: the bytes up to a terminating zero, in UTF-8.
std::string HandlerText(std::string_view bytes) {
    // Only a buffer without any bytes is an error; a lone zero gives an empty text.
    if (bytes.empty()) throw CDDEerrData{};
    if (const auto zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    return text::Cp1252ToUtf8(bytes);
}

}  // namespace

std::string CDDETopic::OnRequest() const {
    if (!m_pRequest) throw CDDEerrNoRequest{};
    std::string textUtf8;
    m_pRequest->OnData(textUtf8, 0);
    std::string bytes = text::Utf8ToCp1252(textUtf8);
    // A handler that leaves the text empty still answers one byte, the zero.
    bytes.push_back('\0');
    return bytes;
}

void CDDETopic::OnPoke(std::string_view bytes) const {
    if (!m_pPoke) throw CDDEerrNoPoke{};
    std::string textUtf8 = HandlerText(bytes);
    m_pPoke->OnData(textUtf8, 1);
}

bool CDDETopic::OnExecute(std::string_view bytes) const {
    if (!m_pExecute) throw CDDEerrNoCommand{};
    return m_pExecute->OnExecute(HandlerText(bytes));
}

// --- Server ------------------------------------------------------------------------


const CDDETopic* CDDESrv::FindTopic(std::string_view name) const {
    for (const CDDETopic& t : m_Topics)
        if (text::EqualsNoCase(t.GetName(), name)) return &t;
    return nullptr;
}

bool CDDESrv::AcceptsConnect(std::string_view service, std::string_view topic) const {
    return text::EqualsNoCase(service, m_strService) && FindTopic(topic) != nullptr;
}

DdeAnswer CDDESrv::Dispatch(const DdeTransaction& t) const {
    const std::string service = text::Cp1252ToUtf8(t.service);
    const std::string topicName = text::Cp1252ToUtf8(t.topic);
    if (!AcceptsConnect(service, topicName)) return {};
    try {
        const CDDETopic* topic = FindTopic(topicName);
        if (!topic) throw CDDEerrTopic{};
        switch (t.kind) {
        case DdeKind::Request:
            if (t.format != kCfText) throw CDDEerrType{};
            return {0, topic->OnRequest()};
        case DdeKind::Poke:
            if (t.format != kCfText) throw CDDEerrType{};
            topic->OnPoke(t.data);
            return {kDdeFack, {}};
        // The format is not looked at here, so the 0 that Execute sends passes.
        case DdeKind::Execute:
            return {topic->OnExecute(t.data) ? kDdeFack : 0u, {}};
        }
    } catch (const CDDEerr&) {
    }
    return {};
}

}  // namespace kestrel::ipc
