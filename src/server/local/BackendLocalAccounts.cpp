/*
 * Implements accounts, sessions, friends and chat for the local backend on lists held in one Data
 * object. Public operations pass a function to Change and do their work on the Data it receives.
 * Signup and both logins end in MakeSession, which replaces the user's earlier sessions. Friend
 * and chat operations first resolve the session through CallerOf, so they need a login that has
 * not been ended or replaced since. Friends and chat lines refer to users by stored id, while
 * callers name friends by user name and chat partners by player id.
 */
#include "backend/TimeUtils.h"
#include "kit/QxRandomHelper.h"
#include "server/local/BackendLocal.h"
#include "server/local/detail/Passwords.h"
#include "server/local/detail/Records.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

namespace Tovaro {
namespace {

using Local::ToP;

/// The other side of a conversation.
Local::User& UserByPlayer(BackendLocal::Data& data, const Player& player) {
    // A player without an id is looked up as an empty string, so both a missing and an unknown id
    // end in the exception below unless a stored user matches.
    Local::User* user = data.UserByPlayer(player.Id.value_or(""));
    if (!user) {
        throw std::runtime_error(fmt::format("no player {}", player.ToString()));
    }
    return *user;
}

/// The chat lines from one user to the other.
auto IsLine(const Local::User& from, const Local::User& to) {
    // The lambda holds references to both users, so it must not outlive them. The callers here use
    // it at once.
    return [&](const Local::ChatMessage& line) {
        return line.sender_user_id == from.id && line.recipient_user_id == to.id;
    };
}

// Creates an empty list when the user has none, so callers can read or append without testing the
// optional. Even a plain listing can therefore turn an unset list into an empty one.
std::vector<Local::FriendEntry>& FriendsOf(Local::User& user) {
    return user.friends ? *user.friends : user.friends.emplace();
}

/// The first entry of `friends` that names a stored user of that name.
auto FindFriend(BackendLocal::Data& data, auto&& friends, const std::string& name) {
    // Entries hold ids, so the name is compared with the user as stored now. An entry whose user
    // no longer exists is passed over and can't be found by name.
    return std::ranges::find_if(friends, [&](const Local::FriendEntry& entry) {
        const Local::User* friendUser = data.GetUser(entry.id);
        return friendUser && friendUser->name == name;
    });
}

} // namespace

// Resolves a session to its stored user or throws, so callers can use the result without a null
// test. The reference points into the stored data.
Local::User& BackendLocal::CallerOf(Data& data, SessionArg session) {
    Local::User* caller = session ? data.UserBySession(session->Id) : nullptr;
    if (!caller) {
        // A session that EndSessions removed is reported as UNKNOWN, while a null or never seen
        // one is INVALID_SESSION. After a second login, for example, a late call with the first
        // session gets UNKNOWN.
        const bool isLate = session && endedHere.contains(session->Id);
        throw Keep("the session is not the local backend's", isLate ? ErrorType::UNKNOWN : ErrorType::INVALID_SESSION);
    }
    return *caller;
}

Local::Session BackendLocal::MakeSession(Data& data, const Local::User& user) {
    {
        // A fresh login makes a remembered INVALID_SESSION error obsolete. Errors of other types
        // stay in place, and the lock is released before the session list changes.
        const std::scoped_lock lock(errorMutex);
        if (lastException && lastException->Type == ErrorType::INVALID_SESSION) {
            lastException.reset();
        }
    }
    // Ending the old sessions before adding the new one leaves the user with exactly one. The
    // reverse order would delete the new session too.
    EndSessions(data, [&](const Local::Session& session) { return session.user_id == user.id; });
    return data.sessions.emplace_back(Local::Session{.id = GenId("s"), .user_id = user.id});
}

void BackendLocal::EndSessions(Data& data, const std::function<bool(const Local::Session&)>& which) {
    std::erase_if(data.sessions, [&](const Local::Session& session) {
        if (!which(session)) {
            return false;
        }
        // The id is remembered before the entry goes, because CallerOf needs it to tell an ended
        // session from an unknown one.
        endedHere.insert(session.id);
        return true;
    });
}

// The member pointer selects the field to compare, so name and mail logins share one search.
Session BackendLocal::LoginBy(Data& data, std::string Local::User::*key, const std::string& value,
                              const std::string& password) {
    const auto user = std::ranges::find_if(data.users, [&](const Local::User& stored) {
        // The password is verified only after the key matches, which spares the check for other
        // users. A wrong password and an unknown key both lead to the same error.
        return stored.*key == value && Local::Passwords::Verify(stored.password, password);
    });
    if (user == data.users.end()) {
        throw Keep("invalid login");
    }
    return Local::ToS(MakeSession(data, *user), *user);
}

Engine::Promise<Session> BackendLocal::Signup(const std::string& name, const std::string& password,
                                              const std::string& mail) {
    return Change([=, this](Data& data) {
        // One equal field is enough to refuse: a new name with a mail already in use fails as
        // well.
        if (std::ranges::any_of(data.users,
                                [&](const Local::User& user) { return user.name == name || user.mail == mail; })) {
            throw Keep("duplicate user");
        }
        // The reference stays valid through MakeSession, which changes the session list but not
        // the users. Only the result of Hash is stored as the password, the form LoginBy later
        // hands to Verify.
        const Local::User& user = data.users.emplace_back(Local::User{.id = GenId("u"),
                                                                      .name = name,
                                                                      .password = Local::Passwords::Hash(password),
                                                                      .mail = mail,
                                                                      .player_id = GenId("p"),
                                                                      .friends = std::vector<Local::FriendEntry>()});
        return Local::ToS(MakeSession(data, user), user);
    });
}

Engine::Promise<Session> BackendLocal::LoginByName(const std::string& name, const std::string& password) {
    return Change([=, this](Data& data) { return LoginBy(data, &Local::User::name, name, password); });
}

Engine::Promise<Session> BackendLocal::LoginByMail(const std::string& mail, const std::string& password) {
    return Change([=, this](Data& data) { return LoginBy(data, &Local::User::mail, mail, password); });
}

Engine::Promise<> BackendLocal::Logout(SessionArg session) {
    return Change([session, this](Data& data) {
        // A null session, or one that is no longer stored, makes logout a no-op instead of an
        // error.
        if (session) {
            EndSessions(data, [&](const Local::Session& stored) { return stored.id == session->Id; });
        }
    });
}

Engine::Promise<bool> BackendLocal::IsUsernameAvailable(SessionArg /*session*/, const std::string& username) {
    return Change([username](const Data& data) {
        // Makes the same exact comparison as Signup, but reserves nothing, so Signup checks again.
        // The session is ignored, which lets a visitor ask before having an account.
        return std::ranges::find(data.users, username, &Local::User::name) == data.users.end();
    });
}

Engine::Promise<bool> BackendLocal::IsMailAvailable(SessionArg /*session*/, const std::string& mail) {
    return Change([mail](const Data& data) {
        return std::ranges::find(data.users, mail, &Local::User::mail) == data.users.end();
    });
}

Engine::Promise<> BackendLocal::AddFriend(SessionArg session, const std::string& nameFriend) {
    return Change([=, this](Data& data) {
        Local::User& caller = CallerOf(data, session);
        if (caller.name == nameFriend) {
            throw Keep("you cannot add yourself as a friend");
        }
        std::vector<Local::FriendEntry>& friends = FriendsOf(caller);
        // This test comes before the append, so a repeated request does not add a second entry for
        // the same friend.
        if (FindFriend(data, friends, nameFriend) != friends.end()) {
            throw Keep("already a friend");
        }
        const std::size_t before = friends.size();
        for (const Local::User& user : data.users) {
            if (user.name == nameFriend) {
                friends.push_back({user.id});
            }
        }
        // An unchanged size means that no stored user had the name.
        if (friends.size() == before) {
            throw Keep("cannot find user");
        }
    });
}

Engine::Promise<> BackendLocal::RemoveFriend(SessionArg session, const std::string& nameFriend) {
    return Change([=, this](Data& data) {
        Local::User& caller = CallerOf(data, session);
        std::vector<Local::FriendEntry>& friends = FriendsOf(caller);
        // Searches from the back, so if several entries match, the one added last is removed.
        const auto last = FindFriend(data, friends | std::views::reverse, nameFriend);
        if (last == friends.rend()) {
            throw Keep("not a friend");
        }
        // A reverse iterator's base lies one element past the element it refers to, hence the step
        // before base. With three entries and a match at index 2, last.base() is the end, while
        // std::next(last).base() is index 2.
        friends.erase(std::next(last).base());
    });
}

Engine::Promise<std::vector<Friend>> BackendLocal::ListFriends(SessionArg session) {
    return Change([=, this](Data& data) {
        if (!session) {
            throw Keep("no session");
        }
        std::vector<Friend> listed;
        for (const Local::FriendEntry& entry : FriendsOf(CallerOf(data, session))) {
            // Entries whose user is gone are left out of the result but stay in the stored list.
            if (const Local::User* friendUser = data.GetUser(entry.id)) {
                // The state is drawn at random on each call, so it says nothing about the friend's
                // presence and can change between two listings.
                const auto state = static_cast<Friend::StateType>(QxRandomHelper::Next(0, 3));
                listed.push_back({friendUser->player_id, friendUser->name, state});
            }
        }
        return listed;
    });
}

Engine::Promise<> BackendLocal::SendChatMessage(SessionArg session, const Player& player, const std::string& text,
                                                const std::string& extra) {
    return Change([=, this](Data& data) {
        const Local::User& me = CallerOf(data, session);
        const Local::User& other = UserByPlayer(data, player);
        data.chat_messages.push_back({.sender_user_id = me.id,
                                      .recipient_user_id = other.id,
                                      .timestamp = TimeUtils::UnixTimeNow(),
                                      .unread = true,
                                      .text = text,
                                      .extra = extra});
    });
}

Engine::Promise<ChatSession> BackendLocal::GetChatMessages(SessionArg session, const Player& player) {
    return Change([=, this](Data& data) {
        const Local::User& me = CallerOf(data, session);
        const Local::User& other = UserByPlayer(data, player);
        // Pointers are sorted instead of the stored lines, so the stored order is untouched. They
        // hold because nothing is added to chat_messages here.
        std::vector<const Local::ChatMessage*> lines;
        ChatSession chat{.Participants = {ToP(me), ToP(other)}, .ParticipantsWithUnreadMessages = {false, false}};
        for (const Local::ChatMessage& line : data.chat_messages) {
            const bool isMine = IsLine(me, other)(line);
            if (isMine || IsLine(other, me)(line)) {
                lines.push_back(&line);
                // The flags follow the order of Participants: 0 is the caller, 1 the other. An
                // unread line of mine is unread by the other, so it sets flag 1, and one unread
                // line is enough to keep a flag set.
                chat.ParticipantsWithUnreadMessages[isMine ? 1 : 0] =
                    chat.ParticipantsWithUnreadMessages[isMine ? 1 : 0] || line.unread;
            }
        }
        // The stable sort keeps lines with equal timestamps in the order they were stored.
        std::ranges::stable_sort(lines, {}, &Local::ChatMessage::timestamp);
        for (const Local::ChatMessage* line : lines) {
            const Local::User& sender = line->sender_user_id == me.id ? me : other;
            chat.Messages.push_back({ToP(sender), line->timestamp, line->text, line->extra});
        }
        return chat;
    });
}

Engine::Promise<> BackendLocal::MarkChatRead(SessionArg session, const Player& player) {
    return Change([=, this](Data& data) {
        const Local::User& me = CallerOf(data, session);
        const Local::User& other = UserByPlayer(data, player);
        for (Local::ChatMessage& line : data.chat_messages) {
            // Only lines the caller received are marked. The caller's own lines stay unread until
            // the other side does the same.
            if (IsLine(other, me)(line)) {
                line.unread = false;
            }
        }
    });
}

} // namespace Tovaro
