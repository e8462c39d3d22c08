#pragma once

#include "ai/tarrow/RandomGenerator.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Tarrow::Detail {

/// The weights of one player's value network: H hidden layers of L neurons, then one output.
///
/// Neuron n of a layer reads only element n of the layer below, scaled by the sum of its own weight row, so
/// `rowSums` hold everything an evaluation needs and it costs O(H L). The full rows stay, for training and the file.
struct Network {
    /// Neuron n of layer l at l * L + n.
    std::vector<double> biasH;
    /// The row of neuron n of layer l at l * L * L + n * L.
    std::vector<double> wH;
    std::vector<double> wOut;
    double biasOut = 0;
    int numbHiddenLayers = 0;
    int lengthOfInput = 0;
    int pIndx = 0;
    RandomGenerator randGen;
    /// Sum of each weight row, at l * L + n; current after `refresh`.
    std::vector<double> rowSums;

    /// Random weights, uniform in [-1/sqrt(L), 1/sqrt(L)). A layer count below 1 becomes 1, with a message.
    Network(int _lengthOfInput, int _numbHiddenLayers, int _pIndx, std::uint64_t seed);
    /// Zero weights of that shape, to be read from a file.
    Network(int _lengthOfInput, int _numbHiddenLayers, int _pIndx);

    double& weight(int layer, int neuron, int input) {
        return wH[(static_cast<std::size_t>(layer) * lengthOfInput + neuron) * lengthOfInput + input];
    }

    /// Brings `rowSums` up to date after the weights changed.
    void refresh();

    void writeToFile(std::ostream& writer) const;
    /// Reads this network's numbers from `startLine` on, and returns the index after them. Raises on a bad number;
    /// the caller has checked that the lines are there.
    std::size_t readFromFile(const std::vector<std::string>& lines, std::size_t startLine);

    /// How many lines a network of that shape takes in a file.
    static std::uint64_t LineCount(std::uint64_t L, std::uint64_t H) { return H * (L * L + L) + L + 1; }

private:
    void allocate();
};

} // namespace Tarrow::Detail
