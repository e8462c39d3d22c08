#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

/// Everything the server keeps, in one SQLite file. A change has reached the disk when its call returns.
namespace StandIn {

struct User {
    std::string Id;
    std::string Username;
    /// Lower case; empty for an account made without one.
    std::string Email;
    std::string PasswordHash;
    std::string CustomId;
    std::string DisplayName;
    std::int64_t CreateTime = 0;
    std::int64_t UpdateTime = 0;
};

struct StoredObject {
    std::string Collection;
    std::string Key;
    std::string UserId;
    /// JSON text of an object.
    std::string Value;
    std::string Version;
    int PermissionRead = 1;
    int PermissionWrite = 1;
    std::int64_t CreateTime = 0;
    std::int64_t UpdateTime = 0;
};

struct StorageWrite {
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Value;
    /// None overwrites, "*" only creates, anything else must equal the stored version.
    std::optional<std::string> Version;
    int PermissionRead = 1;
    int PermissionWrite = 1;
};

struct FriendEdge {
    User Other;
    int State = 0;
    std::int64_t UpdateTime = 0;
};

struct ChatMessage {
    std::string Id;
    std::string ChannelId;
    std::string SenderId;
    std::string Username;
    std::string Content;
    /// Nanoseconds since the Unix epoch.
    std::int64_t CreateTime = 0;
};

/// Sent to a user's open sockets, and kept for the list of notifications when persistent.
struct Notification {
    std::string Id;
    std::string Subject;
    /// JSON text of an object.
    std::string Content;
    int Code = 0;
    std::string SenderId;
    /// Unix seconds.
    std::int64_t CreateTime = 0;
    bool Persistent = false;
};

struct NameTakenError : std::runtime_error {
    NameTakenError() : runtime_error("Username is already in use.") {}
};

struct VersionConflictError : std::runtime_error {
    VersionConflictError() : runtime_error("Storage write rejected - version check failed.") {}
};

struct UnknownOwnerError : std::runtime_error {
    UnknownOwnerError() : runtime_error("the owner of a storage object is no account") {}
};

class Database {
public:
    explicit Database(const std::filesystem::path& file);
    Database(const Database&) = delete;
    ~Database();

    /// Runs `work` as one transaction, which a raise undoes. The calls below join it.
    void Transaction(const std::function<void()>& work);

    /// Raises `NameTakenError`.
    void AddUser(const User& user);
    std::optional<User> UserById(const std::string& id);
    std::optional<User> UserByName(const std::string& username);
    std::optional<User> UserByEmail(const std::string& email);
    std::optional<User> UserByCustomId(const std::string& customId);
    /// None leaves a field as it is. Raises `NameTakenError`.
    void UpdateUser(const std::string& id, const std::optional<std::string>& username,
                    const std::optional<std::string>& displayName, std::int64_t now);

    /// Leaves out what is missing.
    std::vector<StoredObject> ReadObjects(const std::vector<StoredObject>& keys);
    /// All or nothing. Returns the new versions, in order. Raises `VersionConflictError` or `UnknownOwnerError`.
    std::vector<std::string> WriteObjects(const std::vector<StorageWrite>& writes, std::int64_t now);

    /// The state of `userId`'s entry for `otherId`.
    std::optional<int> Edge(const std::string& userId, const std::string& otherId);
    void SetEdge(const std::string& userId, const std::string& otherId, int state, std::int64_t now);
    void RemoveEdge(const std::string& userId, const std::string& otherId);
    /// Sorted by state, then by when they last changed.
    std::vector<FriendEdge> Edges(const std::string& userId, std::optional<int> state);

    void AddMessage(const ChatMessage& message);
    /// Up to `limit` messages after skipping `offset`, oldest first when `forward`.
    std::vector<ChatMessage> Messages(const std::string& channelId, bool forward, int offset, int limit);

    void AddNotification(const std::string& userId, const Notification& notification);
    /// Up to `limit` of the user's kept notifications after skipping `offset`, oldest first.
    std::vector<Notification> Notifications(const std::string& userId, int offset, int limit);

private:
    class Statement;
    Statement Prepare(const char* sql);
    void Execute(const char* sql);

    std::recursive_mutex mutex;
    int depth = 0;
    sqlite3* connection = nullptr;
};

/// The version of a stored value: equal values have equal versions.
std::string VersionOf(std::string_view value);

} // namespace StandIn
