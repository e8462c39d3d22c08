#include "server/standin/Database.h"

#include <fmt/core.h>
#include <sodium.h>
#include <sqlite3.h>

namespace StandIn {

/// A prepared statement for one call. A broken constraint raises `ConstraintError`, any other failure its message.
class Database::Statement {
public:
    Statement(sqlite3* connection, const char* sql) : connection(connection) {
        if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(fmt::format("database: {}", sqlite3_errmsg(connection)));
        }
    }
    Statement(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement); }

    Statement& Bind(const std::string& text) {
        sqlite3_bind_text(statement, ++bound, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(std::int64_t number) {
        sqlite3_bind_int64(statement, ++bound, number);
        return *this;
    }
    Statement& BindNull() {
        sqlite3_bind_null(statement, ++bound);
        return *this;
    }

    /// True while there is a row to read.
    bool Step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result == SQLITE_DONE) {
            return false;
        }
        if (result == SQLITE_CONSTRAINT) {
            throw ConstraintError();
        }
        throw std::runtime_error(fmt::format("database: {}", sqlite3_errmsg(connection)));
    }

    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(statement, column));
    }
    std::int64_t Number(int column) const { return sqlite3_column_int64(statement, column); }

    struct ConstraintError : std::runtime_error {
        ConstraintError() : runtime_error("constraint") {}
    };

private:
    sqlite3* connection;
    sqlite3_stmt* statement = nullptr;
    int bound = 0;
};

namespace {

constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS users (
    id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, email TEXT UNIQUE, password TEXT NOT NULL DEFAULT '',
    custom_id TEXT UNIQUE, display_name TEXT NOT NULL DEFAULT '', create_time INTEGER, update_time INTEGER);
CREATE TABLE IF NOT EXISTS storage (
    collection TEXT, key TEXT, user_id TEXT, value TEXT, version TEXT, read INTEGER, write INTEGER,
    create_time INTEGER, update_time INTEGER, PRIMARY KEY (collection, key, user_id));
CREATE TABLE IF NOT EXISTS friends (
    user_id TEXT, other_id TEXT, state INTEGER, update_time INTEGER, PRIMARY KEY (user_id, other_id));
CREATE TABLE IF NOT EXISTS messages (
    id TEXT PRIMARY KEY, channel TEXT, sender TEXT, username TEXT, content TEXT, create_time INTEGER);
CREATE INDEX IF NOT EXISTS messages_by_channel ON messages (channel, create_time);
CREATE TABLE IF NOT EXISTS notifications (
    id TEXT PRIMARY KEY, user_id TEXT, subject TEXT, content TEXT, code INTEGER, sender TEXT, create_time INTEGER);
CREATE INDEX IF NOT EXISTS notifications_by_user ON notifications (user_id);
)";

constexpr const char* UserColumns =
    "SELECT id, username, coalesce(email, ''), password, coalesce(custom_id, ''), display_name, create_time, "
    "update_time FROM users ";

const std::string SystemUser = "00000000-0000-0000-0000-000000000000";

} // namespace

Database::Database(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = connection == nullptr ? "out of memory" : sqlite3_errmsg(connection);
        sqlite3_close(connection);
        throw std::runtime_error(fmt::format("cannot open {}: {}", file.string(), why));
    }
    sqlite3_busy_timeout(connection, 5000);
    // A committed transaction is on the disk before the call returns, so a reply means the change survives a crash.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    Execute(Schema);
}

Database::~Database() {
    sqlite3_close(connection);
}

void Database::Execute(const char* sql) {
    char* failure = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &failure) != SQLITE_OK) {
        const std::string why = failure == nullptr ? "unknown" : failure;
        sqlite3_free(failure);
        throw std::runtime_error(fmt::format("database: {}", why));
    }
}

Database::Statement Database::Prepare(const char* sql) {
    return {connection, sql};
}

void Database::Transaction(const std::function<void()>& work) {
    const std::scoped_lock lock(mutex);
    if (depth > 0) {
        work();
        return;
    }
    Execute("BEGIN IMMEDIATE");
    ++depth;
    try {
        work();
    } catch (...) {
        --depth;
        Execute("ROLLBACK");
        throw;
    }
    --depth;
    Execute("COMMIT");
}

void Database::AddUser(const User& user) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("INSERT INTO users VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    statement.Bind(user.Id).Bind(user.Username);
    user.Email.empty() ? statement.BindNull() : statement.Bind(user.Email);
    statement.Bind(user.PasswordHash);
    user.CustomId.empty() ? statement.BindNull() : statement.Bind(user.CustomId);
    statement.Bind(user.DisplayName).Bind(user.CreateTime).Bind(user.UpdateTime);
    try {
        statement.Step();
    } catch (const Statement::ConstraintError&) {
        throw NameTakenError();
    }
}

