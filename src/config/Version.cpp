/*
 * Joins the build's number, time and environment into one line.
 */
#include "config/Version.h"

#include <fmt/core.h>

std::string Version::Id() {
    return fmt::format("{}/{} {}", Nr, Time, Env);
}
