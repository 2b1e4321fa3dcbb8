#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

namespace ostrivel {

// One position of an array that is thinned, as the document holds it; valid until the next
// event. Where it stands is told by offsets in the document: the text before it, since the
// previous position of its array or its "[", runs from `begin`, holding the "," at `comma`
// (kNoComma for the first); its own text from `textBegin` to `end`.
struct GeoJsonPosition {
    static constexpr std::uint64_t kNoComma = ~std::uint64_t{0};

    std::uint64_t begin = 0;
    std::uint64_t comma = kNoComma;
    std::uint64_t textBegin = 0;
    std::uint64_t end = 0;
    // Its text (at most kTextKept bytes of it), its first number and its second.
    std::string_view text;
    std::string_view x;
    std::string_view y;
};

// Reads a GeoJSON document (RFC 7946: a FeatureCollection, a Feature or a bare geometry) as a
// stream, in constant memory, and hands out its segments in document order: the positions of
// each LineString, each ring of a Polygon, each part of a MultiLineString or MultiPolygon (also
// inside a GeometryCollection). Points and MultiPoints are only checked, and so are the
// segments it is told to pass over. Throws EConvertError, with the line and column, at the
// first place that breaks the JSON grammar or the RFC's rules for objects and positions, or
// holds a number beyond a double's range. A ring that breaks the RFC's rules for rings is told
// as such, not refused.
class GeoJsonScanner {
public:
    // With `shapes`, a MultiPolygon's polygons (PartStart, PartEnd), a Feature's geometry
    // object (GeometryStart, GeometryEnd) and, at its end, a segment passed over (PassedOver)
    // are told too, for a writer that leaves rings out.
    enum class Event {
        SegmentStart,
        Position,
        SegmentEnd,
        End,
        PartStart,
        PartEnd,
        GeometryStart,
        GeometryEnd,
        PassedOver
    };

    // `passOver`, when not null, holds the ordinals (from 0, in document order) of segments to
    // pass over as text, ascending; it may grow while the reading goes on, never before the
    // segment it has reached.
    explicit GeoJsonScanner(ByteSource& source,
                            const std::vector<std::uint64_t>* passOver = nullptr,
                            bool shapes = false);

    // Where a segment, a part or a geometry stands, after the event that starts or ends it: as
    // an element of its array, the text before it from `begin` (after the element before it, or
    // its array's "[") holding the "," at `comma` (kNoComma for the first), its own text ending
    // at `end` (told at its end); a geometry object from its "{" at `begin` to `end`. A
    // LineString's segment is no element but its "coordinates" (`member`), from its "[".
    struct ShapePlace {
        std::uint64_t begin = 0;
        std::uint64_t comma = GeoJsonPosition::kNoComma;
        std::uint64_t end = 0;
        bool member = false;
        // Of a geometry at its end: whether it is a line's or a polygon's whose every segment
        // was told, which has nothing left once they all go.
        bool onlySegments = false;
    };
    const ShapePlace& shapePlace() const { return shapePlace_; }
    // After SegmentStart or PassedOver of a ring: whether it is its polygon's first, its shell.
    bool shell() const { return shell_; }

    // Of a position longer than this, a reading keeps only this much of its text.
    static constexpr std::size_t kTextKept = std::size_t{64} * 1024;

    Event next();
    // After SegmentStart: whether the segment is a ring of a Polygon or MultiPolygon, and its
    // ordinal among the document's segments, those passed over too.
    bool inRing() const { return ring_; }
    std::uint64_t segmentOrdinal() const { return segments_ - 1; }
    // After SegmentEnd of a ring: whether it breaks the RFC's rules (fewer than four positions,
    // or an end that is not its start), and where it ends.
    bool ringBroken() const { return ringBroken_; }
    std::uint64_t lineOfSegmentEnd() const { return segmentEnd_.line; }
    std::uint64_t columnOfSegmentEnd() const { return segmentEnd_.column; }
    // After Position.
    const GeoJsonPosition& position() const { return position_; }
    // The document's line (1-based) where the position starts, and its column.
    std::uint64_t lineOfPosition() const;
    std::uint64_t columnOfPosition() const;
    // The index (from 0) in its FeatureCollection's "features" of the feature being read; none
    // outside one.
    std::optional<std::uint64_t> feature() const;

    // What an object's "type" names: a shape of geometry, or one of the two objects above them.
    enum class Shape : std::uint8_t {
        None,   // no "type" read yet
        Other,  // a "type" that names nothing of GeoJSON
        Feature,
        FeatureCollection,
        Point,
        MultiPoint,
        LineString,
        MultiLineString,
        Polygon,
        MultiPolygon,
        GeometryCollection
    };

private:
    // What an object or array is to the document.
    enum class Role : std::uint8_t {
        Root,
        Feature,
        Geometry,
        Features,
        Geometries,
        Coordinates,
        Other
    };
    struct Frame {
        bool object;
        Role role;
        Shape shape;           // of a geometry object, or of the coordinates an array is part of
        std::uint8_t level;    // of coordinates: how many arrays down its positions are
        bool hasElement;       // an element or member was read
        std::uint8_t members;  // of a GeoJSON object: the members it must have, as read
        std::uint64_t count;   // of a segment: its positions; of any other array: its elements
    };

