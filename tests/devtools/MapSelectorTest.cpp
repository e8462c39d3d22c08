/*
 * Tests the weighted choice of the next board at three levels: the rate of a single entry, a long
 * self-test read back from its log, and the errors when nothing can be chosen. A pick changes the
 * entries, raising the play count and moving the mark for the board started last, so each pick
 * affects the next. The self-test is seeded to make its long run repeatable.
 */
#include "devtools/MapSelector.h"

#include "kit/QxRandomHelper.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <map>

using Engine::LogType;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Entry = MapSelector::MapEntry;

namespace {

class MapSelectorTest : public EngineTest {};

/// The board named in a line that an entry printed.
std::string IdIn(const std::string& line) {
    EXPECT_TRUE(line.starts_with("Map: ")) << line;
    // The id runs from the fifth character to the next space, so "Map: map1 played: 3" gives
    // "map1". An id containing a space would be cut short.
    return line.substr(5, line.find(' ', 5) - 5);
}

} // namespace

TEST_F(MapSelectorTest, RatesFavourBoardsPlayedLess) {
    // A board never played rates 99, otherwise the rate is one divided by its plays. A veto or
    // having been started last gives 0, whatever the count.
    const struct {
        Entry Board;
        float Rate;
    } cases[] = {
        {{"new", 0, false, false}, 99},          {{"once", 1, false, false}, 1},  {{"twice", 2, false, false}, 0.5f},
        {{"thrice", 3, false, false}, 1 / 3.0f}, {{"vetoed", 0, true, false}, 0}, {{"last", 1, false, true}, 0},
    };
    for (const auto& [board, rate] : cases) {
        EXPECT_FLOAT_EQ(MapSelector::Rate(board), rate) << board.id;
    }
}

TEST_F(MapSelectorTest, ItsSelfTestNeverChoosesAVetoedBoardOrTheLastOneAgain) {
    QxRandomHelper::Seed(7);
    const auto selector = Spawn<MapSelector>();
    selector->IsTestActive = true;
    Frame();

    const std::vector<std::string> lines = log.Take(LogType::Log);
    ASSERT_EQ(lines.size(), 1U + 6 + 1 + 2001 + 1 + 6 + 1);
    EXPECT_EQ(lines[0], "--------- Map Selector Test ---------");
    EXPECT_EQ(lines[1], "Map: map1 played: 3 vetoed: False startedLast: False");
    EXPECT_EQ(lines[5], "Map: map5 played: 2 vetoed: False startedLast: True");
    const std::string dashes = "-------------------------------------";
    EXPECT_EQ(lines[7], dashes);
    EXPECT_EQ(lines[2009], dashes);
    EXPECT_EQ(lines.back(), dashes);

    std::map<std::string, int> chosen;
    // The listing before the picks marks map5 as started last, so the first pick must already
    // avoid it.
    std::string last = "map5";
    for (std::size_t i = 8; i < 2009; ++i) {
        const std::string id = IdIn(lines[i]);
        EXPECT_NE(id, last) << "pick " << i - 8;
        // The line is printed after the pick has been recorded, so it shows the chosen board as
        // the last one.
        EXPECT_THAT(lines[i], HasSubstr("startedLast: True"));
        ++chosen[id];
        last = id;
    }
    EXPECT_EQ(chosen.count("map2") + chosen.count("map3"), 0U);
    int total = 0;
    for (const Entry& entry : selector->maps) {
        total += entry.timesPlayed;
        EXPECT_EQ(entry.startedLast, entry.id == last) << entry.id;
    }
    // The boards begin with 15 plays between them, and each of the 2001 picks adds one.
    EXPECT_EQ(total, 3 + 3 + 3 + 1 + 2 + 3 + 2001);
}

TEST_F(MapSelectorTest, RaisesWhenNoBoardMayBeChosen) {
    MapSelector& selector = *Spawn<MapSelector>();
    EXPECT_THAT([&] { selector.PickMapRandomWeighted(); },
                ThrowsMessage<std::runtime_error>(HasSubstr("there is no board to choose")));
    selector.maps = {{"vetoed", 1, true, false}, {"last", 1, false, true}};
    EXPECT_THAT([&] { selector.PickMapRandomWeighted(); },
                ThrowsMessage<std::runtime_error>(HasSubstr("each of the 2 is vetoed or was started last")));
    // The others weigh nothing, so this board is certain to be picked even at a rate of one fifth.
    selector.maps.emplace_back("free", 5, false, false);
    EXPECT_EQ(selector.PickMapRandomWeighted().id, "free");
}
