/*
 * Copies each log entry into `lines` through a listener and hands them out by type; the mutex
 * guards `lines` on both sides.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using Engine::LogType;

LogCapture::LogCapture()
    : hook(Engine::Log::Listen([this](const Engine::LogEntry& entry) {
          const std::scoped_lock lock(mutex);
          lines.push_back({entry.Type, std::string(entry.Message)});
      })) {}

LogCapture::~LogCapture() {
    for (const LogType type : {LogType::Error, LogType::Exception}) {
        // Take locks the mutex itself, so it must not be held here.
        for (const std::string& message : Take(type)) {
            ADD_FAILURE() << "Unexpected in the log: " << ToString(type) << ": " << message;
        }
    }
}

std::vector<std::string> LogCapture::Take(LogType type) {
    const std::scoped_lock lock(mutex);
    std::vector<std::string> messages;
    for (const Line& line : lines) {
        if (line.Type == type) {
            messages.push_back(line.Message);
        }
    }
    // Under the same lock as the copying, so that no line logged in between is lost.
    std::erase_if(lines, [type](const Line& line) { return line.Type == type; });
    return messages;
}
