#pragma once

#ifdef _WIN32

#include <string>

namespace ostrivel {

// Our text as Windows's wide functions take it. Messages are UTF-8 (the Japanese error text)
// with file names and field texts in them as the system and the file gave them: valid UTF-8
// sequences are read as UTF-8, every other run of bytes in the ANSI code page.
std::wstring WideFromMixedText(const std::string& text);

// UTF-8 and Windows's wide text, each way. Our paths on Windows are UTF-8.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace ostrivel

#endif
