/*
 * Builds the list of bot accounts from two fixed tables and the passwords in the settings. Users
 * walks the tutorial table and then the other one, and Account turns each entry into a name,
 * password, play style and mail. A bot that lacks a password stops the whole list, so callers
 * never get a partial one.
 */
#include "server/validation/ValidationAiUsers.h"

#include "backend/TextForms.h"
#include "config/Settings.h"
#include "rules/VornAi.h"

#include <fmt/core.h>

#include <stdexcept>
#include <string_view>

namespace ValidationAiUsers {
namespace {

struct Bot {
    // A view is enough, because the tables fill it from string literals, which live as long as the
    // program.
    std::string_view Name;
    VornCore::AIType Style;
};

using enum VornCore::AIType;

constexpr Bot TutorialBots[] = {
    {"Anna", DefensiveSprinter},
    {"Benjamin", AgDefSprinter},
    {"Carla", AgressiveSprinter},
};

/// Servers know a stored bot by its exact name, down to the no-break space that ends one of them.
constexpr Bot OtherBots[] = {
    {"Abdoulaye", AgressiveSprinter},
    {"Abril", AgressiveSprinter},
    {"Ahmed", Sprinter},
    {"Amar", DefensiveSprinter},
    {"Aoi", AgressiveSprinter},
    {"Ariel", DefensiveSprinter},
    {"Beatriz", AgressiveSprinter},
    {"Bismah", AgressiveSprinter},
    {"Blessing", AgressiveSprinter},
    {"Eyal", AgressiveSprinter},
    {"Felix", DefensiveSprinter},
    {"Ioannis", Sprinter},
    {"Isabel", DefensiveSprinter},
    {"Jayden", DefensiveSprinter},
    {"Khawla", DefensiveSprinter},
    {"Kristian", AgressiveSprinter},
    {"Laura", AgressiveSprinter},
    {"Leyla", Sprinter},
    {"Lior", AgressiveSprinter},
    {"Lorena", Sprinter},
    {"Luke", Sprinter},
    {"Malthe", DefensiveSprinter},
    {"Mamadou", Sprinter},
    {"Maria", Sprinter},
    {"Markus", DefensiveSprinter},
    {"Nikolaos\u00A0", AgressiveSprinter},
    {"Nikolay", AgDefSprinter},
    {"Paul", DefensiveSprinter},
    {"Reihaneh", DefensiveSprinter},
    {"Ren", DefensiveSprinter},
    {"Rodrigo", AgressiveSprinter},
    {"Roel", DefensiveSprinter},
    {"Salome", Sprinter},
    {"Somboon", Sprinter},
    {"Thomas", Sprinter},
    {"Vugar", Sprinter},
    {"Zahra", AgressiveSprinter},
    {"Zainab", Sprinter},
    {"Zara", AgressiveSprinter},
    {"Zeinab", AgressiveSprinter},
    {"Zoe", DefensiveSprinter},
};

// Changes only the ASCII letters A to Z, whatever the locale: 'M' is 77 and becomes 109, 'm'.
// Other bytes, such as those of a no-break space, pass through as they are.
std::string LowerCase(std::string text) {
    for (char& letter : text) {
        if (letter >= 'A' && letter <= 'Z') {
            letter += 'a' - 'A';
        }
    }
    return text;
}

// The name is used unchanged as the key for the password and lowered only for the mail: "Anna"
// with the prefix "tutorial-bot-" gives a mailbox named tutorial-bot-anna.
Tovaro::JsonAiUser Account(const Bot& bot, std::string_view mailPrefix, const Settings& settings) {
    const std::string name(bot.Name);
    const auto password = settings.BotPasswords.find(name);
    // A missing entry and an empty password are treated alike. The message names the bot, never a
    // password.
    if (password == settings.BotPasswords.end() || password->second.empty()) {
        throw std::runtime_error(fmt::format("the setting BotPasswords has no password for {}", name));
    }
    return {.name = name,
            .password = password->second,
            .config = std::string(TextForms::Name(bot.Style)),
            .mail = fmt::format("{}{}@example.org", mailPrefix, LowerCase(name))};
}

} // namespace

std::vector<Tovaro::JsonAiUser> Users() {
    // Fetched once and held for the whole call, so the accounts are all built from the same
    // settings object.
    const auto settings = Settings::Current();
    std::vector<Tovaro::JsonAiUser> users;
    for (const Bot& bot : TutorialBots) {
        users.push_back(Account(bot, "tutorial-bot-", *settings));
    }
    for (const Bot& bot : OtherBots) {
        users.push_back(Account(bot, "bot-", *settings));
    }
    return users;
}

} // namespace ValidationAiUsers
