#include "form_behaviour.h"

#include "conversion/convert_file.h"
#include "conversion/document_error.h"
#include "form_run.h"

namespace ostrivel {

FormBehaviour::FormBehaviour(FormWindow& window, WindowThread& windowThread, char decimalSeparator)
    : window_(window), windowThread_(windowThread), decimalSeparator_(decimalSeparator) {}

FormBehaviour::~FormBehaviour() {
    if (run_) {
        run_->view.Abandon();
        run_->thread.join();
    }
}

std::optional<std::string> FormBehaviour::FirstDroppedFile(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return std::nullopt;
    }
    return paths.front();
}

bool FormBehaviour::StartRun(const std::string& path) {
    if (run_) {
        return false;
    }
    // Off before the run starts, so the ratio cannot change under it.
    window_.SetControlsEnabled(false);
    run_ = std::make_unique<FormRun>(window_, windowThread_, window_.RatioPosition(),
                                     progressInterval_);
    ConversionRequest request;
    request.inputPath = path;
    request.decimalSeparator = decimalSeparator_;
    // A FIFO without a writer would hold the run for good.
    request.inputKind = InputKind::RegularFileOnly;
    FormRun& run = *run_;
    run.thread = std::thread([this, &run, request] {
        try {
            ConvertFile(request, run.view);
        } catch (const EConvertError& error) {
            run.error = std::current_exception();
            // A document's error has a place, which its message alone does not tell; a bad
            // number of Mapgen is shown as the platform's conversion error says it.
            if (error.columnNumber() != 0) {
                run.error = std::make_exception_ptr(
                    EConvertError(DocumentErrorText(request.inputPath, error), ""));
            }
        } catch (...) {
            run.error = std::current_exception();
        }
        windowThread_.Post([this] { finishRun(); });
    });
    return true;
}

void FormBehaviour::finishRun() {
    run_->thread.join();
    const std::exception_ptr error = run_->error;
    run_.reset();
    window_.SetControlsEnabled(true);
    if (closeRequested_) {
        closeRequested_ = false;
        windowThread_.Post([this] { window_.CloseWindow(); });
    }
    if (error) {
        // Shown by the application's error display, as any error leaving a handler is.
        std::rethrow_exception(error);
    }
}

bool FormBehaviour::RequestClose() {
    if (run_) {
        closeRequested_ = true;
        return false;
    }
    return true;
}

}  // namespace ostrivel
