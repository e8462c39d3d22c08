/*
 * Attaches the developer components to a scene and decides, from keyboard focus and the tutorial
 * flag, whether their keys may act. Without a `Data` instance no tutorial counts as running.
 */
#include "devtools/CheatKeys.h"

#include "devtools/Cheat.h"
#include "devtools/UITest.h"
#include "engine/ui/InputField.h"
#include "playfield/Data.h"

void AddDeveloperKeys(Engine::SceneObject& scene) {
    scene.AddComponent<Cheat>();
    scene.AddComponent<UITest>().Field = SOFields::Load().Default;
}

bool AreDeveloperKeysFree() {
    const Engine::Ref<Data> data = Data::Instance();
    return !Engine::InputField::IsAnyFocused() && !(data && data->IsTutorialActive);
}
