#pragma once

#include <filesystem>

/// A fresh folder that is removed, with its contents, when the test is done with it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path Path;
};
