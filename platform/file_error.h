#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace ostrivel {

// A file that could not be opened, read or written. The message names the file and the
// system's reason, e.g. `Cannot open "/maps/east.dat": No such file or directory`.
// The reason of the system call that just failed, from errno; some failures (a short write, a
// stream in error) leave errno unset, and are then an input/output error.
std::error_code LastSystemError();

class FileError : public std::runtime_error {
public:
    FileError(const std::string& action, const std::string& path, const std::string& reason);
    FileError(const std::string& action, const std::string& path, std::error_code reason)
        : FileError(action, path, reason.message()) {}
    // The same failure with `more` said after it.
    FileError(const FileError& error, const std::string& more);
};

}  // namespace ostrivel
