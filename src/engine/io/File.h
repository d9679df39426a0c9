#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes. Failures come back as a message naming the path; nothing throws.
class File {
public:
    static IoResult<std::string> ReadAllText(const std::filesystem::path& path);

    // Writes a temporary file beside `path`, syncs it and renames it over `path`, so a crash
    // leaves either the old content or the new, never a mix. The folder must exist.
    static IoStatus WriteAllText(const std::filesystem::path& path, std::string_view text);

    // True for an existing regular file (or a link to one); false for folders.
    static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
