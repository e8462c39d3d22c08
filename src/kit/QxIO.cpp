#include "kit/QxIO.h"

#include "engine/core/Errors.h"

#include <fmt/core.h>

#include <charconv>
#include <istream>
#include <ostream>
#include <vector>

namespace QxIO {
namespace {

namespace fs = std::filesystem;

std::string DecodeEscapes(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view digits = text.substr(i + 1, 2);
        unsigned char byte = 0;
        if (text[i] == '%' && std::from_chars(digits.begin(), digits.end(), byte, 16).ptr - digits.begin() == 2) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

fs::path LocalPathOf(std::string_view pathOrAddress) {
    for (const std::string_view prefix : {"file://localhost", "file://"}) {
        if (pathOrAddress.starts_with(prefix)) {
            return DecodeEscapes(pathOrAddress.substr(prefix.size()));
        }
    }
    return pathOrAddress;
}

std::vector<fs::path> List(const fs::path& directory, bool wantsDirectories) {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (entry.is_directory() == wantsDirectories) {
            entries.push_back(entry.path());
        }
    }
    return entries;
}

Engine::Walk<fs::path> WalkFilesDeep(fs::path root) {
    for (const fs::path& directory : List(root, true)) {
        for (const fs::path& file : List(directory, false)) {
            co_yield file;
        }
        for (const fs::path& file : EnumFilesDeep(directory)) {
            co_yield file;
        }
    }
}

} // namespace

void StreamCopyTo(std::istream& source, std::ostream& destination, int bufferSize) {
    if (bufferSize <= 0) {
        throw Engine::ArgumentOutOfRangeError();
    }
    std::vector<char> buffer(bufferSize);
    while (destination && source.read(buffer.data(), bufferSize).gcount() > 0) {
        destination.write(buffer.data(), source.gcount());
    }
    if (!source.eof() || source.bad() || !destination) {
        throw std::ios_base::failure("cannot copy the stream");
    }
}

void EnsurePath(const fs::path& path) {
    fs::create_directories(path);
}

std::string NormalizePath(std::string_view path) {
    const fs::path normal = LocalPathOf(path).lexically_normal();
    if (!normal.is_absolute()) {
        throw Engine::ArgumentError(fmt::format("\"{}\" is neither an absolute path nor a file address", path));
    }
    return normal.has_filename() ? normal : normal.parent_path();
}

Engine::Sequence<fs::path> EnumFilesDeep(fs::path root) {
    return {WalkFilesDeep, std::move(root)};
}

} // namespace QxIO
