#pragma once

#include "engine/core/SceneObject.h"
#include "shell/screens/AvatarManager.h"

/// The mascot's face, `size` points across, in a column of an account form; the caller hands it the form's fields.
AvatarManager& MascotFace(Engine::SceneObject& column, float size);
