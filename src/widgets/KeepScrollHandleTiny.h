#pragma once

#include "engine/ui/ScrollRect.h"

/// Keeps the handle of the scroll bar on its own object at `size` of the track, however long the content. Add it
/// after the scroll view, so that it has the last word each frame.
class KeepScrollHandleTiny : public Engine::Component {
public:
    Engine::Ref<Engine::ScrollBar> sb;
    float size = 0.05f;

private:
    void Start() override { sb = Object().GetComponent<Engine::ScrollBar>(); }

    void LateUpdate() override {
        if (sb) {
            sb->Size = size;
        }
    }
};
