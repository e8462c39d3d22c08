#pragma once

#include "backend/nakama/NakamaClient.h"

#include <string>

namespace Nakama::Detail {

/// "host:port" as an address writes it, with an IPv6 host in brackets.
inline std::string HostAndPort(const ClientConfig& config) {
    const bool isAddressV6 = config.Host.find(':') != std::string::npos;
    return (isAddressV6 ? "[" + config.Host + "]" : config.Host) + ":" + std::to_string(config.Port);
}

} // namespace Nakama::Detail
