/*
 * Holds the per-pixel work on flat, row-by-row arrays: border distances, colour regions, colour
 * comparison and closing of small holes. Regions are built in two stages over one buffer:
 * ColorIndexPixels fills it with negative colour numbers, and the flood fill replaces them patch
 * by patch with positive region numbers. The sign therefore tells which pixels are still to be
 * done. CheckSize guards the functions that take a picture size before they index anything.
 */
#include "engine/core/Errors.h"
#include "kit/QxColor.h"
#include "kit/geometry/QxImageVectorization.h"
#include "kit/geometry/detail/PictureSize.h"

#include <fmt/core.h>

#include <array>
#include <cmath>
#include <deque>
#include <map>

namespace QxImageVectorization {

// Negative sizes are ruled out before the casts, which would turn them into huge numbers, and the
// product is formed in size_t rather than int. Surplus pixels are accepted: 3 x 2 passes with 7
// and raises with 5.
void Detail::CheckSize(int w, int h, std::size_t available) {
    if (w < 0 || h < 0 || static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > available) {
        throw Engine::ArgumentError(fmt::format("a picture of {} x {} from {} pixels", w, h, available));
    }
}

using Detail::CheckSize;

namespace {

/// v * R truncated towards zero, kept within what an int holds; a value that is not a number counts as 0.
std::int64_t Quantise(float v, int resolution) {
    // At a resolution of 4, 0.99 gives 3 and 1.0 gives 4, so a full channel has a step of its own.
    const double q = std::trunc(double(v) * resolution);
    // Converting a NaN or a double beyond the integer's range is undefined, hence the test and the
    // clamp before the cast.
    return std::isnan(q) ? 0 : static_cast<std::int64_t>(std::clamp(q, -1e15, 1e15));
}

} // namespace

// Two sweeps from opposite corners, each building on neighbours it has already passed. For a 3 x 3
// picture wholly in the region, the first sweep gives the corner (2, 0) a 3; the second lowers it
// to 1 and leaves 2 in the centre only. The predicate is called twice for each pixel and must
// answer the same both times.
std::vector<int> CalculateBorderDistance(int w, int h, const std::function<bool(int, int)>& IsInRegionFun) {
    // There is no buffer to compare with, so the count comes from the sizes themselves and only a
    // negative size can fail.
    CheckSize(w, h, static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0));
    std::vector<int> d(static_cast<std::size_t>(w) * h, 0);
    const auto at = [&](int x, int y) -> int& { return d[x + static_cast<std::size_t>(y) * w]; };
    for (int x = 0; x < w; ++x) {
        for (int y = h - 1; y >= 0; --y) {
            if (IsInRegionFun(x, y)) {
                const int a = y == h - 1 ? 0 : at(x, y + 1);
                const int b = x == 0 ? 0 : at(x - 1, y);
                at(x, y) = std::min(a, b) + 1;
            } else {
                at(x, y) = 0;
            }
        }
    }
    for (int x = w - 1; x >= 0; --x) {
        for (int y = 0; y < h; ++y) {
            if (IsInRegionFun(x, y)) {
                const int a = y == 0 ? 0 : at(x, y - 1);
                const int b = x == w - 1 ? 0 : at(x + 1, y);
                // Keeps the first sweep's value where that is smaller, so the result covers all
                // four directions.
                at(x, y) = std::min(at(x, y), std::min(a, b) + 1);
            } else {
                at(x, y) = 0;
            }
        }
    }
    return d;
}

std::vector<int> ColorIndexPixels(std::span<const Engine::Color> pixels, int w, int h, int colorResolution,
                                  bool alphaCancelsColor) {
    CheckSize(w, h, pixels.size());
    // The four steps are kept apart rather than packed into one number, so that no two colours share a key.
    std::map<std::array<std::int64_t, 4>, int> indexes;
    std::vector<int> result(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < result.size(); ++i) {
        Engine::Color c = pixels[i];
        if (alphaCancelsColor) {
            // Makes all fully transparent pixels with finite channels one colour, whatever their
            // red, green and blue.
            c = {c.R * c.A, c.G * c.A, c.B * c.A, c.A};
        }
        const std::array key = {Quantise(c.R, colorResolution), Quantise(c.G, colorResolution),
                                Quantise(c.B, colorResolution), Quantise(c.A, colorResolution)};
        // The number is worked out before the insertion, giving -1 for the first colour and -2 for
        // the second; a known key keeps its number.
        const auto [found, isNew] = indexes.try_emplace(key, -static_cast<int>(indexes.size() + 1));
        result[i] = found->second;
    }
    return result;
}

