#pragma once

#include <cstdint>
#include <string>

#include "platform/convert_error.h"

namespace ostrivel::cli {

inline constexpr int kExitConverted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// One line on standard error; false when it could not be written. On a terminal, control
// characters that came from a file are shown, not obeyed.
bool PrintLine(const std::string& line);

// "ostrivel-cli: message" on standard error.
bool PrintError(const std::string& message);

// `text` on standard output; the exit status, after saying why when it cannot be written.
int PrintToStandardOutput(const std::string& text);

// A bad number (or a value the run cannot take) at `line` of `input`, and what it left of the
// destination (`fate`), with a hint when the locale's separator is why; the exit status.
int ReportBadNumber(const std::string& input, std::uint64_t line, const std::string& what,
                    const std::string& fieldText, const std::string& fate, char separator);
// The same for a conversion error, at its line and, where the format has them, its column.
int ReportConvertError(const std::string& input, const EConvertError& error,
                       const std::string& fate, char separator);

}  // namespace ostrivel::cli
