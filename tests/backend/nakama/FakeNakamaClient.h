#pragma once

#include "backend/nakama/NakamaClient.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

/// A game server's client that answers from a script, in the next frame, and writes down every call.
///
/// A call is written as its name and its arguments, such as "Rpc tok-ann v1_nudge {...}" or "JoinChat u2".
/// Procedures answer with the reply set for their id, or with "{}"; a `ClientError` set for an operation's name
/// rejects it instead.
class FakeNakamaClient final : public Nakama::Client {
public:
    /// What the sockets made by the client share with the test, and outlives them.
    struct SocketLog {
        class FakeSocket* Live = nullptr;
        bool Connected = false;
        bool Closed = false;
        bool Destroyed = false;
    };

    std::vector<std::string> Calls;
    std::map<std::string, std::string> Replies;
    std::map<std::string, Nakama::ClientError> Failures;
    /// Whom `AuthenticateEmail` signs in.
    Nakama::Session SignedIn{.AuthToken = "tok-ann", .UserId = "u1", .Username = "ann", .ExpireTime = 4102444800};
    std::vector<Nakama::Friend> Friends;
    /// By channel id, in the server's order.
    std::map<std::string, std::vector<Nakama::ChannelMessage>> Messages;
    /// Partners whose chat cannot be joined.
    std::set<std::string> Unjoinable;
    bool ConnectFails = false;
    std::vector<std::shared_ptr<SocketLog>> Sockets;

    /// The calls whose text starts with `prefix`.
    std::vector<std::string> CallsOf(const std::string& prefix) const;

    Engine::Promise<Nakama::Session> AuthenticateEmail(const std::string& email, const std::string& password,
                                                       const std::optional<std::string>& username,
                                                       bool create) override;
    Engine::Promise<> UpdateAccount(const Nakama::Session& session, const std::optional<std::string>& username,
                                    const std::optional<std::string>& displayName) override;
    Engine::Promise<std::string> Rpc(const Nakama::Session& session, const std::string& id,
                                     const std::string& payload) override;
    Engine::Promise<std::string> RpcWithHttpKey(const std::string& httpKey, const std::string& id,
                                                const std::string& payload) override;
    Engine::Promise<> AddFriends(const Nakama::Session& session, const std::vector<std::string>& usernames) override;
    Engine::Promise<> DeleteFriends(const Nakama::Session& session, const std::vector<std::string>& usernames) override;
    Engine::Promise<> BlockFriends(const Nakama::Session& session, const std::vector<std::string>& usernames) override;
    Engine::Promise<std::vector<Nakama::Friend>> ListFriends(const Nakama::Session& session) override;
    Engine::Promise<Nakama::ChannelMessageList> ListChannelMessages(const Nakama::Session& session,
                                                                    const std::string& channelId, int limit,
                                                                    bool forward, const std::string& cursor) override;
    std::unique_ptr<Nakama::Socket> CreateSocket() override;

    /// Settles in the next frame, as the real client does: with the failure set for `operation`, else `value`.
    template <class T>
    Engine::Promise<T> Answer(const std::string& operation, typename Engine::Promise<T>::Value value = {});
};

class FakeSocket final : public Nakama::Socket {
public:
    FakeSocket(FakeNakamaClient& client, std::shared_ptr<FakeNakamaClient::SocketLog> log);
    ~FakeSocket() override;

    bool IsConnecting() const override { return connecting; }
    bool IsConnected() const override { return log->Connected; }
    Engine::Promise<> Connect(const Nakama::Session& session, bool appearOnline, int timeoutSeconds) override;
    Engine::Promise<Nakama::Channel> JoinChat(const std::string& target, Nakama::ChannelType type, bool persistence,
                                              bool hidden) override;
    Engine::Promise<Nakama::ChannelMessageAck> WriteChatMessage(const std::string& channelId,
                                                                const std::string& content) override;
    Engine::Promise<> LeaveChat(const std::string& channelId) override;
    Engine::Promise<> Close() override;

    /// The server ends the connection.
    void Drop();

private:
    FakeNakamaClient& client;
    std::shared_ptr<FakeNakamaClient::SocketLog> log;
    bool connecting = false;
};

/// The direct chat of two users, named as the fake names it.
std::string ChannelOf(const std::string& target);
