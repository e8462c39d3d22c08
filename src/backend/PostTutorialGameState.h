#pragma once

#include <string>
#include <vector>

namespace Tovaro {

struct PostTutorialTurn {
    std::string Payload;
    /// Played by the new account, not by its opponent.
    bool IsSelf = false;
};

/// A scripted match that a new account starts with.
struct PostTutorialGameState {
    std::string Current;
    /// Oldest first.
    std::vector<PostTutorialTurn> History;
    std::string Initial;
    std::string OpponentName;
    bool IsOpponentActivePlayer = false;
    bool IsSelfPlayer0 = false;
};

} // namespace Tovaro
