/*
 * Two paths are compared by text, then by identity, then by the place a missing file would take,
 * stopping at the first that decides; the checks with streams use identity alone.
 */
#include "same_file.h"

#include <optional>

namespace ostrivel {
namespace {

bool sameRegularFile(const std::optional<FileIdentity>& first,
                     const std::optional<FileIdentity>& second) {
    // Both must hold a value: two empty optionals compare equal, and two failed lookups would pass
    // as one file.
    return first && second && first->regular && *first == *second;
}

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    const std::optional<FileIdentity> firstIdentity = IdentityOfPath(first);
    const std::optional<FileIdentity> secondIdentity = IdentityOfPath(second);
    if (firstIdentity || secondIdentity) {
        // When only one has an identity the optionals differ, so the answer is false.
        return firstIdentity == secondIdentity;
    }
    // Neither is there yet: one file when both would be made under one name in one folder.
    const std::optional<NewFilePlace> place = PlaceOfNewFile(first);
    return place && place == PlaceOfNewFile(second);
}

bool IsSameFile(const std::string& path, StandardStream stream) {
    return sameRegularFile(IdentityOfPath(path), IdentityOfStream(stream));
}

bool StandardStreamsShareAFile() {
    return sameRegularFile(IdentityOfStream(StandardStream::Input),
                           IdentityOfStream(StandardStream::Output));
}

}  // namespace ostrivel
