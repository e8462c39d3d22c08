#pragma once

#include <filesystem>
#include <string_view>

namespace Engine::Sdl::Detail {

/// A face in a font file; a collection holds several.
struct FontFile {
    std::filesystem::path Path;
    int Index = 0;
};

/// The installed face of the family that fontconfig likes best at the weight, bold or not. Raises a
/// `std::runtime_error` when the family is not installed, rather than taking fontconfig's stand-in.
FontFile FindFont(std::string_view family, bool isBold);

} // namespace Engine::Sdl::Detail
