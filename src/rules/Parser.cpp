/*
 * Reads a map text in two steps: the text is cut into trimmed rows, then each character adds its
 * position to the lists it belongs to.
 */
#include "rules/Parser.h"

#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"

#include <string>

namespace Parser {
namespace {

std::vector<std::u16string> SplitIntoRows(std::string_view text) {
    std::vector<std::u16string> rows;
    for (std::size_t start = 0; start < text.size();) {
        const std::string_view line = text.substr(start, text.find('\n', start) - start);
        if (const std::string_view row = Engine::Utf8::Trim(line); !row.empty()) {
            rows.push_back(Engine::Utf8::ToUtf16(row));
        }
        // Counts the line before trimming, and its line feed: a first line of 2 characters moves
        // `start` from 0 to 3. After the last line `start` lies beyond the text, which ends the
        // loop.
        start += line.size() + 1;
    }
    return rows;
}

void AddSquare(DataField& map, char16_t symbol, Vector2i pos) {
    // A symbol may belong to two groups: 5 adds the position to both `Finish0` and `Start0`. One
    // in no group adds nothing.
    const auto addIfAnyOf = [&](std::u16string_view symbols, std::vector<Vector2i>& list) {
        if (symbols.find(symbol) != std::u16string_view::npos) {
            list.push_back(pos);
        }
    };
    addIfAnyOf(u"357", map.Finish0);
    addIfAnyOf(u"468", map.Finish1);
    addIfAnyOf(u"156", map.Start0);
    addIfAnyOf(u"278", map.Start1);
    addIfAnyOf(u"9", map.Blocker);
    addIfAnyOf(u"x", map.Empty);
}

} // namespace

DataField Load(std::string_view text) {
    const std::vector<std::u16string> rows = SplitIntoRows(text);
    if (rows.empty()) {
        throw Engine::IndexOutOfRangeError("the map has no rows");
    }

    DataField map{.Size = {static_cast<int>(rows.front().size()), static_cast<int>(rows.size())}};
    for (int y = 0; y < map.Size.y; ++y) {
        // Rows are stored top first while y counts upwards, so of 3 rows y = 0 reads `rows[2]`.
        // Characters beyond the width of the first row are ignored.
        const std::u16string& row = rows[map.Size.y - 1 - y];
        if (row.size() < rows.front().size()) {
            throw Engine::IndexOutOfRangeError("a row of the map is shorter than the first");
        }
        for (int x = 0; x < map.Size.x; ++x) {
            AddSquare(map, row[x], {x, y});
        }
    }
    return map;
}

} // namespace Parser
