#pragma once

#include "engine/core/Component.h"

/// Holds the place of a scene still to be filled; it does nothing itself.
class TovaroExample : public Engine::Component {};
