#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form_window.h"
#include "window_thread.h"

namespace ostrivel {

struct FormRun;

// What the main window does, whatever its toolkit: it is idle or converting; a drop starts a
// run of the first dropped file on a thread of its own, so the window's thread stays free to
// paint and answer; the run's view calls reach the window on its thread; a drop during a run is
// refused, and a close during a run waits for the run's end.
class FormBehaviour {
public:
    FormBehaviour(FormWindow& window, WindowThread& windowThread, char decimalSeparator);
    // Waits for a run under way; a box it is waiting for counts as closed.
    ~FormBehaviour();
    FormBehaviour(const FormBehaviour&) = delete;
    FormBehaviour& operator=(const FormBehaviour&) = delete;

    // Of several files dropped together only the first is taken.
    static std::optional<std::string> FirstDroppedFile(const std::vector<std::string>& paths);

    // From a drop until the window has seen the run's end.
    bool Converting() const { return run_ != nullptr; }
    // Starts converting the file at `path` (the file system's bytes): the controls go off at once
    // and the ratio is read now. False when a run is under way: two never run at once.
    bool StartRun(const std::string& path);
    // The user closes the window: true when it may close now; during a run it closes after it.
    bool RequestClose();
    // How often at most the line count is shown; zero shows every line the window can keep up
    // with.
    void SetProgressInterval(std::chrono::milliseconds interval) { progressInterval_ = interval; }
    // The user's settings changed: the next run takes this separator; one under way keeps its.
    void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }

private:
    void finishRun();

    FormWindow& window_;
    WindowThread& windowThread_;
    char decimalSeparator_;
    std::chrono::milliseconds progressInterval_{40};
    std::unique_ptr<FormRun> run_;
    bool closeRequested_ = false;
};

}  // namespace ostrivel
