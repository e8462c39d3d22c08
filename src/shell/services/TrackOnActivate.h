#pragma once

#include "engine/core/Component.h"

#include <string>

/// Counts the showings of its object: each time it is enabled again after the first, it sends the tracking event
/// `eventName`, so that screens and panels are counted without code of their own.
class TrackOnActivate : public Engine::Component {
public:
    std::string eventName;
    /// How often the object was enabled.
    int counter = 0;

protected:
    void OnEnable() override;
};
