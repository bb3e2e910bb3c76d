// The transport of the process-wide server: one QLocalServer per topic on the
// thread that started the server, served by that thread's event loop.

#include "platform/ipc/Dde.h"
#include "platform/ipc/DdeSocket.h"
#include "platform/text/Cp1252.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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

// What all connections of the server hold together.
struct Last {
    int connections = 0;
    std::size_t buffered = 0;
};

struct CDDESrv::Transport {
    explicit Transport(std::filesystem::path folder) : m_folder(std::move(folder)) {
        // A server whose socket was lost (descriptors ran out while it
        // accepted, or the file was removed) listens again.
        m_wache.setInterval(kWacheMs);
        QObject::connect(&m_wache, &QTimer::timeout, [this] { Bewache(); });
        m_wache.start();
    }
    ~Transport() {
        for (auto& [name, entry] : m_servers) entry.server->close();
    }

    static constexpr int kWacheMs = 1000;

    struct Eintrag {
        std::unique_ptr<QLocalServer> server;
        QString name;
        ino_t inode = 0;  // the socket file this server made
    };

    void Listen(const CDDESrv& owner, const std::string& topic) {
        Eintrag entry;
        entry.name = QString::fromStdString(SocketPath(m_folder, owner.GetServiceName(), topic).string());
        entry.server = std::make_unique<QLocalServer>();
        entry.server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer* raw = entry.server.get();
        QObject::connect(raw, &QLocalServer::newConnection, raw, [this, raw, &owner] {
            while (QLocalSocket* socket = raw->nextPendingConnection()) Serve(owner, socket);
        });
        if (Oeffne(entry) == Offen::Anderer) return;
        m_servers[text::ToLower(topic)] = std::move(entry);
    }

    enum class Offen { Ja, Anderer, Nein };
    Offen Oeffne(Eintrag& entry) {
        const std::string path = entry.name.toStdString();
        if (AnotherServerListens(path)) return Offen::Anderer;
        entry.server->close();  // the connections it accepted stay
        QLocalServer::removeServer(entry.name);
        if (!entry.server->listen(entry.name)) return Offen::Nein;
        struct stat st {};
        entry.inode = ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
        return Offen::Ja;
    }

    void Bewache() {
        for (auto it = m_servers.begin(); it != m_servers.end();) {
            Eintrag& entry = it->second;
            struct stat st {};
            const bool own = entry.server->isListening() &&
                             ::lstat(entry.name.toStdString().c_str(), &st) == 0 && st.st_ino == entry.inode;
            // Another copy of the program took the name meanwhile: it serves it.
            if (!own && Oeffne(entry) == Offen::Anderer) {
                entry.server->close();
                it = m_servers.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool IsListening(std::string_view topic) const {
        const auto it = m_servers.find(text::ToLower(topic));
        return it != m_servers.end() && it->second.server->isListening();
    }

    void Serve(const CDDESrv& owner, QLocalSocket* socket) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (m_last->connections >= kMaxConnections ||
            !PeerAllowed(PeerUid(static_cast<int>(socket->socketDescriptor())), ::geteuid())) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        // Counted while the connection lives; the count outlives the transport.
        std::shared_ptr<Last> last = m_last;
        ++last->connections;
        auto buffer = std::make_shared<std::string>();
        QObject::connect(socket, &QObject::destroyed, [last, buffer] {
            --last->connections;
            last->buffered -= buffer->size();
        });
        // A client that sends nothing complete within the time-out is dropped.
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, last, &owner] {
            const qint64 available = socket->bytesAvailable();
            const std::size_t room = std::min(kMaxFrame - std::min(kMaxFrame, buffer->size()),
                                              kMaxBuffered - std::min(kMaxBuffered, last->buffered));
            if (available < 0 || static_cast<std::size_t>(available) > room) {
                // more than a frame may hold, or than the server keeps for all
                socket->abort();
                return;
            }
            const std::size_t before = buffer->size();
            buffer->resize(before + static_cast<std::size_t>(available));
            const qint64 got = socket->read(buffer->data() + before, available);
            buffer->resize(before + static_cast<std::size_t>(std::max<qint64>(got, 0)));
            last->buffered += buffer->size() - before;
            DdeTransaction t;
            std::size_t used = 0;
            switch (DecodeTransaction(*buffer, t, used)) {
            case FrameState::Incomplete: return;
            case FrameState::Bad: socket->abort(); return;
            case FrameState::Complete: break;
            }
            last->buffered -= buffer->size();
            buffer->clear();
            buffer->shrink_to_fit();
            const std::string answer = EncodeAnswer(owner.Dispatch(t));
            socket->write(answer.data(), static_cast<qint64>(answer.size()));
            socket->flush();
            socket->disconnectFromServer();
        });
    }

    std::filesystem::path m_folder;
    std::map<std::string, Eintrag> m_servers;
    std::shared_ptr<Last> m_last = std::make_shared<Last>();
    QTimer m_wache;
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
