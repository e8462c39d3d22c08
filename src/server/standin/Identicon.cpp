/*
 * Draws a small symmetric picture from a hash of the name and packs it as a PNG. The first three
 * hash bytes choose the colour and the next two the pattern; the pixels are then laid out in rows,
 * compressed with zlib and wrapped in the chunks the format demands. No state outlives a call.
 */
#include "server/standin/Identicon.h"

#include <sodium.h>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace StandIn {
namespace {

constexpr int Cells = 5;

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The length counts the data alone, while the checksum covers the four letters of the type as
// well. `type` must therefore have at least four characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

} // namespace

std::string IdenticonPng(std::string_view name, int size) {
    std::array<unsigned char, 16> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                       nullptr, 0);
    // Each channel falls between 64 and 223, so the ink is always darker than the ground of 240. A
    // hash byte of 200 gives 64 + 40 = 104.
    const std::array<unsigned char, 3> ink{static_cast<unsigned char>(64 + hash[0] % 160),
                                           static_cast<unsigned char>(64 + hash[1] % 160),
                                           static_cast<unsigned char>(64 + hash[2] % 160)};
    const std::array<unsigned char, 3> ground{240, 240, 240};
    const auto isInked = [&](int column, int row) {
        // Columns 3 and 4 reuse 1 and 0, so a row needs three bits and the pattern fifteen, 0 to
        // 14. Column 4 of row 4 mirrors to 0 and reads bit 12, which is bit 4 of `hash[4]`.
        const int mirrored = column < (Cells + 1) / 2 ? column : Cells - 1 - column;
        const int bit = row * 3 + mirrored;
        return ((hash[3 + bit / 8] >> (bit % 8)) & 1) != 0;
    };

    // A margin of half a cell on each side.
    const double cell = size / (Cells + 1.0);
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(size) * (size * 3 + 1));
    for (int y = 0; y < size; ++y) {
        // Each PNG row starts with its filter type; zero means the bytes are stored unfiltered.
        pixels += '\0';
        const int row = static_cast<int>((y - cell / 2) / cell);
        for (int x = 0; x < size; ++x) {
            const int column = static_cast<int>((x - cell / 2) / cell);
            // The cast rounds towards zero, so part of the top and left margin also yields cell 0
            // and needs its own test. At size 60 a cell is 10 wide: y = 2 gives -0.3, hence row 0,
            // but lies before 5.
            const bool inside = x >= cell / 2 && y >= cell / 2 && row < Cells && column < Cells;
            const auto& colour = inside && isInked(column, row) ? ink : ground;
            pixels.append(reinterpret_cast<const char*>(colour.data()), colour.size());
        }
    }

    // `packedSize` goes in as the room available, the worst case for this input, and comes out as
    // the length used, to which the string is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(pixels.data()),
                 static_cast<uLong>(pixels.size())) != Z_OK) {
        throw std::runtime_error("cannot compress an identicon");
    }
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(size));
    PutBigEndian(header, static_cast<std::uint32_t>(size));
    header += std::string{8, 2, 0, 0, 0}; // eight bits a channel, RGB, no interlacing
    std::string png = "\x89PNG\r\n\x1a\n";
    // The order matters: the header comes first and the empty end chunk last.
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

} // namespace StandIn
