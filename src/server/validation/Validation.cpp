/*
 * Wires the validation service together: Start reads the options, loads the boards, opens the log
 * if asked and then starts the server, which calls back into Process for each command. Process
 * only passes on the boards and the game it is given. The log hook is connected before the server
 * starts and outlives it at teardown, so messages from both ends reach the file.
 */
#include "server/validation/Validation.h"

#include "config/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "kit/QxCommandLineHelper.h"
#include "kit/QxDIResolve.h"
#include "rules/Assets.h"

#include <atomic>
#include <charconv>
#include <fstream>
#include <stdexcept>

namespace {

// The current value serves as the default text, so an absent option leaves the number as it was.
// The whole text must parse: "80x" stops at the x, before the end, and raises, as does a number
// too large for int.
void ReadNumber(const char* option, int& number) {
    const std::string text =
        QxCommandLineHelper::GetParameterValue(Engine::Application().Arguments, option, std::to_string(number));
    const char* end = text.data() + text.size();
    if (const auto parsed = std::from_chars(text.data(), end, number); parsed.ec != std::errc() || parsed.ptr != end) {
        throw Engine::ArgumentError(fmt::format("{} needs a decimal integer, not \"{}\"", option, text));
    }
}

/// Threads count from 1, in the order they first ask.
int ThreadNumber() {
    // The counter is shared and atomic, while the number is set once per thread, so a thread keeps
    // its number for life.
    static std::atomic<int> count = 0;
    thread_local const int number = ++count;
    return number;
}

} // namespace

Tovaro::JsonResult Validation::Process(const Tovaro::JsonRequest& request, const Tovaro::Game& game) const {
    return CommandProcessor::Process(request, game, activeFields, minimalTestField);
}

void Validation::Start() {
    Engine::ApplicationFacts& application = Engine::Application();
    ReadCommandLine();
    application.TargetFrameRate = Fps;
    activeFields = CommandProcessor::GetActiveFields(*QxDIResolve::Get<Assets>(this));
    if (QxCommandLineHelper::HasParameter(application.Arguments, "--log")) {
        OpenLogFile();
    }

    const Tovaro::Game game{.Id = GameId, .Name = application.ProductName};
    // Port becomes the one really in use, which matters when 0 was asked for. If this raises,
    // isListening stays false.
    Port = server.emplace().Start(Host, Port, std::bind_front(&Validation::Process, this), game, Threads);
    isListening = true;
    Engine::Log::Info("running validator on port {} for game {} fps {} threads {} version {}", Port, GameId, Fps,
                      Threads, Version::Id());
}

void Validation::OnTeardown() {
    // The server goes first: while it stops, it may still run waiting commands, which use this
    // object and write to the log.
    server.reset();
    logHook.Disconnect();
}

void Validation::ReadCommandLine() {
    ReadNumber("--port", Port);
    ReadNumber("--threads", Threads);
    ReadNumber("--fps", Fps);

    const std::string file = QxCommandLineHelper::GetParameterValue(Engine::Application().Arguments, "--log", LogFile);
    // A value that begins with "--" is taken as the next option, so "--log --fps 30" keeps the
    // default file name.
    if (!file.starts_with("--")) {
        LogFile = file;
    }
}

void Validation::OpenLogFile() {
    // Later failures have nowhere to be reported.
    if (!std::ofstream(LogFile, std::ios::app)) {
        throw std::runtime_error(fmt::format("cannot write the log file \"{}\"", LogFile));
    }
    logHook = Engine::Log::Listen(std::bind_front(&Validation::HandleLog, this));
}

void Validation::HandleLog(const Engine::LogEntry& entry) const {
    // Opened anew for every message, so that the file may be moved or removed at any time.
    std::ofstream file(LogFile, std::ios::app);
    file << fmt::format("[{}] {} : {}\n", ThreadNumber(), Engine::ToString(entry.Type), entry.Message);
    // The trace repeats the thread number, so it can be matched to its message when threads
    // interleave.
    if (!entry.StackTrace.empty()) {
        file << fmt::format("[{}] STACKTRACE : {}\n", ThreadNumber(), entry.StackTrace);
    }
}
