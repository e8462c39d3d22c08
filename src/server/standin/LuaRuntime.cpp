/*
 * Runs server procedures written in Lua and answers calls to them by id. The constructor loads the
 * module's .lua files into several separate interpreters, and while loading, the files hand their
 * functions to register_rpc, which keeps them in that interpreter's registry. LuaRuntime::Call
 * borrows an idle interpreter under a mutex, runs the function with a context table and the
 * payload, turns the result or error into an RpcOutcome and gives the interpreter back. On the way
 * Lua code reaches the database, the hub, JSON, logging and HTTP through the "nakama" table of
 * bindings, which find their services through the registry. Interpreters share no Lua state, so a
 * global set by one call is seen only by later calls that happen to get the same interpreter.
 */
#include "server/standin/LuaRuntime.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "server/standin/Database.h"
#include "server/standin/Hub.h"
#include "server/standin/Json.h"
#include "server/standin/Tokens.h"

#include <curl/curl.h>
#include <fmt/core.h>
#include <lua.hpp>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace StandIn {
namespace {

namespace fs = std::filesystem;

// Reported as the owner of objects written without a user_id, and used as the sender of
// notifications that name none.
const std::string SystemUser = "00000000-0000-0000-0000-000000000000";
// The outermost value has depth 0, so a value at depth 100 still encodes and one at 101 raises.
// This also ends the walk through a table that contains itself.
constexpr int DeepestValue = 100;
// Bounds the highest array index, 1048576, because TableToJson allocates up to that index: a table
// holding only [5000000] would otherwise reserve five million values.
constexpr double LongestArray = 1 << 20;

/// What the bindings reach, kept in the interpreter's registry.
struct Services {
    // Both pointers are borrowed from the LuaRuntime constructor's arguments, so the database and
    // the hub must outlive the interpreters.
    Database* Data;
    Hub* Sockets;
};

// The registry holds a bare pointer to the Services inside the Interpreter that owns this state.
// The reference is therefore good as long as that interpreter lives.
Services& ServicesOf(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "standin.services");
    auto* services = static_cast<Services*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *services;
}

// Seconds since the epoch, used for the times passed to the database and put in notifications; the
// Lua function time gives milliseconds instead.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Lua copies the message before the jump, so the caller's string may be destroyed while the stack
// unwinds. lua_error does not return; the abort only lets the compiler accept [[noreturn]].
[[noreturn]] void Raise(lua_State* L, const std::string& message) {
    lua_pushlstring(L, message.data(), message.size());
    lua_error(L);
    std::abort();
}

/// A binding's C++ failure becomes a Lua error with its message. Lua's own errors are no `std::exception` and pass
/// through untouched, unwinding the binding on the way.
template <int (*Binding)(lua_State*)>
int Guarded(lua_State* L) {
    std::string failure;
    try {
        return Binding(L);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Raised after the handler has ended, so the caught exception is already destroyed when Lua's
    // error leaves this function.
    Raise(L, failure);
}

// Tests the exact type, so a number is refused although Lua would convert it. The length is taken
// along, which keeps zero bytes inside the text.
std::string CheckText(lua_State* L, int index, const char* function, const char* what) {
    if (lua_type(L, index) != LUA_TSTRING) {
        Raise(L, fmt::format("bad argument #{} to {} (expects {})", index, function, what));
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return {text, length};
}

// Any value that is not a string, a number included, gives empty text. A caller that must tell a
// missing argument from an empty one has to look at the type first, as AccountUpdateId does.
std::string OptionalText(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) {
        return {};
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return {text, length};
}

Json ToJson(lua_State* L, int index, int depth);

// Chooses between array and object by the keys. One whole key of 1 or more makes it an array up to
// the highest such key, and then other keys are not written; without one it is an object, so an
// empty table becomes {}. The index must be absolute, since the walk pushes onto the stack while
// using it.
Json TableToJson(lua_State* L, int index, int depth) {
    double longest = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (lua_type(L, -2) == LUA_TNUMBER) {
            const double key = lua_tonumber(L, -2);
            // Keys such as 0, -1 or 1.5 do not count towards an array; in a table without array
            // keys they become member names.
            if (key >= 1 && key == std::floor(key)) {
                longest = std::max(longest, key);
            }
        }
        lua_pop(L, 1);
    }
    if (longest > LongestArray) {
        throw std::runtime_error("error encoding to JSON: array too long");
    }
    if (longest > 0) {
        // Gaps are filled with null: {1, nil, 3} has the highest key 3 and is written as
        // [1,null,3].
        JsonArray array(static_cast<std::size_t>(longest));
        for (std::size_t i = 0; i < array.size(); ++i) {
            lua_rawgeti(L, index, static_cast<int>(i + 1));
            array[i] = ToJson(L, lua_gettop(L), depth + 1);
            lua_pop(L, 1);
        }
        return array;
    }
    JsonObject object;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        std::string key;
        // Only real string keys go through lua_tolstring. It would turn a number key into a string
        // in place, and lua_next would then lose its position in the table.
        if (lua_type(L, -2) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, -2, &length);
            key.assign(text, length);
        } else if (lua_type(L, -2) == LUA_TNUMBER) {
            // A key of 0 becomes "0" and 1.5 becomes "1.5". If the table also has the string key
            // "0", the entry visited last wins.
            key = WriteNumber(lua_tonumber(L, -2));
        } else {
            // Keys of other kinds, such as booleans or tables, have no JSON form and are skipped
            // with their values. The value is popped and the key stays for lua_next.
            lua_pop(L, 1);
            continue;
        }
        object[key] = ToJson(L, lua_gettop(L), depth + 1);
        lua_pop(L, 1);
    }
    return object;
}

