/*
 * Animates the rows of a counter table with routines that run frame by frame, each tied to a
 * promise handed back to the table. Adding, removing or changing a row registers a promise through
 * `Track` and starts a routine that ends in `CoroLerp`, which resolves it. The `running` list
 * pairs each promise with a step that shows the end of its animation, so `OnDisable` can finish
 * whatever is still pending. Out of the scene the three overrides start no routine and return no
 * promise.
 */
#include "playfield/UIPiecesTableAnimated.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace {

constexpr float IconDuration = 0.15f;
constexpr float IconDelay = 0.4f;
constexpr float FadeDuration = 1;

Engine::Color Mix(Engine::Color from, Engine::Color to, float t) {
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(from.R, to.R), mix(from.G, to.G), mix(from.B, to.B), mix(from.A, to.A)};
}

// The loop returns in its first pass, so this gives the first picture found, or null when there is
// none.
Engine::Ref<Engine::Picture> ImageOf(Engine::SceneObject& row) {
    for (const Engine::Ref<Engine::Picture>& image : QxSceneObjectExtension::EnumComponentsDeep<Engine::Picture>(row)) {
        return image;
    }
    return nullptr;
}

/// A single icon pops in; a counted or empty one only fades to its colour.
bool Pops(const PiecesIcon::Entry& entry) {
    // A lost piece with a count of 0 or 1 pops; from 2 on it is a counted icon and fades.
    return entry.Type == PiecesIcon::Type::Full || (entry.Type == PiecesIcon::Type::Crossed && entry.Times < 2);
}

} // namespace

bool UIPiecesTableAnimated::IsInScene() const {
    return Object().IsActiveInHierarchy();
}

UIPiecesTableAnimated::RowPromise UIPiecesTableAnimated::AddContent(Engine::SceneObject& contentEntry) {
    const Engine::Ref<Engine::CanvasGroup> group = contentEntry.GetComponent<Engine::CanvasGroup>();
    const auto alpha = [group](float value) {
        if (group) {
            group->Alpha = value;
        }
    };
    // A recycled row may have been put away faded out.
    if (!IsInScene()) {
        alpha(1);
        return std::nullopt;
    }
    // `alpha` itself is the step: the row starts at 0 and reaches 0.5 after half a second.
    return Lerp(FadeDuration, alpha);
}

UIPiecesTableAnimated::RowPromise UIPiecesTableAnimated::RemoveContent(Engine::SceneObject& contentEntry,
                                                                       Engine::Ref<QxObjectRecycler> recycler,
                                                                       const std::string& recyclerGroup,
                                                                       bool rootRecycler) {
    if (!IsInScene()) {
        return std::nullopt;
    }
    const Engine::Ref<Engine::CanvasGroup> group = contentEntry.GetComponent<Engine::CanvasGroup>();
    const Engine::Promise<> fade = Lerp(FadeDuration, [group](float value) {
        if (group) {
            group->Alpha = 1 - value;
        }
    });
    // The row goes back to the recycler only once the fade has settled, be it by its routine or by
    // `OnDisable`. The captures are copies because the fade outlasts this call and its reference
    // parameters.
    fade.Finally([row = Engine::Ref(contentEntry), recycler, recyclerGroup, rootRecycler] {
        if (row && recycler) {
            recycler->DepositObject(recyclerGroup, row, rootRecycler);
        }
    });
    return fade;
}

