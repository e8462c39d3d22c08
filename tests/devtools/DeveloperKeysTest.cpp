/*
 * Presses the developer's keys in the running game and watches the session, the screen and the
 * board that result. The fixture chooses the mode and the local backend before it loads the scene,
 * and its helpers then advance frames until the asynchronous logins and screen changes have come
 * through. One derived fixture loads the same scene without the developer's mode, to show that the
 * keys do nothing there.
 */
#include "app/backends/Backends.h"
#include "config/Settings.h"
#include "config/VornConfig.h"
#include "devtools/Cheat.h"
#include "devtools/UITest.h"
#include "engine/core/Application.h"
#include "playfield/GameLoop.h"
#include "rules/Gameplay.h"
#include "support/BoardPointer.h"
#include "support/GameWindow.h"

#include <gmock/gmock.h>

using Engine::Key;
using testing::HasSubstr;

namespace {

/// The game's scene in a window without a display, on the backend inside the game, with or without the developer's
/// mode, driven by the keyboard.
class DeveloperKeysTest : public GameWindowTest {
protected:
    // The mode and the backend are set before LoadGame, so the scene already finds both when it
    // loads.
    explicit DeveloperKeysTest(bool isEditor = true) {
        Engine::Application().IsEditor = isEditor;
        TApi::Initialise("vorn", Backends::MakeLocal);
        LoadGame();
    }

    // The configuration is global and outlives the fixture, so a flag left on would carry over
    // into later tests.
    ~DeveloperKeysTest() override { VornConfig::global.IsTestEnabled = false; }

    // Down and up get a frame each. Without the release, a second press of the same key would
    // count as a repeat and not as going down again.
    void Press(Key key) {
        Engine::Input::Inject(Engine::KeyDown{key});
        Frame();
        Engine::Input::Inject(Engine::KeyUp{key});
        Frame();
    }

    // Gives an empty string when nobody is signed in, and "?" for a session whose player has no
    // name, so the two cases stay distinct.
    static std::string SignedIn() { return TApi::Session ? TApi::Session->Me.Player.Name.value_or("?") : ""; }

    /// Presses the key and waits until the account is signed in and the lobby shows.
    void SwitchWith(Key key, const std::string& account) {
        Press(key);
        EXPECT_EQ(SignedIn(), "") << "the key logs out first";
        // The login completes over later frames, so both the account and the lobby are awaited
        // together.
        EXPECT_TRUE(FramesUntil([&] { return SignedIn() == account && ScreenShown() == "Main"; }))
            << "signed in: " << SignedIn() << ", on " << ScreenShown();
    }
};

class ReleasedKeysTest : public DeveloperKeysTest {
protected:
    ReleasedKeysTest() : DeveloperKeysTest(false) {}
};

} // namespace

TEST_F(DeveloperKeysTest, F1ToF6SwitchToTheTestAccountsSigningEachUpOnlyOnce) {
    SwitchWith(Key::F1, "tester1");
    SwitchWith(Key::F2, "tester2");
    SwitchWith(Key::F1, "tester1");
    // The account was there already: its sign-up failed, and the login went ahead all the same.
    ASSERT_TRUE(TApi::GetError());
    EXPECT_THAT(TApi::GetError()->Text, HasSubstr("duplicate user"));
    EXPECT_THAT(log.Take(Engine::LogType::Exception), testing::Contains("duplicate user"));
    SwitchWith(Key::F6, "tester6");
}

TEST_F(DeveloperKeysTest, F12LogsOutAndWipesTheLocalDatabase) {
    SwitchWith(Key::F3, "tester3");
    Press(Key::F12);
    EXPECT_EQ(SignedIn(), "");
    EXPECT_TRUE(FramesUntil([] { return ScreenShown() == "Decision"; }));
    // The same key signed this account up a moment ago, so a refused login shows that its record
    // is gone.
    EXPECT_THROW(Await(TApi::LoginByMail("tester3@example.org", "ZaberuTonifes2968")), std::exception);
    // A seed account uses its name as its password too.
    const std::string seed = Settings::Current()->LocalBackend.SeedAccounts.front();
    EXPECT_EQ(Await(TApi::LoginByName(seed, seed)).Me.Player.Name, seed) << "the seed accounts are back";
    log.Take(Engine::LogType::Exception);
}

TEST_F(DeveloperKeysTest, TOpensAPlayableTestMatchOnlyWhileTheScreenTestIsSwitchedOn) {
    const std::string before = ScreenShown();
    Press(Key::T);
    // Ten more frames give a screen change time to show, so an unchanged screen means that the key
    // was ignored.
    Frames(10);
    EXPECT_EQ(ScreenShown(), before);

    VornConfig::global.IsTestEnabled = true;
    Press(Key::T);
    ASSERT_TRUE(FramesUntil([] { return ScreenShown() == "Playscreen" && GameLoop::Instance(); }));
    // Sixty frames of 0.05 seconds let three seconds of game time pass before the board is used.
    Frames(60, 0.05);
    GameLoop& loop = *GameLoop::Instance();
    const VornCore::GameState& state = loop.GetGameState();
    EXPECT_EQ(state.fieldName, SOFields::Load().Default.name);
    EXPECT_TRUE(loop.IsLocalPlayer(state.activePlayer)) << "the player sits in the first free seat, to move";

    const VornCore::MoveList moves = VornCore::Gameplay::ListMoves(state, std::nullopt, state.activePlayer);
    ASSERT_FALSE(moves.empty());
    // Drags from the piece's cell to the neighbouring one in the direction of a move that the
    // rules list, so the turn must be accepted.
    BoardPointer::Drag(moves[0].pos, moves[0].pos + moves[0].dir, [this] { Frame(); });
    Frames(30, 0.05);
    ASSERT_TRUE(loop.uncommittedTurn);
    // The move waits as an uncommitted turn holding just this one step.
    EXPECT_EQ(loop.uncommittedTurn->turns.size(), 1U);
}

TEST_F(ReleasedKeysTest, AreNotThereWithoutTheDevelopersMode) {
    EXPECT_FALSE(Engine::Scene::Find<Cheat>());
    EXPECT_FALSE(Engine::Scene::Find<UITest>());
    Press(Key::F1);
    Frames(30);
    EXPECT_EQ(SignedIn(), "");
}
