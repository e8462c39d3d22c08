#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

/// Records the log while it lives. Guards turn failures into log lines, so an error or exception that the test has
/// not taken by the end fails it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// The messages of one type since they were last taken.
    std::vector<std::string> Take(Engine::LogType type);

private:
    struct Line {
        Engine::LogType Type;
        std::string Message;
    };

    std::mutex mutex;
    std::vector<Line> lines;
    Engine::Connection hook;
};
