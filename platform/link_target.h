#pragma once

// Symbolic links as POSIX systems have them; only the POSIX side of the platform uses this.

#include <string>

namespace ostrivel::detail {

// `path` with every symbolic link of its last part followed, whether or not its target exists:
// where a file written through it lands. The folders on the way are left to the kernel. Throws
// std::system_error when a link cannot be read or there are too many.
std::string FollowFinalLinks(const std::string& path);

}  // namespace ostrivel::detail
