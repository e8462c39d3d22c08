/*
 * Queues short texts and shows them one at a time from a single endless routine. Start hooks up
 * the bus message and launches the routine. Show only appends to the queue, which the routine
 * polls each frame while idle and takes from at the front.
 */
#include "widgets/UIToast.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Tween.h"
#include "kit/QxMessenger.h"

namespace {

constexpr float FadeSeconds = 0.25f;

} // namespace

void UIToast::Show(const std::string& text) {
    // Only the front of the queue is compared: with A on screen and B, C waiting, another C is
    // queued again.
    if (text.empty() || (!messages.empty() && messages.front() == text) || (Text && Text->Text == text)) {
        return;
    }
    messages.push_back(text);
}

void UIToast::Start() {
    canvasGroup = Object().GetComponent<Engine::CanvasGroup>();
    QxMessenger::AddListener<std::string>("toast", this, [this](const std::string& text) { Show(text); });
    StartRoutine(ShowQueued());
}

Engine::Routine UIToast::ShowQueued() {
    while (true) {
        while (messages.empty()) {
            co_yield Engine::NextFrame{};
        }
        Text->Text = messages.front();
        messages.pop_front();
        // Ends a fade-out still running from the text before, which would pull Alpha the other
        // way.
        Engine::Tween::StopAll(*canvasGroup);
        Engine::Tween::Property(*canvasGroup, &Engine::CanvasGroup::Alpha, 1, FadeSeconds, Engine::Ease::CubicIn);
        co_yield Engine::WaitSeconds{Duration};

        Engine::Tween::StopAll(*canvasGroup);
        Engine::Tween::Property(*canvasGroup, &Engine::CanvasGroup::Alpha, 0, FadeSeconds);
        // The fading toast is empty already; a text that waits starts in the next frame and cuts the fade short.
        Text->Text.clear();
        co_yield Engine::NextFrame{};
    }
}
