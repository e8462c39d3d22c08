/*
 * Parses delimited text into a table of strings and converts fields only when asked. Load runs
 * ParseText twice, first to cut the text into lines and then each line into fields, and indexes
 * the first row by name. Lookups by name go through that index to a position in the row. GetString
 * and GetField raise when there is no such field, while the number getters go through FieldOrEmpty
 * and give zero.
 */
#include "kit/QxCsvReader.h"

#include "engine/core/Errors.h"
#include "engine/core/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace {

namespace Utf8 = Engine::Utf8;

enum class Quotes { Keep, Remove };

// Takes its view by value, so looking ahead does not advance the caller's text.
bool StartsWith(std::string_view text, char32_t codePoint) {
    return !text.empty() && Utf8::TakeCodePoint(text) == codePoint;
}

/// The trimmed parts of `text` between the separators that stand outside quotes. There is always at least one.
std::vector<std::string> ParseText(std::string_view text, char32_t quoteChar, char32_t separator, Quotes quotes) {
    std::vector<std::string> parts(1);
    bool isInsideQuotes = false;
    while (!text.empty()) {
        const char* start = text.data();
        const char32_t character = Utf8::TakeCodePoint(text);
        if (character == quoteChar) {
            // Of two quotes inside quotes, the first closes and the second opens again.
            const bool isDoubled = isInsideQuotes && StartsWith(text, quoteChar);
            isInsideQuotes = !isInsideQuotes;
            // With Remove, "a""b" gives a"b: the third quote closes before another quote and is
            // kept, the fourth opens again and is dropped.
            if (quotes == Quotes::Keep || isDoubled) {
                parts.back().append(start, text.data());
            }
        } else if (character == separator && !isInsideQuotes) {
            parts.emplace_back();
        } else {
            parts.back().append(start, text.data());
        }
    }
    for (std::string& part : parts) {
        // Trimming comes after the quotes are gone, so with Remove it also takes blanks at the
        // edges of quoted text.
        part = std::string(Utf8::Trim(part));
    }
    return parts;
}

const std::string& FieldAt(std::span<const std::string> fields, int column) {
    if (column < 0 || column >= std::ssize(fields)) {
        throw Engine::IndexOutOfRangeError(fmt::format("invalid column: {}", column));
    }
    return fields[column];
}

/// Zero unless the whole text is a number that fits.
template <class Number>
Number ParseOrZero(std::string_view text) {
    const std::size_t start = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    // The first digit or point must follow directly after the optional sign. This turns away "inf"
    // and "nan", which from_chars would read as a float, and "+-5", which would become -5 once the
    // plus is removed.
    if (text.find_first_of(".0123456789") != start) {
        return 0;
    }
    // from_chars accepts a leading minus but no plus.
    text.remove_prefix(text.starts_with('+') ? 1 : 0);
    Number number = 0;
    const char* end = text.data() + text.size();
    // "12x" stops short of the end and gives 0. A number out of range is consumed whole but leaves
    // the variable at its initial 0.
    return std::from_chars(text.data(), end, number).ptr == end ? number : 0;
}

/// Removes the commas that group the digits before the point.
std::string Ungrouped(std::string number) {
    // In "-1,234.5" the range runs from the 1 up to the point, giving "-1234.5". A comma behind
    // the point stays and makes the number unreadable, while "1,5" becomes 15.
    const std::size_t first = std::min(number.find_first_of("0123456789."), number.size());
    const std::size_t end = std::min(number.find_first_not_of("0123456789,", first), number.size());
    number.erase(std::remove(number.begin() + first, number.begin() + end, ','), number.begin() + end);
    return number;
}

/// As many whole characters as fit into that many UTF-16 units.
std::string_view Head(std::string_view text, int units) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t taken = text.size() - rest.size();
        // Code points above 0xFFFF take two units in UTF-16. With a limit of 10, nine letters and
        // an emoji would need 11, so only the letters are returned.
        units -= Utf8::TakeCodePoint(rest) > 0xFFFF ? 2 : 1;
        if (units < 0) {
            return text.substr(0, taken);
        }
    }
    return text;
}

} // namespace

void QxCsvReader::LoadWithDefaultSeperators(std::string_view text) {
    Load('\n', ';', '"', text);
}

