/*
 * Builds the argument list without the program's name: on Windows by splitting the process's own
 * wide command line and ignoring main's parameters, elsewhere by copying argv.
 */
#include "command_line.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "wide_text.h"
#endif

namespace ostrivel {

#ifdef _WIN32

std::vector<std::string> CommandLineArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Starts at 1 to pass over the program's name; a failed split gives null and so an empty list.
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(Utf8FromWide(wide[i]));
    }
    LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

bool IsSystemHelpRequest(std::string_view argument) {
    return argument == "/?";
}

#else

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

bool IsSystemHelpRequest(std::string_view /*argument*/) {
    return false;
}

#endif

}  // namespace ostrivel
