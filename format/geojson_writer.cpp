/*
 * Writes segments as GeoJSON features while their points come in, keeping only the current
 * segment's first position and its first and last lines. The first point is held back, since only
 * a second one tells a LineString from a Point. A feature is completed when the next segment
 * starts or at finish(), which must come last.
 */
#include "geojson_writer.h"

#include "number_text.h"
#include "thinning/closed_ring.h"

namespace ostrivel {
namespace {

constexpr const char* kCollectionStart = "{\"type\":\"FeatureCollection\",\"features\":[\n";

}  // namespace

void GeoJsonWriter::appendPosition(std::string& text, std::string_view x, std::string_view y) {
    text += '[';
    // The values were checked as the run read them: these do not fail.
    if (!AppendPortableNumber(text, x, separator_)) {
        error_ = std::make_error_code(std::errc::value_too_large);
    }
    text += ',';
    if (!AppendPortableNumber(text, y, separator_)) {
        error_ = std::make_error_code(std::errc::value_too_large);
    }
    text += ']';
}

// A feature's start, up to and with the segment's first position.
void GeoJsonWriter::startFeature(std::string& text, std::string_view geometry) {
    // The first feature also opens the collection; with none, nothing is written before finish().
    text += features_++ == 0 ? kCollectionStart : ",\n";
    text += R"({"type":"Feature","geometry":{"type":)";
    text += geometry;
    text += first_;
}

void GeoJsonWriter::startSegment(std::uint64_t index, bool /*hole*/) {
    // Must come before the new index is stored: the feature being ended still writes segment_.
    endSegment();
    segment_ = index;
}

void GeoJsonWriter::point(std::string_view x, std::string_view y, std::string_view line) {
    ++points_;
    if (points_ == 1) {
        first_.clear();
        appendPosition(first_, x, y);
        firstLine_.assign(line);
        lastLine_.assign(line);
        return;
    }
    std::string& text = out_.text();
    // Points 1,2 then 3,4: "[1,2]" waits in first_, goes out here with the feature's start, then
    // ",[3,4]" follows.
    if (points_ == 2) {
        startFeature(text, R"("LineString","coordinates":[)");
    }
    text += ',';
    appendPosition(text, x, y);
    lastLine_.assign(line);
    out_.flushIfFull();
}

void GeoJsonWriter::endSegment() {
    if (points_ == 0) {
        return;
    }
    std::string& text = out_.text();
    if (points_ == 1) {
        startFeature(text, R"("Point","coordinates":)");
        text += '}';
    } else {
        // Ends the coordinates and the geometry; the feature stays open for its properties.
        text += "]}";
    }
    const bool closed = IsClosedRing(segment_ != 0, points_, firstLine_, lastLine_);
    text += R"(,"properties":{"segment":)";
    text += std::to_string(segment_);
    text += closed ? ",\"closed\":true}}" : ",\"closed\":false}}";
    // Makes a repeated call, or a segment without points, write nothing.
    points_ = 0;
    out_.flushIfFull();
}

bool GeoJsonWriter::finish() {
    endSegment();
    out_.text() += features_ == 0 ? "{\"type\":\"FeatureCollection\",\"features\":[]}\n" : "\n]}\n";
    return out_.flush() && !error_;
}

}  // namespace ostrivel
