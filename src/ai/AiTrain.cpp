/*
 * Trains on a worker thread while a coroutine refreshes the label about ten times a second. The
 * two meet in shared members: `lines`, which the log hook fills under `mutex`, `finished`, which
 * ends the coroutine, and `stopping`, which asks the worker to leave.
 */
#include "ai/AiTrain.h"

#include "ai/VornAiState.h"
#include "ai/tarrow/Model.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "rules/LoadPlayfield.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr std::size_t ShownLines = 12;

} // namespace

void AiTrain::Start() {
    StartRoutine(Run());
}

void AiTrain::OnDisable() {
    // Set before the join, which would otherwise last until training ends by itself; the worker
    // reads it the next time training asks for a start position. The hook goes last, so that lines
    // logged up to then are still kept.
    stopping = true;
    if (worker.joinable()) {
        worker.join();
    }
    hook = {};
}

Engine::Routine AiTrain::Run() {
    // Training takes hours; the log is worth following from another window.
    Engine::Application().RunInBackground = true;
    co_yield Engine::WaitSeconds{1};
    // Listening starts before the worker does, so that its first lines are caught.
    Listen();
    const MapText& map = Fields.Fields.front();
    StartWorker(VornAiCodes::GameState2Model(VornCore::LoadPlayfield(map.name, map.text, 0, 0)));
    while (!finished) {
        co_yield Engine::WaitSeconds{0.1f};
        if (TextLog) {
            const std::scoped_lock lock(mutex);
            std::string text;
            for (const std::string& line : lines) {
                text += line + "\n";
            }
            TextLog->Text = text;
        }
    }
}

void AiTrain::Listen() {
    hook = Engine::Log::Listen([this](const Engine::LogEntry& entry) {
        if (entry.Message.starts_with("Tarrow")) {
            const std::scoped_lock lock(mutex);
            lines.emplace_back(entry.Message);
            if (lines.size() > ShownLines) {
                lines.pop_front();
            }
        }
    });
}

void AiTrain::StartWorker(std::vector<int> start) {
    worker = std::jthread([this, start = std::move(start)]() mutable { Train(std::move(start)); });
}

void AiTrain::Train(std::vector<int> start) {
    const auto began = std::chrono::steady_clock::now();
    Engine::Log::Guard([&] {
        Tarrow::Model model("Assets/Tarrow/DefaultSettings.xml");
        model.train(GamesPerEpisode, Episodes, [&]() -> std::unique_ptr<Tarrow::AIState> {
            if (stopping) {
                // Training leaves by the failure of its creator, and writes no file.
                throw std::runtime_error("training stopped");
            }
            // Seat 0 moves first, so the node's mover is seat 1.
            return std::make_unique<VornAiState>(1, nullptr, 0, start);
        });
        // Reached only when training returns normally; a stopped run throws past it and logs no
        // time.
        Engine::Log::Info(
            "Tarrow: {} ms",
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
    });
    finished = true;
}
