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
    void Train(std::vector<int> start);

    std::jthread worker;
    std::atomic<bool> stopping = false;
    std::atomic<bool> finished = false;
    std::mutex mutex;
    std::deque<std::string> lines;
    Engine::Connection hook;
};
