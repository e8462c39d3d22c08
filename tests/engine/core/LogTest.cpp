/*
 * Checks who hears a log entry, what it carries and what happens when a listener misbehaves. Hooks
 * are registered first and the entries written after, so what they collected can be compared at
 * the end.
 */
#include "engine/core/Log.h"

#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

using namespace Engine;
using testing::ElementsAre;
using testing::StartsWith;

TEST(Log, HooksHearEveryThreadOrOnlyTheirOwn) {
    LogCapture everything;
    std::vector<std::string> own;
    const Connection hook = Log::ListenToThisThread([&](const LogEntry& entry) { own.emplace_back(entry.Message); });

    Log::Info("main {}", 1);
    // The join makes sure that the worker's line is written before the lists are compared.
    std::jthread([] { Log::Info("worker {}", 2); }).join();

    EXPECT_THAT(everything.Take(LogType::Log), ElementsAre("main 1", "worker 2"));
    EXPECT_THAT(own, ElementsAre("main 1"));
}

TEST(Log, ProblemsSayWhereTheyWereWritten) {
    std::vector<std::string> traces;
    const Connection hook = Log::Listen([&](const LogEntry& entry) { traces.emplace_back(entry.StackTrace); });

    Log::Info("fine");
    Log::Warning("odd");

    EXPECT_THAT(traces, ElementsAre("", StartsWith("tests/engine/core/LogTest.cpp:")));
}

TEST(Log, AHookThatLogsOrFailsDisturbsNobody) {
    // The hook logs from within itself, and that must not call it again without end.
    const Connection hook = Log::Listen([](const LogEntry&) {
        Log::Error("from the hook");
        throw std::runtime_error("broken hook");
    });
    LogCapture log;

    // Braces in the message show that it is logged as it stands and not read as a format string.
    Log::Guard([] { throw std::runtime_error("{not a format}"); });

    EXPECT_THAT(log.Take(LogType::Exception), ElementsAre("{not a format}"));
}
