#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace ostrivel {

// Raised for a field that is not a floating-point number (or is too long to be one).
// The message is fit to show as it stands; the field's text and its line stay available.
class EConvertError : public std::runtime_error {
public:
    EConvertError(const std::string& message, std::string fieldText)
        : std::runtime_error(message), message_(message), fieldText_(std::move(fieldText)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    // A reader that knows the place better (a document behind the text the engine read) says
    // it in its own words.
    void setMessage(std::string message) { message_ = std::move(message); }

    // Message of the text-to-float conversion for a text it refuses.
    static EConvertError NotAFloat(const std::string& text);

    const std::string& fieldText() const noexcept { return fieldText_; }

    // 1-based number of the input line holding the field; 0 when unknown.
    std::uint64_t lineNumber() const noexcept { return lineNumber_; }
    void setLineNumber(std::uint64_t line) noexcept { lineNumber_ = line; }
    // 1-based column, in bytes, of the place in the line where reading stopped; 0 when the
    // format has no columns to tell.
    std::uint64_t columnNumber() const noexcept { return columnNumber_; }
    void setColumnNumber(std::uint64_t column) noexcept { columnNumber_ = column; }
    // Of a document: the index (from 0) in "features" of the feature holding the place, which
    // tells more than a line where one line holds them all; none outside one.
    std::optional<std::uint64_t> feature() const noexcept { return feature_; }
    void setFeature(std::optional<std::uint64_t> feature) noexcept { feature_ = feature; }

    // What the run that stopped here left of its destination, after "; ", for the end of a
    // message (`; "coastline.dat" is left as it was`); empty when it wrote to a stream.
    const std::string& destinationFate() const noexcept { return destinationFate_; }
    void setDestinationFate(std::string fate) { destinationFate_ = std::move(fate); }

private:
    std::string message_;
    std::string fieldText_;
    std::string destinationFate_;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t columnNumber_ = 0;
    std::optional<std::uint64_t> feature_;
};

}  // namespace ostrivel
