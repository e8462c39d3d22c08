/*
 * Packs bytes into standard padded base64 and unpacks the URL form, each by shifting bits through
 * one small integer. The two directions use different alphabets, so encoded text holding + or / is
 * refused by the decoder.
 */
#include "backend/nakama/detail/Base64.h"

#include <cstdint>

namespace Nakama::Detail {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int UrlDigit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    return c == '-' ? 62 : c == '_' ? 63 : -1;
}

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0U);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of n bytes needs n + 1 characters and is filled up with padding: the single
            // byte "M" (0x4D) gives "TQ==".
            text += i <= count ? Alphabet[group >> (18 - 6 * i) & 0x3F] : '=';
        }
    }
    return text;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    while (text.ends_with('=')) {
        text.remove_suffix(1);
    }
    // A character carries six bits, so one left over after full groups of four cannot make a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int digit = UrlDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // At most 12 bits are ever pending, so the mask drops only bits already written out and
        // keeps the shift from overflowing.
        group = (group << 6 | static_cast<std::uint32_t>(digit)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(group >> bits & 0xFF);
        }
    }
    return bytes;
}

} // namespace Nakama::Detail
