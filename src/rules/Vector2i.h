#pragma once

#include <boost/describe/class.hpp>

#include <string>

/// A position, a size or a direction on the board: x to the right, y upwards.
/// Its arithmetic wraps round, so no coordinate that a text can hold overflows.
struct Vector2i {
    int x = 0;
    int y = 0;

    static const Vector2i zero;
    static const Vector2i one;
    static constexpr bool IsValueType = true;

    constexpr void Set(int newX, int newY) { *this = {newX, newY}; }
    constexpr Vector2i Sign() const { return {(x > 0) - (x < 0), (y > 0) - (y < 0)}; }
    constexpr bool Equals(Vector2i other) const { return x == other.x && y == other.y; }
    constexpr int GetHashCode() const { return Wrap(x * 8976890LL + y * 981131LL); }
    std::string ToString() const;

    constexpr bool operator==(const Vector2i&) const = default;
    constexpr Vector2i operator+(Vector2i v) const { return {Wrap(0LL + x + v.x), Wrap(0LL + y + v.y)}; }
    constexpr Vector2i operator-(Vector2i v) const { return {Wrap(0LL + x - v.x), Wrap(0LL + y - v.y)}; }

private:
    static constexpr int Wrap(long long value) { return static_cast<int>(value); }
};
BOOST_DESCRIBE_STRUCT(Vector2i, (), (x, y))

inline constexpr Vector2i Vector2i::zero{0, 0};
inline constexpr Vector2i Vector2i::one{1, 1};
