/*
 * Issues and checks signed tokens, hashes passwords and makes the UUIDs and base64url text that go
 * with them, all on libsodium. A token is header, body and MAC joined by dots; signing computes
 * the MAC over the first two parts, and checking recomputes it before the body is even decoded.
 * The key file is read or created once, in the constructor, and both keys stay unchanged in memory
 * afterwards, so the signer's const methods share no changing state. The functions that need
 * random numbers or password hashing start libsodium themselves and can be called without a
 * signer.
 */
#include "server/standin/Tokens.h"

#include "engine/core/Files.h"
#include "server/standin/Json.h"

#include <fmt/core.h>
#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace StandIn {
namespace {

// Cheap to repeat: `sodium_init` returns 1 when the library is already running and a negative
// number only on failure.
void EnsureSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("cannot start libsodium");
    }
}

// The same text opens each token, and `Verify` compares it literally instead of reading `alg`, so
// a token cannot choose its own algorithm.
const std::string Header = Base64Url(R"({"alg":"HS256","typ":"JWT"})");

// `key` must point at 32 bytes, the size of both signer keys. The result is 32 raw bytes, zeros
// possibly among them, and not printable text.
std::string Mac(const unsigned char* key, std::string_view text) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key, 32);
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return {reinterpret_cast<const char*>(mac), sizeof mac};
}

// Two passes over 19 MiB, the strength commonly advised for sign-ins: light enough for a burst of them at once.
constexpr unsigned long long PasswordOps = 2;
// 19 * 1,048,576 = 19,922,944 bytes for each hash while it runs. A stored hash carries its own
// cost settings, so changing these two affects new hashes only.
constexpr std::size_t PasswordMemory = 19U << 20U;

} // namespace

TokenSigner::TokenSigner(const std::filesystem::path& keyFile) {
    EnsureSodium();
    std::error_code missing;
    if (std::filesystem::exists(keyFile, missing)) {
        const std::string keys = Engine::Files::Read(keyFile);
        if (keys.size() != 2 * KeyBytes) {
            throw std::runtime_error(fmt::format("the token key {} is damaged", keyFile.string()));
        }
        // The sign-in key is the first 32 bytes and the refresh key the last 32. Swapping them
        // would void the tokens already issued.
        std::copy_n(keys.data(), KeyBytes, reinterpret_cast<char*>(authKey));
        std::copy_n(keys.data() + KeyBytes, KeyBytes, reinterpret_cast<char*>(refreshKey));
        return;
    }
    randombytes_buf(authKey, KeyBytes);
    randombytes_buf(refreshKey, KeyBytes);
    std::string keys(reinterpret_cast<const char*>(authKey), KeyBytes);
    keys.append(reinterpret_cast<const char*>(refreshKey), KeyBytes);
    Engine::Files::Replace(keyFile, keys);
    // Wipes the temporary copy; unlike a plain `memset`, this call is not optimized away.
    sodium_memzero(keys.data(), keys.size());
}

std::string TokenSigner::Sign(const Claims& claims, bool isRefresh) const {
    const Json body = JsonObject{{"tid", claims.TokenId},
                                 {"uid", claims.UserId},
                                 {"usn", claims.Username},
                                 {"exp", static_cast<double>(claims.Expires)},
                                 {"iat", static_cast<double>(claims.IssuedAt)}};
    // With header `h` and body `b`, the MAC covers `h.b` and the token becomes `h.b.m`. The dot is
    // part of the signed text, so `Verify` must cut at the same place.
    std::string text = Header + "." + Base64Url(WriteJson(body, {.EscapeMarkup = false}));
    return text + "." + Base64Url(Mac(isRefresh ? refreshKey : authKey, text));
}

std::optional<Claims> TokenSigner::Verify(std::string_view token, std::int64_t now, bool isRefresh) const {
    // Base64url has no dots, so the last one is where the MAC begins.
    const std::size_t lastDot = token.rfind('.');
    if (lastDot == std::string_view::npos || !token.starts_with(Header + ".")) {
        return std::nullopt;
    }
    const std::optional<std::string> mac = FromBase64Url(token.substr(lastDot + 1));
    const std::string expected = Mac(isRefresh ? refreshKey : authKey, token.substr(0, lastDot));
    // The sizes must match first, because `sodium_memcmp` reads that many bytes from both sides.
    // It takes the same time wherever they differ, so timing does not tell how much of a guess was
    // right.
    if (!mac || mac->size() != expected.size() || sodium_memcmp(mac->data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    // The header takes 36 characters, so the body starts at 37; with the last dot at 137 it is 137
    // - 36 - 1 = 100 characters long.
    const std::optional<std::string> body = FromBase64Url(token.substr(Header.size() + 1, lastDot - Header.size() - 1));
    try {
        const Json claims = ParseJson(body.value_or(""));
        // A claim that is absent or of another type reads as empty text, or as 0 for a number, and
        // is not an error here.
        const auto text = [&](std::string_view key) {
            const Json* value = claims.Find(key);
            return value != nullptr && value->String() != nullptr ? *value->String() : std::string();
        };
        const auto number = [&](std::string_view key) {
            const Json* value = claims.Find(key);
            return value != nullptr && value->Number() != nullptr ? static_cast<std::int64_t>(*value->Number()) : 0;
        };
        Claims found{.UserId = text("uid"),
                     .Username = text("usn"),
                     .IssuedAt = number("iat"),
                     .Expires = number("exp"),
                     .TokenId = text("tid")};
        // The expiry second itself is too late: a token expiring at 1000 passes at 999 and fails
        // at 1000. One without an expiry reads as 0 and so fails too.
        if (found.UserId.empty() || found.Expires <= now) {
            return std::nullopt;
        }
        return found;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// The salt is random, so the same password gives another text each time; compare through
// `IsPassword`, never by equality.
std::string HashPassword(std::string_view password) {
    EnsureSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), PasswordOps, PasswordMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory for a password hash");
    }
    return hash;
}

bool IsPassword(std::string_view hash, std::string_view password) {
    EnsureSodium();
    // A view need not end in a zero byte, which the C function relies on, hence the copy. A
    // malformed hash simply gives false.
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string NewUuid() {
    EnsureSodium();
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // Sets the version and variant bits: 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    // The other 122 bits stay random.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += fmt::format("{:02x}", bytes[i]);
        if (i == 3 || i == 5 || i == 7 || i == 9) {
            text += '-';
        }
    }
    return text;
}

// Checks the layout only: either letter case and any version number pass.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex) {
            return false;
        }
    }
    return true;
}

std::string Base64Url(std::string_view bytes) {
    constexpr int Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The length counts a closing zero byte, which the `resize` below cuts off: 2 bytes need 4
    // places and leave 3 characters.
    std::string text(sodium_base64_encoded_len(bytes.size(), Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      Variant);
    text.resize(text.find('\0'));
    return text;
}

// Four characters make three bytes, so a buffer as long as the text is enough. With no ignored
// characters and no end pointer given, padding, blanks or trailing junk make the whole decode
// fail.
std::optional<std::string> FromBase64Url(std::string_view text) {
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

} // namespace StandIn
