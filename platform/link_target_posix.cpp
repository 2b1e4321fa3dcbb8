/*
 * Follows a path's final symbolic link one step at a time until lstat finds something that is no
 * link.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "file_dir.h"
#include "file_error.h"
#include "link_target.h"

namespace ostrivel::detail {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinksFollowed = 40;

std::string readLink(const std::string& link) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            throw std::system_error(LastSystemError());
        }
        // readlink cuts a long target short without an error, so a full buffer may hold only part
        // of it: 256 bytes read into 256 mean another try with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return {buffer.data(), static_cast<std::size_t>(length)};
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string FollowFinalLinks(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat status {};
        // A failed lstat ends the walk too, so a dangling link gives the missing name it points
        // to.
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        const std::string target = readLink(current);
        // A relative target counts from the link's own folder: /a/x pointing to b gives /a/b.
        current = target.front() == '/' ? target : std::string(FolderOf(current)).append(target);
    }
    throw std::system_error(std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

}  // namespace ostrivel::detail
