// The DDE service: the transaction table without a socket, then a real
// socket in a runtime folder of the test, and the check of the peer's user.

#include "platform/ipc/Dde.h"
#include "platform/ipc/DdeSocket.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace kestrel::ipc {
namespace {

// Stands in for the application behind the service: it supplies a fixed text on request and
// records pokes and beeps for the tests to check.
class Handler : public CDDEData {
public:
    // text works in both directions: with flag 0 it is filled for the answer, otherwise it holds
    // what the client sent.
    void OnData(std::string& text, int flag) override {
        if (flag == 0) {
            // The ö is UTF-8 here, while kTagCp1252 expects it as the single byte F6, so a
            // matching answer proves that the service converted it.
            text = "<ABGASANLAGE FORMAT=1 NAME=\"Jörg\"></ABGASANLAGE>";
        } else {
            poked.push_back(text);
        }
    }
    int beeps = 0;
    std::vector<std::string> poked;

protected:
    void OnBeep() override { ++beeps; }
};

// The parameters run from the most to the least often varied, so service and topic stand in the
// opposite order to the braces below. Data is a std::string so that embedded zeros survive.
DdeTransaction Tx(DdeKind kind, std::string data = {}, unsigned format = kCfText,
                  std::string topic = std::string(kTopicBerechnungen), std::string service = std::string(kServiceName)) {
    return {kind, std::move(service), std::move(topic), format, std::move(data)};
}

// The zero is appended as a char because a literal converted to std::string ends at its first
// zero. The escape \xF6 ends before the r, which is no hex digit.
const std::string kTagCp1252 = std::string("<ABGASANLAGE FORMAT=1 NAME=\"J\xF6rg\"></ABGASANLAGE>") + '\0';

// Runs each row through Dispatch directly, so a failure here lies in the transaction rules and not
// in the socket. An expected {} means the default answer, used for refused and unacknowledged
// transactions alike.
TEST(DdeDispatch, TransaktionenNachDerTabelle) {
    CDDESrv server;
    Handler h;
    server.AddTopic(std::string(kTopicBerechnungen), &h, &h, &h);
    struct Fall {
        const char* name;
        DdeTransaction t;
        DdeAnswer answer;
        int beeps;
    };
    // A request succeeds with result 0 and shows its success in the data; pokes and executes show
    // theirs as kDdeFack with no data. "beep!" and "Beep! " are acknowledged without ringing, so
    // the command is compared exactly, apart from a closing zero.
    const Fall faelle[] = {
        {"request: the text in Windows-1252 with its zero", Tx(DdeKind::Request), {0, kTagCp1252}, 0},
        {"request on a topic in other case", Tx(DdeKind::Request, {}, kCfText, "berechnungen", "qmt_serv"),
         {0, kTagCp1252}, 0},
        {"request in another format: nothing", Tx(DdeKind::Request, {}, 13), {}, 0},
        {"unknown topic: refused", Tx(DdeKind::Request, {}, kCfText, "ANDERES"), {}, 0},
        {"unknown service: refused", Tx(DdeKind::Execute, "Beep!", 0, "BERECHNUNGEN", "OTHER"), {}, 0},
        {"Beep! rings", Tx(DdeKind::Execute, std::string("Beep!") + '\0', 0), {kDdeFack, {}}, 1},
        {"beep! only acknowledged", Tx(DdeKind::Execute, "beep!", 0), {kDdeFack, {}}, 0},
        {"trailing blank only acknowledged", Tx(DdeKind::Execute, "Beep! ", 0), {kDdeFack, {}}, 0},
        {"empty execute: not acknowledged", Tx(DdeKind::Execute, {}, 0), {}, 0},
        {"empty poke: not acknowledged", Tx(DdeKind::Poke), {}, 0},
        {"poke in another format: not acknowledged", Tx(DdeKind::Poke, "x", 7), {}, 0},
        {"poke: acknowledged", Tx(DdeKind::Poke, "M\xFCller"), {kDdeFack, {}}, 0},
    };
    for (const Fall& f : faelle) {
        // Beeps are counted per row, while poked is left to grow over the whole table for the
        // check after the loop.
        h.beeps = 0;
        EXPECT_EQ(server.Dispatch(f.t), f.answer) << f.name;
        EXPECT_EQ(h.beeps, f.beeps) << f.name;
    }
    // One entry proves that the empty poke and the one in another format never reached the
    // handler. The byte FC has arrived as a UTF-8 ü.
    EXPECT_EQ(h.poked, std::vector<std::string>{"Müller"});

    // A topic without handlers answers nothing.
    CDDESrv bare;
    bare.AddTopic("LEER", nullptr, nullptr, nullptr);
    for (DdeKind k : {DdeKind::Request, DdeKind::Poke, DdeKind::Execute})
        EXPECT_EQ(bare.Dispatch(Tx(k, "x", kCfText, "LEER")), DdeAnswer{});
}

// The decoder has to tell a frame that needs more bytes from one that can never become valid; a
// reader may keep waiting only for the first kind.
TEST(DdeFrame, BeschaedigteUndUnvollstaendigeRahmen) {
    const std::string frame = EncodeTransaction(Tx(DdeKind::Poke, "abc"));
    DdeTransaction t;
    std::size_t used = 0;
    ASSERT_EQ(DecodeTransaction(frame, t, used), FrameState::Complete);
    EXPECT_EQ(used, frame.size());
    EXPECT_EQ(t.data, "abc");
    // One missing byte at the end is enough to make the frame incomplete.
    EXPECT_EQ(DecodeTransaction(frame.substr(0, frame.size() - 1), t, used), FrameState::Incomplete);
    // Four bytes are too few for a frame, yet the wrong start already decides the matter.
    EXPECT_EQ(DecodeTransaction("XDD1", t, used), FrameState::Bad);
    std::string badKind = frame;
    // The kind is the byte after the four-byte start mark, and 9 is not a valid one.
    badKind[4] = 9;
    EXPECT_EQ(DecodeTransaction(badKind, t, used), FrameState::Bad);
    // A length beyond the limit is damage, not a wait for more bytes.
    std::string huge = frame.substr(0, 9) + std::string("\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(DecodeTransaction(huge, t, used), FrameState::Bad);
    // So are fields that are each below it but together above.
    std::string grosse = frame.substr(0, 9);
    // Each length is little-endian: 00 00 60 00 is 0x600000, or 6 MiB. Three fields announce 18
    // MiB together. The third brings no content, so its length alone must trigger the refusal.
    for (int i = 0; i < 3; ++i) grosse += std::string("\x00\x00\x60\x00", 4) + (i < 2 ? std::string(0x600000, 'x') : "");
    EXPECT_EQ(DecodeTransaction(grosse, t, used), FrameState::Bad);
    // Cut 100 bytes into the second field, the same data has announced only 12 MiB, which is still
    // allowed, so the decoder waits.
    EXPECT_EQ(DecodeTransaction(grosse.substr(0, 9 + 4 + 0x600000 + 4 + 100), t, used), FrameState::Incomplete);
}

// Both ends of a socketpair belong to this process, so the peer's user must be our own. A user
// that cannot be determined is refused like a foreign one.
TEST(DdePeer, NurDerEigeneBenutzer) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(PeerUid(pair[0]), ::geteuid());
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_TRUE(PeerAllowed(::geteuid(), ::geteuid()));
    EXPECT_FALSE(PeerAllowed(::geteuid() + 1, ::geteuid()));
    EXPECT_FALSE(PeerAllowed(std::nullopt, ::geteuid()));
    EXPECT_EQ(PeerUid(-1), std::nullopt);
}

// A raw client that connects and then says nothing (or what it is given).
int Verbinde(const std::filesystem::path& socket) {
    // The zeroed address together with the size minus one keeps the path terminated.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
    // Without blocking, connect fails at once when the server's queue is full, so callers can
    // retry or give up by themselves.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // close may overwrite errno, which StarteFlut reads to choose between retrying and
        // stopping.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Whether the server has closed the connection (read gives its end).
bool Geschlossen(int fd) {
    char c;
    // Zero is an orderly end and EAGAIN an open but silent connection. Other errors, such as a
    // reset because the server left bytes unread, count as closed. A waiting byte would be
    // consumed.
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// The iterator's own descriptor for the folder is listed too, so the result is one higher than the
// number open after the call.
int OffeneDeskriptoren() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

// The service runs on the test's own thread and acts only while Qt events are processed there.
// Tests therefore move blocking clients to another thread or process and keep this one serving
// through AlsClient or BedientBis.
class DdeSocketTest : public ::testing::Test {
protected:
    // Qt allows one application object per process and keeps using argc and argv, hence the
    // statics shared by the tests.
    static QCoreApplication& App() {
        static int argc = 1;
        static char name[] = "test_platform_ipc";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        return app;
    }
    void SetUp() override {
        App();
        std::string tmpl = (std::filesystem::temp_directory_path() / "kestrel-ipc-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_runtime = tmpl;
        ::setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
        // The runtime folder must be in the environment before this call, as the socket is created
        // beneath it.
        CDDESrv::Start()->AddTopic(std::string(kTopicBerechnungen), &handler, &handler, &handler);
    }
    void TearDown() override {
        // The service stops before its folder is removed, and while the handler it points to still
        // exists.
        CDDESrv::Stop();
        ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }
    // The server answers on this thread while the client waits on another.
    template <class F>
    auto AlsClient(F client) {
        // A client blocking on this thread would wait for an answer that only this thread can
        // give. The loop ends only when the client returns, so the client needs a time limit of
        // its own.
        auto result = std::async(std::launch::async, client);
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return result.get();
    }
    std::filesystem::path Socket(std::string_view topic = kTopicBerechnungen) const {
        return SocketPath(m_runtime / "kestrel", kServiceName, topic);
    }
public:
    // Serves until the condition holds or the time is up.
    template <class F>
    bool BedientBis(F done, std::chrono::milliseconds limit) {
        // The condition is tested before the clock, so it is tried at least once. Callers pass a
        // condition that is always false to serve for a fixed time, and then ignore the result.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    bool Antwortet() {
        // Processes events itself while it waits, so it can serve as a condition for BedientBis.
        // An attempt already begun may run past the limit given there.
        return AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Request), 1000); }).has_value();
    }
    // A client process that opens count connections, holds them until told
    // and closes them; it reports on the pipe when it holds them.
    struct Flut {
        // The parent's ends of the two pipes: bereit is read to learn that the child is done
        // connecting, and los is closed to release it.
        pid_t pid = -1;
        int bereit = -1, los = -1;
    };
    // A separate process has its own descriptor table, so its connections use up the server's
    // descriptors only on the accepting side.
    Flut StarteFlut(int count) {
        int bereit[2], los[2];
        if (::pipe(bereit) != 0 || ::pipe(los) != 0) return {};
        // Each side closes the pipe ends it does not use. If the child kept the write end of los,
        // its read there would never see the end. It leaves through _exit so that it does not run
        // the parent's test framework and cleanup.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(bereit[0]);
            ::close(los[1]);
            rlimit lim{};
            ::getrlimit(RLIMIT_NOFILE, &lim);
            // The child inherits the limit the test may have lowered and raises it for itself:
            // 1000 connections ask for 1064, capped by the hard limit.
            lim.rlim_cur = std::min<rlim_t>(lim.rlim_max, static_cast<rlim_t>(count) + 64);
            ::setrlimit(RLIMIT_NOFILE, &lim);
            std::vector<int> fds;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // A full queue makes Verbinde fail for the moment, so the child pauses and tries
            // again, for at most ten seconds.
            while (static_cast<int>(fds.size()) < count && std::chrono::steady_clock::now() < end) {
                const int fd = Verbinde(Socket());
                if (fd >= 0) fds.push_back(fd);
                else if (errno == ECONNREFUSED || errno == ENOENT) break;  // nobody listens any more
                else ::usleep(200);
            }
            char c = 'x';
            // Sent even when time ran out or the server was gone, so the byte means that the child
            // has stopped connecting, not that it holds count connections.
            if (::write(bereit[1], &c, 1) != 1) ::_exit(2);
            (void)::read(los[0], &c, 1);
            for (const int fd : fds) ::close(fd);
            ::_exit(0);
        }
        ::close(bereit[1]);
        ::close(los[0]);
        ::fcntl(bereit[0], F_SETFL, O_NONBLOCK);
        return {pid, bereit[0], los[1]};
    }
    // Never blocks, as the pipe is non-blocking. The byte is consumed, so only one call can return
    // true.
    static bool HaeltVerbindungen(const Flut& f) {
        char c;
        return ::read(f.bereit, &c, 1) == 1;
    }
    static void EndeFlut(Flut& f) {
        ::close(f.los);
        // The child exits only after los is closed; waiting for it first would hang.
        int status = 0;
        ::waitpid(f.pid, &status, 0);
        ::close(f.bereit);
    }

    Handler handler;
    std::filesystem::path m_runtime;
};

