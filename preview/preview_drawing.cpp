#include "preview_drawing.h"

#include <cstdlib>
#include <cstring>

#include "coordinate_text.h"
#include "point_tape.h"

namespace ostrivel::preview {

void PreviewDrawing::PointText::keep() {
    if (line.data() != copy.data()) {
        // Before the first point there is no line at all, not even a place for one.
        if (!line.empty()) {
            std::memcpy(copy.data(), line.data(), line.size());
        }
        copy[line.size()] = '\n';
        line = {copy.data(), line.size()};
    }
}

void PreviewDrawing::runEnds() {
    lastRead_.keep();
}

// The point read last, not left out by its text: drawn in `layer` unless it is closer than a
// pixel to the vertex drawn last there.
void PreviewDrawing::considerValue(Layer& layer) {
    const PointText& text = lastRead_;
    if (!lastReadRead_) {
        lastReadRead_ = true;
        lastReadPlaced_ = place(text);
    }
    if (!lastReadPlaced_) {
        layer.shortcut.clear();
        return;
    }
    PathLayer& paths = layer.paths;
    paths.addVertex(lastReadX_, lastReadY_);
    if (text.plain) {
        layer.shortcut.take(text.first(), lastReadSeparators_[0], text.last(),
                            lastReadSeparators_[1], std::llabs(lastReadX_ - paths.lastX()),
                            std::llabs(lastReadY_ - paths.lastY()), paths.pixelX(), paths.pixelY());
    } else {
        layer.shortcut.clear();
    }
}

// "first TAB last": the first field is the longitude, the last the latitude. False when the
// picture cannot place the point.
bool PreviewDrawing::place(const PointText& text) {
    std::int64_t longitude = 0;
    std::int64_t latitude = 0;
    if (text.plain) {
        coordinate_detail::knownPlainMicroDegrees(text.first(), separator_, longitude,
                                                  lastReadSeparators_[0]);
        coordinate_detail::knownPlainMicroDegrees(text.last(), separator_, latitude,
                                                  lastReadSeparators_[1]);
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
    return true;
}

// A segment thinned to a single pixel stays in sight, as a dot, where the input shows it.
void PreviewDrawing::startedSegment() {
    kept_.paths.endSegment(read_.paths.endSegment());
    for (Layer* layer : {&read_, &kept_}) {
        layer->shortcut.clear();
    }
    lastReadRead_ = true;
    lastReadPlaced_ = false;
}

// The pixel of the view as it stands. The view only grows, so a vertex left out now is closer
// than a pixel of the final picture as well (up to the change of the middle latitude's cosine).
void PreviewDrawing::updatePixel() {
    const double scale = view_.scale();
    if (scale <= 0) {
        return;
    }
    const double pixelY = 1 / scale;
    const double pixelX = pixelY / view_.widthFactor();
    for (Layer* layer : {&read_, &kept_}) {
        layer->paths.setPixel(pixelX, pixelY);
        layer->shortcut.clear();
    }
}

std::error_code PreviewDrawing::finish() {
    startedSegment();
    const std::error_code readError = read_.paths.flush();
    const std::error_code keptError = kept_.paths.flush();
    return readError ? readError : keptError;
}

}  // namespace ostrivel::preview
