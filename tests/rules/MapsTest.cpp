/*
 * Follows a map from its text to a playable state and then tests the catalogue of maps itself.
 * Parser::Load sorts the characters into lists of positions, LoadPlayfield turns them into squares
 * and pieces, and SOFields supplies the maps on offer. The catalogue maps must treat both sides
 * alike, and bots playing each other must bring enough matches to an end on each of them.
 */
#include "engine/core/Errors.h"
#include "kit/QxRandomHelper.h"
#include "rules/Parser.h"
#include "rules/Positions.h"
#include "rules/SOFields.h"
#include "rules/VornAi.h"

#include <gmock/gmock.h>

#include <climits>

using namespace VornCore;
using testing::ElementsAre;
using Positions = std::vector<Vector2i>;

namespace {

/// The map as the other side would find it: mirrored top to bottom, or turned by half a turn.
bool IsSameForBothSides(const DataField& map, bool isTurned) {
    // 6 is the last index on a board of 7 by 7, the size this needs: (1,0) goes to (1,6) when
    // mirrored and to (5,6) when turned.
    const auto mirror = [&](Vector2i pos) { return Vector2i{isTurned ? 6 - pos.x : pos.x, 6 - pos.y}; };
    const auto match = [&](const Positions& a, const Positions& b) {
        Positions mirrored;
        std::ranges::transform(a, std::back_inserter(mirrored), mirror);
        return std::ranges::is_permutation(mirrored, b);
    };
    return match(map.Start0, map.Start1) && match(map.Finish0, map.Finish1) && match(map.Blocker, map.Blocker) &&
           match(map.Empty, map.Empty);
}

bool BotsFinish(const MapText& map, std::array<AIType, 2> styles) {
    Gameplay gameplay = Driving(Position(map.text));
    while (!gameplay.CalculateOutcome().isFinished && gameplay.History.size() < 150) {
        // An even number of turns played picks the first style, an odd one the second. value()
        // throws if no turn is found.
        gameplay.ApplyTurn(VornAi::PickBestTurn(gameplay, styles[gameplay.History.size() % 2]).value(), false);
    }
    return gameplay.CalculateOutcome().isFinished;
}

} // namespace

TEST(MapText, IsReadFromTheBottomRowUpwards) {
    // Blank lines and outer spaces drop out. 1 and 2 are pieces, 3 and 4 goals, 5 to 8 a piece on
    // a goal, 9 a blocker and x a hole; capital X and é end up in no list. The 1 after the gap in
    // the middle row lies beyond the width of 4.
    const DataField map = Parser::Load("\n  9xXé\r\n \t\r\n5678 1\n1234\n\n");

    EXPECT_EQ(map.Size, (Vector2i{4, 3}));
    EXPECT_EQ(map.Start0, (Positions{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(map.Start1, (Positions{{1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(map.Finish0, (Positions{{2, 0}, {0, 1}, {2, 1}}));
    EXPECT_EQ(map.Finish1, (Positions{{3, 0}, {1, 1}, {3, 1}}));
    EXPECT_EQ(map.Blocker, (Positions{{0, 2}}));
    EXPECT_EQ(map.Empty, (Positions{{1, 2}}));

    EXPECT_THROW(Parser::Load(" \n\r\n"), std::out_of_range);
    // A row shorter than the one above it is refused.
    EXPECT_THROW(Parser::Load("000\n00"), std::out_of_range);
}

TEST(MapText, BecomesAStateWithTheLostPiecesLast) {
    const GameState state = LoadPlayfield("small", "9x0\n761", 2, 1);
    // The last two arguments above ask for two lost pieces of the first side and one of the
    // second; they lie at (0,0), out of the game.
    constexpr Piece lost0{Owner::Player0, {0, 0}, true};

    EXPECT_THAT(state.pieces,
                ElementsAre(Piece{Owner::Player0, {1, 0}}, Piece{Owner::Player0, {2, 0}}, Piece{Owner::Player1, {0, 0}},
                            lost0, lost0, Piece{Owner::Player1, {0, 0}, true}));
    using enum FieldType;
    EXPECT_TRUE(std::ranges::equal(
        state.Squares(), std::array{FinishPlayer0, FinishPlayer1, Normal, Blocker, Empty, Normal}, {}, &Field::type));
    EXPECT_THROW(LoadPlayfield("", "12", -1, 1), Engine::ArgumentOutOfRangeError);
    // The sum of these two counts would not fit an int.
    EXPECT_THROW(LoadPlayfield("", "12", INT_MAX, INT_MAX), Engine::ArgumentOutOfRangeError);
}

TEST(Catalogue, StartsWithTheOpenBoardAndOffersOnlyActiveMaps) {
    SOFields catalogue = SOFields::Load();
    EXPECT_EQ(GameState::ToJson(Position(catalogue.Fields.at(0).text)), GameState::ToJson(Position(Opening)));
    EXPECT_EQ(catalogue.Default.text, catalogue.Fields[0].text);
    EXPECT_GE(catalogue.ActiveFields().size(), 6u);

    // Maps past the end of the flags are not offered.
    catalogue.IsActive = {false, true};
    EXPECT_THAT(catalogue.ActiveFields(), ElementsAre(testing::Field(&MapText::name, catalogue.Fields[1].name)));
}

TEST(Catalogue, EveryMapIsFair) {
    for (const auto& [name, text] : SOFields::Load().Fields) {
        const DataField map = Parser::Load(text);
        EXPECT_EQ(map.Size, (Vector2i{7, 7})) << name;
        // The symmetry test below then gives the other side ten pieces as well.
        EXPECT_EQ(map.Start0.size(), 10u) << name;
        EXPECT_TRUE(IsSameForBothSides(map, false) || IsSameForBothSides(map, true)) << name;
    }
}

TEST(Catalogue, BotsFinishMostMatchesOnEveryMap) {
    QxRandomHelper::Seed(1);
    for (const MapText& map : SOFields::Load().Fields) {
        int finished = 0;
        for (int pairing = 0; pairing < 16; ++pairing) {
            // Pairing 6 gives styles 1 and 2, and pairing 9 the same two with the seats swapped.
            finished += BotsFinish(map, {static_cast<AIType>(pairing / 4), static_cast<AIType>(pairing % 4)}) ? 1 : 0;
        }
        // Two bots can repeat a position for ever.
        EXPECT_GE(finished, 12) << map.name;
    }
}