UIPiecesTableAnimated::RowPromise UIPiecesTableAnimated::SetContent(int idx, const Entry& entry,
                                                                    Engine::SceneObject& contentEntry) {
    (void)idx;
    if (contentEntry.ChildCount() > 0) {
        if (const Engine::Ref<Engine::Label> label = contentEntry.Child(0).GetComponent<Engine::Label>()) {
            label->Text = entry.Times > 1 ? PiecesIcon::TimesText(entry.Times) : "";
        }
    }
    const Engine::Ref<Engine::Picture> image = ImageOf(contentEntry);
    if (!image) {
        return std::nullopt;
    }
    image->Sprite = PiecesIcon::SpriteOf(entry.Type, SpriteFull, SpriteEmpty, SpriteCrossed);
    const Engine::Vec3 startScale{0};
    const Engine::Vec3 endScale{1};
    // Sets both colour and scale and ignores its argument, so it completes a pop and a fade alike.
    const auto finish = [image, color = entry.Color, endScale](float) {
        if (image) {
            image->Color = color;
            image->Object().Transform.LocalScale = endScale;
        }
    };
    // Out of the scene nothing animates, and the icon shows its colour at once.
    if (!IsInScene()) {
        finish(1);
        return std::nullopt;
    }
    // Read before the routine starts, since `CoroAnimate` first sets the new colour and the fade
    // still has to begin at the old one.
    const Engine::Color source = image->Color;
    const bool pops = Pops(entry);
    const Step step = pops ? Step([image, startScale, endScale](float t) {
        if (image) {
            image->Object().Transform.LocalScale = glm::mix(startScale, endScale, t);
        }
    })
                           : Step([image, source, color = entry.Color](float t) {
                                 if (image) {
                                     image->Color = Mix(source, color, t);
                                 }
                             });
    // `finish` is tracked instead of `step`, because a pop's step touches only the scale and a
    // fade's only the colour.
    const Engine::Promise<> promise = Track(finish);
    StartRoutine(CoroAnimate(promise, image, entry.Color, pops, IconDuration, IconDelay, startScale, step));
    return promise;
}

// A pop holds the icon at scale 0 for 0.4 s and then grows it for 0.15 s, 0.55 s in all; a fade
// skips the wait.
Engine::Routine UIPiecesTableAnimated::CoroAnimate(Engine::Promise<> promise, Engine::Ref<Engine::Picture> image,
                                                   Engine::Color color, bool pops, float duration, float delay,
                                                   Engine::Vec3 startScale, Step step) {
    if (image) {
        image->Color = color;
    }
    if (pops && image) {
        image->Object().Transform.LocalScale = startScale;
        co_yield Engine::WaitSeconds{delay};
    }
    Engine::Routine lerp = CoroLerp(promise, duration, step);
    co_yield lerp;
}

// The share comes from the clock and not from counted frames: with a duration of 0.15 s, a frame
// 0.06 s after the start passes 0.4.
Engine::Routine UIPiecesTableAnimated::CoroLerp(Engine::Promise<> promise, float duration, Step step) {
    const double t0 = Engine::Time::Now();
    step(0);
    while (!Engine::Time::HasReached(t0 + duration)) {
        step(static_cast<float>((Engine::Time::Now() - t0) / duration));
        co_yield Engine::NextFrame{};
    }
    // The last pass of the loop may stop short of 1, so the end is set exactly here.
    step(1);
    // The table may have finished it already, on leaving the scene.
    if (promise.IsPending()) {
        promise.Resolve();
    }
}

Engine::Promise<> UIPiecesTableAnimated::Track(Step last) {
    // Settled animations are swept out whenever a new one arrives, which keeps the list from
    // growing.
    std::erase_if(running, [](const Running& animation) { return !animation.Done.IsPending(); });
    const Engine::Promise<> promise;
    running.push_back({.Done = promise, .Last = std::move(last)});
    return promise;
}

Engine::Promise<> UIPiecesTableAnimated::Lerp(float duration, Step step) {
    // Tracks a copy of `step`, so this has to come before the move below.
    const Engine::Promise<> promise = Track(step);
    StartRoutine(CoroLerp(promise, duration, std::move(step)));
    return promise;
}

// The list is emptied before the walk, since resolving a promise can run callbacks, and one that
// tracked a new animation would otherwise change the list being walked.
void UIPiecesTableAnimated::OnDisable() {
    // Routines end with the table's place in the scene; a promise they leave pending would hold the table's
    // rebuilds back for good.
    for (const Running& animation : std::exchange(running, {})) {
        if (animation.Done.IsPending()) {
            // The end is shown before the promise resolves, so callbacks such as the recycling of
            // a faded row find it in its final look.
            animation.Last(1);
            animation.Done.Resolve();
        }
    }
}
