#pragma once

/// The game: its screens on one canvas, the board that the play screen shows, and what holds the open match.
namespace GameScene {

inline constexpr const char* Name = "game";
/// The game opened on a match of the backend inside it, in place of the lobby.
inline constexpr const char* QuickMatchName = "play";
/// The board, loaded beside the game while the play screen is shown.
inline constexpr const char* BoardName = "playfield";

/// Makes both scenes known.
void Register();

/// The game's scene, into the scene being loaded, for a developer's scene to add to.
void Build();

} // namespace GameScene
