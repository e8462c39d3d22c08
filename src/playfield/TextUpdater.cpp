/*
 * Finds the label once on start, then rewrites its text in each update from `RankingsManager`, so
 * a toggle needs no message to show here.
 */
#include "playfield/TextUpdater.h"

#include "engine/core/SceneObject.h"
#include "playfield/RankingsManager.h"

void TextUpdater::Start() {
    const auto labels = Object().GetComponentsInChildren<Engine::Label>();
    t = labels.empty() ? nullptr : labels.front();
}

void TextUpdater::Update() {
    const Engine::Ref<RankingsManager> rankings = RankingsManager::Instance();
    if (t && rankings) {
        t->Text = rankings->isRanked ? "ranked, set to unranked" : "unranked, set to ranked";
    }
}
