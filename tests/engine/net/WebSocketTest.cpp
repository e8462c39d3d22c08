/*
 * Drives a WebSocket against scripted peers and checks what it raises, in which order, and which
 * close code, reason and status it reports. Heard records the socket's events as they are raised,
 * and Hears runs frames until a given one appears. A peer runs its script while the test runs
 * frames, so a test calls Wait before it reads what the script gathered or recorded as failures.
 * The last test makes its own certificate to check which secure connections are accepted.
 */
#include "engine/net/WebSocket.h"

#include "engine/core/Errors.h"
#include "support/EngineTest.h"
#include "support/ScriptedListener.h"
#include "support/TempFolder.h"
#include "support/WebSocketPeer.h"

#include <gmock/gmock.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <fstream>
#include <memory>

using Engine::WebSocket;
using Engine::WebSocketClose;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// What the socket raised, in order.
struct Heard {
    // The handlers hold a pointer to this object, so it must stay where it was built for as long
    // as it is connected.
    explicit Heard(WebSocket& socket)
        : opened(socket.Opened.Connect([this] { Events.push_back("opened"); })),
          received(socket.ReceivedText.Connect([this](const std::string& text) { Events.push_back(text); })),
          closed(socket.Closed.Connect([this](const WebSocketClose& close) {
              Events.push_back("closed");
              Close = close;
          })) {}

    std::vector<std::string> Events;
    std::optional<WebSocketClose> Close;
    // Declared after the events and the close they write to, so that the connections are destroyed
    // first.
    Engine::Connection opened;
    Engine::Connection received;
    Engine::Connection closed;
};

class WebSocketTest : public EngineTest {
protected:
    bool Hears(const std::string& event) {
        // The search covers everything recorded so far. A test that waits for the same event twice
        // has to clear the list in between, or the old entry ends the wait at once.
        return FramesUntil([&] { return std::ranges::find(heard.Events, event) != heard.Events.end(); });
    }

    WebSocket socket;
    // Follows the socket because it connects to it while being built, and is destroyed before it.
    Heard heard{socket};
};

} // namespace

TEST_F(WebSocketTest, TextsGoBothWaysAndClosingIsAHandshake) {
    std::vector<std::string> peerHeard;
    WebSocketPeer peer([&](WebSocketPeer::Link& link) {
        peerHeard.push_back(link.Target);
        peerHeard.push_back(link.Host);
        peerHeard.push_back(link.Read());
        link.Write("hello");
        peerHeard.push_back(link.Read());
        try {
            // No more texts come, so this read ends by throwing when the close arrives; the code
            // and reason can be read after that.
            link.Read();
        } catch (const std::exception&) {
            const auto [code, reason] = link.Closed();
            peerHeard.push_back(std::to_string(code) + " " + reason);
        }
    });

    socket.Open(peer.Url("/chat?x=1"), 5);
    // Text sent before the connection is open is held back and delivered first once it opens.
    socket.Send("sent while opening");
    EXPECT_EQ(socket.CurrentState(), WebSocket::State::Opening);
    EXPECT_THAT(heard.Events, IsEmpty()) << "nothing is raised inside a call";

    ASSERT_TRUE(Hears("hello"));
    EXPECT_EQ(socket.CurrentState(), WebSocket::State::Open);
    socket.Send("back");
    // Closing does not drop what was sent just before: the peer still reads "back" ahead of the
    // close.
    socket.Close(4001, "done here");
    EXPECT_EQ(socket.CurrentState(), WebSocket::State::Closing);
    ASSERT_TRUE(Hears("closed"));
    // The script writes to peerHeard until it ends, so the list may not be read before this
    // returns.
    peer.Wait();

    EXPECT_THAT(heard.Events, ElementsAre("opened", "hello", "closed"));
    EXPECT_EQ(heard.Close->Code, 4001) << "the peer echoes the code";
    EXPECT_EQ(socket.CurrentState(), WebSocket::State::Closed);
    EXPECT_THAT(peerHeard, ElementsAre("/chat?x=1", "127.0.0.1:" + std::to_string(peer.Port()), "sent while opening",
                                       "back", "4001 done here"));
    EXPECT_THAT(peer.Failures(), IsEmpty());
}