std::vector<int> CalculateFloodFillRegions(std::span<const Engine::Color> pixels, int w, int h, int colorResolution,
                                           bool alphaCancelsColor) {
    std::vector<int> regions = ColorIndexPixels(pixels, w, h, colorResolution, alphaCancelsColor);
    int nextId = 1;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const int value = regions[x + static_cast<std::size_t>(y) * w];
            // Positive entries belong to finished regions and are skipped. A row with colours -1
            // -2 -1 becomes 1 2 3, since equal colours that do not touch are separate regions.
            if (value < 0) {
                CalculateFloodFillRegionsExpand(regions, w, h, x, y, value, nextId);
                ++nextId;
            }
        }
    }
    return regions;
}

void CalculateFloodFillRegionsExpand(std::vector<int>& buffer, int width, int height, int x, int y, int targetId,
                                     int replaceId) {
    CheckSize(width, height, buffer.size());
    if (x < 0 || x >= width || y < 0 || y >= height) {
        throw Engine::ArgumentError(fmt::format("({}, {}) lies outside {} x {}", x, y, width, height));
    }
    const auto at = [&](int i, int j) -> int& { return buffer[i + static_cast<std::size_t>(j) * width]; };
    // With equal ids the fill would keep finding its own output and never end.
    if (targetId == replaceId || at(x, y) != targetId) {
        return;
    }
    // Fills by horizontal runs: each queued pixel is widened to its whole run, and matching pixels
    // above and below are queued in turn.
    std::deque<std::array<int, 2>> queue{{x, y}};
    while (!queue.empty()) {
        const auto [sx, sy] = queue.front();
        queue.pop_front();
        int left = sx;
        while (left >= 0 && at(left, sy) == targetId) {
            --left;
        }
        int right = sx;
        while (right < width && at(right, sy) == targetId) {
            ++right;
        }
        // Both bounds stop one past the run. A pixel queued more than once may already be
        // replaced; then left and right both stay at sx and this loop does nothing.
        for (int i = left + 1; i < right; ++i) {
            at(i, sy) = replaceId;
            if (sy + 1 < height && at(i, sy + 1) == targetId) {
                queue.push_back({i, sy + 1});
            }
            if (sy - 1 >= 0 && at(i, sy - 1) == targetId) {
                queue.push_back({i, sy - 1});
            }
        }
    }
}

float ColorDist(Engine::Color a, Engine::Color b, bool ignoreAlpha) {
    const float dr = a.R - b.R;
    const float dg = a.G - b.G;
    const float db = a.B - b.B;
    const float da = ignoreAlpha ? 0.0f : a.A - b.A;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da);
}

// The comparison is strict, so an epsilon of 0 does not even match a colour with itself.
bool ColorEq(Engine::Color a, Engine::Color b, bool ignoreAlpha, float epsilon) {
    return ColorDist(a, b, ignoreAlpha) < epsilon;
}

void RemoveHoles(std::vector<Engine::Color>& pixels, int w, int h, Engine::Color col, int scanBoxExtend,
                 int closeThreshold, int runs, bool ignoreAlpha) {
    CheckSize(w, h, pixels.size());
    if (ignoreAlpha) {
        // Matching leaves alpha out here, so the painted pixels get a fixed alpha of 1 instead of
        // the caller's.
        col = QxColorExtension::SetA(col, 1);
    }
    // Written as a negated comparison so that a colour with a NaN channel counts as other.
    const auto isOther = [&](Engine::Color c) { return !(ColorDist(c, col, ignoreAlpha) < 0.1f); };
    const int e = scanBoxExtend;
    for (int run = 0; run < runs; ++run) {
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                Engine::Color& pixel = pixels[px + static_cast<std::size_t>(py) * w];
                if (!isOther(pixel)) {
                    continue;
                }
                int others = 0;
                for (int y = std::max(0, py - e); y <= std::min(h - 1, py + e); ++y) {
                    for (int x = std::max(0, px - e); x <= std::min(w - 1, px + e); ++x) {
                        others += isOther(pixels[x + static_cast<std::size_t>(y) * w]) ? 1 : 0;
                    }
                }
                // The count includes the pixel itself, so a threshold below 1 repaints nothing.
                // With an extent of 1 and a threshold of 2, a lone row of three vanishes in one
                // run: the left pixel sees 2, and once it is painted the middle one sees 2 as
                // well. Boxes are clipped at the picture's edge, so fewer pixels can count there.
                if (others <= closeThreshold) {
                    pixel = col;
                }
            }
        }
    }
}

} // namespace QxImageVectorization
