/*
 * Sends messages to standard error and results to standard output, and turns failures into exit
 * statuses. Every message passes through PrintLine, with PrintError putting the program's name in
 * front. The reporting functions return the status, so a caller can print and return in one
 * statement.
 */
#include "messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli_options.h"
#include "conversion/document_error.h"
#include "input_warnings.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "visible_text.h"

namespace ostrivel::cli {

bool PrintLine(const std::string& line) {
    // The line end is added after the control bytes are made visible, so it still ends the line.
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

int ReportConvertError(const std::string& input, const EConvertError& error,
                       const std::string& fate, char separator) {
    // Column 0 marks an error that has only a line; it takes the path that may add a separator
    // hint. With a column, no hint is given.
    if (error.columnNumber() == 0) {
        return ReportBadNumber(input, error.lineNumber(), error.what(), error.fieldText(), fate,
                               separator);
    }
    PrintError(DocumentErrorText(input, error) + fate);
    return kExitFailed;
}

int PrintToStandardOutput(const std::string& text) {
    if (WriteText(stdout, text)) {
        return kExitConverted;
    }
    PrintError(std::string("cannot write to ") + kStandardOutputName + ": " + std::strerror(errno));
    return kExitFailed;
}

}  // namespace ostrivel::cli
