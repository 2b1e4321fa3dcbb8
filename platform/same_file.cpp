#include "same_file.h"

#include <filesystem>

namespace ostrivel {

bool IsSameFile(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    std::error_code ec;
    return std::filesystem::equivalent(first, second, ec) && !ec;
}

}  // namespace ostrivel