// Follows each kind of transaction over the real socket, first checking that the service's folder
// is open to its owner alone.
TEST_F(DdeSocketTest, AnfrageBefehlUndAblehnungUeberDenSocket) {
    struct stat st {};
    ASSERT_EQ(::stat((m_runtime / "kestrel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(CDDESrv::Instance()->IsListening("berechnungen"));

    const auto request = AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Request)); });
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data, kTagCp1252);
    const auto other = AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Request, {}, 2)); });
    ASSERT_TRUE(other);
    // A refused format still brings an answer, only without data; no answer at all would fail the
    // assertion before.
    EXPECT_TRUE(other->data.empty());
    // Here the command goes without a closing zero and must ring all the same.
    const auto beep = AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Execute, "Beep!", 0)); });
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->result, kDdeFack);
    EXPECT_EQ(handler.beeps, 1);
    const auto poke = AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Poke)); });
    ASSERT_TRUE(poke);
    EXPECT_EQ(poke->result, 0u);
    // Nobody serves another topic: the connection is refused.
    EXPECT_FALSE(AlsClient([&] { return SendTransaction(Socket("ANDERES"), Tx(DdeKind::Request)); }));

    // The own client never reaches the own server; a topic not served is not tried.
    Handler client;
    // Run through AlsClient so that the server could answer if it were reached; the unchanged beep
    // count below then shows that it was not.
    EXPECT_EQ(AlsClient([&] { return client.Execute(kTopicBerechnungen, "Beep!"); }), 0u);
    EXPECT_EQ(client.Execute("ANDERES", "Beep!"), 0u);
    EXPECT_EQ(handler.beeps, 1);
}

