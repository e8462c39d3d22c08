/*
 * Checks the list of bot accounts as a whole, for its size, its mix of styles and the form of its
 * passwords, and then how settings replace single passwords.
 */
#include "server/validation/ValidationAiUsers.h"

#include "config/Settings.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

using testing::AllOf;
using testing::FieldsAre;
using testing::Ge;
using testing::HasSubstr;
using testing::Le;
using testing::MatchesRegex;
using testing::Pair;
using testing::SizeIs;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;

TEST(ValidationAiUsers, EveryBotHasAnAccountOfItsOwn) {
    const auto users = ValidationAiUsers::Users();
    std::set<std::string> texts;
    std::map<std::string, int> styles;
    for (const auto& user : users) {
        // All three texts of all bots share one set, so a name, password or mail used twice makes
        // it smaller than 3 * 44 = 132.
        texts.insert({user.name, user.password, user.mail});
        ++styles[user.config];
        EXPECT_THAT(user.password, AllOf(MatchesRegex("[A-Za-z]+[0-9]{4}"), SizeIs(AllOf(Ge(12), Le(21)))));
    }

    ASSERT_THAT(users, SizeIs(44));
    EXPECT_THAT(texts, SizeIs(3 * 44));
    EXPECT_THAT(styles, UnorderedElementsAre(Pair("Sprinter", 12), Pair("AgressiveSprinter", 16),
                                             Pair("DefensiveSprinter", 14), Pair("AgDefSprinter", 2)));
    EXPECT_THAT(users[0],
                FieldsAre("Anna", "HolvimakZotrebyun1083", "DefensiveSprinter", "tutorial-bot-anna@example.org"));
    // The name ends in a no-break space, which the mail address keeps.
    EXPECT_EQ(users[28].name, "Nikolaos\u00A0");
    EXPECT_EQ(users[28].mail, "bot-nikolaos\u00A0@example.org");
}

TEST(ValidationAiUsers, ThePasswordsAreSettingsAndNoneMayBeEmpty) {
    Settings settings = Settings::Load();
    settings.BotPasswords["Benjamin"] = "changed";
    // The returned object is kept in a variable so that the changed settings stay in use for the
    // check.
    const auto changed = Settings::Use(settings);
    EXPECT_EQ(ValidationAiUsers::Users()[1].password, "changed");

    settings.BotPasswords["Zoe"] = "";
    const auto emptied = Settings::Use(settings);
    // One empty password fails the whole list, and the message names the bot.
    EXPECT_THAT(ValidationAiUsers::Users, ThrowsMessage<std::runtime_error>(HasSubstr("Zoe")));
}
