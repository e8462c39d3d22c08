/*
 * Climbs from the object through its parents; the first enabled group that forbids interaction
 * settles it, and with none the answer is yes.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent().Get()) {
        for (const Ref<CanvasGroup>& group : at->GetComponents<CanvasGroup>()) {
            if (group->IsEnabled() && !group->Interactable) {
                return false;
            }
        }
    }
    return true;
}

} // namespace Engine
