/*
 * Spawns hidden arrows under its own object at start, then leaves showing and hiding them to two
 * message listeners.
 */
#include "playfield/ArrowManager.h"

#include "kit/QxMessenger.h"

void ArrowManager::Start() {
    for (int i = 0; i < SpawnNumber; ++i) {
        Engine::SceneObject& made = Engine::Scene::Instantiate(Prefab);
        const std::vector<Engine::Ref<ArrowMesh>> found = made.GetComponentsInChildren<ArrowMesh>();
        const Engine::Ref<ArrowMesh> arrow = found.empty() ? nullptr : found.front();
        // A prefab without an `ArrowMesh` still takes a slot, as null, so a slot's number is its
        // spawn order and both listeners must test it.
        arrows.push_back(arrow);
        if (arrow) {
            arrow->Hide();
        }
        made.SetParent(Object(), Engine::Keep::World);
    }
    // The prefix is read once here; changing it later does not move the listeners.
    QxMessenger::AddListener<Info>(MessagePrefix + ".show", this, [this](const Info& info) {
        if (info.Idx < 0 || info.Idx >= static_cast<int>(arrows.size()) || !arrows[info.Idx]) {
            return;
        }
        ArrowMesh& arrow = *arrows[info.Idx];
        if (info.NoColor) {
            arrow.Show(info.From + Offset, info.To + Offset);
        } else {
            arrow.Show(info.From + Offset, info.To + Offset, info.Color);
        }
    });
    QxMessenger::AddListener(MessagePrefix + ".hide", this, [this] {
        for (const Engine::Ref<ArrowMesh>& arrow : arrows) {
            if (arrow) {
                arrow->Hide();
            }
        }
    });
}
