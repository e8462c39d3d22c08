#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

#include <deque>
#include <string>

/// Short texts shown one after another, each for `Duration` seconds, fading in and out through the canvas group of
/// its own object. The bus message "toast" queues its text.
class UIToast : public Engine::Component {
public:
    Engine::Ref<Engine::Label> Text;
    /// From the start of the fade-in to the start of the fade-out.
    float Duration = 3;

    /// An empty text is dropped, and so is one that is on screen or next in line already.
    void Show(const std::string& text);

    /// Oldest first.
    const std::deque<std::string>& Waiting() const { return messages; }

private:
    void Start() override;
    Engine::Routine ShowQueued();

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    std::deque<std::string> messages;
};
