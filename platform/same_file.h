#pragma once

#include <string>

namespace ostrivel {

// Whether two paths denote the same file: equal texts, or both exist and are one file
// (the same device and inode, so links and doubled separators are seen through).
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace ostrivel
