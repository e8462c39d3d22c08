#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Picture.h"
#include "playfield/UIPiecesTable.h"

#include <functional>
#include <vector>

/// A counter row of the head-up display that animates its icons: rows fade in and out over a second, and on every
/// change of the row single icons pop in again from nothing while counted and empty ones fade to their colour.
/// Changes that arrive meanwhile wait, the newest one winning. A table that is not active in the scene changes at
/// once.
///
/// The scene sets the three sprites and a row template that carries a `CanvasGroup`, a `Picture` on the row or
/// below it, and a `Label` for the count on its first child.
class UIPiecesTableAnimated : public UITable<PiecesIcon::Entry> {
public:
    using Type = PiecesIcon::Type;
    using Entry = PiecesIcon::Entry;
    using Step = std::function<void(float)>;

    Engine::Sprite SpriteFull;
    Engine::Sprite SpriteEmpty;
    Engine::Sprite SpriteCrossed;

protected:
    RowPromise AddContent(Engine::SceneObject& contentEntry) override;
    RowPromise RemoveContent(Engine::SceneObject& contentEntry, Engine::Ref<QxObjectRecycler> recycler,
                             const std::string& recyclerGroup, bool rootRecycler) override;
    RowPromise SetContent(int idx, const Entry& entry, Engine::SceneObject& contentEntry) override;
    bool IsContentEntryEqual(const Entry& a, const Entry& b) override { return a == b; }

private:
    /// An animation under way; it is finished at once if the table goes out of the scene.
    struct Running {
        Engine::Promise<> Done;
        Step Last;
    };

    void OnDisable() override;

    /// Shows the icon's colour, and either pops the icon in from `startScale` after `delay` or fades it to the
    /// colour; `step` does the one or the other.
    Engine::Routine CoroAnimate(Engine::Promise<> promise, Engine::Ref<Engine::Picture> image, Engine::Color color,
                                bool pops, float duration, float delay, Engine::Vec3 startScale, Step step);
    /// Calls `step` with the share of `duration` gone by, from 0 to 1 in the last call, then resolves `promise`.
    Engine::Routine CoroLerp(Engine::Promise<> promise, float duration, Step step);
    /// A lerp of its own, run by the table; settles when it ends or the table leaves the scene.
    Engine::Promise<> Lerp(float duration, Step step);

    /// A new pending animation; `last` shows its end if the table must finish it early.
    Engine::Promise<> Track(Step last);
    bool IsInScene() const;

    std::vector<Running> running;
};
