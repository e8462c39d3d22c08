#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "server/validation/CommandProcessor.h"
#include "server/validation/ValidationServer.h"

#include <optional>
#include <string>
#include <vector>

/// The validation service: listens from its start until it is destroyed. Needs an `Assets` component in the scene.
///
/// The options "--port", "--threads", "--fps" and "--log" of the command line override the fields below.
class Validation : public Engine::Component {
public:
    /// "*" is every local address.
    std::string Host = "*";
    /// 0 asks for any free port, and is replaced by it.
    int Port = 10800;
    /// A command waits for the next frame. With 0 it gets a frame at once.
    int Fps = 15;
    int Threads = 2;
    /// Written only when "--log" is given.
    std::string LogFile = "validator.log";
    std::string GameId;
    /// The board for matches that are created as tests. Without one they are like any other.
    std::optional<CommandProcessor::Field> minimalTestField;

    /// False until the start, and after a start that failed; the log then says why.
    bool IsListening() const { return isListening; }

    Tovaro::JsonResult Process(const Tovaro::JsonRequest& request, const Tovaro::Game& game) const;

private:
    void Start() override;
    void OnTeardown() override;

    void ReadCommandLine();
    void OpenLogFile();
    void HandleLog(const Engine::LogEntry& entry) const;

    std::vector<CommandProcessor::Field> activeFields;
    Engine::Connection logHook;
    std::optional<ValidationServer> server;
    bool isListening = false;
};
