#include "devtools/CheatKeys.h"

#include "devtools/Cheat.h"
#include "devtools/UITest.h"

void AddDeveloperKeys(Engine::SceneObject& scene) {
    scene.AddComponent<Cheat>();
    scene.AddComponent<UITest>().Field = SOFields::Load().Default;
}
