/*
 * Checks the model from end to end: how a board becomes inputs, how weights give a score, which
 * model files are refused, and what training learns and writes. Several tests write a small text
 * file into a temporary folder, build a Model from it and compare its scores and the captured log
 * lines with values worked out by hand. Training draws its starting positions from a creator
 * function, and its cost per episode is read back from the log.
 */
#include "ai/tarrow/Model.h"

#include "NoughtsAndCrosses.h"
#include "ai/tarrow/detail/Network.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <regex>

using namespace Tarrow;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const Model::StateCreator EmptyBoard = [] { return NoughtsAndCrosses::From("... ... ...", 0); };

// The temporary stream is destroyed at the end of its statement, so the text is on disk before the
// path goes back to a caller that opens it at once.
std::filesystem::path Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

// The marker "Avg cost: " is ten characters long, hence the offset, and stod stops at the first
// character that cannot belong to the number.
std::vector<double> Costs(LogCapture& log) {
    std::vector<double> costs;
    for (const std::string& line : log.Take(Engine::LogType::Log)) {
        if (const auto at = line.find("Avg cost: "); at != std::string::npos) {
            costs.push_back(std::stod(line.substr(at + 10)));
        }
    }
    return costs;
}

std::string Settings(const std::string& deepLearning) {
    return "<Settings><DeepLearningSettings " + deepLearning + "/></Settings>";
}

} // namespace

// Two piece types over four squares give eight inputs. Squares 1 and 3 hold code 1 and are marked
// in the first block; square 2 holds code 2 and is marked at index 4 + 2 = 6.
TEST(Model, InputsMarkEachCodeInItsOwnBlock) {
    NoughtsAndCrosses state(0, nullptr, 0, {0, 1, 2, 1});
    EXPECT_THAT(Model::preprocess(state), ElementsAre(0, 1, 0, 1, 0, 0, 1, 0));
    // With one type, the other side's pieces count against.
    state.numbPieceTypes = 1;
    EXPECT_THAT(Model::preprocess(state), ElementsAre(0, 1, -1, 1));
    EXPECT_EQ(Model::sig(0), 0.5);
    EXPECT_EQ(Model::tanH(0), 0);
    EXPECT_EQ(Model().evaluate(state), 0);
}

TEST(Model, EvaluatesEachNeuronFromItsOwnInput) {
    // L = 2, H = 2; each weight row sums to a round number, so the score can be checked by hand.
    TempFolder folder;
    // One network takes 4 + 2 + 4 + 2 + 3 = 15 values here, which is why 15 zeros follow for the
    // second.
    std::string text = "2\n2\n"
                       "0.25\n0.25\n-1\n1\n" // layer 0 rows: sums 0.5 and 0
                       "0.1\n-0.2\n"         // layer 0 biases
                       "2\n0\n0\n0\n"        // layer 1 rows: sums 2 and 0
                       "0\n0\n"              // layer 1 biases
                       "1.5\n-2\n0.3\n";     // output weights and bias
    for (int line = 0; line < 15; ++line) {
        text += "0\n"; // the other player's network
    }
    const std::string file = Write(folder.Path / "two.model", text).string();
    Model model(file, "no-settings.xml");
    NoughtsAndCrosses state(0, nullptr, 0, {1, 0});
    state.numbPieceTypes = 1;
    // Each neuron multiplies its row sum by the input at its own index: neuron 0 gets 0.5 * 1 +
    // 0.1 and neuron 1 gets 0 * 0 - 0.2. An ordinary matrix product would give neuron 0 just 0.25
    // + 0.1. The second layer treats h0 and h1 the same way, and the final sigmoid comes to about
    // 0.816.
    const double h0 = std::tanh(0.5 + 0.1);
    const double h1 = std::tanh(-0.2);
    EXPECT_NEAR(model.evaluate(state), 1 / (1 + std::exp(-(std::tanh(2 * h0) * 1.5 + std::tanh(0 * h1) * -2 + 0.3))),
                1e-12);

    model.numbHiddenLayers = 1;
    EXPECT_NEAR(model.evaluate(state), 1 / (1 + std::exp(-(h0 * 1.5 + h1 * -2 + 0.3))), 1e-12);

    // Asking for more layers than the file supplied must throw, not read past the stored weights.
    // The count then goes back to 2, so that the next throw can only come from three inputs
    // meeting a network of two.
    model.numbHiddenLayers = 3;
    EXPECT_THROW(model.evaluate(state), std::out_of_range);
    model.numbHiddenLayers = 2;
    state.stateRep = {1, 0, 0};
    EXPECT_THROW(model.evaluate(state), std::length_error);
}