    // A place in the document, as errors tell it.
    struct Place {
        std::uint64_t line;
        std::uint64_t column;
    };

    // Marks where a token that may be long (a string, a number) starts, so that an error can
    // point at its start without the token being held in the buffer: a refill that drops the
    // start notes its place first.
    class TokenStart {
    public:
        explicit TokenStart(GeoJsonScanner& scanner) : scanner_(scanner) {
            scanner_.token_ = {true, false, scanner_.pos_, {}};
        }
        ~TokenStart() { scanner_.token_.open = false; }
        TokenStart(const TokenStart&) = delete;
        TokenStart& operator=(const TokenStart&) = delete;

    private:
        GeoJsonScanner& scanner_;
    };
    struct Token {
        bool open;
        bool placed;     // its start was dropped from the buffer: then `place` tells it
        std::size_t at;  // its start in the buffer, while not placed
        Place place;
    };

    // Each reads one step of the document; the event it makes, if any.
    std::optional<Event> stepObject(Frame& frame);
    std::optional<Event> stepArray(Frame& frame);
    std::optional<Event> stepSegment(Frame& frame);
    std::optional<Event> nextPositionInBuffer(Frame& frame);
    Event tookPosition(Frame& frame);
    void endPositionAt(const char* start, const char* close);
    std::optional<Event> value(Role role, Shape shape, std::uint8_t level);
    void checkValueKind(Role role, int byte) const;
    void checkType(const Frame& object, const std::string& type) const;
    void checkMembers(const Frame& object, std::size_t at) const;
    std::optional<Event> coordinates(Frame& geometry);
    Shape typeAhead();
    bool skimValue();
    bool skimString(std::string* text);
    void push(bool object, Role role, Shape shape, std::uint8_t level);
    void readPosition();
    const char* scanPosition(const char* start, const char* end);
    // A ring's first or last position: its text, and when that was too long to keep whole, a
    // digest of its values.
    struct RingEnd {
        std::string text;
        bool whole = true;
        std::uint64_t values = 0;
        std::uint64_t hash = 0;
    };
    void keepRingEnd(RingEnd& end) const;
    static bool sameValues(const RingEnd& a, const RingEnd& b);
    bool ringBreaksRules(std::uint64_t count) const;
    void streamPosition();
    std::uint64_t offsetOf(std::size_t index) const { return dropped_ + index; }
    Place placeOfStreamed() const;
    bool passesOver(std::uint64_t ordinal);
    std::string readString();
    void skipNumber();
    void skipLiteral(std::string_view literal);
    void skipWhiteSpace();
    void skipByteOrderMark();
    void expect(char byte, const char* what);

    int peek();
    bool fill();
    Place placeOf(std::size_t at) const;
    // At the buffer's byte `at`, at `place`, or at the start of the token being read.
    [[noreturn]] void fail(std::size_t at, const std::string& what) const;
    [[noreturn]] void failAt(const Place& place, const std::string& what) const;
    [[noreturn]] void failAt(const Token& token, const std::string& what) const;
    [[noreturn]] void failAtEnd(const std::string& what);
    [[noreturn]] void failToken(const std::string& what) const;

    ByteSource& source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool holding_ = false;  // the bytes from holdFrom_ are still to be read again, not dropped
    std::size_t holdFrom_ = 0;
    std::uint64_t dropped_ = 0;       // bytes dropped from the buffer's start
    std::uint64_t linesBefore_ = 0;   // line ends among them
    std::uint64_t columnBefore_ = 0;  // bytes dropped since the last of them
    Token token_{};
    Token lastString_{};  // where the string read last started, until the next refill
    std::vector<Frame> stack_;
    bool started_ = false;
    bool shapes_;
    ShapePlace element_;  // of the element of coordinates being read
    ShapePlace shapePlace_;
    bool onlySegments_ = false;  // of the Feature's geometry under way, so far
    bool passingOver_ = false;   // the array under way is a segment passed over
    ShapePlace passedOver_;
    bool shell_ = false;
    bool ring_ = false;
    bool ringBroken_ = false;
    Place segmentEnd_{};
    std::uint64_t segments_ = 0;  // started so far, those passed over too
    const std::vector<std::uint64_t>* passOver_;
    std::size_t nextPassOver_ = 0;
    GeoJsonPosition position_;
    // A position read across the buffer's end: where it starts, what is kept of its text, its
    // first two numbers, and its values' digest.
    bool streamed_ = false;
    Token positionStart_{};
    std::string streamedText_;
    std::string streamedX_;
    std::string streamedY_;
    std::uint64_t streamedValues_ = 0;
    std::uint64_t streamedHash_ = 0;
    RingEnd ringFirst_;  // a ring's first position and, as it goes, its last
    RingEnd ringLast_;
};

}  // namespace ostrivel