TEST_F(WebSocketTest, PingsAreAnsweredAndThePeersCloseIsReported) {
    WebSocketPeer peer([](WebSocketPeer::Link& link) {
        link.Ping("are you there");
        link.Write("pinged");
        // Waits for a text that the client sends in reply to "pinged". The pong is sent before
        // that text, so it has been collected by the time this returns.
        link.Read();
        link.Write(link.Pongs.empty() ? "no pong" : "pong " + link.Pongs.front());
        link.Close(4000, "go away");
    });
    const auto answer = socket.ReceivedText.Connect([&](const std::string& text) {
        if (text == "pinged") {
            socket.Send("go on");
        }
    });

    socket.Open(peer.Url(), 5);
    ASSERT_TRUE(Hears("closed"));
    peer.Wait();

    EXPECT_THAT(heard.Events, ElementsAre("opened", "pinged", "pong are you there", "closed"));
    EXPECT_EQ(heard.Close->Code, 4000);
    EXPECT_EQ(heard.Close->Reason, "go away");
    // The status belongs to an opening that was refused over HTTP; a connection that did open
    // reports 0.
    EXPECT_EQ(heard.Close->Status, 0);
    EXPECT_THAT(peer.Failures(), IsEmpty());
}

TEST_F(WebSocketTest, APeerThatHangsUpLosesTheConnectionAndItCanOpenAgain) {
    WebSocketPeer peer(
        [](WebSocketPeer::Link& link) {
            // The script runs once for each connection, and the path tells it which of the two
            // this is.
            if (link.Target == "/first") {
                link.Drop();
            } else {
                link.Write(link.Read());
            }
        },
        2);

    socket.Open(peer.Url("/first"), 5);
    ASSERT_TRUE(Hears("closed"));
    // The WebSocket protocol reserves 1006 for a connection that ended without a close message; it
    // is reported locally and never sent.
    EXPECT_EQ(heard.Close->Code, 1006);
    EXPECT_EQ(heard.Close->Reason, "the connection was lost");
    socket.Send("ignored once closed");

    heard.Events.clear();
    // A closed socket can be opened again, and its handlers stay connected.
    socket.Open(peer.Url("/second"), 5);
    socket.Send("echo");
    ASSERT_TRUE(Hears("echo"));
    // The peer hangs up once it has answered, which may have been heard as well.
    EXPECT_THAT(std::vector(heard.Events.begin(), heard.Events.begin() + 2), ElementsAre("opened", "echo"));
}

TEST_F(WebSocketTest, AnOpeningThatFailsSaysWhy) {
    ScriptedListener refusing;
    // The length of 25 includes the final line break, which is missing from the expected reason.
    refusing.ReplyBytes("HTTP/1.1 401 Unauthorized\r\nContent-Length: 25\r\nConnection: close\r\n\r\n"
                        "Missing or invalid token\n");
    ScriptedListener stalling;
    stalling.Stall();
    std::string nobody;
    {
        // A port that was free a moment ago.
        ScriptedListener gone;
        nobody = gone.Url();
    }
    struct Case {
        std::string Url;
        double Timeout;
        const char* Reason;
        int Status;
    };
    const Case cases[] = {
        {"ws" + refusing.Url().substr(4) + "/ws?token=abc", 5, "Missing or invalid token", 401},
        {"ws" + stalling.Url().substr(4), 0.3, "timed out", 0},
        {"ws" + nobody.substr(4), 5, "Connection refused", 0},
    };
    for (const Case& tried : cases) {
        heard.Events.clear();
        socket.Open(tried.Url, tried.Timeout);
        ASSERT_TRUE(Hears("closed")) << tried.Url;
        // An opening that fails raises "closed" without "opened" before it.
        EXPECT_THAT(heard.Events, ElementsAre("closed")) << tried.Url;
        EXPECT_EQ(heard.Close->Code, 1006);
        EXPECT_EQ(heard.Close->Reason, tried.Reason);
        EXPECT_EQ(heard.Close->Status, tried.Status);
    }
}

TEST_F(WebSocketTest, OnlyWebSocketAddressesOpen) {
    // In turn: another scheme, no host, a port without a host, an empty port, ports below and
    // above the range of 1 to 65535, a user name, a space, a fragment and an unclosed bracket.
    // Each is refused at once and leaves the socket closed, so the next can be tried on it.
    for (const char* url : {"http://127.0.0.1/", "ws://", "ws://:80/", "ws://host:/", "ws://host:0/",
                            "ws://host:65536/", "ws://us@host/", "ws://host/a b", "ws://host/#part", "ws://[::1/"}) {
        EXPECT_THROW(socket.Open(url, 1), Engine::ArgumentError) << url;
        EXPECT_EQ(socket.CurrentState(), WebSocket::State::Closed);
    }
    WebSocketPeer peer([](WebSocketPeer::Link& link) { link.Read(); });
    socket.Open(peer.Url(), 5);
    // A second opening is refused both while the first is under way and once it is open, and the
    // first carries on undisturbed.
    EXPECT_THROW(socket.Open(peer.Url(), 5), Engine::InvalidOperationError);
    ASSERT_TRUE(Hears("opened"));
    EXPECT_THROW(socket.Open(peer.Url(), 5), Engine::InvalidOperationError);
    socket.Close();
    EXPECT_TRUE(Hears("closed"));
}

