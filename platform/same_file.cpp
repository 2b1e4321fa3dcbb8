#include "same_file.h"

#include <optional>

namespace ostrivel {
namespace {

bool sameRegularFile(const std::optional<FileIdentity>& first,
                     const std::optional<FileIdentity>& second) {
    return first && second && first->regular && *first == *second;
}

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    const std::optional<FileIdentity> identity = IdentityOfPath(first);
    return identity && identity == IdentityOfPath(second);
}

bool IsSameFile(const std::string& path, StandardStream stream) {
    return sameRegularFile(IdentityOfPath(path), IdentityOfStream(stream));
}

bool StandardStreamsShareAFile() {
    return sameRegularFile(IdentityOfStream(StandardStream::Input),
                           IdentityOfStream(StandardStream::Output));
}

}  // namespace ostrivel
