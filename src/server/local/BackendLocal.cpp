/*
 * Opens, repairs, seeds and saves the local database, and answers the requests that need no job on
 * it. The constructor runs load, prepare and save under the file's lock before the worker starts;
 * later jobs pair the same `Load` and `Save` through `Change`. The text that `Load` hands out is
 * what `Save` compares against, so both must see the same string. Requests that this backend does
 * not support either reject their promise with a recorded error or throw at once.
 */
#include "server/local/BackendLocal.h"

#include "backend/StoredSession.h"
#include "backend/TimeUtils.h"
#include "config/Settings.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "server/local/detail/Passwords.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace Tovaro {
namespace {

namespace Passwords = Local::Passwords;

BackendLocal* instance = nullptr;

/// Files written before passwords were hashed hold them as they were typed.
void HashPlainPasswords(BackendLocal::Data& data) {
    // Changes only the data in memory; the hashes reach the disk because the text then differs
    // from what `Save` is given as stored. A hash is skipped, since hashing it again would make
    // the user's password stop matching.
    for (Local::User& user : data.users) {
        if (!Passwords::IsHash(user.password)) {
            user.password = Passwords::Hash(user.password);
        }
    }
}

} // namespace

BackendLocal::BackendLocal(Game game, ValidationProcess validationProcess)
    : BackendAbstract(std::move(game)), rootPath(Engine::Application().PersistentDataPath),
      validationProcess(std::move(validationProcess)), worker(5, 5) {
    // Before the worker starts, so that the first job finds the game and the seed accounts in
    // place. If this throws, `instance` still points where it did.
    Prepare();
    instance = this;
    worker.Start();
}

BackendLocal::~BackendLocal() {
    // A newer backend may have taken the pointer over, and the end of an older one must not clear
    // it.
    if (instance == this) {
        instance = nullptr;
    }
}

BackendLocal* BackendLocal::Instance() {
    return instance;
}

std::string BackendLocal::GenId(std::string_view prefix) {
    return fmt::format("{}-{}", prefix, Engine::Random::Guid());
}

BackendLocal::Data BackendLocal::Load(std::string& stored) {
    stored.clear();
    try {
        stored = Engine::Files::Read(DataFile());
    } catch (const std::filesystem::filesystem_error& error) {
        // Only a missing file counts as empty. Any other failure, such as a denied read, goes on
        // to the caller, for an empty result would let the next `Save` replace a database that
        // still exists.
        if (error.code() == std::errc::no_such_file_or_directory) {
            return {};
        }
        throw;
    }
    Data data;
    try {
        data = StringSerializationAPI::Deserialize<Data>(stored);
    } catch (const std::runtime_error& error) {
        // Moved away before the new text is written, or the replacement would destroy the only
        // copy.
        const std::filesystem::path aside = Engine::Files::KeepAside(DataFile());
        Engine::Log::Error("The local database cannot be read, so it starts afresh; the old one is kept as {}: {}",
                           aside.filename().string(), error.what());
        data = {};
        // Jobs queued through `Change` do not prepare the data themselves, so the game and the
        // seed accounts must be put back here.
        Prepare(data);
        // At once, so that a job that fails after this leaves no gap.
        stored = StringSerializationAPI::Serialize(data);
        Engine::Files::Replace(DataFile(), stored);
    }
    HashPlainPasswords(data);
    return data;
}

void BackendLocal::Save(const Data& data, std::string_view stored) {
    const std::string text = StringSerializationAPI::Serialize(data);
    // With no stored text there is nothing to compare, so even a job that changed nothing creates
    // the missing file.
    if (stored.empty() || text != stored) {
        Engine::Files::Replace(DataFile(), text);
    }
}

void BackendLocal::Prepare() {
    // Held until the function returns, because another program could otherwise save between the
    // read and the write. It also covers the removal of leftovers, which might else belong to a
    // save in progress.
    const Engine::Files::Lock syncRoot(DataFile());
    Engine::Files::RemoveLeftovers(DataFile());
    std::string stored;
    Data data = Load(stored);
    Prepare(data);
    Save(data, stored);
}

