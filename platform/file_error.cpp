/*
 * Turns errno into an error code and composes the messages of file failures.
 */
#include "file_error.h"

#include <cerrno>

namespace ostrivel {

std::error_code LastSystemError() {
    // errno is only read here, so a value left by an earlier call would be taken for the reason.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

FileError::FileError(const std::string& action, const std::string& path, const std::string& reason)
    : std::runtime_error(action + " \"" + path + "\": " + reason) {}

FileError::FileError(const FileError& error, const std::string& more)
    : std::runtime_error(error.what() + more) {}

}  // namespace ostrivel
