#pragma once

#include "ai/tarrow/AIState.h"
#include "ai/tarrow/RandomGenerator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarrow {

namespace Detail {
struct Network;
} // namespace Detail

/// The value network: scores a node in (0, 1) for the player whose move led to it, with one network per player
/// index, and trains both by self-play. For input x of length L and H hidden layers,
///
///     h0[n] = tanh(x[n] * sum_p w0[n, p] + b0[n])      hl[n] = tanh(h(l-1)[n] * sum_p wl[n, p] + bl[n])
///     score = sig(sum_n h(H-1)[n] * wOut[n] + biasOut)
///
/// One model serves one evaluation at a time: it writes its scratch activations.
class Model {
public:
    /// Returns a new root, without parent, for each self-play game.
    using StateCreator = std::function<std::unique_ptr<AIState>()>;

    /// Settings from "Assets/Tarrow/Default Settings.xml"; no networks, so every score is 0.
    Model();
    /// A settings file (".xml"), or a model file (".model") whose layer count the default settings then replace.
    explicit Model(const std::string& file);
    /// Settings first, then the model file, whose layer count stands.
    Model(const std::string& modelfile, const std::string& settingsFile);
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    /// 0 without networks. Raises for an input of another length than L, and when the model asks for more hidden
    /// layers than its networks hold.
    double evaluate(const AIState& state);

    /// Plays `episodes` times `gamesPerEpisode` games, learns after each episode, and writes the model file
    /// "Model_HH.mm.ss_dd.MM.yyyy.model" into `outputFolder`. 1 after writing it, -1 when it refuses to start.
    int train(int gamesPerEpisode, int episodes, const StateCreator& sc);

    /// Makes the model's draws, and the initial weights of networks it creates, repeatable.
    void Seed(std::uint64_t seed) { randGen.Seed(seed); }

    static double sig(double x);
    static double tanH(double x);
    /// k blocks of m, k = `numbPieceTypes`: element b * m + j is 1 where `stateRep`[j] is b + 1, and -1 where it is
    /// k + b + 1, the other side's piece of that type.
    static std::vector<int> preprocess(const AIState& state);

    std::unique_ptr<Detail::Network> player0Network;
    std::unique_ptr<Detail::Network> player1Network;
    int maxForwardIters = 64;
    /// L; 0 while there is no network.
    int lengthOfInput = 0;
    double alpha = 0.01;
    double normVal = 0.05;
    double confThreshold = 0.8;
    double drawReward = 0.5;
    int numbHiddenLayers = 1;
    /// Where `train` writes its file: the working directory unless set.
    std::filesystem::path outputFolder = ".";

private:
    struct Record;

    void parseXML(const std::string& file);
    void parseModel(const std::string& file);
    void writeModel(const std::filesystem::path& path) const;
    static bool validateAIState(const AIState* state);

    /// The activations for `x` into `layers`, H rows of L.
    void forward(const Detail::Network& network, const std::vector<double>& x, std::vector<double>& layers) const;
    const Detail::Network& networkFor(int playerIndex) const;
    Detail::Network& networkFor(int playerIndex);

    double trainingEpisode(int gamesPerEpisode, const StateCreator& sc);
    void playForward(const StateCreator& sc, std::vector<Record>& records);
    void record(AIState* x, bool isDraw, std::vector<Record>& records);
    double backpropagate(const std::vector<Record>& records);

    RandomGenerator randGen;
    std::vector<double> tempHiddenLayers;
    std::vector<double> input;
};

} // namespace Tarrow
