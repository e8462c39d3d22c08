#pragma once

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "rules/SOFields.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Trains a new value network for the game by self-play from the first map of the catalogue, and shows the episode
/// log. Training runs on a thread of its own, so that the window stays responsive; the model file lands in the
/// working directory.
class AiTrain : public Engine::Component {
public:
    Engine::Ref<Engine::Label> TextLog;
    SOFields Fields;
    int GamesPerEpisode = 200;
    int Episodes = 200;

private:
    void Start() override;
    void OnDisable() override;

    Engine::Routine Run();
    /// Keeps the library's lines of the log for the label; any thread may write them.
    void Listen();
    void StartWorker(std::vector<int> start);
    void Train(std::vector<int> start);

    std::atomic<bool> stopping = false;
    std::atomic<bool> finished = false;
    std::mutex mutex;
    std::deque<std::string> lines;
    Engine::Connection hook;
    /// Last, so that it is joined before what it uses goes.
    std::jthread worker;
};
