#pragma once

/// The fixed numbers of the rules and of the rating.
namespace Balancing {

/// The most extra moves that a seat may hold.
inline constexpr int ExtraMoveLimit = 1;

inline constexpr int InitialRating = 1500;
inline constexpr float InitialRatingDeviation = 350.0f;
inline constexpr float MinRatingDeviation = 50.0f;

} // namespace Balancing