TEST(Model, AMalformedModelFileLeavesNoNetworks) {
    TempFolder folder;
    LogCapture log;
    // In turn: too few values, dimensions far larger than the values supplied, a size that is not
    // a number, and a negative size. Each must end in one logged error, no networks and a score of
    // 0.
    for (const std::string text : {"2\n1\n0.5\n", "100000\n1000\n1\n", "x\n1\n", "-3\n1\n"}) {
        SCOPED_TRACE(text);
        Model model(Write(folder.Path / "bad.model", text).string(), "no-settings.xml");
        EXPECT_EQ(model.player0Network, nullptr);
        EXPECT_EQ(model.evaluate(NoughtsAndCrosses(0, nullptr, 0, {1, 0})), 0);
        EXPECT_THAT(log.Take(Engine::LogType::Error),
                    ElementsAre(HasSubstr("Tarrow: Error reading model file, perhaps it is malformed.")));
    }
    Model missing((folder.Path / "none.model").string(), "no-settings.xml");
    EXPECT_THAT(log.Take(Engine::LogType::Error), ElementsAre(HasSubstr("Tarrow: Error, could not find file.")));
}

TEST(Model, NothingThatIsNotFiniteReachesTheWeights) {
    TempFolder folder;
    LogCapture log;
    // The first weight row of player 0's network, L = 2; a row whose sum overflows keeps only what summed.
    for (const std::string row : {"nan\n0\n", "inf\n0\n", "-inf\n0\n", "1e308\n1e308\n"}) {
        SCOPED_TRACE(row);
        // The two lines of the row and 16 zeros make the 18 values that two networks of 4 + 2 + 2
        // + 1 need, so the file has the right length and the row alone causes the error.
        std::string text = "2\n1\n" + row;
        for (int line = 0; line < 16; ++line) {
            text += "0\n";
        }
        Model model(Write(folder.Path / "odd.model", text).string(), "no-settings.xml");
        // The reading stops there: the networks stay, with zeros for what was not read.
        ASSERT_NE(model.player1Network, nullptr);
        EXPECT_EQ(model.player1Network->biasOut, 0);
        // The first input is 0, and 0 times an infinite row sum would be NaN. A score of exactly
        // 0.5, the sigmoid of 0, therefore shows that the sum stayed finite.
        NoughtsAndCrosses state(0, nullptr, 0, {0, 1});
        state.numbPieceTypes = 1;
        EXPECT_EQ(model.evaluate(state), 0.5);
        EXPECT_THAT(log.Take(Engine::LogType::Error),
                    ElementsAre(HasSubstr("Tarrow: Error reading model file, perhaps it is malformed.")));
    }
}

TEST(Model, TrainingRefusesWhatItCannotStart) {
    TempFolder folder;
    LogCapture log;
    Model model;
    // The folder is set before the refused runs, so that a file written by one of them would show
    // up in the last check.
    model.outputFolder = folder.Path;
    EXPECT_EQ(model.train(0, 5, EmptyBoard), -1);
    EXPECT_EQ(model.train(5, 5, nullptr), -1);
    EXPECT_EQ(model.train(5, 5,
                          [] {
                              auto state = NoughtsAndCrosses::From("... ... ...", 0);
                              state->numbPieceTypes = 0;
                              return state;
                          }),
              -1);
    EXPECT_THAT(log.Take(Engine::LogType::Error),
                ElementsAre("Tarrow Error: Games per episode or Episodes is < 1, terminating.",
                            "Tarrow Error: State Creator is null, terminating.",
                            HasSubstr("numbPieceTypes from State Creator is 0"),
                            "Tarrow Error: State failed validation, terminating."));
    EXPECT_TRUE(Files(folder.Path).empty());
}

