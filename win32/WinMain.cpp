#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <clocale>
#include <exception>

#include "Application.h"
#include "Unit1.h"
#include "platform/decimal_separator.h"

// Reads none of its arguments: a file named on the command line is not opened. Only the start-up
// show state for maximised is applied.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showState) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The decimal separator that numbers may use is the user's.
    std::setlocale(LC_ALL, "");
    try {
        TForm1 form(ostrivel::LocaleDecimalSeparator());
        form.Create(instance);
        ShowWindow(form.Handle(), showState == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        RunMessageLoop();
    } catch (const std::exception& error) {
        ShowApplicationError(nullptr, error.what());
    } catch (...) {
        ShowApplicationError(nullptr, "");  // a thrown value that is no exception has no message
    }
    return 0;
}
