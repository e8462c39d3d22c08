/*
 * Stores the weights of one player's network and moves them to and from text. Construction
 * allocates zeroed arrays and, when given a seed, fills them with random values. Reading and
 * writing share one order: each layer's weights and then its biases, followed by the output
 * weights and the output bias. The row sums are derived data and are not written, so they are
 * rebuilt after the weights are filled.
 */
#include "ai/tarrow/detail/Network.h"

#include "ai/tarrow/detail/Settings.h"
#include "engine/core/Log.h"

#include <cmath>
#include <numeric>
#include <stdexcept>

namespace Tarrow::Detail {

Network::Network(int _lengthOfInput, int _numbHiddenLayers, int _pIndx, std::uint64_t seed)
    : Network(_lengthOfInput, _numbHiddenLayers, _pIndx) {
    randGen.Seed(seed);
    // Draws lie between -bound and bound, and shrink as rows get longer so that the row sums stay
    // moderate. With L = 4 the bound is 0.5, and a Unit of 0.75 gives 0.25.
    const double bound = 1.0 / std::sqrt(static_cast<double>(lengthOfInput));
    const auto draw = [&] { return 2 * bound * randGen.Unit() - bound; };
    const std::size_t L = lengthOfInput;
    for (std::size_t layer = 0; layer < static_cast<std::size_t>(numbHiddenLayers); ++layer) {
        for (std::size_t i = 0; i < L * L; ++i) {
            wH[layer * L * L + i] = draw();
        }
        for (std::size_t n = 0; n < L; ++n) {
            biasH[layer * L + n] = draw();
        }
    }
    for (double& w : wOut) {
        w = draw();
    }
    biasOut = draw();
    refresh();
}

Network::Network(int _lengthOfInput, int _numbHiddenLayers, int _pIndx)
    : numbHiddenLayers(_numbHiddenLayers), lengthOfInput(_lengthOfInput), pIndx(_pIndx) {
    if (numbHiddenLayers < 1) {
        Engine::Log::Warning("Tarrow: Model settings has less than 1 layer. 1 layer is the minimum so setting the "
                             "number of layers to 1.");
        numbHiddenLayers = 1;
    }
    // Has to follow the correction above, because the array sizes depend on the layer count.
    allocate();
}

void Network::allocate() {
    const std::size_t L = lengthOfInput;
    const std::size_t H = numbHiddenLayers;
    wH.assign(H * L * L, 0.0);
    biasH.assign(H * L, 0.0);
    wOut.assign(L, 0.0);
    rowSums.assign(H * L, 0.0);
}

// Needed after any change to the weights that does not adjust the sums itself, since the model
// computes with the sums.
void Network::refresh() {
    const std::size_t L = lengthOfInput;
    for (std::size_t row = 0; row < rowSums.size(); ++row) {
        const auto start = wH.begin() + static_cast<std::ptrdiff_t>(row * L);
        rowSums[row] = std::accumulate(start, start + static_cast<std::ptrdiff_t>(L), 0.0);
    }
}

// With L = 2 and one layer this writes 4 weights, 2 biases, 2 output weights and 1 output bias, 9
// lines in all.
void Network::writeToFile(std::ostream& writer) const {
    const std::size_t L = lengthOfInput;
    for (std::size_t layer = 0; layer < static_cast<std::size_t>(numbHiddenLayers); ++layer) {
        for (std::size_t i = 0; i < L * L; ++i) {
            writer << NumberText(wH[layer * L * L + i]) << '\n';
        }
        for (std::size_t n = 0; n < L; ++n) {
            writer << NumberText(biasH[layer * L + n]) << '\n';
        }
    }
    for (const double w : wOut) {
        writer << NumberText(w) << '\n';
    }
    writer << NumberText(biasOut) << '\n';
}

// Fills the arrays in place and returns the index of the first line it did not use. A failure
// throws with the numbers read so far already stored and the row sums not yet rebuilt.
std::size_t Network::readFromFile(const std::vector<std::string>& lines, std::size_t startLine) {
    std::size_t line = startLine;
    const auto read = [&](double& target) {
        if (line >= lines.size() || !ParseNumber(lines[line], target)) {
            throw std::invalid_argument("not a number on line " + std::to_string(line + 1));
        }
        ++line;
    };
    const std::size_t L = lengthOfInput;
    for (std::size_t layer = 0; layer < static_cast<std::size_t>(numbHiddenLayers); ++layer) {
        for (std::size_t row = 0; row < L; ++row) {
            // A row whose sum passes the largest double would score an empty place as 0 times infinity.
            double sum = 0;
            for (std::size_t p = 0; p < L; ++p) {
                double weight = 0;
                read(weight);
                sum += weight;
                // Checked after every addition, so the message can name the offending line. The
                // reader has already moved on by one, which makes the index a line number counted
                // from 1.
                if (!std::isfinite(sum)) {
                    throw std::invalid_argument("a weight row too large to sum on line " + std::to_string(line));
                }
                wH[(layer * L + row) * L + p] = weight;
            }
        }
        for (std::size_t n = 0; n < L; ++n) {
            read(biasH[layer * L + n]);
        }
    }
    for (double& w : wOut) {
        read(w);
    }
    read(biasOut);
    refresh();
    return line;
}

} // namespace Tarrow::Detail
