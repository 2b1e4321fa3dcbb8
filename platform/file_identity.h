#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrivel {

enum class StandardStream { Input, Output };

// What a file is, whatever name reached it: two names or streams with the same identity are
// one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    // A regular file, as opposed to a terminal, pipe, device or folder.
    bool regular = false;

    bool operator==(const FileIdentity& other) const {
        return device == other.device && index == other.index;
    }
};

// The identity of the file at `path` (links followed); none when it cannot be looked at.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
// Where a file that is not there yet would be made by writing to `path`: the identity of its
// folder and its name there, a dangling symbolic link followed to its target. The name is as
// the file system compares names (upper case on Windows). None when the folder cannot be
// looked at.
struct NewFilePlace {
    FileIdentity folder;
    std::string name;
    bool operator==(const NewFilePlace& other) const {
        return folder == other.folder && name == other.name;
    }
};
std::optional<NewFilePlace> PlaceOfNewFile(const std::string& path);

// The identity of what the standard stream is open on; none when it is closed.
std::optional<FileIdentity> IdentityOfStream(StandardStream stream);

}  // namespace ostrivel
