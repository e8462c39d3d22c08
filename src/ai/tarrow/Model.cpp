/*
 * Scores game states with one small network per player and trains both by self-play. A state is
 * encoded as numbers, passed through the hidden layers and squashed into a score. Training sizes
 * the networks from a fresh state if there are none, then alternates between playing a batch of
 * games with fixed weights and learning from the shuffled records, and writes one file at the end.
 * The forward pass reads cached row sums instead of the weights, so code that changes weights must
 * bring those sums up to date before the next pass.
 */
#include "ai/tarrow/Model.h"

#include "ai/tarrow/detail/Network.h"
#include "ai/tarrow/detail/Settings.h"
#include "engine/core/Log.h"

#include <fmt/chrono.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace Tarrow {

using Detail::Network;

/// One position of a self-play game, as it was when played.
struct Model::Record {
    // The encoded state is held by value, so a record outlives the game tree it came from, which
    // is freed when its game ends.
    std::vector<int> input;
    double target = 0;
    int playerIndex = 0;
};

namespace {

constexpr const char* DefaultSettings = "Assets/Tarrow/DefaultSettings.xml";
constexpr const char* ModelDefaultSettings = "Assets/Tarrow/Default Settings.xml";

std::uint64_t SeedFrom(RandomGenerator& generator) {
    // The factor is 2^53, so the product stays below the limit up to which a double holds every
    // whole number exactly, and the cast cannot overflow.
    return static_cast<std::uint64_t>(generator.Unit() * 9007199254740992.0);
}

} // namespace

Model::Model() {
    parseXML(ModelDefaultSettings);
}

Model::Model(const std::string& file) {
    // The extension may stand anywhere in the name and ".xml" is tested first, so "a.model.xml" is
    // read as settings.
    if (file.find(".xml") != std::string::npos) {
        parseXML(file);
    } else if (file.find(".model") != std::string::npos) {
        parseModel(file);
        parseXML(DefaultSettings);
    } else {
        parseXML(DefaultSettings);
        Engine::Log::Error("Tarrow: Error: File supplied was neither a model or xml file. Constucting an empty model "
                           "with default settings");
    }
}

Model::Model(const std::string& modelfile, const std::string& settingsFile) {
    parseXML(settingsFile);
    parseModel(modelfile);
}

// Defined here because the header only forward-declares Network, and destroying the unique_ptr
// members needs the complete type.
Model::~Model() = default;

double Model::sig(double x) {
    // An input of 0 gives 0.5. For a very negative x the exponential may become infinite, and the
    // quotient is then 0.
    return 1.0 / (std::exp(-x) + 1.0);
}

double Model::tanH(double x) {
    // This form equals tanh, so 0 maps to 0 and the slope can be computed from the result f alone
    // as 1 - f * f, which backpropagate relies on.
    return 2.0 / (std::exp(-2.0 * x) + 1.0) - 1.0;
}

// With 2 piece types and stateRep {1, 0, 4} the result has 6 elements: code 1 sets element 0 to 1,
// code 0 leaves its place at zero, and code 4 sets element (4 - 2 - 1) * 3 + 2 = 5 to -1. Codes
// outside 1 to 2 * k leave no mark.
std::vector<int> Model::preprocess(const AIState& state) {
    const std::size_t m = state.stateRep.size();
    const int k = std::max(state.numbPieceTypes, 0);
    std::vector<int> x(static_cast<std::size_t>(k) * m, 0);
    for (std::size_t j = 0; j < m; ++j) {
        const int code = state.stateRep[j];
        if (code >= 1 && code <= k) {
            x[static_cast<std::size_t>(code - 1) * m + j] = 1;
        } else if (code > k && code <= 2 * k) {
            // The other side's piece of the same type: without it, the network would see only one side.
            x[static_cast<std::size_t>(code - k - 1) * m + j] = -1;
        }
    }
    return x;
}

