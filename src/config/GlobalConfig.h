#pragma once

#include <boost/describe/class.hpp>

/// The switches of the document "global-release".
struct GlobalConfig {
    /// While a piece is dragged, each square it could reach shows the bots' score of that move.
    bool ShowAiScore = false;
    /// An arrow shows the move that a bot would pick.
    bool ShowAiBestTurn = false;
    /// Each square shows its distances to the finish squares.
    bool ShowDistances = false;
    /// A key press runs the screen test.
    bool IsTestEnabled = false;
    /// Without a session the tutorial starts.
    bool IsTutorialEnabled = false;
    /// Adverts may be shown outside the tutorial.
    bool AreAdsEnabled = false;
};
BOOST_DESCRIBE_STRUCT(GlobalConfig, (),
                      (ShowAiScore, ShowAiBestTurn, ShowDistances, IsTestEnabled, IsTutorialEnabled, AreAdsEnabled))
