/*
 * Drives the bag's self-test through one frame and its public calls directly, checking both the
 * log and the balls left. The seeded run covers a full bag and the refill after it. The misuse
 * test goes through a draw before setup, an empty setup and a repeated setup in that order, since
 * each step builds on the state left by the one before.
 */
#include "devtools/Bag.h"

#include "kit/QxRandomHelper.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>

using Engine::LogType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

class BagTest : public EngineTest {};

} // namespace

TEST_F(BagTest, ItsSelfTestDrawsFiveOfEachColourBeforeItRefills) {
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
        QxRandomHelper::Seed(seed);
        const auto bag = Spawn<Bag>();
        bag->IsTestActive = true;
        Frame();

        const std::vector<std::string> lines = log.Take(LogType::Log);
        // Thirteen lines are the heading, eleven draws and the closing rule, so indices 1 to 10
        // hold the first full bag and index 11 the draw after the refill.
        ASSERT_EQ(lines.size(), 13U);
        EXPECT_EQ(lines.front(), "--------- Bag Test ---------");
        EXPECT_EQ(lines.back(), "----------------------------");
        EXPECT_EQ(std::count(lines.begin() + 1, lines.begin() + 11, "black"), 5) << seed;
        EXPECT_EQ(std::count(lines.begin() + 1, lines.begin() + 11, "white"), 5) << seed;
        EXPECT_TRUE(lines[11] == "black" || lines[11] == "white") << lines[11];
        // The refill put ten back; the eleventh draw took one.
        EXPECT_EQ(bag->bag.size(), 9U);
        Engine::Destroy(&bag->Object());
        Frame();
    }
}

TEST_F(BagTest, MisuseIsLoggedAndAnEmptyBagRaises) {
    const auto bag = Spawn<Bag>();
    EXPECT_THAT([&] { bag->Draw(); }, ThrowsMessage<std::runtime_error>(HasSubstr("the bag is empty")));
    EXPECT_THAT(log.Take(LogType::Error), ElementsAre("Please call setup first."));

    bag->Setup(0, 0);
    EXPECT_THAT([&] { bag->Draw(); }, ThrowsMessage<std::runtime_error>(HasSubstr("0 black and 0 white")));

    bag->Setup(1, 0);
    EXPECT_THAT(log.Take(LogType::Error), ElementsAre("This bag has already been set up."));
    // The second setup is logged as an error yet still takes effect. With one black ball, the
    // second draw can succeed only because the bag refills.
    EXPECT_EQ(bag->Draw(), "black");
    EXPECT_EQ(bag->Draw(), "black");
}