void Model::parseXML(const std::string& file) {
    using namespace Detail;
    const ReadResult result = ReadSettings(file, "DeepLearningSettings", Where::BelowRoot,
                                           {{"Alpha", Single{&alpha}},
                                            {"MaxForwardItters", &maxForwardIters},
                                            {"NumbHiddenLayers", &numbHiddenLayers},
                                            {"Normalisation", &normVal},
                                            {"DrawScore", &drawReward},
                                            {"ConfidenceThreshold", &confThreshold}});
    if (result == ReadResult::Ok) {
        return;
    }
    // All six values are reset together, so after a failed read the model does not run on a
    // mixture of file values and defaults.
    alpha = 0.01;
    maxForwardIters = 64;
    numbHiddenLayers = 1;
    normVal = 0.05;
    drawReward = 0.5;
    confThreshold = 0.8;
    constexpr const char* values = "Default settings values used (Alpha = 0.01, MaxForwardItters=64, "
                                   "NumbHiddenLayers=1, Normalisation=0.05, DrawSore=0.5, ConfidenceThreshold=0.8). "
                                   "File:";
    if (result == ReadResult::MissingFile) {
        Engine::Log::Warning("Tarrow: Error: Could not find file when constructing Model. {}{}", values, file);
    } else {
        Engine::Log::Warning("Tarrow: Error reading settings file when constructing Model. {}{}", values, file);
    }
}

void Model::parseModel(const std::string& file) {
    std::ifstream stream(Detail::ResolvePath(file));
    if (!stream) {
        Engine::Log::Error("Tarrow: Error, could not find file. Could not initalise model. Please check "
                           "file/filepath. File:{}",
                           file);
        return;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(std::move(line));
    }
    int L = 0;
    int H = 0;
    // Limits that keep the sizes below from overflowing; a real model is far smaller.
    constexpr int MaxInput = 1 << 16;
    constexpr int MaxLayers = 1 << 10;
    // The conditions run in this order so that a line is parsed only when it exists. LineCount
    // below is reached only with both numbers in range.
    const bool isShaped = lines.size() >= 2 && Detail::ParseNumber(lines[0], L) && Detail::ParseNumber(lines[1], H) &&
                          L >= 1 && L <= MaxInput && H >= 1 && H <= MaxLayers;
    if (!isShaped ||
        lines.size() < 2 + 2 * Network::LineCount(static_cast<std::uint64_t>(L), static_cast<std::uint64_t>(H))) {
        Engine::Log::Error("Tarrow: Error reading model file, perhaps it is malformed. Could not initalise model. "
                           "File path:{}",
                           file);
        return;
    }
    // The model is first changed here, so a file rejected by the checks above leaves existing
    // networks and sizes as they were.
    lengthOfInput = L;
    numbHiddenLayers = H;
    player0Network = std::make_unique<Network>(L, H, 0);
    player1Network = std::make_unique<Network>(L, H, 1);
    tempHiddenLayers.assign(static_cast<std::size_t>(H) * L, 0.0);
    try {
        // The first network returns the index of the line after its last one, which is where the
        // second network's numbers begin.
        const std::size_t end = player0Network->readFromFile(lines, 2);
        player1Network->readFromFile(lines, end);
    } catch (const std::invalid_argument&) {
        // A bad number makes readFromFile throw before it rebuilds its row sums, so they are
        // recomputed here to agree with the weights now held.
        player0Network->refresh();
        player1Network->refresh();
        Engine::Log::Error("Tarrow: Error reading model file, perhaps it is malformed. Could not initalise model. "
                           "File path:{}",
                           file);
    }
}

void Model::writeModel(const std::filesystem::path& path) const {
    std::ofstream writer(path, std::ios::trunc);
    // The layer count comes from the network, not from the model's setting, because it must match
    // the number of layers writeToFile puts out; parseModel sizes its networks from it.
    writer << lengthOfInput << '\n' << player0Network->numbHiddenLayers << '\n';
    player0Network->writeToFile(writer);
    player1Network->writeToFile(writer);
    // Buffered output may fail only when it is flushed, so the stream is checked after that and
    // not after each write.
    if (!writer.flush()) {
        throw std::runtime_error("could not write the model file " + path.string());
    }
}

const Network& Model::networkFor(int playerIndex) const {
    return playerIndex == 0 ? *player0Network : *player1Network;
}