TEST_F(WebSocketTest, ADestroyedSocketHangsUpAndRaisesNothing) {
    auto doomed = std::make_unique<WebSocket>();
    // Unlike the fixture's recorder, this one outlives its socket, so it would notice an event
    // raised during or after the destruction.
    Heard doomedHeard(*doomed);
    WebSocketPeer peer([](WebSocketPeer::Link& link) {
        link.Write("one");
        link.Read();
    });
    doomed->Open(peer.Url(), 5);
    ASSERT_TRUE(FramesUntil([&] { return !doomedHeard.Events.empty(); }));

    doomed.reset();
    peer.Wait();
    // These frames give a late event its chance to be raised. None may be, so the last one
    // recorded is still from before the socket went.
    Frames(3);
    EXPECT_EQ(peer.Failures().size(), 1U) << "the peer's read ends with the connection";
    EXPECT_THAT(doomedHeard.Events.back(), testing::AnyOf("opened", "one"));
}

namespace {

/// A certificate for "localhost" that signs itself, as a trust anchor of its own.
struct SelfSigned {
    std::string Certificate;
    std::string Key;
};

std::string PemOf(const std::function<int(BIO*)>& write) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    write(bio.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the memory BIO, so it is copied into the string before the BIO is freed.
    return {data, static_cast<std::size_t>(size)};
}

SelfSigned MakeSelfSigned() {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509* cert = certificate.get();
    // Versions count from zero: 2 stands for version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, both in seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key.get());
    // The name still belongs to the certificate, so filling it in changes the subject directly and
    // it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Passing the certificate as both issuer and subject matches its signing itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] :
         {std::pair{NID_subject_alt_name, "DNS:localhost"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        // The certificate took a copy, so this one has to be freed here.
        X509_EXTENSION_free(extension);
    }
    // The signature covers everything set above, so it must come last; a later change would make
    // it invalid.
    X509_sign(cert, key.get(), EVP_sha256());
    return {.Certificate = PemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); }),
            .Key = PemOf([&](BIO* bio) {
                // Without a cipher the key is written unencrypted, and the TLS context can load it
                // without a password.
                return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            })};
}

} // namespace

TEST_F(WebSocketTest, ASecureConnectionTrustsOnlyAVerifiedCertificateForItsHost) {
    const SelfSigned made = MakeSelfSigned();
    boost::asio::ssl::context tls(boost::asio::ssl::context::tls_server);
    tls.use_certificate(boost::asio::buffer(made.Certificate), boost::asio::ssl::context::pem);
    tls.use_private_key(boost::asio::buffer(made.Key), boost::asio::ssl::context::pem);
    // One connection for each of the three openings below. The TLS context is declared earlier and
    // so outlives the peer that points to it.
    WebSocketPeer peer([](WebSocketPeer::Link& link) { link.Write("secret"); }, 3, &tls);
    const std::string address = "wss://localhost:" + std::to_string(peer.Port()) + "/";

    socket.Open(address, 5);
    ASSERT_TRUE(Hears("closed"));
    EXPECT_THAT(heard.Events, ElementsAre("closed")) << "no authority vouches for the certificate";
    EXPECT_THAT(heard.Close->Reason, HasSubstr("certificate verify failed"));

    // The trusted authorities are read when a connection opens.
    const TempFolder folder;
    const auto trusted = folder.Path / "trusted.pem";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next connection reads it.
    std::ofstream(trusted) << made.Certificate;
    ::setenv("SSL_CERT_FILE", trusted.c_str(), 1);
    heard.Events.clear();
    socket.Open(address, 5);
    // Kept for later instead of asserted here: a failed assertion would leave the test before the
    // environment variable is removed.
    const bool heardTrusted = Hears("closed");
    const std::vector<std::string> trustedEvents = heard.Events;

    heard.Events.clear();
    // The certificate is trusted by now but names "localhost" alone, so reaching the same peer by
    // its number must fail.
    socket.Open("wss://127.0.0.1:" + std::to_string(peer.Port()) + "/", 5);
    const bool heardWrongName = Hears("closed");
    ::unsetenv("SSL_CERT_FILE");

    ASSERT_TRUE(heardTrusted && heardWrongName);
    EXPECT_THAT(trustedEvents, ElementsAre("opened", "secret", "closed"));
    EXPECT_THAT(heard.Events, ElementsAre("closed")) << "the certificate names another host";
    EXPECT_THAT(heard.Close->Reason, HasSubstr("certificate verify failed"));
}