void BackendLocal::Prepare(Data& data) const {
    Cleanup(data);
    const Local::Game served{.id = game.Id, .name = game.Name};
    data.game = served;
    // Matched by id alone, so a title already listed keeps its old name there, while `data.game`
    // always takes the current one.
    if (std::ranges::find(data.games, served.id, &Local::Game::id) == data.games.end()) {
        data.games.push_back(served);
    }

    const std::shared_ptr<const Settings> settings = Settings::Current();
    for (const std::string& name : settings->LocalBackend.SeedAccounts) {
        // Each account is added before the next name is looked up, so neither a repeated name nor
        // a second run adds it twice. An existing user keeps the password and friends it has.
        if (std::ranges::find(data.users, name, &Local::User::name) == data.users.end()) {
            data.users.push_back({.id = GenId("u"),
                                  .name = name,
                                  .password = Passwords::Hash(name),
                                  .mail = fmt::format("{}@{}", name, settings->LocalBackend.MailDomain),
                                  .player_id = GenId("p"),
                                  .friends = std::vector<Local::FriendEntry>(),
                                  .currentChatroom = ""});
        }
    }
}

void BackendLocal::Cleanup(Data& data) {
    constexpr int Day = 86400;
    const int before = TimeUtils::UnixTimeNow() - Day;
    // With the time at 1,000,000, `before` is 913,600: a finished match last changed at 913,599
    // goes, one at 913,600 stays. Unfinished matches stay however old they are.
    std::erase_if(data.running_games,
                  [&](const Local::RunningGame& match) { return match.is_finished && match.ts_last_change < before; });
}

Engine::Promise<> BackendLocal::Reset() {
    return Change([this](Data& data) {
        data = {};
        Prepare(data);
    });
}

// Returns the error instead of throwing it, so that the caller can throw it or reject a promise
// with it. The lock is shared with `GetError`, which copies the error out and leaves it recorded.
std::runtime_error BackendLocal::Keep(const std::string& text, ErrorType type) {
    const std::scoped_lock lock(errorMutex);
    lastException = Error{type, text};
    return std::runtime_error(text);
}

std::optional<Error> BackendLocal::GetError() {
    const std::scoped_lock lock(errorMutex);
    return lastException;
}

JsonResult BackendLocal::Validate(const JsonRequest& request) const {
    // Calling an empty function would throw too, but without naming the command.
    if (!validationProcess) {
        throw std::runtime_error(fmt::format("the local backend has no validator for \"{}\"", request.cmd));
    }
    return validationProcess(request, game);
}

Game BackendLocal::GetGame() {
    return game;
}

void BackendLocal::SaveSession(SessionArg session) {
    StoredSession::Save(session);
}

void BackendLocal::ClearSession() {
    StoredSession::Clear();
}

std::optional<Session> BackendLocal::LoadSession() {
    return StoredSession::Load();
}

Engine::Promise<RunningGameRequest> BackendLocal::RequestGameRunFromFriend(SessionArg /*session*/,
                                                                           const Friend& /*challenged*/) {
    return NotAvailable<RunningGameRequest>();
}

Engine::Promise<> BackendLocal::ReportCheating(SessionArg /*session*/, const RunningGame& /*runningGame*/,
                                               const GameState& /*gameState*/) {
    return NotAvailable<void>();
}

Engine::Promise<bool> BackendLocal::IsSubscribed(SessionArg /*session*/, const std::string& /*token*/) {
    return NotAvailable<bool>();
}

Engine::Promise<> BackendLocal::SetSubscribed(SessionArg /*session*/, const std::string& /*token*/,
                                              bool /*subscribed*/) {
    return NotAvailable<void>();
}

Engine::Promise<> BackendLocal::AcceptGameRunRequest(SessionArg /*session*/, const RunningGame& /*runningGame*/) {
    // Thrown before there is a promise, so the caller must catch it at the call itself, and
    // `GetError` does not change.
    throw Engine::InvalidOperationError("the local backend has no match requests to accept");
}

Engine::Promise<> BackendLocal::DenyGameRunRequest(SessionArg /*session*/, const RunningGame& /*runningGame*/) {
    throw Engine::InvalidOperationError("the local backend has no match requests to deny");
}

Engine::Promise<> BackendLocal::BlockFriend(SessionArg /*session*/, const std::string& /*nameFriend*/) {
    throw Engine::InvalidOperationError("the local backend cannot block a friend");
}

Engine::Promise<int> BackendLocal::GetMatchesStarted(SessionArg /*session*/, const Player& /*player*/) {
    return Engine::Promise<int>::Resolved(12);
}

} // namespace Tovaro
