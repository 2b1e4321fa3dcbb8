/*
 * Words the warnings about input that was skipped, cut short or malformed, and the hint about
 * decimal separators. Each function decides for itself whether its case applies and gives no text
 * otherwise; InputWarnings gathers those drawn from the summary and the input's end. Nothing is
 * printed here, so the caller chooses where the lines go.
 */
#include "input_warnings.h"

#include "conversion/grouped_number.h"
#include "platform/decimal_separator.h"
#include "platform/float_text.h"

namespace ostrivel::cli {
namespace {

std::optional<std::string> blankSeparatedWarning(const ThinSummary& summary) {
    // A single point read is enough to silence this, however many blank-separated lines there
    // were.
    if (summary.pointsRead > 0 || summary.blankSeparatedLines == 0) {
        return std::nullopt;
    }
    return "warning: no point lines (two numbers separated by a TAB) were found; " +
           GroupedThousands(summary.blankSeparatedLines) +
           " lines hold numbers separated by blanks";
}

std::optional<std::string> substituteWarning(const InputEnd& end) {
    if (!end.substituteOffset) {
        return std::nullopt;
    }
    // The offset counts from 0 and the SUB byte itself is left out: with 100 bytes and a SUB at
    // offset 40, 100 - 40 - 1 = 59 bytes were not read. Without a known size the text gives no
    // number.
    const std::string after =
        end.inputSize ? GroupedThousands(*end.inputSize - *end.substituteOffset - 1) + " bytes"
                      : "the bytes";
    return "warning: a SUB byte at line " + GroupedThousands(end.substituteLine) +
           " ended the input; " + after + " after it were not read";
}

}  // namespace

std::optional<std::string> BrokenRingsWarning(const RingsAsTheyStand& rings, bool copied) {
    const std::size_t count = rings.ordinals.size();
    if (count == 0) {
        return std::nullopt;
    }
    const bool one = count == 1;
    std::string line = "warning: " + GroupedThousands(count);
    line += one ? " ring of fewer than four positions or not closed is "
                : " rings of fewer than four positions or not closed are ";
    // `one` has to agree here as well as in the phrase above, since the verb and "it stands" or
    // "they stand" are in separate pieces.
    line += copied ? (one ? "copied as it stands" : "copied as they stand") : "left out";
    line += ", the first ending at line " + GroupedThousands(rings.firstLine) + ", column ";
    line += GroupedThousands(rings.firstColumn);
    return line;
}

std::vector<std::string> InputWarnings(const ThinSummary& summary, const InputEnd& end) {
    std::vector<std::string> warnings;
    if (std::optional<std::string> warning = blankSeparatedWarning(summary)) {
        warnings.push_back(std::move(*warning));
    }
    if (summary.unterminatedPointLine) {
        warnings.emplace_back("warning: the last line has no line end and was not read");
    }
    if (std::optional<std::string> warning = substituteWarning(end)) {
        warnings.push_back(std::move(*warning));
    }
    return warnings;
}

std::optional<std::string> DecimalSeparatorHint(const std::string& fieldText, char separator) {
    // With ',' as separator, "1.5" gets the hint because it reads as a number with a point; "abc"
    // does not, as no change of separator would help it.
    if (separator == '.' || !IsFloatText(fieldText, '.')) {
        return std::nullopt;
    }
    return std::string("hint: the decimal separator of this locale is \"") + separator + "\"; " +
           HowToReadPointDecimals() + " to read points";
}

}  // namespace ostrivel::cli
