#include "engine/core/Files.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace Engine::Files {
namespace {

namespace fs = std::filesystem;

/// Passes a system call's result through, or raises its error.
template <class Result>
Result Check(Result result, const char* what, const fs::path& path) {
    if (result < 0) {
        const std::error_code error(errno, std::generic_category());
        throw fs::filesystem_error(what, path, error);
    }
    return result;
}

struct Descriptor {
    const int Number;

    explicit Descriptor(int number) : Number(number) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { close(Number); }
};

} // namespace

std::string Read(const fs::path& path) {
    const Descriptor file(Check(open(path.c_str(), O_RDONLY | O_CLOEXEC), "cannot open", path));
    std::string contents;
    std::array<char, 16384> buffer;
    while (const ssize_t count = Check(read(file.Number, buffer.data(), buffer.size()), "cannot read", path)) {
        contents.append(buffer.data(), count);
    }
    return contents;
}

void Replace(const fs::path& path, std::string_view contents) {
    fs::create_directories(fs::absolute(path).parent_path());

    // mkostemp picks a free name and creates the file for its owner alone.
    std::string temporary = path.string() + ".XXXXXX";
    const Descriptor file(Check(mkostemp(temporary.data(), O_CLOEXEC), "cannot create", path));
    try {
        while (!contents.empty()) {
            contents.remove_prefix(Check(write(file.Number, contents.data(), contents.size()), "cannot write", path));
        }
        Check(fsync(file.Number), "cannot flush", path);
        fs::rename(temporary, path);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
}

fs::path KeepAside(const fs::path& path) {
    for (int number = 1;; ++number) {
        fs::path aside = fmt::format("{}.unreadable-{}", path.string(), number);
        if (!fs::exists(aside)) {
            fs::rename(path, aside);
            return aside;
        }
    }
}

} // namespace Engine::Files
