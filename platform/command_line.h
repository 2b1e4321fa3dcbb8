#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrivel {

// The program's arguments after its name, as our paths spell text: on Windows made from the
// wide command line, so that a name outside the ANSI code page reaches its file; elsewhere
// `argv` as it is.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Whether `argument` asks for help in the system's own convention besides -h: "/?" on Windows.
bool IsSystemHelpRequest(std::string_view argument);

}  // namespace ostrivel
