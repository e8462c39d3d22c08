/*
 * Writes client and socket calls down as lines in Calls, then settles their promises from the main
 * loop, so a test sees a gap between asking and being answered. Answer is the common way out: it
 * looks up Failures at the moment of the call and posts a rejection or the given value.
 * CreateSocket hands out a FakeSocket that refers back to its client, and so must not outlive it,
 * and that shares a SocketLog with the test, which can still be read after the socket is gone.
 */
#include "FakeNakamaClient.h"

#include "engine/core/MainLoop.h"

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <algorithm>

// "u2" gives "dm.u2". JoinChat answers with this id, so a test fills Messages under it.
std::string ChannelOf(const std::string& target) {
    return "dm." + target;
}

std::vector<std::string> FakeNakamaClient::CallsOf(const std::string& prefix) const {
    std::vector<std::string> matching;
    // Text is compared, not names: "Rpc" also finds the "RpcWithHttpKey" calls, while "Rpc " with
    // its blank does not.
    std::ranges::copy_if(Calls, std::back_inserter(matching),
                         [&](const std::string& call) { return call.starts_with(prefix); });
    return matching;
}

template <class T>
Engine::Promise<T> FakeNakamaClient::Answer(const std::string& operation, typename Engine::Promise<T>::Value value) {
    const Engine::Promise<T> promise(operation);
    std::optional<Nakama::ClientError> failure;
    // Found but not erased, so a failure goes on rejecting until the test removes it. It is copied
    // now, and changes to Failures before the next frame do not reach this call.
    if (const auto found = Failures.find(operation); found != Failures.end()) {
        failure = found->second;
    }
    Engine::MainLoop::Post([promise, value = std::move(value), failure] {
        if (failure) {
            promise.Reject(*failure);
        } else {
            promise.Resolve(value);
        }
    });
    return promise;
}

Engine::Promise<Nakama::Session> FakeNakamaClient::AuthenticateEmail(const std::string& email,
                                                                     const std::string& password,
                                                                     const std::optional<std::string>& username,
                                                                     bool create) {
    // Written down before the outcome is known, so a refused call is in the list too. An absent
    // username shows as "-".
    Calls.push_back(fmt::format("AuthenticateEmail {} {} {} {}", email, password, username.value_or("-"), create));
    return Answer<Nakama::Session>("AuthenticateEmail", SignedIn);
}

Engine::Promise<> FakeNakamaClient::UpdateAccount(const Nakama::Session& session,
                                                  const std::optional<std::string>& username,
                                                  const std::optional<std::string>& displayName) {
    Calls.push_back(
        fmt::format("UpdateAccount {} {} {}", session.AuthToken, username.value_or("-"), displayName.value_or("-")));
    return Answer<void>("UpdateAccount");
}

Engine::Promise<std::string> FakeNakamaClient::Rpc(const Nakama::Session& session, const std::string& id,
                                                   const std::string& payload) {
    Calls.push_back(fmt::format("Rpc {} {} {}", session.AuthToken, id, payload));
    const auto reply = Replies.find(id);
    // The id, not "Rpc", is the name a failure is looked up under. The reply is found by the id
    // alone; the session and the payload do not affect it.
    return Answer<std::string>(id, reply == Replies.end() ? "{}" : reply->second);
}

Engine::Promise<std::string> FakeNakamaClient::RpcWithHttpKey(const std::string& httpKey, const std::string& id,
                                                              const std::string& payload) {
    Calls.push_back(fmt::format("RpcWithHttpKey {} {} {}", httpKey, id, payload));
    // The same Replies as for Rpc, so a procedure has one script whichever way it is called.
    const auto reply = Replies.find(id);
    return Answer<std::string>(id, reply == Replies.end() ? "{}" : reply->second);
}

Engine::Promise<> FakeNakamaClient::AddFriends(const Nakama::Session& session,
                                               const std::vector<std::string>& usernames) {
    Calls.push_back(fmt::format("AddFriends {} {}", session.AuthToken, fmt::join(usernames, ",")));
    return Answer<void>("AddFriends");
}

Engine::Promise<> FakeNakamaClient::DeleteFriends(const Nakama::Session& session,
                                                  const std::vector<std::string>& usernames) {
    Calls.push_back(fmt::format("DeleteFriends {} {}", session.AuthToken, fmt::join(usernames, ",")));
    return Answer<void>("DeleteFriends");
}

Engine::Promise<> FakeNakamaClient::BlockFriends(const Nakama::Session& session,
                                                 const std::vector<std::string>& usernames) {
    Calls.push_back(fmt::format("BlockFriends {} {}", session.AuthToken, fmt::join(usernames, ",")));
    return Answer<void>("BlockFriends");
}

Engine::Promise<std::vector<Nakama::Friend>> FakeNakamaClient::ListFriends(const Nakama::Session& session) {
    Calls.push_back("ListFriends " + session.AuthToken);
    return Answer<std::vector<Nakama::Friend>>("ListFriends", Friends);
}