Network& Model::networkFor(int playerIndex) {
    return playerIndex == 0 ? *player0Network : *player1Network;
}

// Fills a buffer chosen by the caller, so evaluate can use the model's scratch space while
// backpropagate keeps its own. Neuron n depends only on neuron n of the layer below, so with
// cached row sums a layer costs L steps instead of L * L.
void Model::forward(const Network& network, const std::vector<double>& x, std::vector<double>& layers) const {
    const std::size_t L = lengthOfInput;
    const std::size_t H = std::max(numbHiddenLayers, 1);
    // Checked before any indexing, since a larger count would read past the end of the network's
    // row sums and biases.
    if (static_cast<int>(H) > network.numbHiddenLayers) {
        throw std::out_of_range(
            fmt::format("the model computes with {} hidden layers, its network holds {}", H, network.numbHiddenLayers));
    }
    layers.resize(H * L);
    for (std::size_t n = 0; n < L; ++n) {
        layers[n] = tanH(x[n] * network.rowSums[n] + network.biasH[n]);
    }
    for (std::size_t l = 1; l < H; ++l) {
        for (std::size_t n = 0; n < L; ++n) {
            // With L = 3, neuron 2 of layer 1 sits at index 5 and takes its input from index 2,
            // the same neuron one layer down.
            const std::size_t at = l * L + n;
            layers[at] = tanH(layers[at - L] * network.rowSums[at] + network.biasH[at]);
        }
    }
}

double Model::evaluate(const AIState& state) {
    if (!player0Network || player0Network->wH.empty()) {
        return 0;
    }
    const std::vector<int> x = preprocess(state);
    // The forward pass reads exactly lengthOfInput elements, so a state from a board of another
    // size or with another number of piece types must be refused here.
    if (x.size() != static_cast<std::size_t>(lengthOfInput)) {
        throw std::length_error(fmt::format("the model takes inputs of length {}, not {}", lengthOfInput, x.size()));
    }
    const Network& network = networkFor(state.playerIndex);
    if (network.wH.empty()) {
        Engine::Log::Error("Tarrow: Error, Network was not created correctly and has no weights.");
    } else {
        input.assign(x.begin(), x.end());
        forward(network, input, tempHiddenLayers);
    }
    const std::size_t L = lengthOfInput;
    // The rows lie one after another, so with 2 layers of 3 neurons the top layer starts at index
    // 3.
    const std::size_t last = (static_cast<std::size_t>(std::max(numbHiddenLayers, 1)) - 1) * L;
    double sum = 0;
    for (std::size_t n = 0; n < L && last + n < tempHiddenLayers.size() && n < network.wOut.size(); ++n) {
        sum += tempHiddenLayers[last + n] * network.wOut[n];
    }
    return sig(sum + network.biasOut);
}

bool Model::validateAIState(const AIState* state) {
    if (state == nullptr) {
        return false;
    }
    if (state->stateRep.empty()) {
        Engine::Log::Error("Tarrow: Error, state or stateRep from State Creator is null, are you instantiating "
                           "correctly? Terminating");
    }
    if (state->numbPieceTypes == 0) {
        Engine::Log::Error("Tarrow: Error, numbPieceTypes from State Creator is 0, are you instantiating correctly? "
                           "Terminating");
    }
    return !state->stateRep.empty() && state->numbPieceTypes > 0;
}