namespace {

template <class Statement>
User ReadUser(const Statement& row) {
    return {.Id = row.Text(0),
            .Username = row.Text(1),
            .Email = row.Text(2),
            .PasswordHash = row.Text(3),
            .CustomId = row.Text(4),
            .DisplayName = row.Text(5),
            .CreateTime = row.Number(6),
            .UpdateTime = row.Number(7)};
}

} // namespace

std::optional<User> Database::UserById(const std::string& id) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare((std::string(UserColumns) + "WHERE id = ?").c_str());
    statement.Bind(id);
    return statement.Step() ? std::optional(ReadUser(statement)) : std::nullopt;
}

std::optional<User> Database::UserByName(const std::string& username) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare((std::string(UserColumns) + "WHERE username = ?").c_str());
    statement.Bind(username);
    return statement.Step() ? std::optional(ReadUser(statement)) : std::nullopt;
}

std::optional<User> Database::UserByEmail(const std::string& email) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare((std::string(UserColumns) + "WHERE email = ?").c_str());
    statement.Bind(email);
    return statement.Step() ? std::optional(ReadUser(statement)) : std::nullopt;
}

std::optional<User> Database::UserByCustomId(const std::string& customId) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare((std::string(UserColumns) + "WHERE custom_id = ?").c_str());
    statement.Bind(customId);
    return statement.Step() ? std::optional(ReadUser(statement)) : std::nullopt;
}

void Database::UpdateUser(const std::string& id, const std::optional<std::string>& username,
                          const std::optional<std::string>& displayName, std::int64_t now) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("UPDATE users SET username = coalesce(?, username), "
                             "display_name = coalesce(?, display_name), update_time = ? WHERE id = ?");
    username ? statement.Bind(*username) : statement.BindNull();
    displayName ? statement.Bind(*displayName) : statement.BindNull();
    statement.Bind(now).Bind(id);
    try {
        statement.Step();
    } catch (const Statement::ConstraintError&) {
        throw NameTakenError();
    }
}

std::vector<StoredObject> Database::ReadObjects(const std::vector<StoredObject>& keys) {
    const std::scoped_lock lock(mutex);
    std::vector<StoredObject> found;
    for (const StoredObject& key : keys) {
        auto statement = Prepare("SELECT value, version, read, write, create_time, update_time FROM storage "
                                 "WHERE collection = ? AND key = ? AND user_id = ?");
        statement.Bind(key.Collection).Bind(key.Key).Bind(key.UserId.empty() ? SystemUser : key.UserId);
        if (statement.Step()) {
            found.push_back({.Collection = key.Collection,
                             .Key = key.Key,
                             .UserId = key.UserId.empty() ? SystemUser : key.UserId,
                             .Value = statement.Text(0),
                             .Version = statement.Text(1),
                             .PermissionRead = static_cast<int>(statement.Number(2)),
                             .PermissionWrite = static_cast<int>(statement.Number(3)),
                             .CreateTime = statement.Number(4),
                             .UpdateTime = statement.Number(5)});
        }
    }
    return found;
}

std::vector<std::string> Database::WriteObjects(const std::vector<StorageWrite>& writes, std::int64_t now) {
    std::vector<std::string> versions;
    Transaction([&] {
        for (const StorageWrite& write : writes) {
            const std::string owner = write.UserId.empty() ? SystemUser : write.UserId;
            if (owner != SystemUser && !UserById(owner)) {
                throw UnknownOwnerError();
            }
            auto existing = Prepare("SELECT version FROM storage WHERE collection = ? AND key = ? AND user_id = ?");
            existing.Bind(write.Collection).Bind(write.Key).Bind(owner);
            const std::optional<std::string> stored = existing.Step() ? std::optional(existing.Text(0)) : std::nullopt;
            if (write.Version && (*write.Version == "*" ? stored.has_value() : stored != write.Version)) {
                throw VersionConflictError();
            }
            const std::string version = VersionOf(write.Value);
            auto statement = Prepare("INSERT INTO storage VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                     "ON CONFLICT (collection, key, user_id) DO UPDATE SET value = excluded.value, "
                                     "version = excluded.version, read = excluded.read, write = excluded.write, "
                                     "update_time = excluded.update_time");
            statement.Bind(write.Collection).Bind(write.Key).Bind(owner).Bind(write.Value).Bind(version);
            statement.Bind(std::int64_t{write.PermissionRead}).Bind(std::int64_t{write.PermissionWrite});
            statement.Bind(now).Bind(now).Step();
            versions.push_back(version);
        }
    });
    return versions;
}