TEST_F(DdeSocketTest, EinAndererBenutzerWirdAbgewiesen) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user; PeerAllowed covers the check";
    // Open the folder and socket to everybody, as a careless set-up might:
    // the credential check alone must turn the stranger away.
    std::filesystem::permissions(m_runtime, std::filesystem::perms::all);
    std::filesystem::permissions(m_runtime / "kestrel", std::filesystem::perms::all);
    std::filesystem::permissions(Socket(), std::filesystem::perms::all);
    const auto stranger = AlsClient([&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The group is changed first, because after setuid the process no longer has the right
            // to do so.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(SendTransaction(Socket(), Tx(DdeKind::Request), 2000) ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which also fails the expectation of 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
    EXPECT_EQ(stranger, 0) << "1: the stranger got an answer, 2: could not change user";
    // The own user is still served.
    EXPECT_TRUE(AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Request)); }));
}

// Checks that running into the descriptor limit costs the service neither its listening socket nor
// its later clients.
TEST_F(DdeSocketTest, EineFlutVonVerbindungenBeendetDenDienstNicht) {
    // The usual soft limit, with room for little more than the connections the server keeps.
    rlimit vorher{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
    rlimit knapp = vorher;
    // Only the soft limit is lowered, so it can be raised again without privileges. It is reckoned
    // from what is open now, since the test process itself already holds descriptors.
    knapp.rlim_cur = static_cast<rlim_t>(OffeneDeskriptoren() + kMaxConnections + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &knapp), 0);
    Flut flut = StarteFlut(1000);
    // Fifteen seconds outlast the ten the child allows itself for connecting.
    const bool gehalten = BedientBis([&] { return HaeltVerbindungen(flut); }, std::chrono::seconds(15));
    BedientBis([] { return false; }, std::chrono::milliseconds(200));
    // Read while the flood still holds its connections; the expectations follow after the
    // clean-up, so a failure leaves neither the child nor the low limit behind.
    const bool hoertNoch = CDDESrv::Instance()->IsListening("berechnungen") && std::filesystem::exists(Socket());
    EndeFlut(flut);
    ::setrlimit(RLIMIT_NOFILE, &vorher);
    EXPECT_TRUE(gehalten);
    EXPECT_TRUE(hoertNoch);
    // Once the flood is gone, a client is served again.
    EXPECT_TRUE(BedientBis([&] { return Antwortet(); }, std::chrono::seconds(3)));
}

