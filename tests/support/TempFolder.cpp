/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it again.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::filesystem::path MakeFolder() {
    std::string path = std::filesystem::temp_directory_path() / "vorn-XXXXXX";
    // mkdtemp replaces the X's in place, hence the mutable string.
    if (mkdtemp(path.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return path;
}

} // namespace

TempFolder::TempFolder() : Path(MakeFolder()) {}

TempFolder::~TempFolder() {
    // Taking an error code keeps remove_all from throwing file system errors out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}
