#pragma once

#include <cstdio>

namespace ostrivel {

// Whether `stream` is an interactive terminal (so progress drawn on it is seen, not logged).
bool IsTerminal(std::FILE* stream);

}  // namespace ostrivel
