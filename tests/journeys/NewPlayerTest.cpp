#include "backend/TApi.h"
#include "journeys/Journey.h"
#include "widgets/UIModal.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// Through the consent, the sign-up and a match against a bot, to the lobby again after the program's restart.
using NewPlayer = Journey;

} // namespace

TEST_F(NewPlayer, SignsUpPlaysABotAndFindsAccountAndMatchAgainAfterARestart) {
    SignUp(servers.Named("Mira"));
    ASSERT_TRUE(WaitForTheFirstMatches());
    const std::vector<GameList::Entry> first = Matches();
    Tap("Start Another Game");
    ASSERT_TRUE(WaitUntil([] { return Matches().size() == 4; }));
    // The new match is told by its id: its bot may be one of those of the first matches.
    std::string botMatch;
    for (const GameList::Entry& match : Matches()) {
        if (std::ranges::none_of(first, [&](const GameList::Entry& old) { return old.Id == match.Id; })) {
            botMatch = match.Id;
        }
    }
    ASSERT_FALSE(botMatch.empty());
    Snap("matched");

    // The player's own first turn, or the bot's and then the player's.
    WaitForMyTurn(botMatch);
    TapMatch(botMatch);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Snap("match");
    PlayATurn();
    ReturnToLobby();
    Snap("turn-sent");

    RestartGame();
    ASSERT_TRUE(WaitForScreen("Main")) << "the stored session leads past the consent and the sign-up";
    ASSERT_TRUE(WaitUntil([&] { return Matches().size() == 4 && MatchWithId(botMatch); }));
    EXPECT_TRUE(Shows(servers.Named("Mira")));
    Snap("after-restart");

    // To the end: the player gives up. The result waits to be seen on the match, and then stays below.
    TapMatch(botMatch);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Tap("icon-menu");
    ASSERT_TRUE(WaitForScreen("Menu"));
    Tap("give up");
    Snap("give-up");
    Tap("give up");
    ReturnToLobby();
    const GameList::Entry unseen = WaitForMyTurn(botMatch);
    EXPECT_FALSE(unseen.IsLooser) << "shown as waiting until the result was seen";
    TapMatch(botMatch);
    ASSERT_TRUE(WaitForScreen("Playscreen"));
    Snap("result");
    ReturnToLobby();
    ASSERT_TRUE(WaitUntil([&] { return MatchWithId(botMatch) && MatchWithId(botMatch)->IsLooser; }));
    EXPECT_FALSE(IsBusy());
    Snap("lost");
}

TEST_F(NewPlayer, IsToldWhatIsWrongWithTheAccountAndKeepsWhatWasTyped) {
    ASSERT_TRUE(WaitForScreen("InterstitialPrivacy"));
    TapSwitch();
    Tap("accept");
    Tap("Log in");
    Tap("sign up");
    ASSERT_TRUE(WaitForScreen("Registration"));
    Fill("name", "Mi");
    Fill("mail address", "mira@example.org");
    Fill("password, at least 8 characters", "correct horse");
    Fill("password again", "correct horse");
    Tap("sign up");
    ASSERT_TRUE(WaitUntil([] { return ShowsMessage(); }));
    EXPECT_TRUE(Shows("Invalid username. You need at least 3 characters."));
    Snap("short-name");
    Tap("OK");
    EXPECT_EQ(ScreenShown(), "Registration");
    EXPECT_TRUE(Shows("mira@example.org")) << "typed text stays";
}
