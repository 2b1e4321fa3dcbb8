#include "form_run.h"

namespace ostrivel {
namespace {

// Reading the clock on every line would cost more than the line; look every so many lines.
constexpr std::uint64_t kLinesBetweenClockReads = 256;

}  // namespace

RunView::RunView(FormWindow& window, WindowThread& windowThread, int ratio,
                 std::chrono::milliseconds progressInterval)
    : window_(window),
      windowThread_(windowThread),
      ratio_(ratio),
      progressInterval_(progressInterval) {}

void RunView::ShowProgress(std::uint64_t lineCount) {
    if (progressInterval_.count() > 0) {
        if (lineCount % kLinesBetweenClockReads != 0) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShown_ < progressInterval_) {
            return;
        }
        lastShown_ = now;
    }
    postProgress(lineCount);
}

void RunView::postProgress(std::uint64_t lineCount) {
    if (progressPending_.exchange(true)) {
        return;
    }
    windowThread_.Post([this, lineCount] {
        progressPending_ = false;
        window_.ShowProgress(lineCount);
    });
}

void RunView::ShowPrompt() {
    windowThread_.Post([&window = window_] { window.ShowPrompt(); });
}

void RunView::ShowError(const std::string& text) {
    {
        const std::lock_guard lock(boxMutex_);
        if (abandoned_) {
            return;
        }
    }
    // The task runs before the run is over, or is dropped with the window: `this` outlives it.
    windowThread_.Post([this, text] {
        window_.ShowError(text);
        const std::lock_guard lock(boxMutex_);
        boxClosed_ = true;
        boxChanged_.notify_all();
    });
    std::unique_lock lock(boxMutex_);
    boxChanged_.wait(lock, [this] { return boxClosed_ || abandoned_; });
    boxClosed_ = false;
}

void RunView::Abandon() {
    const std::lock_guard lock(boxMutex_);
    abandoned_ = true;
    boxChanged_.notify_all();
}

}  // namespace ostrivel
