#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// The game's procedures: a folder of Lua 5.1 files, run in several interpreters so that calls go side by side.
///
/// Each interpreter loads every `.lua` file of the folder at start, in name order, and keeps its own globals. A call
/// takes whichever interpreter is free. The module reaches the server only through `require("nakama")`.
namespace StandIn {

class Database;
class Hub;

struct RpcContext {
    std::map<std::string, std::string> Env;
    /// By name, each with its values.
    std::map<std::string, std::vector<std::string>> Headers;
    std::map<std::string, std::vector<std::string>> QueryParams;
    std::string ClientIp;
    std::string ClientPort;
    /// Only for a call with a token.
    std::optional<std::string> UserId;
    std::string Username;
    std::int64_t SessionExpires = 0;
};

struct RpcOutcome {
    /// 0 for success, else the failure's code of 1 to 16.
    int Code = 0;
    /// The payload returned, or the failure's message.
    std::string Text;
};

class LuaRuntime {
public:
    /// Raises when a file fails to load, naming it.
    LuaRuntime(const std::filesystem::path& modules, int interpreters, Database& database, Hub& hub);
    ~LuaRuntime();

    /// Ids ignore case.
    bool Has(const std::string& id) const;

    /// Waits for a free interpreter.
    RpcOutcome Call(const std::string& id, const RpcContext& context, const std::string& payload);

    struct Interpreter;

private:
    std::vector<std::unique_ptr<Interpreter>> all;
    std::vector<Interpreter*> idle;
    std::vector<std::string> ids;
    std::mutex mutex;
    std::condition_variable freed;
};

} // namespace StandIn
