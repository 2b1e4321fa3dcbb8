/*
 * Tells files apart by device and inode number, taken from stat for a path and from fstat for a
 * standard stream. A file not yet made has no inode, so it is known by its folder's identity and
 * its final name, once links at the end of the path are followed.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "file_dir.h"
#include "file_identity.h"
#include "link_target.h"

namespace ostrivel {
namespace {

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            S_ISREG(status.st_mode)};
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return identityOf(status);
}

std::optional<NewFilePlace> PlaceOfNewFile(const std::string& path) {
    std::string target;
    try {
        target = detail::FollowFinalLinks(path);
    } catch (const std::system_error&) {
        return std::nullopt;  // a link that cannot be read leads nowhere we can name
    }
    const std::string folder(FolderOf(target));
    // A bare name has an empty folder part, which stat would refuse, so "." stands for the working
    // folder. "maps/east.dat" splits into "maps/" and "east.dat".
    const std::optional<FileIdentity> identity = IdentityOfPath(folder.empty() ? "." : folder);
    if (!identity) {
        return std::nullopt;
    }
    return NewFilePlace{*identity, std::string(FileNameOf(target))};
}

std::optional<FileIdentity> IdentityOfStream(StandardStream stream) {
    struct stat status {};
    const int descriptor = stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO;
    if (::fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return identityOf(status);
}

}  // namespace ostrivel
