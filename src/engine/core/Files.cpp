#include "engine/core/Files.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <utility>
#include <vector>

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

/// The form of `Replace`'s temporary names: the file's name, a dot and six letters or digits.
constexpr std::string_view TemporarySuffix = ".XXXXXX";
constexpr std::string_view AsideSuffix = ".unreadable-";

struct Descriptor {
    const int Number;

    explicit Descriptor(int number) : Number(number) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { close(Number); }
};

/// The other files of the folder whose names are `path`'s with something added, by what is added.
std::vector<std::pair<fs::path, std::string>> Siblings(const fs::path& path) {
    const std::string name = path.filename().string();
    std::vector<std::pair<fs::path, std::string>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute(path).parent_path(), error)) {
        const std::string other = entry.path().filename().string();
        if (other.size() > name.size() && other.starts_with(name)) {
            found.emplace_back(entry.path(), other.substr(name.size()));
        }
    }
    return found;
}

/// The number of a copy kept aside, or 0 for any other suffix.
int AsideNumber(std::string_view suffix) {
    int number = 0;
    if (suffix.starts_with(AsideSuffix)) {
        suffix.remove_prefix(AsideSuffix.size());
        const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), number);
        if (error != std::errc() || end != suffix.data() + suffix.size()) {
            return 0;
        }
    }
    return std::max(number, 0);
}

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
    const fs::path folder = fs::absolute(path).parent_path();
    fs::create_directories(folder);

    // mkostemp picks a free name and creates the file for its owner alone.
    std::string temporary = path.string() + std::string(TemporarySuffix);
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
    // The new name, too, has to reach the disk before the caller goes on.
    const Descriptor directory(Check(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "cannot open", folder));
    Check(fsync(directory.Number), "cannot flush", folder);
}

void RemoveLeftovers(const fs::path& path) {
    for (const auto& [sibling, suffix] : Siblings(path)) {
        if (suffix.size() == TemporarySuffix.size() && suffix.front() == '.' &&
            std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return std::isalnum(c & 0xFF); })) {
            fs::remove(sibling);
        }
    }
}

fs::path KeepAside(const fs::path& path, int keep) {
    std::vector<std::pair<fs::path, int>> copies;
    int latest = 0;
    for (const auto& [sibling, suffix] : Siblings(path)) {
        if (const int number = AsideNumber(suffix); number > 0) {
            copies.emplace_back(sibling, number);
            latest = std::max(latest, number);
        }
    }
    fs::path aside = fmt::format("{}{}{}", path.string(), AsideSuffix, latest + 1);
    fs::rename(path, aside);
    for (const auto& [copy, number] : copies) {
        if (number <= latest + 1 - keep) {
            fs::remove(copy);
        }
    }
    return aside;
}

Lock::Lock(const fs::path& path) {
    const fs::path file = path.string() + ".lock";
    fs::create_directories(fs::absolute(file).parent_path());
    descriptor = Check(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600), "cannot open", file);
    // Each holder opens the file anew, so that two threads of one process wait for each other as well.
    while (flock(descriptor, LOCK_EX) < 0) {
        if (errno != EINTR) {
            const std::error_code error(errno, std::generic_category());
            close(descriptor);
            throw fs::filesystem_error("cannot lock", file, error);
        }
    }
}

Lock::~Lock() {
    close(descriptor);
}

} // namespace Engine::Files
