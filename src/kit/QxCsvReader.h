#pragma once

#include "engine/core/Sequence.h"

#include <boost/describe/enum_from_string.hpp>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// Reads delimited text whose first row names the columns. Quoted text may hold separators and line breaks, and two
/// quotes inside it stand for one. Fields are trimmed and blank lines dropped.
///
/// A lookup of a row, column or name that is not there is an `IndexOutOfRangeError`.
class QxCsvReader {
public:
    class CsvRow;

    QxCsvReader() = default;
    /// Copies share what was loaded. There is no move, which would leave a reader without a table.
    QxCsvReader(const QxCsvReader&) = default;
    QxCsvReader& operator=(const QxCsvReader&) = default;

    /// Lines end at line feeds, fields at semicolons, and the quote is the double quote.
    void LoadWithDefaultSeperators(std::string_view text);
    void Load(char32_t lineSeperator, char32_t fieldSeperator, char32_t quoteChar, std::string_view text);

    /// Columns count from 0 but rows from 1, and row 1 is the header.
    std::string GetField(int column, int row) const;
    std::string GetField(std::string_view columnName, int row) const;

    /// The column's position; the last one, if the header names it twice.
    int ColumnHeader(std::string_view columnName) const;

    int CountRows(bool skipHeader) const;
    int CountDataRows() const { return CountRows(true); }

    /// The sequence and its rows stay as they are when the reader loads another text or is destroyed.
    Engine::Sequence<CsvRow> EnumRows(bool skipHeader) const;
    Engine::Sequence<CsvRow> EnumDataRows() const;

private:
    struct Table {
        std::map<std::string, int, std::less<>> ColumnNameIndexMap;
        std::vector<std::vector<std::string>> Lines;
    };

    static Engine::Walk<CsvRow> WalkRows(QxCsvReader reader, bool skipHeader);

    std::shared_ptr<const Table> table = std::make_shared<Table>();
};

class QxCsvReader::CsvRow {
public:
    std::span<const std::string> data;
    /// The row's position in the walk that produced it, from 0.
    int lineNumber;

    /// Whether the header names the column, however short this row is.
    bool HasColumn(std::string_view columnName) const;

    std::string GetString(std::string_view columnName) const;
    /// Passes over names that the header lacks.
    std::string GetFirstNonEmptyString(const std::vector<std::string>& columnNames) const;
    /// True for "1", "true" and "yes", in any case.
    bool GetBool(std::string_view columnName) const;

    /// These give zero for a field that is missing or unreadable. The decimal separator is the point.
    int GetInt(std::string_view columnName) const;
    float GetFloat(std::string_view columnName) const;

    /// By name or by number. `T` is an `enum class` listed with `BOOST_DESCRIBE_ENUM`.
    template <class T>
    T GetEnum(std::string_view columnName) const {
        if (T named{}; boost::describe::enum_from_string(FieldOrEmpty(columnName).c_str(), named)) {
            return named;
        }
        const int number = GetInt(columnName);
        using Number = std::underlying_type_t<T>;
        return T{std::in_range<Number>(number) ? static_cast<Number>(number) : Number{}};
    }

    /// True for a missing field too.
    bool IsEmpty(std::string_view columnName) const;

    /// For messages: the line number and the row's first few characters.
    std::string GetLineInfo() const;
    std::string ToString() const;

private:
    friend QxCsvReader;

    CsvRow(const QxCsvReader& reader, std::span<const std::string> data, int lineNumber)
        : data(data), lineNumber(lineNumber), reader(reader) {}

    std::string FieldOrEmpty(std::string_view columnName) const;

    /// A copy, which shares the table that `data` lies in.
    QxCsvReader reader;
};
