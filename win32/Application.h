#pragma once

#include <windows.h>

#include <string>

// The application's default error display: a modal box owned by `owner` with the message
// (ending in a full stop where it has none), the title "Ostrivel" as caption, the error icon
// and one OK button. Every error that escapes a message handler is shown here; the program
// then goes on.
void ShowApplicationError(HWND owner, const std::string& message);

// Runs the message loop until the main window is closed.
void RunMessageLoop();
