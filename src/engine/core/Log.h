#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Failure.h"

#include <fmt/core.h>

#include <functional>
#include <source_location>
#include <string_view>
#include <type_traits>

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

std::string_view ToString(LogType type);

/// One line of the log. Its texts last only while a hook runs.
struct LogEntry {
    LogType Type;
    std::string_view Message;
    /// Where the line comes from: "file:line", or the component that failed. Empty for plain information.
    std::string_view StackTrace;
};

/// The process-wide log. Any thread may write; a line goes to the hooks and nowhere else.
namespace Log {

using Hook = std::function<void(const LogEntry&)>;

/// Hooks run on the thread that logs, one line at a time, and none is still running once it is disconnected.
/// What a hook itself logs or throws is dropped.
Connection Listen(Hook hook);

/// Like `Listen`, but only for lines written on the calling thread.
Connection ListenToThisThread(Hook hook);

/// The hook for a terminal: information goes to the standard output, the rest to the standard error.
void ToConsole(const LogEntry& entry);

void Write(LogType type, fmt::string_view format, fmt::format_args args, const std::source_location& where);

/// A format text, checked at compile time, that knows where it stands in the source.
template <class... Args>
struct LocatedFormat {
    consteval LocatedFormat(const char* text, std::source_location where = std::source_location::current())
        : Text(text), Where(where) {}

    fmt::format_string<const Args&...> Text;
    std::source_location Where;
};

template <class... Args>
using Format = LocatedFormat<std::type_identity_t<Args>...>;

template <class... Args>
void Info(Format<Args...> format, const Args&... args) {
    Write(LogType::Log, format.Text, fmt::make_format_args(args...), format.Where);
}

template <class... Args>
void Warning(Format<Args...> format, const Args&... args) {
    Write(LogType::Warning, format.Text, fmt::make_format_args(args...), format.Where);
}

template <class... Args>
void Error(Format<Args...> format, const Args&... args) {
    Write(LogType::Error, format.Text, fmt::make_format_args(args...), format.Where);
}

void Exception(const Failure& failure, const std::source_location& where = std::source_location::current());
void Exception(const Failure& failure, std::string_view origin);

/// Runs `action` and logs its failure, if any, instead of passing it on.
template <class Action>
void Guard(Action&& action, const std::source_location& where = std::source_location::current()) {
    try {
        std::forward<Action>(action)();
    } catch (...) {
        Exception(Failure::Current(), where);
    }
}

} // namespace Log
} // namespace Engine
