#include "ai/tarrow/Model.h"
#include "ai/tarrow/detail/Network.h"
#include "engine/core/Log.h"
#include "fuzz/Fuzzer.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using Tarrow::AIState;
using Tarrow::Model;

namespace {

/// A position of `length` places with one kind of piece, which a model of input length `length` scores.
struct Position : AIState {
    Position(int playerIndex, std::size_t length) : AIState(playerIndex, nullptr, 0, std::vector<int>(length), 1) {
        for (std::size_t j = 0; j < length; j += 2) {
            stateRep[j] = 1;
        }
    }
    Children& generateChildren() override { return children; }
    int getWinner() override { return -1; }
};

/// The file that each input is written to, removed as the fuzzer ends.
struct ModelFile {
    const std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("vorn-fuzz-" + std::to_string(getpid()) + ".model");
    ~ModelFile() { std::filesystem::remove(Path); }
};

/// A model that was read has two networks of the shape in its file, and scores between 0 and 1 when its own layer
/// count fits them; a refused one has none and scores 0.
void CheckLoaded(Model& model) {
    if (!model.player0Network) {
        Check(!model.player1Network && model.lengthOfInput == 0);
        Check(model.evaluate(Position(0, 1)) == 0);
        return;
    }
    const int length = model.lengthOfInput;
    for (const auto* network : {model.player0Network.get(), model.player1Network.get()}) {
        Check(network->lengthOfInput == length && network->numbHiddenLayers >= 1);
        Check(network->wH.size() == static_cast<std::size_t>(network->numbHiddenLayers) * length * length);
    }
    for (const int player : {0, 1}) {
        try {
            const double score = model.evaluate(Position(player, static_cast<std::size_t>(length)));
            Check(score >= 0 && score <= 1);
        } catch (const std::out_of_range&) {
            Check(model.numbHiddenLayers > model.player0Network->numbHiddenLayers);
        }
    }
}

} // namespace

/// The input is a model file.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ModelFile file;
    // The log lines are formatted only while somebody listens.
    const Engine::Connection hook = Engine::Log::Listen([](const Engine::LogEntry&) {});
    std::ofstream(file.Path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // With its own layer count, and with the one that the default settings give.
    Model read(file.Path.string(), "no-settings.xml");
    CheckLoaded(read);
    Model settled(file.Path.string());
    CheckLoaded(settled);
    return 0;
}