// Converts the value at an absolute stack index and leaves the stack as it was. Recursion runs
// through TableToJson, which adds one to the depth per level. Functions, userdata and a missing
// argument end in the default branch and raise.
Json ToJson(lua_State* L, int index, int depth) {
    if (depth > DeepestValue) {
        throw std::runtime_error("error encoding to JSON: nested too deeply");
    }
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        return nullptr;
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER: {
        const double number = lua_tonumber(L, index);
        // JSON has no form for NaN or infinity, so they are refused here with a message that names
        // the value.
        if (!std::isfinite(number)) {
            throw std::runtime_error(
                fmt::format("error encoding to JSON: json: unsupported value: {}", std::isnan(number) ? "NaN" : "Inf"));
        }
        return number;
    }
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    case LUA_TTABLE:
        return TableToJson(L, index, depth);
    default:
        throw std::runtime_error(fmt::format("error encoding to JSON: unsupported type {}", luaL_typename(L, index)));
    }
}

// Pushes exactly one Lua value. Nulls inside arrays and objects are left out because a Lua table
// cannot hold nil, so encoding a decoded text can lose null members.
void PushJson(lua_State* L, const Json& value) {
    // Each level of nesting keeps a table and perhaps a key on the stack, while Lua promises a C
    // function only a small number of free slots. Without this, deep JSON would write past the
    // stack.
    luaL_checkstack(L, 4, "nested too deeply");
    std::visit(
        [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<T, bool>) {
                lua_pushboolean(L, item ? 1 : 0);
            } else if constexpr (std::is_same_v<T, double>) {
                lua_pushnumber(L, item);
            } else if constexpr (std::is_same_v<T, std::string>) {
                lua_pushlstring(L, item.data(), item.size());
            } else if constexpr (std::is_same_v<T, JsonArray>) {
                lua_createtable(L, static_cast<int>(item.size()), 0);
                for (std::size_t i = 0; i < item.size(); ++i) {
                    // Skipping a null keeps the later positions: [1,null,3] gives t[1] = 1 and
                    // t[3] = 3, with t[2] nil.
                    if (!item[i].IsNull()) {
                        PushJson(L, item[i]);
                        lua_rawseti(L, -2, static_cast<int>(i + 1));
                    }
                }
            } else {
                lua_createtable(L, 0, static_cast<int>(item.size()));
                for (const auto& [key, member] : item) {
                    if (!member.IsNull()) {
                        lua_pushlstring(L, key.data(), key.size());
                        PushJson(L, member);
                        lua_rawset(L, -3);
                    }
                }
            }
        },
        value.Value);
}

// Expects the table on top of the stack; once the value is pushed the table is at -2, and
// afterwards it is on top again.
void SetField(lua_State* L, const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, name);
}

