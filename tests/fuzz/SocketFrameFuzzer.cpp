#include "engine/core/Log.h"
#include "fuzz/Fuzzer.h"
#include "server/standin/Api.h"
#include "server/standin/Database.h"
#include "server/standin/Hub.h"
#include "server/standin/Tokens.h"

#include <unistd.h>

#include <filesystem>

using namespace StandIn;

namespace {

const std::string Me = "11111111-1111-4111-8111-111111111111";
const std::string Friend = "22222222-2222-4222-8222-222222222222";
/// Has blocked `Me`.
const std::string Blocker = "33333333-3333-4333-8333-333333333333";

/// Whatever the server sends a socket is one JSON value.
class CheckedPeer : public Peer {
public:
    void Send(std::string text) override {
        try {
            ParseJson(text);
        } catch (const std::runtime_error&) {
            Check(false);
        }
    }
    void Close(int, std::string) override {}
};

/// The server's parts as it runs them, over a database in a folder of its own with three accounts, and no procedures.
struct Server {
    Server() {
        for (const auto& [id, name] :
             {std::pair(Me, "me"), std::pair(Friend, "friend"), std::pair(Blocker, "blocker")}) {
            database.AddUser({.Id = id, .Username = name});
        }
        database.SetEdge(Blocker, Me, 3, 0);
    }
    ~Server() { std::filesystem::remove_all(Folder); }

    std::shared_ptr<SocketSession> Session(const std::string& id, const std::string& userId, const std::string& name) {
        auto session = std::make_shared<SocketSession>(
            SocketSession{.Id = id, .UserId = userId, .Username = name, .Out = std::make_shared<CheckedPeer>()});
        hub.Open(session);
        return session;
    }

    /// With an empty folder of procedures in it.
    static std::filesystem::path MakeFolder() {
        auto folder = std::filesystem::temp_directory_path() / ("vorn-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "modules");
        return folder;
    }

    const std::filesystem::path Folder = MakeFolder();
    Database database{Folder / "standin.sqlite"};
    TokenSigner tokens{Folder / "token.key"};
    Hub hub;
    LuaRuntime procedures{Folder / "modules", 1, database, hub};
    Api api{{.DataFolder = Folder}, database, tokens, procedures, hub};
};

/// Undoes what the frames stored, so that each input starts from the same database.
struct Undo {};

} // namespace

/// The input is the text frames of one socket, one a line, while the other user's socket is open too.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server server;
    // The log lines are formatted only while somebody listens.
    const Engine::Connection hook = Engine::Log::Listen([](const Engine::LogEntry&) {});
    server.hub.Clear();
    const auto mine = server.Session("a", Me, "me");
    server.Session("b", Friend, "friend");

    std::string_view frames = AsText(data, size);
    try {
        server.database.Transaction([&] {
            while (!frames.empty()) {
                const std::string frame(frames.substr(0, frames.find('\n')));
                frames.remove_prefix(std::min(frame.size() + 1, frames.size()));
                const Api::FrameOutcome outcome = server.api.OnFrame(mine, frame);
                // A failure of the server's own, rather than a message it refuses, ends the socket with 1011.
                Check(!outcome.Close || (outcome.Reply.empty() && outcome.Close->first == 1000));
                if (!outcome.Reply.empty()) {
                    Check(ParseJson(outcome.Reply).Object() != nullptr);
                }
            }
            throw Undo();
        });
    } catch (const Undo&) {
    }
    return 0;
}
