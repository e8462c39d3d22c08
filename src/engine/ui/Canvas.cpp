/*
 * Keeps a tree of rectangles laid out, draws its graphics and finds the one under a point. Drawing
 * and hit testing share one recursive walk, so what is drawn last is also what the pointer meets
 * first. Enabling puts the canvas in a list shared by all canvases and adds it as a render pass;
 * disabling undoes both. `Draw` lays the tree out itself, whereas `Hit` and `ToPixels` work with
 * the rectangles as last placed, so a caller that needs current ones runs `Layout` before them.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {
namespace {

/// What the objects above hand down to those below while the canvas walks its tree.
struct Inherited {
    float Alpha = 1;
    bool BlocksInput = true;
    /// In pixels.
    std::optional<Rect> Clip;
};

// Holds plain pointers that own nothing: `OnDisable` must take a canvas out before it goes away.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> enabled;
    return enabled;
}

// The lower edges belong to the rectangle and the upper ones do not, so a point on the edge two
// neighbours share hits one of them, and an empty rectangle contains nothing.
bool Contains(const Rect& rect, Vec2 point) {
    return point.x >= rect.Min.x && point.y >= rect.Min.y && point.x < rect.Max().x && point.y < rect.Max().y;
}

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 give a minimum of 20 and a size of max(10 - 20, 0) = 0.
Rect Intersection(const Rect& a, const Rect& b) {
    const Vec2 min = glm::max(a.Min, b.Min);
    return {.Min = min, .Size = glm::max(glm::min(a.Max(), b.Max()) - min, Vec2(0))};
}

/// The screen rectangle that a rectangle of an object's space covers.
Rect Bounds(const glm::mat3& toPixels, const Rect& local) {
    // Starts inside out, so that the first corner sets both ends. All four corners are needed,
    // since under a rotation any of them can be the outermost.
    Vec2 min(INFINITY);
    Vec2 max(-INFINITY);
    for (const Vec2 corner :
         {local.Min, local.Max(), Vec2(local.Min.x, local.Max().y), Vec2(local.Max().x, local.Min.y)}) {
        const Vec2 at(toPixels * glm::vec3(corner, 1));
        min = glm::min(min, at);
        max = glm::max(max, at);
    }
    return {.Min = min, .Size = max - min};
}

// Rounds outwards, so that pixels covered only in part are kept: from 10.4 to 15.6 becomes X 10
// and Width 16 - 10 = 6.
ClipRect ToClipRect(const Rect& rect) {
    const auto x = static_cast<int>(std::floor(rect.Min.x));
    const auto y = static_cast<int>(std::floor(rect.Min.y));
    return {.X = x,
            .Y = y,
            .Width = static_cast<int>(std::ceil(rect.Max().x)) - x,
            .Height = static_cast<int>(std::ceil(rect.Max().y)) - y};
}

/// Calls `visit` for each enabled graphic of the active objects below `object`, in drawing order, with what the
/// objects above hand down. A canvas further down draws for itself.
template <class Visit>
void Walk(const Canvas& canvas, SceneObject& object, Inherited inherited, const Visit& visit) {
    const Ref<Canvas> own = object.GetComponent<Canvas>();
    if (!object.IsActive() || (own && own.Get() != &canvas)) {
        return;
    }
    // `inherited` is this call's own copy, so changes reach the object and those below but not its
    // siblings. Alphas multiply: 0.5 within 0.5 gives 0.25.
    for (const Ref<CanvasGroup>& group : object.GetComponents<CanvasGroup>()) {
        if (group->IsEnabled()) {
            inherited.Alpha *= group->Alpha;
            inherited.BlocksInput = inherited.BlocksInput && group->BlocksInput;
        }
    }
    const Ref<RectClip> clip = object.GetComponent<RectClip>();
    const Ref<RectTransform> rect = object.GetComponent<RectTransform>();
    const std::vector<Ref<Graphic>> graphics = object.GetComponents<Graphic>();
    if ((clip && clip->IsEnabled() && rect) || !graphics.empty()) {
        const glm::mat3 toPixels = canvas.ToPixels(object);
        if (clip && clip->IsEnabled() && rect) {
            const Rect bounds = Bounds(toPixels, rect->LocalRect());
            // Set before the object's own graphics are visited, so they are cut too. A clip within
            // a clip can only narrow it.
            inherited.Clip = inherited.Clip ? Intersection(*inherited.Clip, bounds) : bounds;
        }
        for (const Ref<Graphic>& graphic : graphics) {
            if (graphic && graphic->IsEnabled()) {
                visit(*graphic, toPixels, inherited);
            }
        }
    }
    for (const Ref<SceneObject>& child : object.Children()) {
        if (child) {
            Walk(canvas, *child, inherited, visit);
        }
    }
}

/// Parents before children, so that each lays out in the rectangle its parent has just given it.
void Arrange(SceneObject& object, float scale) {
    if (!object.IsActive()) {
        return;
    }
    // The layout group needs the object's final rectangle to share out, so placing comes first.
    // Unlike the walk for drawing, this one does not stop at a nested canvas.
    if (const Ref<RectTransform> rect = object.GetComponent<RectTransform>()) {
        rect->Place();
    }
    if (const Ref<LayoutGroup> group = object.GetComponent<LayoutGroup>(); group && group->IsEnabled()) {
        group->Arrange();
    }
    for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsEnabled()) {
            graphic->Prepare(scale);
        }
    }
    for (const Ref<SceneObject>& child : object.Children()) {
        if (child) {
            Arrange(*child, scale);
        }
    }
}

} // namespace

// With a reference of 400 by 800, a `LeastHeight` of 600 and a screen of 1200 by 900, the fits are
// 3 and 1.5, so a point is 1.5 pixels. Without `LeastHeight` it would be 900 / 800 = 1.125.
float Canvas::Scale() const {
    if (ReferenceSize.x <= 0 || ReferenceSize.y <= 0) {
        return 1;
    }
    const float height = LeastHeight > 0 ? std::min(LeastHeight, ReferenceSize.y) : ReferenceSize.y;
    const Vec2 fits = Screen().Size() / Vec2(ReferenceSize.x, height);
    // Kept above zero because `Layout` divides by it, even when the screen has no size.
    return std::max(std::min(fits.x, fits.y), 1e-3f);
}

// A screen of 2000 by 1000 with a `MostAspect` of 1.5 gives a width of 1500, starting at x = 250.
Rect Canvas::Area() const {
    const Vec2 screen = Screen().Size();
    Vec2 size = screen;
    if (MostAspect > 0 && size.x > size.y * MostAspect) {
        size.x = size.y * MostAspect;
    }
    return {.Min = (screen - size) / 2.0f, .Size = size};
}

void Canvas::Layout() {
    if (const Ref<RectTransform> rect = Object().GetComponent<RectTransform>()) {
        // The pivot is central to agree with `ToPixels`, which puts the canvas's own origin in the
        // middle of the area.
        rect->AnchorMin = rect->AnchorMax = rect->Pivot = Vec2(0.5f);
        rect->SizeDelta = Area().Size / Scale();
    }
    Arrange(Object(), Scale());
}

// Maps the origin and the unit steps right and up, and makes them the columns of the matrix. Going
// through the canvas's own space cancels wherever the canvas itself stands in the world.
glm::mat3 Canvas::ToPixels(const SceneObject& object) const {
    const Vec2 centre = Area().Min + Area().Size / 2.0f;
    const float scale = Scale();
    const auto at = [&](Vec3 local) {
        return centre + Vec2(Object().Transform.InverseTransformPoint(object.Transform.TransformPoint(local))) * scale;
    };
    const Vec2 origin = at(Vec3(0));
    return {glm::vec3(at(Right) - origin, 0), glm::vec3(at(Up) - origin, 0), glm::vec3(origin, 1)};
}

Ref<Graphic> Canvas::Hit(Vec2 position) {
    Ref<Graphic> hit;
    if (!Contains(Area(), position)) {
        return hit;
    }
    Walk(*this, Object(), {}, [&](Graphic& graphic, const glm::mat3& toPixels, const Inherited& inherited) {
        if (!inherited.BlocksInput || !graphic.TakesPointer ||
            (inherited.Clip && !Contains(*inherited.Clip, position))) {
            return;
        }
        // Testing in the graphic's own space makes a turned rectangle hit by its true shape, not
        // by its bounds.
        const Vec2 local(glm::inverse(toPixels) * glm::vec3(position, 1));
        if (Contains(graphic.LocalRect(), local)) {
            // Later visits overwrite earlier ones, which leaves the graphic drawn last.
            hit = graphic;
        }
    });
    return hit;
}

std::vector<Ref<Canvas>> Canvas::FrontToBack() {
    std::vector<Canvas*> ordered = Enabled();
    std::ranges::sort(ordered, [](const Canvas* a, const Canvas* b) {
        // Among equal orders the canvas enabled last comes first.
        return a->Order != b->Order ? a->Order > b->Order : a->enabledAs > b->enabledAs;
    });
    return {ordered.begin(), ordered.end()};
}

void Canvas::Draw(DrawList& list) {
    Layout();
    const Rect area = Area();
    const bool isCut = area.Size != Screen().Size();
    Walk(*this, Object(), {}, [&](Graphic& graphic, const glm::mat3& toPixels, const Inherited& inherited) {
        // A graphic faded out entirely is skipped here, yet `Hit` still finds it unless its group
        // lets input through.
        if (inherited.Alpha > 0) {
            const Rect clip = inherited.Clip ? Intersection(*inherited.Clip, area) : area;
            list.SetClip(inherited.Clip || isCut ? std::optional(ToClipRect(clip)) : std::nullopt);
            graphic.Draw(list, toPixels, inherited.Alpha);
        }
    });
    // The list goes on to other passes, which must not inherit this canvas's last clip.
    list.SetClip(std::nullopt);
}

void Canvas::OnEnable() {
    static std::uint64_t enablings = 0;
    // A fresh number at each enabling, so a canvas switched off and on again moves ahead of its
    // equals in `FrontToBack`.
    enabledAs = ++enablings;
    Enabled().push_back(this);
    pass = Graphics::AddPass(*this);
}

void Canvas::OnDisable() {
    pass.Disconnect();
    std::erase(Enabled(), this);
}

} // namespace Engine
