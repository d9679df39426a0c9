#include "engine/io/Directory.h"

#include <system_error>

namespace engine {

IoStatus Directory::Create(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return IoStatus::Failure(path.string() + ": cannot create folder: " + ec.message());
    // create_directories reports no error when the last component exists as a file.
    if (!std::filesystem::is_directory(path, ec)) {
        return IoStatus::Failure(path.string() + ": cannot create folder: a file of that name exists");
    }
    return IoStatus::Success();
}

bool Directory::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace engine
