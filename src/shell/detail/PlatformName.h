#pragma once

#include "engine/core/Application.h"

#include <string>

/// The name of the platform kind the program runs on, as usage events carry it.
inline std::string PlatformName() {
    switch (Engine::Application().Platform) {
    case Engine::PlatformKind::Android:
        return "Android";
    case Engine::PlatformKind::IOS:
        return "IOS";
    case Engine::PlatformKind::Linux:
        break;
    }
    return "Linux";
}