Engine::Promise<Nakama::ChannelMessageList> FakeNakamaClient::ListChannelMessages(const Nakama::Session& session,
                                                                                  const std::string& channelId,
                                                                                  int limit, bool forward,
                                                                                  const std::string& cursor) {
    // The brackets make an empty cursor visible, as "[]".
    Calls.push_back(
        fmt::format("ListChannelMessages {} {} {} {} [{}]", session.AuthToken, channelId, limit, forward, cursor));
    Nakama::ChannelMessageList list;
    const std::vector<Nakama::ChannelMessage>& all = Messages[channelId];
    // A channel with no entry has become an empty one above and gives an empty list. The limit is
    // cut to what there is: 50 with three messages takes three. Direction and cursor are just
    // written down.
    list.Messages.assign(all.begin(), all.begin() + std::min<std::ptrdiff_t>(limit, std::ssize(all)));
    return Answer<Nakama::ChannelMessageList>("ListChannelMessages", list);
}

std::unique_ptr<Nakama::Socket> FakeNakamaClient::CreateSocket() {
    Calls.emplace_back("CreateSocket");
    auto log = std::make_shared<SocketLog>();
    Sockets.push_back(log);
    return std::make_unique<FakeSocket>(*this, log);
}

FakeSocket::FakeSocket(FakeNakamaClient& client, std::shared_ptr<FakeNakamaClient::SocketLog> log)
    : client(client), log(std::move(log)) {
    // The parameter hides the member and has been moved from, hence the explicit this.
    this->log->Live = this;
}

FakeSocket::~FakeSocket() {
    // Tells a Connect still waiting in the main loop that there is no socket left to touch.
    log->Live = nullptr;
    log->Destroyed = true;
}

Engine::Promise<> FakeSocket::Connect(const Nakama::Session& session, bool appearOnline, int timeoutSeconds) {
    client.Calls.push_back(fmt::format("Connect {} {} {}", session.AuthToken, appearOnline, timeoutSeconds));
    connecting = true;
    const Engine::Promise<> connected("Connect");
    std::optional<Nakama::ClientError> refusal;
    if (const auto found = client.Failures.find("Connect"); found != client.Failures.end()) {
        refusal = found->second;
    }
    // Holds the log and not the socket itself, which may be destroyed before the next frame; Live
    // is then null and the promise is rejected. ConnectFails is read now, at the call.
    Engine::MainLoop::Post([connected, log = log, fails = client.ConnectFails, refusal] {
        if (log->Live != nullptr) {
            log->Live->connecting = false;
        }
        if (refusal) {
            connected.Reject(*refusal);
            return;
        }
        if (fails || log->Live == nullptr) {
            connected.Reject(Nakama::ClientError("Could not connect. (0)", 0, 0));
            return;
        }
        // Set before the signal, so that a listener asking IsConnected gets true; the promise
        // resolves after the signal.
        log->Connected = true;
        log->Live->Connected.Emit();
        connected.Resolve();
    });
    return connected;
}

Engine::Promise<Nakama::Channel> FakeSocket::JoinChat(const std::string& target, Nakama::ChannelType type,
                                                      bool persistence, bool hidden) {
    client.Calls.push_back(fmt::format("JoinChat {} {} {} {}", target, static_cast<int>(type), persistence, hidden));
    // Refuses single partners, where an entry "JoinChat" in Failures would refuse them all.
    if (client.Unjoinable.contains(target)) {
        const Engine::Promise<Nakama::Channel> refused("JoinChat");
        Engine::MainLoop::Post([refused] { refused.Reject(Nakama::ClientError("User not found. (404)", 404, 5)); });
        return refused;
    }
    return client.Answer<Nakama::Channel>("JoinChat", Nakama::Channel{.Id = ChannelOf(target)});
}

Engine::Promise<Nakama::ChannelMessageAck> FakeSocket::WriteChatMessage(const std::string& channelId,
                                                                        const std::string& content) {
    client.Calls.push_back(fmt::format("WriteChatMessage {} {}", channelId, content));
    return client.Answer<Nakama::ChannelMessageAck>("WriteChatMessage",
                                                    Nakama::ChannelMessageAck{.ChannelId = channelId});
}

Engine::Promise<> FakeSocket::LeaveChat(const std::string& channelId) {
    client.Calls.push_back("LeaveChat " + channelId);
    return client.Answer<void>("LeaveChat");
}

Engine::Promise<> FakeSocket::Close() {
    client.Calls.emplace_back("Close");
    // Remembered before it is cleared, so a second Close, or one before any connection, is written
    // down and answered but raises no signal. The signal comes during the call, the answer a frame
    // later.
    const bool wasConnected = log->Connected;
    log->Connected = false;
    log->Closed = true;
    const Engine::Promise<> closed = client.Answer<void>("Close");
    if (wasConnected) {
        Closed.Emit();
    }
    return closed;
}

void FakeSocket::Drop() {
    // The log's Closed flag stays as it was, which tells a lost connection from one ended by
    // Close.
    log->Connected = false;
    Closed.Emit();
}
