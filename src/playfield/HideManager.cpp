/*
 * Keeps a list of hidden labels and each frame switches the labelled objects on or off to match
 * it.
 */
#include "playfield/HideManager.h"

#include "engine/core/SceneObject.h"
#include "playfield/Piece.h"

#include <algorithm>

void HideManager::Set(const std::string& label, bool isHidden) {
    // Since a label is added only when missing, one call with false is enough to show its objects
    // again, however often they were hidden.
    const auto found = std::ranges::find(hiddenLabels, label);
    if (isHidden && found == hiddenLabels.end()) {
        hiddenLabels.push_back(label);
    } else if (!isHidden && found != hiddenLabels.end()) {
        hiddenLabels.erase(found);
    }
}

bool HideManager::IsHidden(const std::string& label) const {
    return std::ranges::find(hiddenLabels, label) != hiddenLabels.end();
}

void HideManager::Update() {
    for (const Engine::Ref<HideManagerItem>& item : HideManagerItem::InstancesAll()) {
        Engine::SceneObject& object = item->Object();
        const Engine::Ref<Piece> piece = object.GetComponent<Piece>();
        if (piece) {
            item->Label = piece->IsPlayer0 ? "piece0" : "piece1";
        }
        // An object without a label is not hidden by this list.
        bool shown = item->Label.empty() || !IsHidden(item->Label);
        if (piece) {
            // Switching a moving piece off would drop its animation half-way.
            if (piece->IsAnimating) {
                continue;
            }
            shown = shown && piece->IsInGame;
        }
        // SetActive() is called only on a change, not every frame.
        if (object.IsActive() != shown) {
            object.SetActive(shown);
        }
    }
}
