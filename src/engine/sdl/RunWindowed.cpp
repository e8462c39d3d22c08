#include "engine/sdl/RunWindowed.h"

#include "engine/graphics/RenderPass.h"

namespace Engine::Sdl {

void RunWindowed(Runtime& runtime, Window& window) {
    runtime.Run([&window] {
        window.Show(Graphics::Render());
        window.Poll();
    });
}

} // namespace Engine::Sdl
