#pragma once

#include <functional>

namespace ostrivel {

// The window's thread, as a run on a thread of its own reaches it.
class WindowThread {
public:
    virtual ~WindowThread() = default;
    // Runs `task` on the window's thread soon, after every task posted before it. An exception
    // leaving `task` goes to the application's error display, as from any event handler. A task
    // posted after the window is gone is dropped.
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace ostrivel
