/*
 * Formats log lines and hands them to the connected hooks, on the thread that writes them. Writers
 * first ask IsHeard, so a line without listeners is never formatted. Publish then runs the hooks
 * under one process-wide mutex, which disconnecting takes as well. A flag for each thread keeps a
 * hook's own logging from coming back to the hooks.
 */
#include "engine/core/Log.h"

#include "engine/core/Signal.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace Engine {
namespace {

struct Hooks {
    Signal<LogEntry> Listeners;
    /// Held while the hooks run; recursive, since a hook may disconnect itself.
    std::recursive_mutex Mutex;
};

/// Never destroyed, so that the destructor of a static may still log.
Hooks& TheHooks() {
    static auto& hooks = *new Hooks;
    return hooks;
}

// Per thread, so that lines from other threads are not dropped while a hook runs here; they wait
// for the mutex instead.
thread_local bool isInsideHook = false;

bool IsHeard() {
    return !isInsideHook && TheHooks().Listeners.HasListeners();
}

void Publish(const LogEntry& entry) {
    const std::scoped_lock lock(TheHooks().Mutex);
    isInsideHook = true;
    TheHooks().Listeners.Emit(entry);
    isInsideHook = false;
}

std::string Locate(const std::source_location& where) {
    return fmt::format("{}:{}", where.file_name(), where.line());
}

} // namespace

std::string_view ToString(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Exception:
        return "Exception";
    case LogType::Log:
        break;
    }
    return "Log";
}

Connection Log::Listen(Hook hook) {
    // Guard catches what the hook throws, and its report is dropped because the flag is set. An
    // exception that got through would skip the reset in Publish and silence this thread for good.
    const auto guarded = [hook = std::move(hook)](const LogEntry& entry) { Guard([&] { hook(entry); }); };
    auto connection = std::make_shared<Connection>(TheHooks().Listeners.Connect(guarded));
    return Connection([connection] {
        // Waits for a hook that is running on another thread, so the owner may free what the hook
        // uses once this returns.
        const std::scoped_lock lock(TheHooks().Mutex);
        connection->Disconnect();
    });
}

Connection Log::ListenToThisThread(Hook hook) {
    // The thread is noted here, at the time of the call, and compared with the writing thread for
    // each line.
    return Listen([hook = std::move(hook), thread = std::this_thread::get_id()](const LogEntry& entry) {
        if (std::this_thread::get_id() == thread) {
            hook(entry);
        }
    });
}

void Log::ToConsole(const LogEntry& entry) {
    if (entry.Type == LogType::Log) {
        fmt::print(stdout, "{}\n", entry.Message);
        std::fflush(stdout);
    } else {
        fmt::print(stderr, "{}: {}\n", ToString(entry.Type), entry.Message);
    }
    if (entry.Type == LogType::Exception) {
        fmt::print(stderr, "    in {}\n", entry.StackTrace);
    }
}

void Log::Write(LogType type, fmt::string_view format, fmt::format_args args, const std::source_location& where) {
    if (IsHeard()) {
        // The entry holds views of temporary strings, which live until Publish returns; a hook
        // that keeps a text must copy it.
        Publish({type, fmt::vformat(format, args), type == LogType::Log ? "" : Locate(where)});
    }
}

void Log::Exception(const Failure& failure, const std::source_location& where) {
    Exception(failure, Locate(where));
}

void Log::Exception(const Failure& failure, std::string_view origin) {
    if (IsHeard()) {
        Publish({LogType::Exception, failure.Message(), origin});
    }
}

} // namespace Engine
