#pragma once

#include "engine/core/Math.h"
#include "kit/QxTuple.h"

/// Probes of the ground by rays.
namespace QxRaycastUtils {

/// Casts `steps` rays along -`up` from points spread evenly from `start` to `end` (one ray probes `start`) and
/// averages what they hit: (mean point, mean distance, mean normal, not normalised). Zeros when nothing is hit.
/// With `debug`, each hit and the mean are drawn as the kit's debug lines.
QxTuple<Engine::Vec3, float, Engine::Vec3> averageRaycast(Engine::Vec3 start, Engine::Vec3 end, Engine::Vec3 up,
                                                          int steps, int layerMask, float raycastDist, bool debug);

} // namespace QxRaycastUtils
