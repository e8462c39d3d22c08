#pragma once

#include "backend/StringSerializationAPI.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "rules/VornAi.h"
#include "server/local/Factory.h"
#include "server/validation/Boards.h"
#include "server/validation/CommandProcessor.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// A local backend over a fresh folder, whose validator is the real command processor on a small board.
class LocalBackend : public EngineTest {
protected:
    using Data = Tovaro::BackendLocal::Data;

    static inline const Tovaro::Game Title{"vorn-test", "Vorn"};

    LocalBackend() {
        Engine::Application().PersistentDataPath = folder.Path;
        Engine::Random::Seed(7);
        backend = Start();
    }

    static std::unique_ptr<Tovaro::BackendLocal> Start() {
        return Factory::BootstrapLocal(Title, [](const Tovaro::JsonRequest& request, const Tovaro::Game& game) {
            static const std::vector<CommandProcessor::Field> fields{{"open", Boards::Open}};
            return CommandProcessor::Process(request, game, fields);
        });
    }

    /// The message that the job fails with, which the worker also logs.
    template <class T>
    std::string FailureOf(const Engine::Promise<T>& promise) {
        try {
            Await(promise);
        } catch (const std::exception& error) {
            EXPECT_THAT(log.Take(Engine::LogType::Exception), testing::ElementsAre(error.what()));
            return error.what();
        }
        ADD_FAILURE() << "the job did not fail";
        return "";
    }

    std::filesystem::path DataFile() const { return folder.Path / "db-local.json"; }
    Data Stored() const { return StringSerializationAPI::Deserialize<Data>(Engine::Files::Read(DataFile())); }
    void Store(const Data& data) const { Engine::Files::Replace(DataFile(), StringSerializationAPI::Serialize(data)); }

    Tovaro::Session SignUp(const std::string& name) {
        return Await(backend->Signup(name, name + "-secret", name + "@example.org"));
    }

    /// The player's rows, waiting requests first.
    std::vector<Tovaro::RunningGame> Rows(const Tovaro::Session& session) {
        return Await(backend->ListRunningGames(session));
    }

    /// The turn group of the best move for the player to move, and the state after it.
    static Tovaro::NewTurn BestTurn(const Tovaro::GameState& match) {
        VornCore::Gameplay gameplay;
        gameplay.State = VornCore::GameState::FromJson(match.Current);
        const std::optional<VornCore::Turn> turn = VornCore::VornAi::PickBestTurn(gameplay, VornCore::AIType::Sprinter);
        EXPECT_TRUE(turn) << "no legal move";
        gameplay.ApplyTurn(*turn, false);
        return {VornCore::TurnGroup::ToJson({.turns = {*turn}}), VornCore::GameState::ToJson(gameplay.State)};
    }

    /// Runs the periodic work to its end.
    void Tick() {
        backend->Update();
        Await(backend->ListGames({}));
    }

    const TempFolder folder;
    std::unique_ptr<Tovaro::BackendLocal> backend;
};
