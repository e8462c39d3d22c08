/*
 * Builds the parts that the facade runs on, either with a backend inside the process or with a
 * game server, and starts it. Each start function hands `TApi::Initialise` a factory that makes
 * the main backend, the tracking and the tutorial's wrapper for a given game, and then puts the
 * desktop's messaging in use. The server's path also takes its address apart in `ServerConfig`,
 * which both the backend and the messaging get their connection from.
 */
#include "app/backends/Backends.h"

#include "backend/Factory.h"
#include "backend/TimeUtils.h"
#include "backend/nakama/Factory.h"
#include "config/Settings.h"
#include "engine/core/Errors.h"
#include "engine/core/Preferences.h"
#include "rules/SOFields.h"
#include "server/local/Factory.h"
#include "server/validation/CommandProcessor.h"
#include "shell/services/DesktopMessaging.h"
#include "tutorial/BackendTutorial.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

namespace Backends {
namespace {

std::unique_ptr<Tovaro::BackendAbstract> WrapForTheTutorial(std::unique_ptr<Tovaro::BackendAbstract> main) {
    return std::make_unique<BackendTutorial>(std::move(main));
}

/// The signed-in user's session on the game server, from the token that the backend stores at every sign-in.
std::optional<Nakama::Session> StoredServerSession() {
    if (!TApi::Session) {
        return std::nullopt;
    }
    std::optional<Nakama::Session> stored = Nakama::Session::Restore(Engine::Preferences::GetString("nakama.session"));
    // A stored session counts only for the user who is signed in now and while it has not run out;
    // one left behind by another account is ignored.
    if (!stored || stored->UserId != TApi::Session->Id || stored->IsExpired(TimeUtils::UnixTimeNow())) {
        return std::nullopt;
    }
    return stored;
}

} // namespace

TApi::Backends MakeLocal(const Tovaro::Game& game) {
    // Read here, on the main thread; the worker only reads its own copy.
    auto validate = [fields = SOFields::Load().ActiveFields()](const Tovaro::JsonRequest& request,
                                                               const Tovaro::Game& served) {
        return CommandProcessor::Process(request, served, fields);
    };
    return {
        .Main = Factory::BootstrapLocal(game, std::move(validate)),
        .Tracking = Factory::BootstrapTracking(game, {.TRACK_URL = Settings::Current()->TrackUrl}),
        .Wrap = WrapForTheTutorial,
    };
}

void StartLocal() {
    TApi::Initialise(Settings::Current()->GameId, MakeLocal);
    // The local backend's own periodic work refreshes the game list; no remote notification ever comes.
    Messaging::Use(std::make_shared<DesktopMessaging>());
}

Nakama::ClientConfig ServerConfig(const std::string& url, const std::string& key) {
    const auto refuse = [&] { return Engine::ArgumentError("not the address of a game server: \"" + url + "\""); };
    Nakama::ClientConfig config{.ServerKey = key};
    std::string_view rest = url;
    const std::size_t schemeEnd = rest.find("://");
    if (schemeEnd == std::string_view::npos) {
        throw refuse();
    }
    config.Scheme = std::string(rest.substr(0, schemeEnd));
    std::ranges::transform(config.Scheme, config.Scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (config.Scheme != "http" && config.Scheme != "https") {
        throw refuse();
    }
    rest.remove_prefix(schemeEnd + 3);
    if (rest.ends_with('/')) {
        rest.remove_suffix(1);
    }
    // A literal IPv6 address stands in brackets, since it holds colons itself.
    const std::size_t hostEnd = rest.starts_with('[') ? rest.find(']') + 1 : rest.find(':');
    if (hostEnd == 0) {
        throw refuse();
    }
    config.Host = std::string(rest.substr(0, hostEnd));
    // Without a port `hostEnd` is `npos`, and removing more than the view holds is undefined,
    // hence the `min`.
    rest.remove_prefix(std::min(hostEnd, rest.size()));
    if (config.Host.starts_with('[')) {
        config.Host = config.Host.substr(1, config.Host.size() - 2);
    }
    if (config.Host.empty() || config.Host.find_first_of("/?#@ []") != std::string::npos) {
        throw refuse();
    }
    // With nothing left over, `config.Port` keeps its default. After a bracketed host, anything
    // but a colon is an error.
    if (!rest.empty()) {
        if (!rest.starts_with(':')) {
            throw refuse();
        }
        rest.remove_prefix(1);
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), config.Port);
        if (error != std::errc() || end != rest.data() + rest.size() || config.Port < 1 || config.Port > 65535) {
            throw refuse();
        }
    }
    return config;
}

TApi::Backends MakeServer(const Tovaro::Game& game, const std::string& url) {
    return {
        .Main = Factory::BootstrapMain(game, ServerConfig(url, Settings::Current()->GameServer.Key)),
        .Tracking = Factory::BootstrapTracking(game, {.TRACK_URL = Settings::Current()->TrackUrl}),
        .Wrap = WrapForTheTutorial,
    };
}

void StartServer(const std::string& url) {
    // Checked here, before the facade starts, so that a bad address stops the game with its own message.
    ServerConfig(url, {});
    // The lambda holds its own copy of `url`, so it does not depend on how long the caller's
    // string lives.
    TApi::Initialise(Settings::Current()->GameId, [url](const Tovaro::Game& game) { return MakeServer(game, url); });
    Messaging::Use(std::make_shared<DesktopMessaging>(ServerConfig(url, Settings::Current()->GameServer.Key),
                                                      StoredServerSession));
}

} // namespace Backends
