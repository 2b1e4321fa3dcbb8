#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "path_layer.h"
#include "view_box.h"

namespace ostrivel::preview {

// What the picture is made of, gathered while the run streams: every segment as read and as
// thinned, in two layers, and the view that fits them. Fed the records of a PointTape.
class PreviewDrawing {
public:
    PreviewDrawing(std::FILE* readLayer, std::FILE* keptLayer, char separator)
        : read_(readLayer), kept_(keptLayer), separator_(separator) {}

    // Takes the records of one page of the tape.
    void takeRecords(std::string_view records);
    // The input has ended; the error when a layer could not be written.
    std::error_code finish();

    const ViewBox& view() const { return view_; }
    // Where the layers' coordinates count from, in millionths of a degree (north up).
    std::int64_t originX() const { return originX_; }
    std::int64_t originY() const { return originY_; }
    const PathLayer& readLayer() const { return read_; }
    const PathLayer& keptLayer() const { return kept_; }

private:
    void readPoint(std::string_view line);
    void wrotePoint();
    void startSegment();
    void updatePixel();

    PathLayer read_;
    PathLayer kept_;
    char separator_;
    ViewBox view_;
    bool haveOrigin_ = false;
    std::int64_t originX_ = 0;
    std::int64_t originY_ = 0;
    // The point read last, relative to the origin, y growing southwards as SVG's does.
    std::optional<std::pair<std::int64_t, std::int64_t>> lastRead_;
};

}  // namespace ostrivel::preview