void SetField(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

/// A string field of the table at `index`.
std::optional<std::string> TextField(lua_State* L, int index, const char* name) {
    lua_getfield(L, index, name);
    std::optional<std::string> text;
    if (lua_type(L, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* value = lua_tolstring(L, -1, &length);
        text.emplace(value, length);
    }
    lua_pop(L, 1);
    return text;
}

/// The strings of the list at `index`.
std::vector<std::string> TextList(lua_State* L, int index) {
    std::vector<std::string> texts;
    for (int i = 1;; ++i) {
        lua_rawgeti(L, index, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return texts;
        }
        texts.push_back(lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "");
        lua_pop(L, 1);
    }
}

// Leaves one new table on the stack. Avatar, language, location, time zone, metadata and online
// state are fixed values here; only the ids, names and times come from the user.
void PushUser(lua_State* L, const User& user) {
    lua_createtable(L, 0, 12);
    SetField(L, "user_id", user.Id);
    SetField(L, "username", user.Username);
    SetField(L, "display_name", user.DisplayName);
    SetField(L, "avatar_url", "");
    SetField(L, "lang_tag", "en");
    SetField(L, "location", "");
    SetField(L, "timezone", "");
    SetField(L, "create_time", static_cast<double>(user.CreateTime));
    SetField(L, "update_time", static_cast<double>(user.UpdateTime));
    lua_newtable(L);
    lua_setfield(L, -2, "metadata");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "online");
}

// Stores the function under the lowercased id, the form that Has and Call look up, so ids match in
// any case. Registering an id again replaces the earlier function, and since files load in sorted
// order the last one to register wins.
int RegisterRpc(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    std::string id = CheckText(L, 2, "register_rpc", "string id");
    std::ranges::transform(id, id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    lua_getfield(L, LUA_REGISTRYINDEX, "standin.rpc");
    lua_pushlstring(L, id.data(), id.size());
    lua_pushvalue(L, 1);
    lua_rawset(L, -3);
    return 0;
}

int JsonEncode(lua_State* L) {
    // ToJson may throw on its way through nested tables; Guarded turns that into a Lua error, and
    // Lua drops what was left on the stack.
    const std::string text = WriteJson(ToJson(L, 1, 0));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int JsonDecode(lua_State* L) {
    const std::string text = OptionalText(L, 1);
    if (text.empty()) {
        Raise(L, "bad argument #1 to json_decode (expects JSON string)");
    }
    // Declared outside the try block so that only parse failures get the "not a valid JSON string"
    // wording, not errors raised while pushing the result.
    Json value;
    try {
        value = ParseJson(text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("not a valid JSON string: {}", error.what()));
    }
    PushJson(L, value);
    return 1;
}

int UuidV4(lua_State* L) {
    const std::string id = NewUuid();
    lua_pushlstring(L, id.data(), id.size());
    return 1;
}

int Time(lua_State* L) {
    // Milliseconds since the epoch. A double holds whole numbers exactly up to 2^53, far beyond
    // present times.
    lua_pushnumber(L, static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count()));
    return 1;
}

// The limit counts bytes, not characters, so a name in a script with several bytes per letter
// reaches 128 sooner. Missing and empty text are refused alike.
void CheckKey(lua_State* L, const std::optional<std::string>& text, const char* what) {
    if (!text || text->empty() || text->size() > 128) {
        Raise(L, fmt::format("failed to write storage objects: expects a {} of 1 to 128 characters", what));
    }
}

// Takes a list of {collection, key, user_id} and returns a list of the objects found. Missing
// fields are looked up as empty text. The result has one entry per object that the database
// returns, so it must be matched by key rather than by position in the request.
int StorageRead(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    std::vector<StoredObject> keys;
    for (int i = 1;; ++i) {
        lua_rawgeti(L, 1, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        const int entry = lua_gettop(L);
        keys.push_back({.Collection = TextField(L, entry, "collection").value_or(""),
                        .Key = TextField(L, entry, "key").value_or(""),
                        .UserId = TextField(L, entry, "user_id").value_or("")});
        lua_pop(L, 1);
    }
    const std::vector<StoredObject> found = ServicesOf(L).Data->ReadObjects(keys);
    lua_createtable(L, static_cast<int>(found.size()), 0);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const StoredObject& object = found[i];
        lua_createtable(L, 0, 9);
        SetField(L, "collection", object.Collection);
        SetField(L, "key", object.Key);
        SetField(L, "user_id", object.UserId);
        SetField(L, "version", object.Version);
        SetField(L, "permission_read", object.PermissionRead);
        SetField(L, "permission_write", object.PermissionWrite);
        SetField(L, "create_time", static_cast<double>(object.CreateTime));
        SetField(L, "update_time", static_cast<double>(object.UpdateTime));
        // The value is kept as JSON text and handed to Lua as a table, so null members do not
        // appear in it.
        PushJson(L, ParseJson(object.Value));
        lua_setfield(L, -2, "value");
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// A missing or non-numeric permission counts as 1. An explicit 0 stays 0, and a numeric string
// such as "2" is accepted, because lua_isnumber also accepts strings that convert.
int Permission(lua_State* L, int entry, const char* name) {
    lua_getfield(L, entry, name);
    const int value = lua_isnumber(L, -1) != 0 ? static_cast<int>(lua_tonumber(L, -1)) : 1;
    lua_pop(L, 1);
    return value;
}

// Reads and checks the whole list before the database is asked to write, so a bad third entry
// stops the first two from being written as well. Returns one table per write with its new
// version.
int StorageWriteBinding(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    std::vector<StorageWrite> writes;
    for (int i = 1;; ++i) {
        lua_rawgeti(L, 1, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        const int entry = lua_gettop(L);
        StorageWrite write{.Collection = TextField(L, entry, "collection").value_or(""),
                           .Key = TextField(L, entry, "key").value_or(""),
                           .UserId = TextField(L, entry, "user_id").value_or(""),
                           .Version = TextField(L, entry, "version"),
                           .PermissionRead = Permission(L, entry, "permission_read"),
                           .PermissionWrite = Permission(L, entry, "permission_write")};
        CheckKey(L, write.Collection, "collection");
        CheckKey(L, write.Key, "key");
        // No version at all is allowed and is passed on as such; only an empty string is refused.
        if (write.Version && write.Version->empty()) {
            Raise(L, "failed to write storage objects: expects version to be a non-empty string");
        }
        if (!write.UserId.empty() && !IsUuid(write.UserId)) {
            Raise(L, "failed to write storage objects: expects user_id to be a valid id");
        }
        lua_getfield(L, entry, "value");
        if (!lua_istable(L, -1)) {
            Raise(L, "failed to write storage objects: expects value to be a table");
        }
        const Json value = ToJson(L, lua_gettop(L), 0);
        lua_pop(L, 1);
        // Only objects are stored. A Lua list such as {1, 2} passes the table check above but
        // converts to a JSON array, and {} is stored in its place. Markup is left unescaped in the
        // stored text, unlike in replies.
        write.Value = value.Object() != nullptr ? WriteJson(value, {.EscapeMarkup = false}) : "{}";
        if (write.Value.find("\\u0000") != std::string::npos) {
            Raise(L, "failed to write storage objects: a string holds a zero byte");
        }
        writes.push_back(std::move(write));
        lua_pop(L, 1);
    }
    std::vector<std::string> versions;
    // These two failures get the prefix that the other errors of this function carry. Other
    // exceptions pass to Guarded with their own text.
    try {
        versions = ServicesOf(L).Data->WriteObjects(writes, NowSeconds());
    } catch (const VersionConflictError& conflict) {
        throw std::runtime_error(fmt::format("failed to write storage objects: {}", conflict.what()));
    } catch (const UnknownOwnerError& unknown) {
        throw std::runtime_error(fmt::format("failed to write storage objects: {}", unknown.what()));
    }
    lua_createtable(L, static_cast<int>(writes.size()), 0);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        lua_createtable(L, 0, 4);
        SetField(L, "collection", writes[i].Collection);
        SetField(L, "key", writes[i].Key);
        SetField(L, "user_id", writes[i].UserId.empty() ? SystemUser : writes[i].UserId);
        // Pairs versions with writes by position, so WriteObjects has to return one version per
        // write in the same order.
        SetField(L, "version", versions[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

/// A list of the users that `find` knows, in the order asked; the others are left out.
int PushUsersFound(lua_State* L, const std::vector<std::string>& keys,
                   std::optional<User> (Database::*find)(const std::string&)) {
    lua_newtable(L);
    int count = 0;
    for (const std::string& key : keys) {
        if (const std::optional<User> user = (ServicesOf(L).Data->*find)(key)) {
            PushUser(L, *user);
            lua_rawseti(L, -2, ++count);
        }
    }
    return 1;
}

int UsersGetId(lua_State* L) {
    // An empty list is refused here, whereas users_get_username answers one with an empty list.
    if (!lua_istable(L, 1) || lua_objlen(L, 1) == 0) {
        Raise(L, "bad argument #1 to users_get_id (invalid user ids list)");
    }
    const std::vector<std::string> ids = TextList(L, 1);
    if (std::ranges::any_of(ids, [](const std::string& id) { return !IsUuid(id); })) {
        Raise(L, "bad argument #1 to users_get_id (each user id must be a valid id string)");
    }
    return PushUsersFound(L, ids, &Database::UserById);
}

int UsersGetUsername(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const std::vector<std::string> names = TextList(L, 1);
    // Entries that were not strings arrive from TextList as empty text and are refused by the same
    // test.
    if (std::ranges::any_of(names, &std::string::empty)) {
        Raise(L, "bad argument #1 to users_get_username (expects username to be a non-empty string)");
    }
    return PushUsersFound(L, names, &Database::UserByName);
}

// Finds the account with this custom id or creates it, and returns the user id, the username and
// whether it was created. For an existing account the name argument has no effect.
int AuthenticateCustom(lua_State* L) {
    const std::string secret = CheckText(L, 1, "authenticate_custom", "id string");
    const std::string name = OptionalText(L, 2);
    // Creation is the default: only an explicit false turns it off, since a missing or nil
    // argument counts as true.
    const bool create = lua_isnoneornil(L, 3) || lua_toboolean(L, 3) != 0;
    if (secret.size() < 6 || secret.size() > 128) {
        Raise(L, "expects id to be valid, must be 6-128 bytes");
    }
    Database& data = *ServicesOf(L).Data;
    std::optional<User> user = data.UserByCustomId(secret);
    // Taken before the new user is stored in the same variable; afterwards the two cases could no
    // longer be told apart.
    const bool created = !user;
    if (!user) {
        if (!create) {
            Raise(L, "User account not found.");
        }
        const std::int64_t now = NowSeconds();
        User made{.Id = NewUuid(),
                  .Username = name.empty() ? NewUuid().substr(0, 10) : name,
                  .CustomId = secret,
                  .CreateTime = now,
                  .UpdateTime = now};
        try {
            data.AddUser(made);
        } catch (const NameTakenError& taken) {
            throw std::runtime_error(fmt::format("error creating user account: {}", taken.what()));
        }
        user = std::move(made);
    }
    lua_pushlstring(L, user->Id.data(), user->Id.size());
    lua_pushlstring(L, user->Username.data(), user->Username.size());
    lua_pushboolean(L, created ? 1 : 0);
    return 3;
}

// Reads arguments 1, 3 and 4; the second is not looked at. Username and display name are passed on
// only when they are strings, and an empty display name is allowed while an empty username is not.
int AccountUpdateId(lua_State* L) {
    const std::string id = CheckText(L, 1, "account_update_id", "user id string");
    const std::optional<std::string> username =
        lua_type(L, 3) == LUA_TSTRING ? std::optional(OptionalText(L, 3)) : std::nullopt;
    const std::optional<std::string> displayName =
        lua_type(L, 4) == LUA_TSTRING ? std::optional(OptionalText(L, 4)) : std::nullopt;
    // The form of the id is tested first, so malformed text never reaches the database look-up.
    if (!IsUuid(id) || !ServicesOf(L).Data->UserById(id)) {
        Raise(L, "error while trying to update user: user not found");
    }
    if (username && username->empty()) {
        Raise(L, "error while trying to update user: username must not be empty");
    }
    ServicesOf(L).Data->UpdateUser(id, username, displayName, NowSeconds());
    return 0;
}

// Returns one page of friends and a cursor for the next. All matching edges are fetched and the
// page is cut from them here, so paging relies on the database giving the same order each time.
int FriendsList(lua_State* L) {
    const std::string id = CheckText(L, 1, "friends_list", "user id string");
    const int limit = lua_isnumber(L, 2) != 0 ? static_cast<int>(lua_tonumber(L, 2)) : 100;
    const std::optional<int> state =
        lua_isnumber(L, 3) != 0 ? std::optional(static_cast<int>(lua_tonumber(L, 3))) : std::nullopt;
    // The cursor is the offset in decimal. Missing, negative or unreadable text starts at 0, which
    // also keeps the later conversion to an unsigned size from wrapping.
    const int offset = std::max(0, std::atoi(OptionalText(L, 4).c_str()));
    if (limit < 1 || limit > 1000) {
        Raise(L, "bad argument #2 to friends_list (expects limit to be 1-1000)");
    }
    const std::vector<FriendEdge> edges = ServicesOf(L).Data->Edges(id, state);
    lua_newtable(L);
    int count = 0;
    for (std::size_t i = static_cast<std::size_t>(offset); i < edges.size() && count < limit; ++i) {
        lua_createtable(L, 0, 4);
        SetField(L, "state", edges[i].State);
        SetField(L, "update_time", static_cast<double>(edges[i].UpdateTime));
        lua_newtable(L);
        lua_setfield(L, -2, "metadata");
        PushUser(L, edges[i].Other);
        lua_setfield(L, -2, "user");
        lua_rawseti(L, -2, ++count);
    }
    // With 250 edges and a limit of 100 the cursors are "100", then "200", then nil, because 200 +
    // 50 is no longer below 250. An offset past the end gives an empty page and nil.
    if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) < edges.size()) {
        lua_pushstring(L, std::to_string(offset + count).c_str());
    } else {
        lua_pushnil(L);
    }
    return 2;
}

// Sends a notification to one user, storing it as well when it is persistent. The arguments are
// checked before the user is looked up, so bad ones raise even for an unknown recipient.
int NotificationSend(lua_State* L) {
    const std::string userId = CheckText(L, 1, "notification_send", "user_id string");
    const std::string subject = OptionalText(L, 2);
    if (subject.empty()) {
        Raise(L, "bad argument #2 to notification_send (expects subject to be non-empty string)");
    }
    if (!lua_istable(L, 3)) {
        Raise(L, "bad argument #3 to notification_send (expects content to be a table)");
    }
    const Json content = ToJson(L, 3, 0);
    // A missing code becomes 0 and is then refused by the test for a positive integer, so the code
    // is in effect required.
    const double code = lua_isnumber(L, 4) != 0 ? lua_tonumber(L, 4) : 0;
    if (code <= 0 || code != std::floor(code)) {
        Raise(L, "bad argument #4 to notification_send (expects code number to be a positive integer)");
    }
    const std::string sender = lua_isnoneornil(L, 5) ? SystemUser : CheckText(L, 5, "notification_send", "sender_id");
    const bool persistent = lua_toboolean(L, 6) != 0;
    if (!IsUuid(userId) || !ServicesOf(L).Data->UserById(userId)) {
        // An unknown recipient is an error only for a persistent notification; otherwise the call
        // returns quietly.
        if (persistent) {
            Raise(L, "failed to send notifications: user not found");
        }
        return 0;
    }
    const Notification notification{.Id = NewUuid(),
                                    .Subject = subject,
                                    .Content = WriteJson(content.Object() != nullptr ? content : JsonObject{}),
                                    .Code = static_cast<int>(code),
                                    .SenderId = sender,
                                    .CreateTime = NowSeconds(),
                                    .Persistent = persistent};
    // The same object is stored and then sent, so both copies carry one id and one creation time.
    // If storing throws, nothing is sent.
    if (persistent) {
        ServicesOf(L).Data->AddNotification(userId, notification);
    }
    ServicesOf(L).Sockets->Notify(userId, notification);
    return 0;
}

// No SQL is run. The query text must match exactly, spaces and case included, and is answered by a
// user look-up with the first parameter. The result has the shape of a row list: one {id = ...} or
// none.
int SqlQuery(lua_State* L) {
    const std::string query = CheckText(L, 1, "sql_query", "query string");
    if (query != "SELECT id FROM users WHERE email = $1") {
        Raise(L, "sql_query: only the look-up of a mail address is known here");
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    const std::vector<std::string> parameters = TextList(L, 2);
    lua_newtable(L);
    if (!parameters.empty()) {
        if (const std::optional<User> user = ServicesOf(L).Data->UserByEmail(parameters.front())) {
            lua_createtable(L, 0, 1);
            SetField(L, "id", user->Id);
            lua_rawseti(L, -2, 1);
        }
    }
    return 1;
}

template <Engine::LogType Type>
int Logger(lua_State* L) {
    const std::string text = CheckText(L, 1, "logger", "string");
    if (Type == Engine::LogType::Warning) {
        // The text is passed as an argument and not as the format, so braces in a Lua message are
        // printed as they are.
        Engine::Log::Warning("{}", text);
    } else if (Type == Engine::LogType::Error) {
        Engine::Log::Error("{}", text);
    } else {
        Engine::Log::Info("{}", text);
    }
    return 0;
}

// Called by curl once per piece of the body, so it appends. Returning anything but the number of
// bytes received would make curl abort the transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// Called by curl once per header line, the status line and the closing blank line included. Names
// keep the case the server sent, and a repeated name keeps only its last value.
std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* headers) {
    const std::string_view line(data, size * count);
    auto& all = *static_cast<std::map<std::string, std::string>*>(headers);
    if (line.starts_with("HTTP/")) {
        all.clear(); // a redirect's headers are not the answer's
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        // Trims spaces in front and the line ending behind: " text/html\r\n" becomes "text/html".
        while (!value.empty() && (value.front() == ' ' || value.back() == '\n' || value.back() == '\r')) {
            value = value.front() == ' ' ? value.substr(1) : value.substr(0, value.size() - 1);
        }
        all[std::string(line.substr(0, colon))] = value;
    }
    return size * count;
}

// Performs a blocking request and returns status, headers and body. The interpreter stays in use
// meanwhile, so a slow server takes one out of the pool until the answer or the timeout.
int HttpRequest(lua_State* L) {
    const std::string url = CheckText(L, 1, "http_request", "URL string");
    std::string method = CheckText(L, 2, "http_request", "method string");
    luaL_checktype(L, 3, LUA_TTABLE);
    const std::string body = OptionalText(L, 4);
    // In milliseconds, for the whole transfer; five seconds when none is given.
    const long timeout = lua_isnumber(L, 5) != 0 ? static_cast<long>(lua_tonumber(L, 5)) : 5000;

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_slist* headerList = nullptr;
    lua_pushnil(L);
    while (lua_next(L, 3) != 0) {
        // Pairs that are not both strings are skipped. The type tests also keep lua_tostring from
        // converting a number key, which would upset lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING) {
            headerList =
                curl_slist_append(headerList, fmt::format("{}: {}", lua_tostring(L, -2), lua_tostring(L, -1)).c_str());
        }
        lua_pop(L, 1);
    }
    // Curl keeps only the pointer to this list, so it must live until the request is done; the
    // owner then frees it on success and on a throw alike.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headersOwned(headerList, curl_slist_free_all);
    std::string reply;
    std::map<std::string, std::string> replyHeaders;
    std::ranges::transform(method, method.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeout);
    // Keeps curl from using signals for its timeouts, which is unsuitable when several
    // interpreters run on different threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList);
    if (!body.empty()) {
        // Curl does not copy the body, so the local string must outlive the transfer. The explicit
        // size lets the body contain zero bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &replyHeaders);
    // Only a failed transfer raises. An answer such as 404 is a completed request, and its status
    // is returned for the Lua code to judge.
    if (const CURLcode result = curl_easy_perform(curl.get()); result != CURLE_OK) {
        throw std::runtime_error(
            fmt::format("HTTP request error: {} \"{}\": {}", method, url, curl_easy_strerror(result)));
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    lua_pushnumber(L, static_cast<double>(status));
    lua_createtable(L, 0, static_cast<int>(replyHeaders.size()));
    for (const auto& [name, value] : replyHeaders) {
        SetField(L, name.c_str(), value);
    }
    lua_pushlstring(L, reply.data(), reply.size());
    return 3;
}

// The functions a module gets from require("nakama"). Each one goes through Guarded, as a C++
// exception must not run into the interpreter; a new binding needs the same wrapping. The null
// pair ends the list.
constexpr luaL_Reg NakamaFunctions[] = {
    {"register_rpc", Guarded<RegisterRpc>},
    {"json_encode", Guarded<JsonEncode>},
    {"json_decode", Guarded<JsonDecode>},
    {"uuid_v4", Guarded<UuidV4>},
    {"time", Guarded<Time>},
    {"storage_read", Guarded<StorageRead>},
    {"storage_write", Guarded<StorageWriteBinding>},
    {"users_get_id", Guarded<UsersGetId>},
    {"users_get_username", Guarded<UsersGetUsername>},
    {"authenticate_custom", Guarded<AuthenticateCustom>},
    {"account_update_id", Guarded<AccountUpdateId>},
    {"friends_list", Guarded<FriendsList>},
    {"notification_send", Guarded<NotificationSend>},
    {"sql_query", Guarded<SqlQuery>},
    {"logger_info", Guarded<Logger<Engine::LogType::Log>>},
    {"logger_warn", Guarded<Logger<Engine::LogType::Warning>>},
    {"logger_error", Guarded<Logger<Engine::LogType::Error>>},
    {"http_request", Guarded<HttpRequest>},
    {nullptr, nullptr},
};

/// Finds "a.b" at a/b.lua in the module's folder, and names the chunk by that path, as errors then show it.
int FindModule(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    if (name.find('/') != std::string::npos || name.empty() || name.front() == '.') {
        lua_pushfstring(L, "\n\tno module '%s' here", name.c_str());
        return 1;
    }
    // The dots turn into separators before the ending is added, so "shop.items" becomes
    // "shop/items.lua".
    std::ranges::replace(name, '.', '/');
    name += ".lua";
    lua_getfield(L, LUA_REGISTRYINDEX, "standin.modules");
    const fs::path file = fs::path(lua_tostring(L, -1)) / name;
    lua_pop(L, 1);
    std::error_code missing;
    // The error_code overload reports a missing file as false instead of throwing, so the search
    // ends with a normal message.
    if (!fs::is_regular_file(file, missing)) {
        lua_pushfstring(L, "\n\tno file '%s'", name.c_str());
        return 1;
    }
    const std::string source = Engine::Files::Read(file);
    const std::string chunk = "@" + name;
    if (luaL_loadbuffer(L, source.data(), source.size(), chunk.c_str()) != 0) {
        // The compiler's message is already on top of the stack and is raised unchanged, with file
        // and line in it.
        lua_error(L);
    }
    return 1;
}

/// The bit operations of later Lua versions, on 32-bit unsigned numbers.
std::uint32_t Bits(lua_State* L, int index) {
    const double number = luaL_checknumber(L, index);
    // Drops the fraction, reduces modulo 2^32 and goes through a signed integer so that negative
    // numbers wrap: -1 becomes 4294967295. Converting a negative double straight to unsigned would
    // be undefined.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(std::trunc(number), 4294967296.0)));
}

template <class Combine>
int Fold(lua_State* L, std::uint32_t start, Combine combine) {
    std::uint32_t result = start;
    for (int i = 1; i <= lua_gettop(L); ++i) {
        result = combine(result, Bits(L, i));
    }
    lua_pushnumber(L, result);
    return 1;
}

int BitAnd(lua_State* L) {
    return Fold(L, ~0U, [](std::uint32_t a, std::uint32_t b) { return a & b; });
}
int BitOr(lua_State* L) {
    return Fold(L, 0U, [](std::uint32_t a, std::uint32_t b) { return a | b; });
}
int BitXor(lua_State* L) {
    return Fold(L, 0U, [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
}
int BitNot(lua_State* L) {
    lua_pushnumber(L, ~Bits(L, 1));
    return 1;
}
int BitTest(lua_State* L) {
    // Leaves the combined value on the stack to be read back; returning 1 then hands only the
    // boolean on top to Lua.
    BitAnd(L);
    lua_pushboolean(L, lua_tonumber(L, -1) != 0 ? 1 : 0);
    return 1;
}
// A negative distance shifts the other way: rshift(1, -4) gives 16, the same as lshift(1, 4).
int Shift(lua_State* L, bool left) {
    const std::uint32_t value = Bits(L, 1);
    const int by = luaL_checkint(L, 2);
    const bool isLeft = left == (by >= 0);
    const int distance = by < 0 ? -by : by;
    // Distances of 32 or more give 0 explicitly, since C++ leaves such a shift of a 32-bit value
    // undefined.
    lua_pushnumber(L, distance >= 32 ? 0U : isLeft ? value << distance : value >> distance);
    return 1;
}
int LeftShift(lua_State* L) {
    return Shift(L, true);
}
int RightShift(lua_State* L) {
    return Shift(L, false);
}

// These go without Guarded because they throw no C++ exceptions; bad arguments raise through Lua's
// own checks.
constexpr luaL_Reg Bit32Functions[] = {
    {"band", BitAnd},   {"bor", BitOr},        {"bxor", BitXor},       {"bnot", BitNot},
    {"btest", BitTest}, {"lshift", LeftShift}, {"rshift", RightShift}, {nullptr, nullptr},
};

// Opened by a Lua call with the library's name as argument, as Lua's own start-up does, rather
// than by calling the C function directly.
void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

/// The libraries that a module may use, and no way to reach files or native code.
void OpenLibraries(lua_State* L, const fs::path& modules) {
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_package, LUA_LOADLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_os, LUA_OSLIBNAME);
    luaL_register(L, "bit32", Bit32Functions);
    lua_pop(L, 1);
    // The base library brings these globals along, so they are removed after it is opened.
    for (const char* name : {"dofile", "loadfile", "coroutine"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, "os");
    for (const char* name : {"execute", "exit", "getenv", "remove", "rename", "setlocale", "tmpname"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);

    lua_getglobal(L, "package");
    SetField(L, "path", (modules / "?.lua").string());
    SetField(L, "cpath", "");
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_getfield(L, -1, "loaders");
    // Clears the two loaders for native libraries. Going from 4 down to 3 leaves a list without a
    // hole, which matters because require reads the loaders in order until the first nil.
    for (const int native : {4, 3}) {
        lua_pushnil(L);
        lua_rawseti(L, -2, native);
    }
    lua_pushcfunction(L, Guarded<FindModule>);
    // Takes the place of the standard loader for Lua files, so require searches through FindModule
    // and the folder in the registry. Slot 1, the preload loader, stays.
    lua_rawseti(L, -2, 2);
    lua_pop(L, 1);
    lua_pushstring(L, modules.c_str());
    lua_setfield(L, LUA_REGISTRYINDEX, "standin.modules");
    lua_getfield(L, -1, "loaded");
    lua_newtable(L);
    luaL_register(L, nullptr, NakamaFunctions);
    // With the table already in package.loaded, require("nakama") returns it at once and searches
    // no files.
    lua_setfield(L, -2, "nakama");
    lua_pop(L, 2);

    // Each start draws other numbers, without the module seeding.
    lua_getglobal(L, "math");
    lua_getfield(L, -1, "randomseed");
    // The bound keeps the seed below 2^31, so it fits a signed 32-bit integer. Each interpreter
    // draws its own seed.
    lua_pushnumber(L, static_cast<double>(randombytes_uniform(1U << 31U)));
    lua_call(L, 1, 0);
    lua_pop(L, 1);
}

} // namespace

// One Lua state with the module loaded into it. It has no lock of its own: LuaRuntime hands it to
// one call at a time.
struct LuaRuntime::Interpreter {
    lua_State* L = luaL_newstate();
    Services services;

    Interpreter(const fs::path& modules, Services given) : services(given) {
        if (L == nullptr) {
            throw std::runtime_error("out of memory for a Lua interpreter");
        }
        // Lua keeps the address of this member, so the object must stay where it is. The deleted
        // copy constructor, which also rules out an implicit move, ensures that.
        lua_pushlightuserdata(L, &services);
        lua_setfield(L, LUA_REGISTRYINDEX, "standin.services");
        lua_newtable(L);
        lua_setfield(L, LUA_REGISTRYINDEX, "standin.rpc");
        OpenLibraries(L, modules);
    }
    Interpreter(const Interpreter&) = delete;
    ~Interpreter() { lua_close(L); }

    /// Runs one file of the module. Raises with Lua's message.
    void Load(const fs::path& file, const std::string& name) {
        const std::string source = Engine::Files::Read(file);
        // The "@" tells Lua that the name is a file, so errors read "a/b.lua:3: ..." instead of
        // quoting the source.
        const std::string chunk = "@" + name;
        // Compiling and running share one failure path, as either leaves its error on top of the
        // stack. The file runs directly and not through require, so a file that another one
        // requires is run once for each.
        if (luaL_loadbuffer(L, source.data(), source.size(), chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            // Copied before the pop, after which Lua may free the string.
            std::string why = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "error object is not a string";
            lua_pop(L, 1);
            throw std::runtime_error(fmt::format("the procedures' {} failed to load: {}", name, why));
        }
    }

    // The keys can be read with lua_tostring during the walk because RegisterRpc stores only
    // string keys.
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        lua_getfield(L, LUA_REGISTRYINDEX, "standin.rpc");
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            ids.emplace_back(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return ids;
    }

    // Runs one procedure and leaves the stack at the height it had before, whatever the outcome.
    // The id must already be in lower case, as LuaRuntime::Call makes it.
    RpcOutcome Call(const std::string& id, const RpcContext& context, const std::string& payload) {
        const int base = lua_gettop(L);
        lua_getfield(L, LUA_REGISTRYINDEX, "standin.rpc");
        lua_getfield(L, -1, id.c_str());
        if (!lua_isfunction(L, -1)) {
            lua_settop(L, base);
            return {5, "RPC function not found"};
        }
        lua_Debug where{};
        // The ">" option makes lua_getinfo pop the function it describes, so it gets a copy and
        // the original stays for the call.
        lua_pushvalue(L, -1);
        lua_getinfo(L, ">S", &where);
        // The name of the file that defines the procedure, in the same shortened form that Lua
        // puts in front of error messages, so Failed can compare the two even for long paths.
        const std::string ownFile = where.short_src;
        PushContext(context);
        lua_pushlstring(L, payload.data(), payload.size());
        // Asks for exactly one result: a procedure that returns nothing yields nil, and further
        // results are dropped.
        const int status = lua_pcall(L, 2, 1, 0);
        RpcOutcome outcome = status == 0 ? Returned() : Failed(ownFile);
        lua_settop(L, base);
        // A long-lived interpreter must not keep the garbage of every call.
        lua_gc(L, LUA_GCSTEP, 0);
        return outcome;
    }

private:
    // Leaves a table on the stack that maps each name to a list, so a header or query parameter
    // given several times keeps all its values.
    void PushLists(const std::map<std::string, std::vector<std::string>>& lists) {
        lua_newtable(L);
        for (const auto& [name, values] : lists) {
            lua_createtable(L, static_cast<int>(values.size()), 0);
            for (std::size_t i = 0; i < values.size(); ++i) {
                lua_pushlstring(L, values[i].data(), values[i].size());
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            lua_setfield(L, -2, name.c_str());
        }
    }

    void PushContext(const RpcContext& context) {
        lua_newtable(L);
        lua_newtable(L);
        for (const auto& [name, value] : context.Env) {
            SetField(L, name.c_str(), value);
        }
        lua_setfield(L, -2, "env");
        PushLists(context.Headers);
        lua_setfield(L, -2, "headers");
        PushLists(context.QueryParams);
        lua_setfield(L, -2, "query_params");
        SetField(L, "client_ip", context.ClientIp);
        SetField(L, "client_port", context.ClientPort);
        SetField(L, "execution_mode", "rpc");
        SetField(L, "node", "standin");
        // Without a user these three fields stay nil, which is how a procedure can tell such a
        // call from one with a session.
        if (context.UserId) {
            SetField(L, "user_id", *context.UserId);
            SetField(L, "username", context.Username);
            SetField(L, "user_session_exp", static_cast<double>(context.SessionExpires));
        }
    }

    // Nil counts as success with an empty reply. Only a real string is accepted otherwise; a
    // number or table is refused, so procedures must encode their results themselves.
    RpcOutcome Returned() {
        if (lua_isnil(L, -1)) {
            return {0, ""};
        }
        if (lua_type(L, -1) != LUA_TSTRING) {
            return {13, "Runtime function returned invalid data - only allowed one return value of type String/Byte."};
        }
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        return {0, std::string(text, length)};
    }

    /// `error({"message", code})` gives that code and message; any other error is code 13.
    RpcOutcome Failed(const std::string& ownFile) {
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 1);
            // The first push has moved the error table to -2. Afterwards the message is at -2 and
            // the code at -1.
            lua_rawgeti(L, -2, 2);
            const std::string message = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
            const int code = lua_isnumber(L, -1) != 0 ? static_cast<int>(lua_tonumber(L, -1)) : 13;
            // error({"no gold", 9}) gives code 9, while a code of 42 or 0 becomes 13 and keeps its
            // message. A message that is not a string comes out empty.
            return {code >= 1 && code <= 16 ? code : 13, message};
        }
        std::string message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error object is not a string";
        // Only an error raised in another file keeps the place where it was raised.
        if (message.starts_with(ownFile + ":")) {
            // Starts behind the colon after the file name and so finds the end of the line number:
            // "shop.lua:12: sold out" becomes "sold out".
            const std::size_t end = message.find(": ", ownFile.size() + 1);
            if (end != std::string::npos) {
                message.erase(0, end + 2);
            }
        }
        return {13, message};
    }
};

// Loads the module completely into each interpreter before any call can come in, so an error in a
// file throws here and the runtime is not created.
LuaRuntime::LuaRuntime(const fs::path& modules, int interpreters, Database& database, Hub& hub) {
    if (!fs::is_directory(modules)) {
        throw std::runtime_error(fmt::format("there are no procedures at {}", modules.string()));
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(modules)) {
        if (entry.is_regular_file() && entry.path().extension() == ".lua") {
            files.push_back(entry.path());
        }
    }
    // A directory walk has no fixed order. Sorting makes the files run in the same order in each
    // interpreter, and with it decides which of two registrations of one id wins.
    std::ranges::sort(files);
    // Done before the files run, since their top-level code may already call http_request.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // At least one interpreter is made even for 0 or a negative count; otherwise Call would wait
    // forever and front() below would have nothing to return.
    for (int i = 0; i < std::max(1, interpreters); ++i) {
        auto interpreter = std::make_unique<Interpreter>(modules, Services{&database, &hub});
        for (const fs::path& file : files) {
            interpreter->Load(file, fs::relative(file, modules).string());
        }
        // The idle list holds plain pointers and all owns the interpreters. The pointer is taken
        // before the move, which leaves the local one empty.
        idle.push_back(interpreter.get());
        all.push_back(std::move(interpreter));
    }
    // The first interpreter speaks for the rest, since all have run the same files.
    ids = all.front()->Ids();
}

// Defined here, where Interpreter is a complete type, as destroying the owned interpreters
// requires.
LuaRuntime::~LuaRuntime() = default;

// Needs no interpreter and takes no lock: it searches the ids that the constructor collected.
bool LuaRuntime::Has(const std::string& id) const {
    std::string lower = id;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::ranges::find(ids, lower) != ids.end();
}

// May be called from several threads; as many calls run at once as there are interpreters, and
// further ones wait.
RpcOutcome LuaRuntime::Call(const std::string& id, const RpcContext& context, const std::string& payload) {
    std::string lower = id;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    /// Holds an interpreter for one call, and hands it back however the call ends.
    struct Lease {
        LuaRuntime& runtime;
        Interpreter* interpreter = nullptr;

        explicit Lease(LuaRuntime& runtime) : runtime(runtime) {
            std::unique_lock lock(runtime.mutex);
            // Waits without a time limit until an interpreter is free. The condition is tested
            // again after each wake-up, so a false wake-up or a faster thread does no harm.
            runtime.freed.wait(lock, [&] { return !runtime.idle.empty(); });
            // Takes the one returned last, so under light load the same interpreter tends to serve
            // call after call.
            interpreter = runtime.idle.back();
            runtime.idle.pop_back();
        }
        Lease(const Lease&) = delete;
        ~Lease() {
            const std::scoped_lock lock(runtime.mutex);
            runtime.idle.push_back(interpreter);
            runtime.freed.notify_one();
        }
    };
    const Lease lease(*this);
    // The outcome is fully built before the lease ends, so nothing of it depends on the
    // interpreter once another call may use it.
    return lease.interpreter->Call(lower, context, payload);
}

} // namespace StandIn
