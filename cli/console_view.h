#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/conversion_view.h"

namespace ostrivel::cli {

// The conversion's view on a console: progress redrawn on one line of a terminal, errors
// collected for the caller to print once the run is over.
class ConsoleView : public ConversionView {
public:
    // `escapes`: the terminal obeys "\033[K"; otherwise the line is blanked with spaces.
    ConsoleView(int ratio, bool drawProgress, bool escapes, std::ostream& terminal);

    void SetControlsEnabled(bool /*enabled*/) override {}
    void ShowProgress(std::uint64_t lineCount) override;
    void ShowPrompt() override;
    void ShowError(const std::string& text) override { errors_.push_back(text); }
    int RatioPosition() override { return ratio_; }
    void ShowInputOpened(const InputProgress& progress) override { progress_ = &progress; }

    const std::vector<std::string>& errors() const { return errors_; }

private:
    void draw(std::uint64_t lineCount);

    int ratio_;
    bool drawProgress_;
    bool escapes_;
    std::size_t drawnLength_ = 0;
    std::ostream& terminal_;
    const InputProgress* progress_ = nullptr;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drawn_ = false;
    std::vector<std::string> errors_;
};

}  // namespace ostrivel::cli
