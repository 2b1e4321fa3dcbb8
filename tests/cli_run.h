#pragma once

// The built command-line program run as a user runs it, for the tests that read what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace ostrivel::testing {

// Runs the CLI built for the tests (OSTRIVEL_CLI_PATH) in `dir` from a shell, with `arguments`
// and `environment` ("NAME=value ..."), its output in stdout.txt and stderr.txt there. Its exit
// status; -1 when it did not exit.
inline int RunCliIn(const TempDir& dir, const std::string& arguments,
                    const std::string& environment = "") {
    std::string command = "cd '" + dir.path().string() + "' && " + environment + " ";
    command += std::string(OSTRIVEL_CLI_PATH) + " " + arguments + " > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ostrivel::testing
