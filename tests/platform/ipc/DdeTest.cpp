// The DDE service: the transaction table without a socket, then a real
// socket in a runtime folder of the test, and the check of the peer's user.

#include "platform/ipc/Dde.h"
#include "platform/ipc/DdeSocket.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace kestrel::ipc {
namespace {

class Handler : public CDDEData {
public:
    void OnData(std::string& text, int flag) override {
        if (flag == 0) {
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

DdeTransaction Tx(DdeKind kind, std::string data = {}, unsigned format = kCfText,
                  std::string topic = std::string(kTopicBerechnungen), std::string service = std::string(kServiceName)) {
    return {kind, std::move(service), std::move(topic), format, std::move(data)};
}

const std::string kTagCp1252 = std::string("<ABGASANLAGE FORMAT=1 NAME=\"J\xF6rg\"></ABGASANLAGE>") + '\0';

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
        h.beeps = 0;
        EXPECT_EQ(server.Dispatch(f.t), f.answer) << f.name;
        EXPECT_EQ(h.beeps, f.beeps) << f.name;
    }
    EXPECT_EQ(h.poked, std::vector<std::string>{"Müller"});

    // A topic without handlers answers nothing.
    CDDESrv bare;
    bare.AddTopic("LEER", nullptr, nullptr, nullptr);
    for (DdeKind k : {DdeKind::Request, DdeKind::Poke, DdeKind::Execute})
        EXPECT_EQ(bare.Dispatch(Tx(k, "x", kCfText, "LEER")), DdeAnswer{});
}

TEST(DdeFrame, BeschaedigteUndUnvollstaendigeRahmen) {
    const std::string frame = EncodeTransaction(Tx(DdeKind::Poke, "abc"));
    DdeTransaction t;
    std::size_t used = 0;
    ASSERT_EQ(DecodeTransaction(frame, t, used), FrameState::Complete);
    EXPECT_EQ(used, frame.size());
    EXPECT_EQ(t.data, "abc");
    EXPECT_EQ(DecodeTransaction(frame.substr(0, frame.size() - 1), t, used), FrameState::Incomplete);
    EXPECT_EQ(DecodeTransaction("XDD1", t, used), FrameState::Bad);
    std::string badKind = frame;
    badKind[4] = 9;
    EXPECT_EQ(DecodeTransaction(badKind, t, used), FrameState::Bad);
    // A length beyond the limit is damage, not a wait for more bytes.
    std::string huge = frame.substr(0, 9) + std::string("\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(DecodeTransaction(huge, t, used), FrameState::Bad);
}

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

class DdeSocketTest : public ::testing::Test {
protected:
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
        CDDESrv::Start()->AddTopic(std::string(kTopicBerechnungen), &handler, &handler, &handler);
    }
    void TearDown() override {
        CDDESrv::Stop();
        ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }
    // The server answers on this thread while the client waits on another.
    template <class F>
    auto AlsClient(F client) {
        auto result = std::async(std::launch::async, client);
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return result.get();
    }
    std::filesystem::path Socket(std::string_view topic = kTopicBerechnungen) const {
        return SocketPath(m_runtime / "kestrel", kServiceName, topic);
    }

    Handler handler;
    std::filesystem::path m_runtime;
};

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
    EXPECT_TRUE(other->data.empty());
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
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(SendTransaction(Socket(), Tx(DdeKind::Request), 2000) ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
    EXPECT_EQ(stranger, 0) << "1: the stranger got an answer, 2: could not change user";
    // The own user is still served.
    EXPECT_TRUE(AlsClient([&] { return SendTransaction(Socket(), Tx(DdeKind::Request)); }));
}

}  // namespace
}  // namespace kestrel::ipc
