#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Whole files. Every failure is a `std::filesystem::filesystem_error` that names the path.
namespace Engine::Files {

std::string Read(const std::filesystem::path& path);

/// Replaces the file in one step, so that a crash at any moment leaves the old contents or the new, and returns once
/// the new contents are on the disk. Missing folders are made, and only the owner may read the file.
void Replace(const std::filesystem::path& path, std::string_view contents);

/// Removes the temporary files that a `Replace` of `path` leaves when its process dies in the middle. Only while the
/// caller holds the file's `Lock`, and everyone who replaces the file does the same, since otherwise it could take a
/// file that is being written.
void RemoveLeftovers(const std::filesystem::path& path);

/// Moves a damaged file out of the way, to a name that no earlier copy has, and returns that name. Of the copies kept
/// aside this way, only the `keep` latest stay.
std::filesystem::path KeepAside(const std::filesystem::path& path, int keep = 3);

/// Holds a file for the caller alone, against every other holder in this process or any other, until destroyed.
/// It waits while another holds it. The lock lives in a file beside, named as the file with ".lock" added, and the
/// system lets go of it when the holder's process dies, however it ends.
class Lock {
public:
    explicit Lock(const std::filesystem::path& path);
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();

private:
    int descriptor;
};

} // namespace Engine::Files
