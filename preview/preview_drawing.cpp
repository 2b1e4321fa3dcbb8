#include "preview_drawing.h"

#include "conversion/point_tape.h"
#include "coordinate_text.h"

namespace ostrivel::preview {

void PreviewDrawing::takeRecords(std::string_view records) {
    for (std::size_t at = 0; at < records.size();) {
        const auto kind = static_cast<unsigned char>(records[at++]);
        if (kind == PointTape::kWritten) {
            wrotePoint();
        } else if (kind == PointTape::kSegment) {
            startSegment();
        } else {
            readPoint(records.substr(at, kind));
            at += kind;
        }
    }
}

// "first TAB last": the first field is the longitude, the last the latitude.
void PreviewDrawing::readPoint(std::string_view line) {
    lastRead_.reset();
    const std::size_t tab = line.find('\t');
    const auto longitude = MicroDegrees(line.substr(0, tab), separator_);
    const auto latitude = MicroDegrees(line.substr(tab + 1), separator_);
    if (!longitude || !latitude) {
        return;  // valid for the thinning, but beyond what a picture can place
    }
    if (!haveOrigin_) {
        originX_ = *longitude;
        originY_ = *latitude;
        haveOrigin_ = true;
    }
    if (view_.extend(*longitude, *latitude)) {
        updatePixel();
    }
    lastRead_.emplace(*longitude - originX_, originY_ - *latitude);
    read_.addVertex(lastRead_->first, lastRead_->second);
}

// What is written is always the point read last.
void PreviewDrawing::wrotePoint() {
    if (lastRead_) {
        kept_.addVertex(lastRead_->first, lastRead_->second);
    }
}

void PreviewDrawing::startSegment() {
    read_.endSegment();
    kept_.endSegment();
    lastRead_.reset();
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
    read_.setPixel(pixelX, pixelY);
    kept_.setPixel(pixelX, pixelY);
}

std::error_code PreviewDrawing::finish() {
    startSegment();
    const std::error_code readError = read_.flush();
    const std::error_code keptError = kept_.flush();
    return readError ? readError : keptError;
}

}  // namespace ostrivel::preview
