#pragma once

#include <initializer_list>
#include <string>
#include <variant>

namespace Tarrow::Detail {

/// A real number that the settings give in single precision.
struct Single {
    double* target;
};

/// One attribute of a settings element and the field it fills.
struct Setting {
    const char* attribute;
    std::variant<int*, double*, Single> target;
};

enum class ReadResult { Ok, MissingFile, Failed };

enum class Where {
    /// Any element of the document, the root element included.
    Anywhere,
    /// Only the elements inside the root element.
    BelowRoot,
};

/// Fills every setting from the first element named `element`. Anything short of all of them is a failure, after
/// which the caller restores its defaults.
ReadResult ReadSettings(const std::string& file, const char* element, Where where,
                        std::initializer_list<Setting> settings);

/// The value of an attribute that may be absent, when the element and the attribute are both there and it parses.
bool ReadOptional(const std::string& file, const char* element, const char* attribute, int& target);

/// Names that start with "Assets/" are found wherever the program runs from; others are taken as they stand.
std::string ResolvePath(const std::string& name);

/// The shortest text that reads back as the same number.
std::string NumberText(double value);
bool ParseNumber(std::string_view text, double& value);
bool ParseNumber(std::string_view text, int& value);

} // namespace Tarrow::Detail