TEST(Model, TrainingLowersTheCostAndWritesAFileThatScoresTheSame) {
    TempFolder folder;
    LogCapture log;
    Model model(Write(folder.Path / "fast.xml", Settings(R"(Alpha="0.1" MaxForwardItters="64" NumbHiddenLayers="1")"
                                                         R"( Normalisation="0.05" DrawScore="0.5")"
                                                         R"( ConfidenceThreshold="0.8")"))
                    .string());
    model.Seed(11);
    model.outputFolder = folder.Path / "out";
    std::filesystem::create_directory(model.outputFolder);
    // Noughts must block the top row, and the game turns on whether they do.
    ASSERT_EQ(model.train(40, 40, [] { return NoughtsAndCrosses::From("XX. .O. .XO", 1); }), 1);

    const std::vector<double> costs = Costs(log);
    ASSERT_EQ(costs.size(), 40u);
    const double first = (costs[0] + costs[1] + costs[2]) / 3;
    const double last = (costs[37] + costs[38] + costs[39]) / 3;
    EXPECT_LT(last, first * 0.5);

    const std::vector<std::filesystem::path> written = Files(model.outputFolder);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(std::regex_match(written[0].filename().string(),
                                 std::regex(R"(Model_\d\d\.\d\d\.\d\d_\d\d\.\d\d\.\d{4}\.model)")));
    std::ifstream file(written[0]);
    // Two header lines, then for both players 18 * 18 weights, 18 biases, 18 output weights and
    // one output bias: 2 + 2 * 361 = 724 lines. The 18 is nine squares times two piece types.
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(file), {}, '\n'), 2 + 2 * (18 * 18 + 18 + 18 + 1));

    Model loaded(written[0].string(), "no-settings.xml");
    const auto root = NoughtsAndCrosses::From("X.. .O. ...", 0);
    // Exact equality requires the file to keep enough digits for a double to survive the trip
    // through text.
    for (const auto& child : root->generateChildren()) {
        EXPECT_EQ(loaded.evaluate(*child), model.evaluate(*child));
    }
}

namespace {

/// A game of one position repeated: each move has one answer, and after `Length` moves the winner is the seat
/// `winner` names, which the test changes from game to game.
class Corridor : public Tarrow::AIState {
public:
    static constexpr int Length = 100;
    static inline int winner = 0;

    Corridor(int pIndex, AIState* parent, int depth) : AIState(pIndex, parent, depth, {1}, 1) {}

    Children& generateChildren() override {
        children.clear();
        // Depths 0 to 99 have one child each and depth 100 has none, so a game lasts 100 moves
        // with the seats alternating.
        if (getWinner() < 0) {
            children.push_back(std::make_unique<Corridor>(1 - playerIndex, this, depth + 1));
        }
        return children;
    }
    int getWinner() override { return depth < Length ? -1 : winner; }
};

} // namespace

TEST(Model, AnEpisodeTeachesWhatItsGamesShareAndNotWhoWonTheLastOne) {
    TempFolder folder;
    LogCapture log;
    Model model(Write(folder.Path / "fast.xml", Settings(R"(Alpha="0.5" MaxForwardItters="1000" NumbHiddenLayers="1")"
                                                         R"( Normalisation="0" DrawScore="0.5")"
                                                         R"( ConfidenceThreshold="0.8")"))
                    .string());
    model.Seed(3);
    model.outputFolder = folder.Path;
    // Each seat wins one of the two games, so every position is worth an even chance to both.
    Corridor::winner = 1;
    // This is one episode of two games. The creator flips the shared winner at each call, so two
    // successive games go to different seats, however often it was called before them.
    ASSERT_EQ(model.train(2, 1,
                          [] {
                              Corridor::winner = 1 - Corridor::winner;
                              return std::make_unique<Corridor>(1, nullptr, 0);
                          }),
              1);
    // A seat's positions all give the same input, so a win and a loss pull on the same output and
    // should settle near their mean. Learning from the last game alone would drive the score
    // towards 0 or 1.
    const Corridor position(0, nullptr, 1);
    EXPECT_NEAR(model.evaluate(position), 0.5, 0.1);
}

TEST(Model, AnEpisodeWithoutRecordsCostsNothing) {
    TempFolder folder;
    LogCapture log;
    Model model;
    model.outputFolder = folder.Path;
    // Crosses have already won here, so the games end before a move and leave nothing to learn
    // from. The cost must still be 0, where a plain mean over no records would be NaN, and
    // training reports success.
    ASSERT_EQ(model.train(3, 1, [] { return NoughtsAndCrosses::From("XXX OO. ...", 1); }), 1);
    EXPECT_THAT(Costs(log), ElementsAre(0));
}

TEST(Model, ANetworkStartsWithinItsBoundAndHasAtLeastOneLayer) {
    LogCapture log;
    const Detail::Network network(4, 0, 0, 5);
    EXPECT_EQ(network.numbHiddenLayers, 1);
    EXPECT_THAT(log.Take(Engine::LogType::Warning), ElementsAre(HasSubstr("less than 1 layer")));
    std::vector<double> all = network.wH;
    all.insert(all.end(), network.biasH.begin(), network.biasH.end());
    all.insert(all.end(), network.wOut.begin(), network.wOut.end());
    all.push_back(network.biasOut);
    for (const double value : all) {
        EXPECT_GE(value, -0.5);
        EXPECT_LT(value, 0.5);
    }
}
