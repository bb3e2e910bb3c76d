// The transport of the process-wide server: one QLocalServer per topic on the
// thread that started the server, served by that thread's event loop.

#include "platform/ipc/Dde.h"
#include "platform/ipc/DdeSocket.h"
#include "platform/text/Cp1252.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

#include <map>
#include <memory>

namespace kestrel::ipc {
namespace {

std::unique_ptr<CDDESrv>& ServerSlot() {
    static std::unique_ptr<CDDESrv> server;
    return server;
}

// Another process answers on the socket already: it serves the name, and a
// second copy of the program leaves it to that one.
bool AnotherServerListens(const std::filesystem::path& path) {
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(path.string()));
    const bool connected = probe.waitForConnected(200);
    probe.abort();
    return connected;
}

}  // namespace

struct CDDESrv::Transport {
    explicit Transport(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    ~Transport() {
        for (auto& [name, server] : m_servers) server->close();
    }

    void Listen(const CDDESrv& owner, const std::string& topic) {
        const std::filesystem::path path = SocketPath(m_folder, owner.GetServiceName(), topic);
        if (AnotherServerListens(path)) return;
        const QString name = QString::fromStdString(path.string());
        QLocalServer::removeServer(name);
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(name)) return;
        QLocalServer* raw = server.get();
        QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, &owner] {
            while (QLocalSocket* socket = raw->nextPendingConnection()) Serve(owner, socket);
        });
        m_servers[text::ToLower(topic)] = std::move(server);
    }

    bool IsListening(std::string_view topic) const { return m_servers.count(text::ToLower(topic)) != 0; }

    static void Serve(const CDDESrv& owner, QLocalSocket* socket) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerAllowed(PeerUid(static_cast<int>(socket->socketDescriptor())), ::geteuid())) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        // A client that sends nothing complete within the time-out is dropped.
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        auto buffer = std::make_shared<std::string>();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, &owner] {
            const QByteArray bytes = socket->readAll();
            buffer->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            DdeTransaction t;
            std::size_t used = 0;
            switch (DecodeTransaction(*buffer, t, used)) {
            case FrameState::Incomplete: return;
            case FrameState::Bad: socket->abort(); return;
            case FrameState::Complete: break;
            }
            buffer->clear();
            const std::string answer = EncodeAnswer(owner.Dispatch(t));
            socket->write(answer.data(), static_cast<qint64>(answer.size()));
            socket->flush();
            socket->disconnectFromServer();
        });
    }

    std::filesystem::path m_folder;
    std::map<std::string, std::unique_ptr<QLocalServer>> m_servers;
};

CDDESrv::CDDESrv() = default;
CDDESrv::~CDDESrv() = default;

CDDESrv* CDDESrv::Start() {
    auto& slot = ServerSlot();
    if (slot) return slot.get();
    slot = std::make_unique<CDDESrv>();
    // Without an event loop to serve it, or without a safe folder, the
    // program runs without the service.
    if (QCoreApplication::instance())
        if (auto folder = SocketFolder()) slot->m_pTransport = std::make_unique<Transport>(std::move(*folder));
    return slot.get();
}

void CDDESrv::Stop() { ServerSlot().reset(); }

CDDESrv* CDDESrv::Instance() noexcept { return ServerSlot().get(); }

void CDDESrv::AddTopic(std::string name, CDDEData* poke, CDDEData* request, CDDEData* execute) {
    m_Topics.emplace_back(name, poke, request, execute);
    if (m_pTransport) m_pTransport->Listen(*this, name);
}

bool CDDESrv::IsListening(std::string_view topic) const { return m_pTransport && m_pTransport->IsListening(topic); }

}  // namespace kestrel::ipc