int Model::train(int gamesPerEpisode, int episodes, const StateCreator& sc) {
    if (gamesPerEpisode <= 0 || episodes <= 0) {
        Engine::Log::Error("Tarrow Error: Games per episode or Episodes is < 1, terminating.");
        return -1;
    }
    if (!sc) {
        Engine::Log::Error("Tarrow Error: State Creator is null, terminating.");
        return -1;
    }
    // Networks that were loaded or trained earlier are kept, so a further call continues from
    // their weights.
    if (lengthOfInput == 0) {
        // The temporary state lives until the condition has been evaluated, so the raw pointer
        // stays valid during the check. A null state also fails it.
        if (!validateAIState(sc().get())) {
            Engine::Log::Error("Tarrow Error: State failed validation, terminating.");
            return -1;
        }
        lengthOfInput = static_cast<int>(preprocess(*sc()).size());
        // The two networks take successive draws as seeds, so they start from different sequences,
        // and the order of these lines matters for repeating a seeded run.
        player0Network = std::make_unique<Network>(lengthOfInput, numbHiddenLayers, 0, SeedFrom(randGen));
        player1Network = std::make_unique<Network>(lengthOfInput, numbHiddenLayers, 1, SeedFrom(randGen));
        // Network raises a count below 1 to 1. Copying it back keeps the model's setting and the
        // scratch size in line with the network.
        numbHiddenLayers = player0Network->numbHiddenLayers;
        tempHiddenLayers.assign(static_cast<std::size_t>(numbHiddenLayers) * lengthOfInput, 0.0);
    }
    for (int e = 1; e <= episodes; ++e) {
        const double cost = trainingEpisode(gamesPerEpisode, sc);
        Engine::Log::Info("Tarrow: Training Episode {} of {} complete. Avg cost: {}", e, episodes, cost);
    }
    const std::time_t now = std::time(nullptr);
    const std::string name = fmt::format("Model_{:%H.%M.%S_%d.%m.%Y}.model", fmt::localtime(now));
    // Written once, after the last episode, so an exception during play or learning leaves no file
    // from this call.
    writeModel(outputFolder / name);
    return 1;
}

double Model::trainingEpisode(int gamesPerEpisode, const StateCreator& sc) {
    std::vector<Record> records;
    for (int game = 0; game < gamesPerEpisode; ++game) {
        playForward(sc, records);
    }
    // A game is recorded from its end back to its start, so in the order of play the last steps of an episode would
    // all be the opening of its last game, and the opening's score would follow whoever won that one game.
    for (std::size_t k = records.size(); k > 1; --k) {
        std::swap(records[k - 1], records[static_cast<std::size_t>(randGen.Below(k))]);
    }
    return backpropagate(records);
}

// Plays one game from a fresh root and appends its positions to the records. The weights stay
// fixed meanwhile, as learning starts only after all games of the episode.
void Model::playForward(const StateCreator& sc, std::vector<Record>& records) {
    const std::unique_ptr<AIState> root = sc();
    AIState* s = root.get();
    for (int j = 0;;) {
        // Matters for a root that is already decided. Later states had their winner checked before
        // they became s.
        if (s->getWinner() >= 0) {
            record(s, false, records);
            return;
        }
        AIState::Children& list = s->generateChildren();
        ++j;
        // The count rises before the test, so a limit of 64 allows 63 moves and the 64th expansion
        // ends the game as a draw. A state without children counts as a draw too.
        if (j >= maxForwardIters || list.empty()) {
            record(s, true, records);
            return;
        }
        for (const auto& node : list) {
            node->stateScore = evaluate(*node);
        }
        const std::vector<AIState*> sorted = AIState::mergeSort(AIState::View(list));
        AIState* taken = nullptr;
        // Goes from the best score down and accepts each child with its score as the probability,
        // capped so that even a confident network still explores. With a cap of 0.8 and two
        // undecided children scored 0.9 and 0.5, the best is taken with 0.8, the second with 0.2 *
        // 0.5 = 0.1, and the remaining 0.1 falls back to the best. A winning child is accepted
        // once the walk reaches it.
        for (auto k = sorted.rbegin(); k != sorted.rend() && taken == nullptr; ++k) {
            const double p = std::min((*k)->stateScore.value_or(0.0), confThreshold);
            if (randGen.Unit() < p || (*k)->getWinner() == (*k)->playerIndex) {
                taken = *k;
            }
        }
        if (taken == nullptr) {
            taken = sorted.back();
        }
        if (const int winner = taken->getWinner(); winner >= 0) {
            if (winner == 2) {
                record(s, true, records);
                return;
            }
            // The result must be tallied before record runs, because record derives its targets
            // from the wins and losses stored in the nodes.
            if (winner == taken->playerIndex) {
                taken->addWin();
            } else {
                taken->addLoss();
            }
            record(s, false, records);
            return;
        }
        s = taken;
    }
}

