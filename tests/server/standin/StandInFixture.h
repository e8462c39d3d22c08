#pragma once

#include "server/standin/StandIn.h"
#include "support/HttpClient.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

/// A server in the test's own process, with the small procedures of modules/ and the key "gamekey".
class StandInFixture : public testing::Test {
protected:
    void SetUp() override { Start(); }

    void Start(StandIn::ServerOptions options = {}) {
        options.Host = "127.0.0.1";
        options.Port = 0;
        options.DataFolder = folder.Path;
        options.ServerKey = "gamekey";
        options.Modules = VORN_STANDIN_DATA "/modules";
        options.Env = {{"COUNT", "3"}, {"EMPTY", ""}, {"VALIDATOR_URL", "http://127.0.0.1:7399/exec?a=b"}};
        server.reset();
        server.emplace(options);
        port = server->Port();
    }

    HttpReply Ask(const std::string& method, const std::string& url, const std::string& body = "",
                  const std::string& authorization = "") const {
        HttpClient client(port);
        return client.Ask(method, url, body, authorization.empty() ? "" : "Authorization: " + authorization + "\r\n");
    }

    /// Signs up, and returns the token.
    std::string SignUp(const std::string& name) const;

    /// The Lua body's results, as the "run" procedure reports them.
    std::string Run(const std::string& lua) const;

    const TempFolder folder;
    std::optional<StandIn::Server> server;
    int port = 0;
};
