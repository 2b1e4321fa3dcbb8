#include "messages.h"

#include "cli_options.h"
#include "input_warnings.h"
#include "platform/terminal.h"
#include "visible_text.h"

namespace ostrivel::cli {

bool PrintLine(const std::string& line) {
    return WriteText(stderr, (IsTerminal(stderr) ? VisibleControlBytes(line) : line) + "\n");
}

bool PrintError(const std::string& message) {
    return PrintLine(std::string(kProgramName) + ": " + message);
}

int ReportBadNumber(const std::string& input, std::uint64_t line, const std::string& what,
                    const std::string& fieldText, const std::string& fate, char separator) {
    PrintError(input + ":" + std::to_string(line) + ": " + what + fate);
    if (const auto hint = DecimalSeparatorHint(fieldText, separator)) {
        PrintError(*hint);
    }
    return kExitFailed;
}

}  // namespace ostrivel::cli
