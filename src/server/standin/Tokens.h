#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Signed sign-in tokens and password hashes.
///
/// A token is a JWT signed with HMAC-SHA256 under a key that the server makes once and keeps in its data folder, so
/// that tokens outlive a restart. Refresh tokens have a key of their own and never pass as sign-ins.
namespace StandIn {

struct Claims {
    std::string UserId;
    std::string Username;
    /// Unix seconds.
    std::int64_t IssuedAt = 0;
    std::int64_t Expires = 0;
    std::string TokenId;
};

class TokenSigner {
public:
    /// Reads the keys from `keyFile`, or makes them and writes them there, readable only by the owner.
    explicit TokenSigner(const std::filesystem::path& keyFile);

    std::string Sign(const Claims& claims, bool isRefresh = false) const;

    /// None when the token is garbled, signed otherwise or expired at `now`. A refresh token passes only with
    /// `isRefresh`, and a sign-in only without.
    std::optional<Claims> Verify(std::string_view token, std::int64_t now, bool isRefresh = false) const;

private:
    static constexpr std::size_t KeyBytes = 32;
    unsigned char authKey[KeyBytes] = {};
    unsigned char refreshKey[KeyBytes] = {};
};

/// Argon2id, in the self-describing text form.
std::string HashPassword(std::string_view password);
bool IsPassword(std::string_view hash, std::string_view password);

/// A random lower-case version 4 UUID.
std::string NewUuid();
bool IsUuid(std::string_view text);

std::string Base64Url(std::string_view bytes);
std::optional<std::string> FromBase64Url(std::string_view text);

} // namespace StandIn
