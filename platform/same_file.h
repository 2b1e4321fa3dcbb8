#pragma once

#include <string>

#include "file_identity.h"

namespace ostrivel {

// Whether two paths denote the same file: equal texts, or both exist and are one file (the
// same device and inode, so links and doubled separators are seen through), or neither exists
// and both would be made under one name in one folder (a dangling link followed).
bool IsSameFile(const std::string& first, const std::string& second);

// Whether `path` names the regular file that `stream` is open on (`-o in.dat - < in.dat`).
// Terminals and pipes never count: reading and writing the same terminal loses nothing.
bool IsSameFile(const std::string& path, StandardStream stream);

// Whether standard input and output are open on one regular file (`- < in.dat >> in.dat`).
bool StandardStreamsShareAFile();

}  // namespace ostrivel
