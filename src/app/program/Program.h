#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// What every `main` does first: it answers `--help`, refuses unknown options, puts the settings of `--settings FILE`
/// in force, and turns a failure into a message and an exit status.
struct Program {
    struct Option {
        std::string_view Name;
        /// What the help calls the option's value. Empty for a switch.
        std::string_view Value;
        std::string_view Help;
        bool IsValueOptional = false;
    };

    /// Gets the command line without the program's name, and returns the exit status.
    using Body = std::function<int(const std::vector<std::string>& arguments)>;

    std::string_view Name;
    std::string_view Summary;
    /// Those beyond `--settings` and `--help`.
    std::vector<Option> Options;
    /// What the help shows below the options, if anything.
    std::string Epilogue;

    /// The exit status is the body's, or 1 when something raises.
    int Run(int argc, const char* const* argv, const Body& body) const;
};
