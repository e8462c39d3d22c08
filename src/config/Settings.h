#pragma once

#include "engine/core/Connection.h"

#include <boost/describe/class.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ValidatorSettings {
    std::string Host;
};
BOOST_DESCRIBE_STRUCT(ValidatorSettings, (), (Host))

struct GameServerSettings {
    /// Such as "http://127.0.0.1:7350"; empty plays on the backend inside the game.
    std::string Url;
    /// The server key, which the game server is given too.
    std::string Key;
};
BOOST_DESCRIBE_STRUCT(GameServerSettings, (), (Url, Key))

struct StandInSettings {
    /// "*" is every address of the machine.
    std::string Host;
    int Port = 0;
    /// The validation service that referees its matches.
    std::string ValidatorUrl;
    int TokenExpirySeconds = 0;
    int TurnSeconds = 0;
    int BotAfterSeconds = 0;
    /// The folder of the procedures' Lua files; empty is the one installed beside the program.
    std::string Modules;
};
BOOST_DESCRIBE_STRUCT(StandInSettings, (),
                      (Host, Port, ValidatorUrl, TokenExpirySeconds, TurnSeconds, BotAfterSeconds, Modules))

struct RestSettings {
    std::string AppCode;
};
BOOST_DESCRIBE_STRUCT(RestSettings, (), (AppCode))

struct LocalBackendSettings {
    /// Each seed account's password is its name.
    std::vector<std::string> SeedAccounts;
    /// Of the seed accounts' mail addresses.
    std::string MailDomain;
};
BOOST_DESCRIBE_STRUCT(LocalBackendSettings, (), (SeedAccounts, MailDomain))

/// An account that a developer's key or scene signs in with.
struct TestAccountSettings {
    std::string Name;
    std::string Mail;
    std::string Password;
};
BOOST_DESCRIBE_STRUCT(TestAccountSettings, (), (Name, Mail, Password))

/// The developer key that signs the tutorial's account up at once.
struct TutorialKeySettings {
    /// Typed as the name and both passwords, and in front of the mail address's domain.
    std::string Value;
    std::string MailDomain;
};
BOOST_DESCRIBE_STRUCT(TutorialKeySettings, (), (Value, MailDomain))

/// What the developer's mode and scenes sign in with.
struct DeveloperSettings {
    /// One for each of the keys F1 to F6, in that order.
    std::vector<TestAccountSettings> TestAccounts;
    /// The backend test scene logs in with its name and password, on the backend inside the game.
    TestAccountSettings BackendTest;
    TutorialKeySettings TutorialKey;
};
BOOST_DESCRIBE_STRUCT(DeveloperSettings, (), (TestAccounts, BackendTest, TutorialKey))

/// Pages that the game opens in the browser. An empty address hides its link.
struct LinkSettings {
    /// The forum's login page; a signed-in player's session is added as "?session=".
    std::string Forum;
    /// Invitations to the two community chat groups.
    std::string WhatsApp;
    std::string Telegram;
    /// The privacy policy; empty opens the statement that comes with the game.
    std::string Privacy;
};
BOOST_DESCRIBE_STRUCT(LinkSettings, (), (Forum, WhatsApp, Telegram, Privacy))

/// What differs between installations: addresses, keys and built-in passwords.
///
/// Assets/Configs/settings.yaml holds the defaults and says what each means. A new setting is a field here, its name
/// in the list below the struct, and a line in that file.
struct Settings {
    std::string GameId;
    /// Empty switches usage tracking off.
    std::string TrackUrl;
    /// The identicon service that draws players' avatars, ending in "/". Empty shows the built-in picture.
    std::string AvatarUrl;
    /// The live backend's base address, to which warnings and errors are sent under "/v2/log". Empty sends none.
    std::string RemoteLogUrl;
    LinkSettings Links;
    ValidatorSettings Validator;
    GameServerSettings GameServer;
    StandInSettings StandIn;
    RestSettings Rest;
    LocalBackendSettings LocalBackend;
    DeveloperSettings Developer;
    /// By the bot's name.
    std::map<std::string, std::string> BotPasswords;

    /// The defaults, with the file `overrides` laid over them. A failure names the file, the line and the problem.
    static Settings Load(const std::optional<std::filesystem::path>& overrides = {});

    /// The settings in force: the defaults, unless others are in use. Any thread may ask.
    static std::shared_ptr<const Settings> Current();

    /// Puts `settings` in force until the result is destroyed, which brings the earlier ones back.
    static Engine::Connection Use(Settings settings);
};
BOOST_DESCRIBE_STRUCT(Settings, (),
                      (GameId, TrackUrl, AvatarUrl, RemoteLogUrl, Links, Validator, GameServer, StandIn, Rest,
                       LocalBackend, Developer, BotPasswords))
