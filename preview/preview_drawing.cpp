#include "preview_drawing.h"

#include "conversion/point_tape.h"
#include "coordinate_text.h"
#include "near_text.h"

#include <cstring>

namespace ostrivel::preview {

void PreviewDrawing::takeRecords(std::string_view records) {
    for (std::size_t at = 0; at < records.size();) {
        const auto kind = static_cast<unsigned char>(records[at++]);
        if (kind == PointTape::kWritten) {
            wrotePoint();
        } else if (kind == PointTape::kSegment) {
            startSegment();
        } else {
            const auto tab = static_cast<unsigned char>(records[at]);
            readPoint(records.substr(at + 1, kind), tab & ~PointTape::kPlain,
                      (tab & PointTape::kPlain) != 0);
            at += 1 + kind;
        }
    }
}

void PreviewDrawing::PointText::take(std::string_view line, std::size_t tabAt, bool plainFields) {
    // The tape leaves PointTape::kShortCopy bytes readable after every line.
    std::memcpy(bytes.data(), line.data(),
                line.size() <= PointTape::kShortCopy ? PointTape::kShortCopy : line.size());
    tab = tabAt;
    size = line.size();
    plain = plainFields;
}

// "first TAB last": the first field is the longitude, the last the latitude.
void PreviewDrawing::readPoint(std::string_view line, std::size_t tab, bool plain) {
    lastRead_.take(line, tab, plain);
    lastReadRead_ = false;
    lastReadPlaced_ = false;
    if (plain && nearDrawn(read_, line.data(), tab, line.data() + tab + 1, line.size() - tab - 1)) {
        return;
    }
    if (place(lastRead_)) {
        draw(read_, lastRead_);
    }
}

bool PreviewDrawing::nearDrawn(const Layer& layer, const char* first, std::size_t firstSize,
                               const char* last, std::size_t lastSize) const {
    const PointText& drawn = layer.drawn;
    return layer.drawnInSegment && drawn.plain &&
           near_text::Agree(first, firstSize, drawn.bytes.data(), drawn.tab, separator_,
                            longitudeDigits_) &&
           near_text::Agree(last, lastSize, drawn.bytes.data() + drawn.tab + 1,
                            drawn.size - drawn.tab - 1, separator_, latitudeDigits_);
}

// Reads the value of the point read last; false when the picture cannot place it.
bool PreviewDrawing::place(const PointText& text) {
    lastReadRead_ = true;
    std::int64_t longitude = 0;
    std::int64_t latitude = 0;
    if (text.plain) {
        coordinate_detail::knownPlainMicroDegrees(text.first(), separator_, longitude);
        coordinate_detail::knownPlainMicroDegrees(text.last(), separator_, latitude);
    } else if (!MicroDegrees(text.first(), separator_, longitude) ||
               !MicroDegrees(text.last(), separator_, latitude)) {
        return false;  // valid for the thinning, but beyond what a picture can place
    }
    if (!haveOrigin_) {
        originX_ = longitude;
        originY_ = latitude;
        haveOrigin_ = true;
    }
    if (view_.extend(longitude, latitude)) {
        updatePixel();
    }
    lastReadX_ = longitude - originX_;
    lastReadY_ = originY_ - latitude;
    lastReadPlaced_ = true;
    return true;
}

void PreviewDrawing::draw(Layer& layer, const PointText& text) {
    if (layer.paths.addVertex(lastReadX_, lastReadY_)) {
        layer.drawn = text;
        layer.drawnInSegment = true;
    }
}

// What is written is always the point read last.
void PreviewDrawing::wrotePoint() {
    if (!lastReadRead_) {
        const PointText& text = lastRead_;
        if (text.plain && nearDrawn(kept_, text.bytes.data(), text.tab,
                                    text.bytes.data() + text.tab + 1, text.size - text.tab - 1)) {
            return;
        }
        place(text);
    }
    if (lastReadPlaced_) {
        draw(kept_, lastRead_);
    }
}

void PreviewDrawing::startSegment() {
    read_.paths.endSegment();
    kept_.paths.endSegment();
    read_.drawnInSegment = false;
    kept_.drawnInSegment = false;
    lastReadRead_ = true;
    lastReadPlaced_ = false;
}

// The pixel of the view as it stands; the final view is as large or larger, so a vertex left
// out now would share a pixel with its neighbour in the final picture as well.
void PreviewDrawing::updatePixel() {
    const double scale = view_.scale();
    if (scale <= 0) {
        return;
    }
    const double pixelY = 1 / scale;
    const double pixelX = pixelY / view_.widthFactor();
    read_.paths.setPixel(pixelX, pixelY);
    kept_.paths.setPixel(pixelX, pixelY);
    longitudeDigits_ = near_text::DigitsFor(pixelX);
    latitudeDigits_ = near_text::DigitsFor(pixelY);
}

std::error_code PreviewDrawing::finish() {
    startSegment();
    const std::error_code readError = read_.paths.flush();
    const std::error_code keptError = kept_.paths.flush();
    return readError ? readError : keptError;
}

}  // namespace ostrivel::preview
