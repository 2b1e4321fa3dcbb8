#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "conversion/conversion_view.h"
#include "form_window.h"
#include "window_thread.h"

namespace ostrivel {

// The run's view on the run's thread: every call is handed to the window's thread, the line
// count only now and then.
class RunView : public ConversionView {
public:
    RunView(FormWindow& window, WindowThread& windowThread, int ratio,
            std::chrono::milliseconds progressInterval);

    // The window shows the controls off for the whole run; the run's own calls add nothing.
    void SetControlsEnabled(bool /*enabled*/) override {}
    // A short call per line: most return at the first test.
    void ShowProgress(std::uint64_t lineCount) override;
    void ShowPrompt() override;
    // Waits until the window's box is closed, or the window is gone.
    void ShowError(const std::string& text) override;
    int RatioPosition() override { return ratio_; }

    // The window is going away: a box waited for counts as closed.
    void Abandon();

private:
    void postProgress(std::uint64_t lineCount);

    FormWindow& window_;
    WindowThread& windowThread_;
    int ratio_;
    std::chrono::milliseconds progressInterval_;
    std::chrono::steady_clock::time_point lastShown_{};
    // A count is on its way to the window; later ones wait rather than pile up.
    std::atomic<bool> progressPending_{false};
    // The run's thread waits here for the window's box, one box at a time.
    std::mutex boxMutex_;
    std::condition_variable boxChanged_;
    bool boxClosed_ = false;
    bool abandoned_ = false;  // the window is gone: no box will close
};

// One conversion on its own thread, with the view it reports through.
struct FormRun {
    FormRun(FormWindow& window, WindowThread& windowThread, int ratio,
            std::chrono::milliseconds progressInterval)
        : view(window, windowThread, ratio, progressInterval) {}

    RunView view;
    std::thread thread;
    // What escaped the run, for the window's thread to raise again.
    std::exception_ptr error;
};

}  // namespace ostrivel
