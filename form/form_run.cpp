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
    const auto box = std::make_shared<BoxHandOver>();
    {
        const std::lock_guard lock(boxMutex_);
        if (abandoned_) {
            return;
        }
        box_ = box;
    }
    windowThread_.Post([&window = window_, text, box] {
        window.ShowError(text);
        const std::lock_guard lock(box->mutex);
        box->closed = true;
        box->changed.notify_all();
    });
    {
        std::unique_lock lock(box->mutex);
        box->changed.wait(lock, [&box] { return box->closed || box->abandoned; });
    }
    const std::lock_guard lock(boxMutex_);
    box_.reset();
}

void RunView::Abandon() {
    const std::lock_guard lock(boxMutex_);
    abandoned_ = true;
    if (box_) {
        const std::lock_guard boxLock(box_->mutex);
        box_->abandoned = true;
        box_->changed.notify_all();
    }
}

}  // namespace ostrivel
