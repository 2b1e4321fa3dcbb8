#pragma once

#include <cstdint>
#include <string>

namespace ostrivel {

// What a window does for the form's behaviour. Every call comes on the window's own thread;
// the names are the conversion view's, which these calls carry out.
class FormWindow {
public:
    virtual ~FormWindow() = default;

    // Enables or disables, together, the ratio selector and the link.
    virtual void SetControlsEnabled(bool enabled) = 0;
    // Shows the count of lines read in the prompt's place.
    virtual void ShowProgress(std::uint64_t lineCount) = 0;
    // Shows the idle prompt again.
    virtual void ShowPrompt() = 0;
    // Shows the window's modal error box and returns when it is closed.
    virtual void ShowError(const std::string& text) = 0;
    // The ratio the selector stands at.
    virtual int RatioPosition() = 0;
    // Closes the window for good: a close asked for during a run, once the run is over.
    virtual void CloseWindow() = 0;
};

}  // namespace ostrivel
