#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrivel {

// How far a run has read its input, for views that show more than a line count.
class InputProgress {
public:
    virtual ~InputProgress() = default;
    virtual std::uint64_t bytesRead() const = 0;
    // Size of the input when it is known (a regular file).
    virtual std::optional<std::uint64_t> totalBytes() const = 0;
};

// The window operations a conversion run uses. The window and the command line each provide
// one; the run knows nothing else of them.
class ConversionView {
public:
    virtual ~ConversionView() = default;

    // Enables or disables, together, the ratio selector and the link.
    virtual void SetControlsEnabled(bool enabled) = 0;
    // Shows the count of lines read and lets the view handle what is waiting.
    virtual void ShowProgress(std::uint64_t lineCount) = 0;
    // Shows the idle prompt again.
    virtual void ShowPrompt() = 0;
    // Shows an error and returns when the user has seen it.
    virtual void ShowError(const std::string& text) = 0;
    // The thinning ratio N, 2 to 10.
    virtual int RatioPosition() = 0;

    // Called once a run has opened its input; `progress` lives until the run ends.
    virtual void ShowInputOpened(const InputProgress& /*progress*/) {}
};

}  // namespace ostrivel