// Pins the connection limit from both sides: exactly kMaxConnections stay open, and the eight
// beyond are closed.
TEST_F(DdeSocketTest, UeberDerGrenzeWirdAbgewiesenDarunterGewartet) {
    std::vector<int> fds;
    for (int i = 0; i < kMaxConnections + 8; ++i) {
        const int fd = Verbinde(Socket());
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
        // Serving briefly after each connect lets the server accept it, which keeps the queue from
        // filling and the next connect from failing.
        BedientBis([] { return false; }, std::chrono::milliseconds(2));
    }
    BedientBis([] { return false; }, std::chrono::milliseconds(200));
    int offen = 0, zu = 0;
    // The conditional picks the counter itself, and the increment applies to the one chosen.
    for (const int fd : fds) (Geschlossen(fd) ? zu : offen)++;
    EXPECT_EQ(offen, kMaxConnections);
    EXPECT_EQ(zu, 8);
    for (const int fd : fds) ::close(fd);
    EXPECT_TRUE(BedientBis([&] { return Antwortet(); }, std::chrono::seconds(3)));
}

// The limit per frame does not bound many unfinished frames held at once, so the server must also
// cap their sum.
TEST_F(DdeSocketTest, AlleVerbindungenZusammenPuffernHoechstensDieGrenze) {
    // Each client sends most of a frame that would be allowed alone.
    const std::size_t daten = kMaxFrame - 4096;
    std::string kopf = EncodeTransaction(Tx(DdeKind::Poke, std::string(daten, 'x')));
    kopf.resize(kopf.size() - 1);  // the frame never completes
    // The division gives how many such payloads fit into the shared buffer, and two clients come
    // on top: if four fit, six connect and at least two must be dropped.
    const int clients = static_cast<int>(kMaxBuffered / daten) + 2;
    std::vector<int> fds;
    for (int i = 0; i < clients; ++i) fds.push_back(Verbinde(Socket()));
    // Sends from another thread because the server has to read on this one, or the socket buffers
    // would fill and the sending stall.
    auto sender = std::async(std::launch::async, [&] {
        for (const int fd : fds) {
            std::size_t sent = 0;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (sent < kopf.size() && std::chrono::steady_clock::now() < end) {
                // May take only part of the data, so sent advances by what was accepted.
                // MSG_NOSIGNAL turns writing to a dropped connection into an error instead of a
                // signal that would end the test.
                const ssize_t n = ::send(fd, kopf.data() + sent, kopf.size() - sent, MSG_NOSIGNAL);
                if (n > 0) sent += static_cast<std::size_t>(n);
                else if (n < 0 && errno != EAGAIN) break;  // dropped by the server
                else ::usleep(100);
            }
        }
    });
    while (sender.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    BedientBis([] { return false; }, std::chrono::milliseconds(100));
    int zu = 0;
    for (const int fd : fds) zu += Geschlossen(fd) ? 1 : 0;
    EXPECT_GE(zu, 2) << "the clients beyond the server's buffer are dropped at once";
    // Some clients must survive: dropping all of them would also satisfy the check above.
    EXPECT_LT(zu, clients);
    for (const int fd : fds) ::close(fd);
}

// One way for the service to lose its socket. The lambdas capture nothing, so they fit a plain
// function pointer, and they reach the fixture through its public helpers.
struct Verlust {
    const char* name;
    void (*verliere)(const std::filesystem::path& socket, DdeSocketTest& test);
};
// GoogleTest finds this by argument lookup and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const Verlust& v, std::ostream* os) { *os << v.name; }

class DdeVerlustTest : public DdeSocketTest, public ::testing::WithParamInterface<Verlust> {};

// Each attempt opens a new connection, so success means that the socket can be reached by its path
// again.
TEST_P(DdeVerlustTest, DerDienstHoertWiederZu) {
    GetParam().verliere(Socket(), *this);
    EXPECT_TRUE(BedientBis([&] { return Antwortet(); }, std::chrono::seconds(4)));
}

INSTANTIATE_TEST_SUITE_P(
    Verluste, DdeVerlustTest,
    ::testing::Values(Verlust{"DateiEntfernt",
                              [](const std::filesystem::path& socket, DdeSocketTest&) {
                                  // Removes only the name: the server's descriptor stays open, but
                                  // no client can find it any more.
                                  std::filesystem::remove(socket);
                              }},
                      // accepting with no descriptor left closes the listening socket
                      Verlust{"DeskriptorenErschoepft",
                              [](const std::filesystem::path&, DdeSocketTest& fixture) {
                                  rlimit vorher{};
                                  ::getrlimit(RLIMIT_NOFILE, &vorher);
                                  rlimit keine = vorher;
                                  // With descriptors 0 to 19 open the count is 21 and the limit
                                  // 23. The pipes then keep 20 and 23, which leaves 21 and 22 for
                                  // the four connections, so accepting runs out.
                                  keine.rlim_cur = static_cast<rlim_t>(OffeneDeskriptoren() + 2);
                                  // Started before the limit drops, as its pipes need descriptors.
                                  // Nothing is accepted until events are processed below.
                                  auto flut = fixture.StarteFlut(4);
                                  ::setrlimit(RLIMIT_NOFILE, &keine);
                                  fixture.BedientBis([&] { return DdeSocketTest::HaeltVerbindungen(flut); },
                                               std::chrono::seconds(5));
                                  fixture.BedientBis([] { return false; }, std::chrono::milliseconds(100));
                                  ::setrlimit(RLIMIT_NOFILE, &vorher);
                                  DdeSocketTest::EndeFlut(flut);
                              }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kestrel::ipc
