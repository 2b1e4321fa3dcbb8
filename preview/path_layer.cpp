#include "path_layer.h"

#include <charconv>
#include <cstdlib>

#include "platform/file_error.h"

namespace ostrivel::preview {
namespace {

constexpr std::size_t kFlushSize = std::size_t{64} * 1024;

}  // namespace

void PathLayer::drawVertex(std::int64_t x, std::int64_t y) {
    if (drawn_ == 0) {
        firstX_ = x;
        firstY_ = y;
    } else {
        if (drawn_ == 1) {
            text_ += "<path d=\"M";
            afterNumber_ = false;
            appendPair(firstX_, firstY_);
            text_ += 'l';
            afterNumber_ = false;
        }
        appendPair(x - lastX_, y - lastY_);
        if (text_.size() >= kFlushSize) {
            flush();  // a segment may have millions of vertices
        }
    }
    lastX_ = x;
    lastY_ = y;
    ++drawn_;
}

bool PathLayer::endSegment(bool asDot) {
    if (drawn_ == 1 && asDot) {
        text_ += "<path d=\"M";
        afterNumber_ = false;
        appendPair(firstX_, firstY_);
        text_ += "h0";  // a line of no length, which a round cap draws as a dot
    }
    const bool drew = drawn_ > 1 || (drawn_ == 1 && asDot);
    if (drew) {
        text_ += "\"/>\n";
        if (text_.size() >= kFlushSize) {
            flush();
        }
    }
    drawn_ = 0;
    return drew;
}

std::error_code PathLayer::flush() {
    if (!error_ && !text_.empty() &&
        std::fwrite(text_.data(), 1, text_.size(), body_) != text_.size()) {
        error_ = LastSystemError();
    }
    text_.clear();
    return error_;
}

// A number of a path, with the space before it that SVG needs unless its sign parts it.
void PathLayer::append(std::int64_t value) {
    if (value >= 0 && afterNumber_) {
        text_ += ' ';
    }
    afterNumber_ = true;
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    static_cast<void>(error);
    text_.append(digits, end);
}

void PathLayer::appendPair(std::int64_t x, std::int64_t y) {
    append(x);
    append(y);
}

}  // namespace ostrivel::preview
