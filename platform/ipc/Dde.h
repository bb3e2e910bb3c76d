#pragma once
// The program's DDE service and client, on a local socket per user.
//
// A server offers topics under a service name; another program connects to a
// topic and requests its text, pokes data or sends a command. The
// transaction rules (what is answered, what is acknowledged, which error
// leaves a transaction unanswered) sit in CDDESrv::Dispatch, which needs no
// socket; the transport in DdeServer.cpp only carries the bytes
// (DdeSocket.h). Texts on the wire are Windows-1252 bytes; handlers see UTF-8.
//
// Every topic listens on a socket of its own in the user's runtime folder
// (mode 0700), named from service and topic in lower case, so that a
// connection to a topic nobody serves is refused and the names compare
// without regard to case. The server answers only a peer of its own user:
// the texts carry personal data.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::ipc {

inline constexpr std::string_view kServiceName = "QMT_SERV";
inline constexpr std::string_view kTopicBerechnungen = "BERECHNUNGEN";
inline constexpr int kClientTimeoutMs = 4000;
inline constexpr unsigned kCfText = 1;            // the one clipboard format served
inline constexpr unsigned kDdeFack = 0x8000;      // acknowledged

// Errors of a transaction; the server answers it with 0.
struct CDDEerr {};
struct CDDEerrNoPoke : CDDEerr {};
struct CDDEerrNoRequest : CDDEerr {};
struct CDDEerrNoCommand : CDDEerr {};
struct CDDEerrData : CDDEerr {};
struct CDDEerrConn : CDDEerr {};
struct CDDEerrTopic : CDDEerr {};
struct CDDEerrType : CDDEerr {};

// A handler of a topic, and the client of the same topic on another server.
class CDDEData {
public:
    virtual ~CDDEData() = default;

    // flag 0: fill text (a request, or the text a client poke sends);
    // flag not 0: text was poked. The base does nothing.
    virtual void OnData(std::string& text, int flag);
    // A command: "Beep!" (exactly) rings, any other does nothing. True: acknowledged.
    virtual bool OnExecute(const std::string& command);

    // Client: sends the command to the topic of that service (the own
    // server's service name when none is given). The topic must be one the
    // own server serves; 0 without trying to connect otherwise. The own
    // server is never reached. kDdeFack when the command was acknowledged.
    unsigned Execute(std::string_view topic, std::string_view command,
                     std::optional<std::string_view> service = std::nullopt);

protected:
    // The default message sound of "Beep!"; the base has none to ring.
    virtual void OnBeep() {}
};

class CDDETopic {
public:
    CDDETopic(std::string name, CDDEData* poke, CDDEData* request, CDDEData* execute)
        : m_strName(std::move(name)), m_pPoke(poke), m_pRequest(request), m_pExecute(execute) {}

    const std::string& GetName() const noexcept { return m_strName; }
    // The handler's text as Windows-1252 bytes with the terminating zero.
    std::string OnRequest() const;
    // bytes: Windows-1252 as received.
    void OnPoke(std::string_view bytes) const;
    bool OnExecute(std::string_view bytes) const;

private:
    std::string m_strName;
    CDDEData* m_pPoke;
    CDDEData* m_pRequest;
    CDDEData* m_pExecute;
};

enum class DdeKind : std::uint8_t { Request = 1, Poke = 2, Execute = 3 };

struct DdeTransaction {
    DdeKind kind = DdeKind::Request;
    std::string service;
    std::string topic;
    unsigned format = kCfText;
    std::string data;   // poked bytes or the command
};

struct DdeAnswer {
    unsigned result = 0;  // kDdeFack, or 0 (no data, not processed)
    std::string data;     // a request's bytes
    bool operator==(const DdeAnswer&) const = default;
};

// The process-wide server.
class CDDESrv {
public:
    // Creates the server when there is none and registers the service. A
    // server whose transport could not start (no event loop, no safe
    // runtime folder) still keeps its topics; nobody can connect then.
    static CDDESrv* Start();
    static void Stop();
    static CDDESrv* Instance() noexcept;

    // A server of its own, without transport (Start makes the process-wide one).
    CDDESrv();
    ~CDDESrv();
    CDDESrv(const CDDESrv&) = delete;
    CDDESrv& operator=(const CDDESrv&) = delete;

    const std::string& GetServiceName() const noexcept { return m_strService; }
    // The handlers are not owned and must outlive the server.
    void AddTopic(std::string name, CDDEData* poke, CDDEData* request, CDDEData* execute);
    // Case-insensitive; null for a topic not served.
    const CDDETopic* FindTopic(std::string_view name) const;

    // Connection rule: the service name and a registered topic.
    bool AcceptsConnect(std::string_view service, std::string_view topic) const;
    // One transaction by the table of the service; errors answer 0.
    DdeAnswer Dispatch(const DdeTransaction& transaction) const;
    // Whether this process listens on the socket of that topic.
    bool IsListening(std::string_view topic) const;

private:
    struct Transport;

    std::string m_strService{kServiceName};
    std::vector<CDDETopic> m_Topics;
    std::unique_ptr<Transport> m_pTransport;
};

}  // namespace kestrel::ipc
