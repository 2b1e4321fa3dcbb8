#pragma once

#include <cstdio>
#include <string>

namespace ostrivel {

// Whether `stream` is an interactive terminal (so progress drawn on it is seen, not logged).
bool IsTerminal(std::FILE* stream);

// Whether the terminal on `stream` obeys escape sequences such as "\033[K"; on a Windows
// console this turns them on where the console can.
bool TerminalTakesEscapes(std::FILE* stream);

// Writes `text` to `stream` and pushes it out; false when it could not be written. A Windows
// console is given characters, not bytes: UTF-8 where the text is UTF-8 (our own messages), the
// ANSI code page elsewhere (file names as the system gave them).
bool WriteText(std::FILE* stream, const std::string& text);

}  // namespace ostrivel
