#pragma once

#include <cstdint>
#include <functional>

namespace ostrivel::testing {

// A real window, with a probe run once from inside the next run, when the window first shows the
// line count: the run is then surely under way, and stays so until the probe is done.
template <class Form>
class ProbedForm : public Form {
public:
    ProbedForm() : Form('.') {}
    void ShowProgress(std::uint64_t lineCount) override {
        Form::ShowProgress(lineCount);
        if (probe && !ran) {
            ran = true;
            probe();
        }
    }
    std::function<void()> probe;
    bool ran = false;
};

}  // namespace ostrivel::testing
