/*
 * Turns log lines into queued entries and uploads them in the order they came. The listener set up
 * in `OnEnable` passes each line to `HandleLog`, which filters it, shortens it and appends it to
 * `logs`; the `Upload` routine takes entries from the front, one exchange at a time. The two sides
 * meet in that queue, so logging does not wait for the network. `OnEnable` must have built
 * `address` before anything is posted.
 */
#include "shell/services/RemoteLog.h"

#include "backend/StringSerializationAPI.h"
#include "backend/TApi.h"
#include "backend/TimeUtils.h"
#include "config/Settings.h"
#include "config/Version.h"
#include "engine/core/Application.h"
#include "engine/core/Utf8.h"
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr std::size_t MaxUnits = 200;

/// The first `MaxUnits` UTF-16 units of `text` and "..." when it has more; a code point is never split.
std::string Cut(std::string text) {
    std::string_view rest = text;
    std::size_t units = 0;
    while (!rest.empty()) {
        const std::size_t at = text.size() - rest.size();
        // Code points from 0x10000 up take two UTF-16 units. With 199 units counted, such a
        // character would make 201, so the text ends before it, at 199 units plus the dots.
        const std::size_t width = Engine::Utf8::TakeCodePoint(rest) >= 0x10000 ? 2 : 1;
        if (units + width > MaxUnits) {
            text.resize(at);
            text += "...";
            break;
        }
        units += width;
    }
    return text;
}

/// Set once the exchange has ended, whatever its outcome. Shared, since the request may outlive the routine.
std::shared_ptr<bool> Post(const std::string& url, const std::string& body) {
    auto ended = std::make_shared<bool>(false);
    Engine::Web::Send({.Method = "POST", .Url = url, .Headers = {{"Content-Type", "application/json"}}, .Body = body})
        .Done([ended](const Engine::WebResponse&) { *ended = true; });
    return ended;
}

} // namespace

void Log::HandleLog(std::string_view message, std::string_view stackTrace, Engine::LogType type) {
    std::string level = TypeToLevel(type);
    // An unset list lets each level through, an empty one none.
    if (LevelsToSend && std::ranges::find(*LevelsToSend, level) == LevelsToSend->end()) {
        return;
    }
    if (Engine::Application().IsEditor && !IsSendingEditorLog) {
        return;
    }
    std::string text = std::string(message) + " || " + std::string(stackTrace);
    // The account and time are taken now, since the upload may come much later, under another
    // session.
    logs.push_back({.Timestamp = UnixTimestamp(),
                    .Level = std::move(level),
                    .Log = Cut(std::move(text)),
                    .Account = GetAccount()});
    Queued = static_cast<int>(logs.size());
}

std::string Log::TypeToLevel(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
        return "error";
    case Engine::LogType::Assert:
        return "assert";
    case Engine::LogType::Warning:
        return "warn";
    case Engine::LogType::Log:
        return "info";
    case Engine::LogType::Exception:
        return "exp";
    }
    return "def";
}

int Log::UnixTimestamp() {
    return TimeUtils::UnixTimeNow();
}

std::string Log::GetAccount() {
    return TApi::Session ? TApi::Session->Me.Id : "unknown";
}

void Log::OnEnable() {
    const std::string base = Settings::Current()->RemoteLogUrl;
    if (base.empty()) {
        return;
    }
    // One trailing slash is dropped, so the setting works with or without it.
    address = (base.ends_with('/') ? base.substr(0, base.size() - 1) : base) + "/v2/log";
    hook = Engine::Log::ListenToThisThread([self = Engine::Ref(this)](const Engine::LogEntry& entry) {
        if (self) {
            self->HandleLog(entry.Message, entry.StackTrace, entry.Type);
        }
    });
    // Deactivating the object drops the routine, so it starts again here; there is only ever one.
    StopRoutines();
    StartRoutine(Upload());
}

// Only the listening ends here. Entries already queued stay in `logs` for a later enabling.
void Log::OnDisable() {
    hook.Disconnect();
}

Engine::Routine Log::Upload() {
    const std::string host = Engine::Application().DeviceName;
    for (;;) {
        // Offline, the entries stay queued and the check comes again after `SleepTime`.
        if (!logs.empty() && !address.empty() && Engine::Application().IsInternetReachable) {
            const Entry& first = logs.front();
            // The body is complete before the first `co_yield`, so nothing read from the entry is
            // needed during the wait.
            const std::string body = StringSerializationAPI::Serialize(Json{.host = host,
                                                                            .level = first.Level,
                                                                            .log = first.Log,
                                                                            .timestamp = first.Timestamp,
                                                                            .account = first.Account,
                                                                            .version = Version::Nr});
            // An entry that serializes to nothing is not posted, but still leaves the queue and
            // counts in `Sent`; otherwise it would block those behind it.
            if (!body.empty()) {
                const std::shared_ptr<bool> ended = Post(address, body);
                while (!*ended) {
                    co_yield Engine::NextFrame{};
                }
            }
            // Lines logged meanwhile went to the back, so the front is still the one sent.
            logs.pop_front();
            ++Sent;
        }
        co_yield Engine::WaitSeconds{SleepTime};
        Queued = static_cast<int>(logs.size());
    }
}
