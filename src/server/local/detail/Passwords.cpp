#include "server/local/detail/Passwords.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace Tovaro::Local::Passwords {
namespace {

// The database lies on the player's own device, and the first start hashes the seed accounts and some forty bots, so
// the cost is kept far below the interactive level: one pass over 1 MiB takes about a millisecond.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::size_t MemLimit = std::size_t(1) << 20;

void Initialise() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot start");
    }
}

} // namespace

std::string Hash(std::string_view password) {
    Initialise();
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), OpsLimit, MemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return hash.data();
}

bool IsHash(std::string_view stored) {
    return stored.starts_with(crypto_pwhash_argon2id_STRPREFIX);
}

bool Verify(std::string_view stored, std::string_view password) {
    Initialise();
    const std::string terminated(stored);
    return IsHash(stored) && crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

} // namespace Tovaro::Local::Passwords
