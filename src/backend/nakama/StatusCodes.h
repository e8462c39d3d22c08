#pragma once

namespace Nakama {

/// The HTTP status with which the game server answers a failure that carries its own `code`.
constexpr int StatusOfCode(int code) {
    switch (code) {
    case 3:
    case 9:
    case 11:
        return 400;
    case 16:
        return 401;
    case 7:
        return 403;
    case 5:
        return 404;
    case 6:
    case 10:
        return 409;
    case 8:
        return 429;
    case 12:
        return 501;
    case 14:
        return 503;
    case 4:
        return 504;
    default:
        return 500;
    }
}

} // namespace Nakama
