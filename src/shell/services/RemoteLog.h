#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <boost/describe/class.hpp>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Sends the game's own log lines of the chosen levels to the live backend's log service: it listens to the main
/// thread's log while enabled, queues what it hears, and posts the entries one by one as JSON, half a second apart,
/// while the device is online. Nothing is retried, and the queue lives in memory only. With the setting
/// `RemoteLogUrl` empty when it is enabled, it neither listens nor sends.
///
/// Not to be mistaken for the engine's `Engine::Log`, to which it listens.
class Log : public Engine::Component {
public:
    /// One queued line.
    struct Entry {
        /// Unix seconds, when it was logged.
        int Timestamp = 0;
        std::string Level;
        /// The message, " || " and where it comes from, cut at 200 UTF-16 units.
        std::string Log;
        /// The signed-in user's id, or "unknown".
        std::string Account;
    };

    /// The body of one upload; the keys are the field names, in this order.
    struct Json {
        std::string host;
        std::string level;
        std::string log;
        int timestamp = 0;
        std::string account;
        int version = 0;

        BOOST_DESCRIBE_CLASS(Json, (), (host, level, log, timestamp, account, version), (), ())
    };

    /// Oldest first, without a limit.
    std::deque<Entry> logs;
    int Queued = 0;
    /// Attempted uploads.
    int Sent = 0;
    /// Seconds after each upload and between looks at an empty queue.
    float SleepTime = 0.5f;
    bool IsSendingEditorLog = false;
    /// Unset queues every level.
    std::optional<std::vector<std::string>> LevelsToSend = std::vector<std::string>{"warn", "assert", "error", "exp"};

    void HandleLog(std::string_view message, std::string_view stackTrace, Engine::LogType type);

    static std::string TypeToLevel(Engine::LogType type);
    static int UnixTimestamp();
    /// The current session's user id, or "unknown".
    static std::string GetAccount();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Upload();

    /// The service's address: the setting with "/v2/log", read when enabled.
    std::string address;
    Engine::Connection hook;
};
