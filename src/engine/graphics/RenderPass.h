#pragma once

#include "engine/core/Connection.h"
#include "engine/graphics/DrawList.h"

namespace Engine {

/// Something that adds to the picture: a camera, or an interface canvas. Passes draw in rising `DrawOrder`, and
/// those of one order in the order they joined.
class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual int DrawOrder() const = 0;
    virtual void Draw(DrawList& list) = 0;
};

namespace Graphics {

/// While the connection lives, `pass` draws in every picture. Main thread only.
Connection AddPass(RenderPass& pass);

/// This frame's picture, from every pass. The list lives until the next call.
const DrawList& Render();

} // namespace Graphics

} // namespace Engine