std::optional<int> Database::Edge(const std::string& userId, const std::string& otherId) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("SELECT state FROM friends WHERE user_id = ? AND other_id = ?");
    statement.Bind(userId).Bind(otherId);
    return statement.Step() ? std::optional(static_cast<int>(statement.Number(0))) : std::nullopt;
}

void Database::SetEdge(const std::string& userId, const std::string& otherId, int state, std::int64_t now) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("INSERT INTO friends VALUES (?, ?, ?, ?) ON CONFLICT (user_id, other_id) DO UPDATE SET "
                             "state = excluded.state, update_time = excluded.update_time");
    statement.Bind(userId).Bind(otherId).Bind(std::int64_t{state}).Bind(now).Step();
}

void Database::RemoveEdge(const std::string& userId, const std::string& otherId) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("DELETE FROM friends WHERE user_id = ? AND other_id = ?");
    statement.Bind(userId).Bind(otherId).Step();
}

std::vector<FriendEdge> Database::Edges(const std::string& userId, std::optional<int> state) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("SELECT other_id, state, update_time FROM friends WHERE user_id = ? "
                             "AND (? IS NULL OR state = ?) ORDER BY state, update_time, other_id");
    statement.Bind(userId);
    state ? statement.Bind(std::int64_t{*state}) : statement.BindNull();
    state ? statement.Bind(std::int64_t{*state}) : statement.BindNull();
    std::vector<FriendEdge> edges;
    while (statement.Step()) {
        if (std::optional<User> other = UserById(statement.Text(0))) {
            edges.push_back({.Other = std::move(*other),
                             .State = static_cast<int>(statement.Number(1)),
                             .UpdateTime = statement.Number(2)});
        }
    }
    return edges;
}

void Database::AddMessage(const ChatMessage& message) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("INSERT INTO messages VALUES (?, ?, ?, ?, ?, ?)");
    statement.Bind(message.Id).Bind(message.ChannelId).Bind(message.SenderId).Bind(message.Username);
    statement.Bind(message.Content).Bind(message.CreateTime).Step();
}

std::vector<ChatMessage> Database::Messages(const std::string& channelId, bool forward, int offset, int limit) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare(forward ? "SELECT * FROM messages WHERE channel = ? ORDER BY create_time, id "
                                       "LIMIT ? OFFSET ?"
                                     : "SELECT * FROM messages WHERE channel = ? ORDER BY create_time DESC, id DESC "
                                       "LIMIT ? OFFSET ?");
    statement.Bind(channelId).Bind(std::int64_t{limit}).Bind(std::int64_t{offset});
    std::vector<ChatMessage> messages;
    while (statement.Step()) {
        messages.push_back({.Id = statement.Text(0),
                            .ChannelId = statement.Text(1),
                            .SenderId = statement.Text(2),
                            .Username = statement.Text(3),
                            .Content = statement.Text(4),
                            .CreateTime = statement.Number(5)});
    }
    return messages;
}

void Database::AddNotification(const std::string& userId, const Notification& notification) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("INSERT INTO notifications VALUES (?, ?, ?, ?, ?, ?, ?)");
    statement.Bind(notification.Id).Bind(userId).Bind(notification.Subject).Bind(notification.Content);
    statement.Bind(std::int64_t{notification.Code}).Bind(notification.SenderId).Bind(notification.CreateTime).Step();
}

std::vector<Notification> Database::Notifications(const std::string& userId, int offset, int limit) {
    const std::scoped_lock lock(mutex);
    auto statement = Prepare("SELECT id, subject, content, code, sender, create_time FROM notifications "
                             "WHERE user_id = ? ORDER BY rowid LIMIT ? OFFSET ?");
    statement.Bind(userId).Bind(std::int64_t{limit}).Bind(std::int64_t{offset});
    std::vector<Notification> notifications;
    while (statement.Step()) {
        notifications.push_back({.Id = statement.Text(0),
                                 .Subject = statement.Text(1),
                                 .Content = statement.Text(2),
                                 .Code = static_cast<int>(statement.Number(3)),
                                 .SenderId = statement.Text(4),
                                 .CreateTime = statement.Number(5),
                                 .Persistent = true});
    }
    return notifications;
}

std::string VersionOf(std::string_view value) {
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(value.data()), value.size(), nullptr,
                       0);
    std::string text;
    for (const unsigned char byte : hash) {
        text += fmt::format("{:02x}", byte);
    }
    return text;
}

} // namespace StandIn
