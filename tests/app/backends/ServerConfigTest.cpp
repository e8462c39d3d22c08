/*
 * Checks how a server address is split into scheme, host and port, and which addresses are refused
 * with an ArgumentError.
 */
#include "app/backends/Backends.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

// An address without a port gets 7350, a lone trailing slash is dropped, the scheme is lowered,
// and an IPv6 host loses its brackets.
TEST(ServerConfig, ReadsSchemeHostAndPort) {
    struct Case {
        const char* Url;
        const char* Scheme;
        const char* Host;
        int Port;
    };
    for (const Case& c :
         {Case{"http://127.0.0.1:7351", "http", "127.0.0.1", 7351},
          Case{"https://play.example.org/", "https", "play.example.org", 7350},
          Case{"HTTP://localhost", "http", "localhost", 7350}, Case{"http://[::1]:80", "http", "::1", 80}}) {
        const Nakama::ClientConfig config = Backends::ServerConfig(c.Url, "key");
        EXPECT_EQ(config.Scheme, c.Scheme) << c.Url;
        EXPECT_EQ(config.Host, c.Host) << c.Url;
        EXPECT_EQ(config.Port, c.Port) << c.Url;
        EXPECT_EQ(config.ServerKey, "key");
    }
}

TEST(ServerConfig, RefusesWhatIsNoServerAddress) {
    // Ports 0 and 99999 lie outside 1 to 65535; "host:80x" starts with a valid number but has a
    // remainder.
    for (const char* url : {"", "127.0.0.1:7350", "ftp://host", "http://", "http://host:", "http://host:0",
                            "http://host:99999", "http://host:80x", "http://host/path", "http://[::1", "http://a@b"}) {
        EXPECT_THROW(Backends::ServerConfig(url, "key"), Engine::ArgumentError) << url;
    }
}
