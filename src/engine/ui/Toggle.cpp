/*
 * Keeps an on/off state that each click flips, and redraws mark and knob before listeners hear of
 * it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

void Toggle::SetOn(bool on) {
    if (on == isOn) {
        return;
    }
    isOn = on;
    Show();
    Changed.Emit(isOn);
}

void Toggle::OnCreated() {
    flip = Clicked.Connect([this] { SetOn(!isOn); });
    Show();
}

void Toggle::Show() const {
    if (OnMark) {
        OnMark->SetActive(isOn);
    }
    if (Knob) {
        const float end = isOn ? 1 : 0;
        // Anchors and pivot move to one end together, so an offset of 4 at the start becomes -4 at
        // the other.
        Knob->AnchorMin.x = Knob->AnchorMax.x = Knob->Pivot.x = end;
        // The knob keeps its distance from whichever end it stands at.
        Knob->AnchoredPosition.x = std::abs(Knob->AnchoredPosition.x) * (isOn ? -1 : 1);
    }
}

} // namespace Engine