void Model::record(AIState* x, bool isDraw, std::vector<Record>& records) {
    // Stops before the root, which no move led to, so a game that ends at its root adds nothing.
    // Without a draw, equal wins and losses give target 0.
    for (; x->parent != nullptr; x = x->parent) {
        records.push_back({.input = preprocess(*x),
                           .target = isDraw ? drawReward : (x->wins > x->losses ? 1.0 : 0.0),
                           .playerIndex = x->playerIndex});
    }
}

double Model::backpropagate(const std::vector<Record>& records) {
    // Possible when every game ended at its root; the average below would otherwise divide by
    // zero.
    if (records.empty()) {
        return 0;
    }
    const std::size_t L = lengthOfInput;
    const std::size_t H = std::max(numbHiddenLayers, 1);
    std::vector<double> x(L);
    std::vector<double> hidden;
    std::vector<double> back(L);
    std::vector<double> back2(L);
    double totalError = 0;
    for (const Record& entry : records) {
        Network& network = networkFor(entry.playerIndex);
        // Each step starts from the network as the steps before left it; a whole episode of steps computed from the
        // scores of play would all push the same way, and overshoot.
        x.assign(entry.input.begin(), entry.input.end());
        forward(network, x, hidden);
        const double* top = &hidden[(H - 1) * L];
        double sum = network.biasOut;
        for (std::size_t n = 0; n < L; ++n) {
            sum += top[n] * network.wOut[n];
        }
        const double o = sig(sum);
        // The step follows the signed error; the cost reports its size.
        const double error = entry.target - o;
        totalError += std::abs(error);
        // The factor o * (1 - o) is the slope of sig. For target 1 and o = 0.8, delta is 0.2 *
        // 0.16 = 0.032; with alpha 0.01 and normVal 0.05 the decay is 0.000048, so the step is
        // 0.00032 - 0.000048 = 0.000272.
        const double delta = error * o * (1 - o);
        // Pulls every output towards the middle, so that no score grows certain on a few games: the gradient of
        // normVal * (o - 0.5)^2, which the hidden layers receive through `back` with the error's.
        const double decay = 2 * alpha * normVal * (o - 0.5) * o * (1 - o);
        const double step = delta * alpha - decay;
        for (std::size_t n = 0; n < L; ++n) {
            // Must precede the update of wOut, because the hidden layers need the gradient for the
            // weights that produced this output.
            back[n] = step * network.wOut[n];
            network.wOut[n] += step * top[n];
        }
        network.biasOut += step;
        // Neuron n of layer l computes tanh(in[n] * S[n] + b[n]), S[n] the sum of its weight row. The step for S[n]
        // is g[n] * in[n], shared out evenly over the row, and the layer below is handed g[n] * S[n].
        for (std::size_t l = H; l-- > 0;) {
            for (std::size_t n = 0; n < L; ++n) {
                const std::size_t at = l * L + n;
                const double f = hidden[at];
                const double g = back[n] * (1 - f * f);
                const double in = l > 0 ? hidden[at - L] : x[n];
                // Uses the row sum from the forward pass, so it has to come before the sum is
                // changed below.
                back2[n] = g * network.rowSums[at];
                const double share = g * in / static_cast<double>(L);
                for (std::size_t p = 0; p < L; ++p) {
                    network.weight(static_cast<int>(l), static_cast<int>(n), static_cast<int>(p)) += share;
                }
                // Keeps the cached sum equal to its row without adding the row up again. With L =
                // 4 and g * in = 0.02, each weight grows by 0.005 and the sum by 0.02.
                network.rowSums[at] += g * in;
                network.biasH[at] += g;
            }
            // What this layer hands down becomes the input of the layer below, and the old buffer
            // is reused for the next results.
            std::swap(back, back2);
        }
    }
    // The sums were updated step by step and gather rounding differences, so they are rebuilt from
    // the weights, as they would be after loading the saved file.
    player0Network->refresh();
    player1Network->refresh();
    return totalError / static_cast<double>(records.size());
}

} // namespace Tarrow
