/*
 * Attaches tutorial names to interface objects in three strengths. Anchor puts the name on a child
 * of its own, Blinking puts it on the object itself together with the blinking, and Control builds
 * on Blinking and adds the button's override.
 */
#include "app/scenes/TutorialLabels.h"

#include "app/scenes/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "playfield/Data.h"
#include "widgets/UIBlinking.h"
#include "widgets/UIButtonOverride.h"

namespace TutorialLabels {

TutorialLabel& Anchor(Engine::SceneObject& object, std::string label) {
    Engine::SceneObject& anchor = Layout::Fill(object, "TutorialLabel").Object();
    // Keeps a layout group on the object from giving the anchor a place in its row or column.
    anchor.AddComponent<Engine::LayoutElement>().IgnoresLayout = true;
    auto& name = anchor.AddComponent<TutorialLabel>();
    name.Label = std::move(label);
    return name;
}

TutorialLabel& Blinking(Engine::SceneObject& object, std::string label) {
    auto& name = object.AddComponent<TutorialLabel>();
    name.Label = std::move(label);
    object.AddComponent<UIBlinking>();
    return name;
}

TutorialLabel& Control(Engine::Button& button, std::string label) {
    TutorialLabel& name = Blinking(button.Object(), std::move(label));
    // Asked anew at each call, and false while there is no Data instance.
    button.Object().AddComponent<UIButtonOverride>().IsTutorialActive = [] {
        const Engine::Ref<Data> data = Data::Instance();
        return data && data->IsTutorialActive;
    };
    return name;
}

} // namespace TutorialLabels
