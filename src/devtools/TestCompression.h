#pragma once

#include "engine/core/Component.h"

/// Holds the place of a scene still to be filled; it does nothing itself.
class TestCompression : public Engine::Component {};
