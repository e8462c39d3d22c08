/*
 * Wraps a program's body in what every run needs: help, a check of the options, the settings and a
 * report of failures. `Run` answers "--help" first, then refuses unknown options, puts the
 * settings in force and calls the body. An exception from any of these steps ends as one message
 * on the error stream and a failing exit code.
 */
#include "app/program/Program.h"

#include "config/Settings.h"
#include "engine/core/Errors.h"
#include "engine/core/Failure.h"
#include "kit/QxCommandLineHelper.h"

#include <fmt/core.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

using Arguments = std::vector<std::string>;

std::vector<Program::Option> AllOptions(const Program& program) {
    std::vector<Program::Option> options = program.Options;
    options.push_back({"--settings", "FILE", "Overrides what it names of Assets/Configs/settings.yaml."});
    options.push_back({"--help", "", "Shows this text."});
    return options;
}

void ShowHelp(const Program& program) {
    fmt::print("Usage: {} [options]\n{}\n\n", program.Name, program.Summary);
    for (const Program::Option& option : AllOptions(program)) {
        // Name and value are joined first so that they are padded together; a pair longer than 18
        // characters is not cut but pushes its text to the right.
        fmt::print("  {:<18}{}\n", fmt::format("{} {}", option.Name, option.Value), option.Help);
    }
    if (!program.Epilogue.empty()) {
        fmt::print("\n{}", program.Epilogue);
    }
}

// Walks the arguments and steps over each option's value. A word that starts with "--" is never
// taken as a value, so "--data --dev" fails with "--data needs a DIR".
void Check(const Arguments& arguments, const std::vector<Program::Option>& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto option = std::ranges::find(options, arguments[i], &Program::Option::Name);
        if (option == options.end()) {
            throw Engine::ArgumentError(fmt::format("unknown option \"{}\"; --help lists the options", arguments[i]));
        }
        if (option->Value.empty()) {
            continue;
        }
        if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            ++i;
        } else if (!option->IsValueOptional) {
            throw Engine::ArgumentError(fmt::format("{} needs a {}", option->Name, option->Value));
        }
    }
}

Settings LoadSettings(const Arguments& arguments) {
    return QxCommandLineHelper::HasParameter(arguments, "--settings")
               ? Settings::Load(QxCommandLineHelper::GetParameterValue(arguments, "--settings", ""))
               : Settings::Load();
}

} // namespace

int Program::Run(int argc, const char* const* argv, const Body& body) const {
    // Whoever was reading the output may leave without taking the program along.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        // Skips the program's name; the `min` covers an `argc` of 0, where there is none to skip.
        const Arguments arguments(argv + std::min(argc, 1), argv + argc);
        if (QxCommandLineHelper::HasParameter(arguments, "--help")) {
            ShowHelp(*this);
            return EXIT_SUCCESS;
        }
        Check(arguments, AllOptions(*this));
        // The connection has to stay alive while the body runs, hence the named local.
        const Engine::Connection settings = Settings::Use(LoadSettings(arguments));
        return body(arguments);
    } catch (...) {
        fmt::print(stderr, "{}: {}\n", Name, Engine::Failure::Current().Message());
        return EXIT_FAILURE;
    }
}
