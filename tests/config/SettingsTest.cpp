/*
 * Checks that a settings file is laid over the built-in values, that a bad file is reported with
 * its path and line, and that settings put in use give way to the earlier ones on disconnecting.
 * LoadWith overwrites the same file on each call, so a test can load several texts in turn.
 */
#include "config/Settings.h"

#include "engine/core/Files.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

using testing::StartsWith;
using testing::ThrowsMessage;

namespace {

class SettingsTest : public testing::Test {
protected:
    Settings LoadWith(std::string_view overrides) const {
        Engine::Files::Replace(file, overrides);
        return Settings::Load(file);
    }

    const TempFolder folder;
    // Must stay below folder, because members are initialised in the order of declaration.
    const std::string file = folder.Path / "mine.yaml";
};

} // namespace

TEST_F(SettingsTest, AFileChangesOnlyWhatItNames) {
    Settings expected = Settings::Load();
    expected.BotPasswords["Anna"] = "0123";

    // A key without a value sets an empty text, and 0123 stays text, so its leading zero survives.
    const Settings settings = LoadWith("GameId:\nBotPasswords:\n  Anna: 0123\n");

    EXPECT_EQ(settings.Validator.Host, "127.0.0.1");
    EXPECT_EQ(settings.GameId, "");
    EXPECT_EQ(settings.BotPasswords, expected.BotPasswords);
    EXPECT_EQ(LoadWith("# nothing\n").GameId, expected.GameId);
}

TEST_F(SettingsTest, AProblemNamesItsFileAndLine) {
    const auto failsWith = [&](const std::string& problem) {
        return ThrowsMessage<std::runtime_error>(StartsWith(file + problem));
    };
    // Nothing has been written yet, so the file is absent and the message carries no line number.
    EXPECT_THAT([&] { Settings::Load(file); }, failsWith(": No such file"));

    // The last case nests 100,000 lists: it must end in an ordinary error and not exhaust the
    // stack.
    const std::pair<std::string, std::string> cases[] = {
        {"Validator:\n  Host: a\n  host: b\n", ":3: unknown key \"host\""},
        {"Validator:\n  Host: a\n  Host: b\n", ":3: repeated key \"Host\""},
        {"Validator:\n  Host: [a, b]\n", ":2: expected a text"},
        {"\nBotPasswords: secret\n", ":2: expected keys with values"},
        {"Validator:\n  Host: *\n", ":2: "},
        {std::string(100'000, '['), ":1: "},
    };
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { LoadWith(bad.first); }, failsWith(bad.second));
    }
}

TEST_F(SettingsTest, TheEarlierSettingsReturnAfterUse) {
    Engine::Connection use = Settings::Use({.Validator = {.Host = "elsewhere"}});
    const auto held = Settings::Current();
    use.Disconnect();

    // Whoever took the settings earlier keeps them unchanged after they stop being current.
    EXPECT_EQ(held->Validator.Host, "elsewhere");
    EXPECT_EQ(Settings::Current()->Validator.Host, "127.0.0.1");
}
