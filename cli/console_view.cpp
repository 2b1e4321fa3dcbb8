/*
 * Keeps a running count of lines read on one terminal line and wipes it when the prompt is shown.
 * ShowProgress decides whether a redraw is due and draw writes it. What stands on the terminal is
 * remembered in drawn_ and drawnLength_, which ShowPrompt uses to blank the line; it then resets
 * drawn_, so the next eligible call draws without waiting for the interval.
 */
#include "console_view.h"

#include <string>

#include "cli_options.h"

namespace ostrivel::cli {
namespace {

// Reading the clock on every line would cost more than the line; look every so many lines.
constexpr std::uint64_t kLinesBetweenClockReads = 4096;
constexpr std::chrono::milliseconds kRedrawInterval{100};

}  // namespace

ConsoleView::ConsoleView(int ratio, bool drawProgress, bool escapes, std::ostream& terminal)
    : ratio_(ratio), drawProgress_(drawProgress), escapes_(escapes), terminal_(terminal) {}

void ConsoleView::ShowProgress(std::uint64_t lineCount) {
    if (!drawProgress_ || lineCount % kLinesBetweenClockReads != 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDrawn_ < kRedrawInterval) {
        return;
    }
    lastDrawn_ = now;
    draw(lineCount);
}

void ConsoleView::draw(std::uint64_t lineCount) {
    std::string line = std::string(kProgramName) + ": " + std::to_string(lineCount) + " lines read";
    if (progress_ != nullptr && progress_->totalBytes().value_or(0) > 0) {
        // Whole division rounds down: 199 of 200 bytes shows 99%. An unknown total counts as 0
        // above, which also keeps this from dividing by zero.
        const std::uint64_t percent = progress_->bytesRead() * 100 / *progress_->totalBytes();
        line += " (" + std::to_string(percent) + "%)";
    }
    terminal_ << '\r' << line;
    terminal_.flush();
    drawnLength_ = line.size();
    drawn_ = true;
}

void ConsoleView::ShowPrompt() {
    if (drawn_) {
        // Blank out the progress line so later messages start clean.
        if (escapes_) {
            terminal_ << "\r\033[K";
        } else {
            terminal_ << '\r' << std::string(drawnLength_, ' ') << '\r';
        }
        terminal_.flush();
        drawn_ = false;
    }
}

}  // namespace ostrivel::cli