void QxCsvReader::Load(char32_t lineSeperator, char32_t fieldSeperator, char32_t quoteChar, std::string_view text) {
    auto loaded = std::make_shared<Table>();
    // The quotes must survive this pass, or the next could not tell which field separators stand
    // inside them.
    for (const std::string& line : ParseText(text, quoteChar, lineSeperator, Quotes::Keep)) {
        if (!line.empty()) {
            loaded->Lines.push_back(ParseText(line, quoteChar, fieldSeperator, Quotes::Remove));
        }
    }
    if (!loaded->Lines.empty()) {
        for (int column = 0; const std::string& name : loaded->Lines.front()) {
            loaded->ColumnNameIndexMap[name] = column++;
        }
    }
    // Replaced only once complete: if parsing raises, the previous table stays, and copies made
    // earlier keep theirs.
    table = std::move(loaded);
}

std::string QxCsvReader::GetField(int column, int row) const {
    if (row < 1 || row > CountRows(false)) {
        throw Engine::IndexOutOfRangeError(fmt::format("invalid row: {}", row));
    }
    return FieldAt(table->Lines[row - 1], column);
}

std::string QxCsvReader::GetField(std::string_view columnName, int row) const {
    return GetField(ColumnHeader(columnName), row);
}

int QxCsvReader::ColumnHeader(std::string_view columnName) const {
    const auto found = table->ColumnNameIndexMap.find(columnName);
    if (found == table->ColumnNameIndexMap.end()) {
        throw Engine::IndexOutOfRangeError(fmt::format("invalid column name: {}", columnName));
    }
    return found->second;
}

int QxCsvReader::CountRows(bool skipHeader) const {
    const int rows = static_cast<int>(table->Lines.size());
    return skipHeader && rows > 0 ? rows - 1 : rows;
}

Engine::Sequence<QxCsvReader::CsvRow> QxCsvReader::EnumRows(bool skipHeader) const {
    return {WalkRows, *this, skipHeader};
}

Engine::Sequence<QxCsvReader::CsvRow> QxCsvReader::EnumDataRows() const {
    return EnumRows(true);
}

// The reader is taken by value so that the suspended walk holds its own share of the table.
Engine::Walk<QxCsvReader::CsvRow> QxCsvReader::WalkRows(QxCsvReader reader, bool skipHeader) {
    // Taking from the end drops the header if asked, and yields nothing for an empty table.
    const auto lines = std::span(reader.table->Lines).last(reader.CountRows(skipHeader));
    for (int lineNumber = 0; lineNumber < std::ssize(lines); ++lineNumber) {
        const CsvRow row(reader, lines[lineNumber], lineNumber);
        co_yield row;
    }
}

bool QxCsvReader::CsvRow::HasColumn(std::string_view columnName) const {
    return reader.table->ColumnNameIndexMap.contains(columnName);
}

std::string QxCsvReader::CsvRow::GetString(std::string_view columnName) const {
    return FieldAt(data, reader.ColumnHeader(columnName));
}

std::string QxCsvReader::CsvRow::GetFirstNonEmptyString(const std::vector<std::string>& columnNames) const {
    // Only the header is checked before reading, so a row too short for a named column raises.
    const auto found = std::ranges::find_if(
        columnNames, [&](const std::string& name) { return HasColumn(name) && !GetString(name).empty(); });
    return found == columnNames.end() ? "" : GetString(*found);
}

bool QxCsvReader::CsvRow::GetBool(std::string_view columnName) const {
    std::string text = GetString(columnName);
    for (char& c : text) {
        // Lowers ASCII letters only, whatever the locale.
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text == "1" || text == "true" || text == "yes";
}

int QxCsvReader::CsvRow::GetInt(std::string_view columnName) const {
    // No ungrouping here, so "1,000" gives 0, as does "2.5".
    return ParseOrZero<int>(FieldOrEmpty(columnName));
}

float QxCsvReader::CsvRow::GetFloat(std::string_view columnName) const {
    return ParseOrZero<float>(Ungrouped(FieldOrEmpty(columnName)));
}

bool QxCsvReader::CsvRow::IsEmpty(std::string_view columnName) const {
    return FieldOrEmpty(columnName).empty();
}

std::string QxCsvReader::CsvRow::GetLineInfo() const {
    return fmt::format("csv line {}: {}...", lineNumber, Head(ToString(), 10));
}

std::string QxCsvReader::CsvRow::ToString() const {
    return fmt::format("{}", fmt::join(data, ", "));
}

std::string QxCsvReader::CsvRow::FieldOrEmpty(std::string_view columnName) const {
    // HasColumn must come first, since ColumnHeader raises for an unknown name. The length test
    // then covers rows shorter than the header.
    return HasColumn(columnName) && reader.ColumnHeader(columnName) < std::ssize(data) ? GetString(columnName) : "";
}
