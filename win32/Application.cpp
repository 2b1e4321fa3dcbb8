/*
 * Shows errors in a modal box and pumps the calling thread's window messages, through the
 * wide-character Windows API.
 */
#include "Application.h"

#include "form/error_text.h"
#include "form/form_texts.h"
#include "platform/wide_text.h"

void ShowApplicationError(HWND owner, const std::string& message) {
    const std::wstring text = ostrivel::WideFromMixedText(ostrivel::WithFullStop(message));
    const std::wstring caption = ostrivel::WideFromMixedText(ostrivel::kApplicationTitle);
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void RunMessageLoop() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
