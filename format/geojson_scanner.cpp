#include "geojson_scanner.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "json_number.h"
#include "json_number_stream.h"
#include "measure/coordinate_value.h"
#include "platform/convert_error.h"
#include "platform/json_start.h"
#include "thinning/closed_ring.h"
#include "thinning/field_buffer.h"

namespace ostrivel {
namespace {

using Shape = GeoJsonScanner::Shape;

constexpr std::size_t kBlockSize = std::size_t{256} * 1024;
// Deeper nesting is no geography; the limit keeps the stack small whatever the input.
constexpr std::size_t kMaxDepth = 512;

struct ShapeName {
    std::string_view name;
    Shape shape;
    std::uint8_t level;  // arrays above its positions: 0 when the coordinates are one
};

// What a "type" may name; a level only for geometries.
constexpr ShapeName kShapes[] = {
    {"Feature", Shape::Feature, 0},
    {"FeatureCollection", Shape::FeatureCollection, 0},
    {"Point", Shape::Point, 0},
    {"MultiPoint", Shape::MultiPoint, 1},
    {"LineString", Shape::LineString, 1},
    {"MultiLineString", Shape::MultiLineString, 2},
    {"Polygon", Shape::Polygon, 2},
    {"MultiPolygon", Shape::MultiPolygon, 3},
    {"GeometryCollection", Shape::GeometryCollection, 0},
};

Shape shapeNamed(std::string_view name) {
    for (const ShapeName& shape : kShapes) {
        if (shape.name == name) {
            return shape.shape;
        }
    }
    return Shape::Other;
}

bool isGeometry(Shape shape) {
    return shape >= Shape::Point;
}

std::uint8_t levelOf(Shape shape) {
    for (const ShapeName& name : kShapes) {
        if (name.shape == shape) {
            return name.level;
        }
    }
    return 0;
}

std::string nameOf(Shape shape) {
    for (const ShapeName& name : kShapes) {
        if (name.shape == shape) {
            return std::string(name.name);
        }
    }
    return {};
}

// Whether the arrays just above the positions of `shape` are segments: lines or rings.
bool thinned(Shape shape) {
    return shape == Shape::LineString || shape == Shape::MultiLineString ||
           shape == Shape::Polygon || shape == Shape::MultiPolygon;
}

bool ringsOf(Shape shape) {
    return shape == Shape::Polygon || shape == Shape::MultiPolygon;
}

const char* skipBlanks(const char* at, const char* end) {
    while (at < end && IsJsonWhiteSpace(*at)) {
        ++at;
    }
    return at;
}

// The values of a position's text "[a, b, ...]", known to be valid, by the measure's reader.
std::vector<double> valuesOf(std::string_view text) {
    std::vector<double> values;
    const char* at = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    while (at < end) {
        at = skipBlanks(at, end);
        const std::size_t length = JsonNumberLength(at, end);
        values.push_back(measure::CoordinateValue({at, length}, '.', false).value_or(0));
        at = skipBlanks(at + length, end);
        if (at < end && *at == ',') {
            ++at;
        }
    }
    return values;
}

// Line ends are few in the documents tools write (one a feature): hopped from one to the next.
// The line ends from `at` to `end`, and where the last of them stands (null for none).
struct LineEnds {
    std::uint64_t count = 0;
    const char* last = nullptr;
};

LineEnds lineEndsIn(const char* at, const char* end) {
    LineEnds ends;
    while ((at = static_cast<const char*>(
                std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
        ++ends.count;
        ends.last = at;
        ++at;
    }
    return ends;
}

std::uint64_t countLineEnds(const char* at, const char* end) {
    return lineEndsIn(at, end).count;
}

// Longer than any member name or type the reader looks for ("GeometryCollection").
constexpr std::size_t kLongestName = 32;

// Where fewer bytes are left after a number's place, more are read before it is judged.
constexpr std::ptrdiff_t kLongestCut = 400;

std::string shortestText(double value) {
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

// How many values a position holds, and a hash of them all (FNV-1a over their bits, 0 and -0
// alike), for ring ends too long to keep.
struct ValueDigest {
    std::uint64_t values = 0;
    std::uint64_t hash = 14695981039346656037ULL;
    void add(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((bits >> (8 * byte)) & 0xFF)) * 1099511628211ULL;
        }
        ++values;
    }
};

constexpr const char* kNotAPosition = "a position must be an array of at least two numbers";
constexpr const char* kEndsAtPosition = "the document ends where a position should be";

// The members a GeoJSON object must have, as bits of Frame::members.
constexpr std::uint8_t kCoordinatesMember = 1;
constexpr std::uint8_t kGeometriesMember = 2;
constexpr std::uint8_t kFeaturesMember = 4;
constexpr std::uint8_t kGeometryMember = 8;

}  // namespace

GeoJsonScanner::GeoJsonScanner(ByteSource& source, const std::vector<std::uint64_t>* passOver,
                               bool shapes)
    : source_(source), buffer_(kBlockSize), shapes_(shapes), passOver_(passOver) {}

GeoJsonScanner::Event GeoJsonScanner::next() {
    for (;;) {
        std::optional<Event> event;
        if (stack_.empty()) {
            skipWhiteSpace();
            if (started_) {
                if (peek() >= 0) {
                    fail(pos_, "text after the end of the document");
                }
                return Event::End;
            }
            started_ = true;
            skipByteOrderMark();
            skipWhiteSpace();
            event = value(Role::Root, Shape::None, 0);
        } else {
            Frame& frame = stack_.back();
            if (frame.role == Role::Coordinates && frame.level == 1 && thinned(frame.shape)) {
                event = stepSegment(frame);
            } else {
                event = frame.object ? stepObject(frame) : stepArray(frame);
            }
        }
        if (event) {
            return *event;
        }
    }
}

std::optional<GeoJsonScanner::Event> GeoJsonScanner::stepObject(Frame& frame) {
    skipWhiteSpace();
    if (peek() == '}') {
        const std::size_t at = pos_;
        ++pos_;
        const Frame object = frame;
        stack_.pop_back();
        checkMembers(object, at);
        if (shapes_ && object.role == Role::Geometry && !stack_.empty() && stack_.back().object) {
            shapePlace_.end = offsetOf(pos_);
            shapePlace_.onlySegments = onlySegments_ && thinned(object.shape);
            return Event::GeometryEnd;
        }
        return std::nullopt;
    }
    if (frame.hasElement) {
        expect(',', "',' or '}'");
        skipWhiteSpace();
    }
    frame.hasElement = true;
    if (peek() != '"') {
        fail(pos_, peek() < 0 ? "the document ends where a member name should be"
                              : "expected a member name in quotes");
    }
    const std::string key = readString();
    skipWhiteSpace();
    expect(':', "':'");
    skipWhiteSpace();
    const bool geometry = frame.role == Role::Root || frame.role == Role::Geometry;
    const bool typed = geometry || frame.role == Role::Feature;
    if (key == "type" && typed) {
        if (peek() != '"') {
            fail(pos_, peek() < 0 ? "the document ends where a value should be"
                                  : "a \"type\" must be a string");
        }
        const std::string type = readString();
        frame.shape = shapeNamed(type);
        checkType(frame, type);
        return std::nullopt;
    }
    if (key == "coordinates" && geometry) {
        frame.members |= kCoordinatesMember;
        return coordinates(frame);
    }
    Role role = Role::Other;
    if (key == "features" && frame.role == Role::Root) {
        frame.members |= kFeaturesMember;
        role = Role::Features;
    } else if (key == "geometry" && (frame.role == Role::Root || frame.role == Role::Feature)) {
        frame.members |= kGeometryMember;
        role = Role::Geometry;
    } else if (key == "geometries" && geometry) {
        frame.members |= kGeometriesMember;
        role = Role::Geometries;
    }
    return value(role, Shape::None, 0);
}

// A "type" just read: what it names must be what the object stands for.
void GeoJsonScanner::checkType(const Frame& object, const std::string& type) const {
    // Built step by step: a chain of + trips a false warning of GCC 12.
    std::string quoted = "'";
    quoted += CutForMessage(type);
    quoted += '\'';
    switch (object.role) {
        case Role::Root:
            if (object.shape == Shape::Other) {
                failAt(lastString_, quoted +
                                        " is no GeoJSON type: a document is a FeatureCollection, a "
                                        "Feature or a geometry");
            }
            return;
        case Role::Feature:
            if (object.shape != Shape::Feature) {
                failAt(lastString_, "a member of \"features\" must be a Feature, not " + quoted);
            }
            return;
        default:
            if (!isGeometry(object.shape)) {
                failAt(lastString_, quoted + " is no type of geometry");
            }
            return;
    }
}

// A GeoJSON object that ends at the buffer's byte `at` has the members its type needs.
void GeoJsonScanner::checkMembers(const Frame& object, std::size_t at) const {
    const bool geoJson =
        object.role == Role::Root || object.role == Role::Feature || object.role == Role::Geometry;
    if (!geoJson) {
        return;
    }
    const auto need = [&](std::uint8_t member, const std::string& what) {
        if ((object.members & member) == 0) {
            fail(at, what);
        }
    };
    switch (object.shape) {
        case Shape::None:
        case Shape::Other:
            fail(at, object.role == Role::Root
                         ? "a GeoJSON document must have a \"type\": a FeatureCollection, a "
                           "Feature or a geometry"
                         : "a GeoJSON object must have a \"type\"");
        case Shape::FeatureCollection:
            need(kFeaturesMember, "a FeatureCollection must have \"features\"");
            return;
        case Shape::Feature:
            need(kGeometryMember, "a Feature must have a \"geometry\" (null for none)");
            return;
        case Shape::GeometryCollection:
            need(kGeometriesMember, "a GeometryCollection must have \"geometries\"");
            return;
        default:
            need(kCoordinatesMember, "a " + nameOf(object.shape) + " must have \"coordinates\"");
            return;
    }
}

// A value where the document needs one of a kind: the root and the features are objects, the
// lists arrays, a geometry an object or null.
void GeoJsonScanner::checkValueKind(Role role, int byte) const {
    if (byte < 0) {
        return;
    }
    switch (role) {
        case Role::Root:
            if (byte != '{') {
                fail(pos_,
                     "a GeoJSON document must be an object: a FeatureCollection, a Feature "
                     "or a geometry");
            }
            return;
        case Role::Feature:
            if (byte != '{') {
                fail(pos_, "a member of \"features\" must be a Feature");
            }
            return;
        case Role::Geometry:
            if (byte != '{' && byte != 'n') {
                fail(pos_, "a geometry must be an object, or null for none");
            }
            return;
        case Role::Features:
        case Role::Geometries:
            if (byte != '[') {
                fail(pos_, role == Role::Features
                               ? "\"features\" must be an array of Features"
                               : "\"geometries\" must be an array of geometries");
            }
            return;
        default:
            return;
    }
}

// The coordinates of a geometry whose type is known: a position, or arrays down to them.
std::optional<GeoJsonScanner::Event> GeoJsonScanner::coordinates(Frame& geometry) {
    if (geometry.shape == Shape::None) {
        geometry.shape = typeAhead();
    }
    const Shape shape = geometry.shape;
    if (!isGeometry(shape) || shape == Shape::GeometryCollection) {
        return value(Role::Other, Shape::None, 0);  // a foreign member
    }
    const std::uint8_t level = levelOf(shape);
    if (level == 0) {
        readPosition();
        return std::nullopt;
    }
    if (peek() != '[') {
        fail(pos_, peek() < 0 ? "the document ends where a value should be"
                              : "the coordinates of a " + nameOf(shape) + " must be an array");
    }
    return value(Role::Coordinates, shape, level);
}

std::optional<GeoJsonScanner::Event> GeoJsonScanner::stepArray(Frame& frame) {
    const std::uint64_t before = offsetOf(pos_);
    skipWhiteSpace();
    if (peek() == ']') {
        ++pos_;
        const bool part = frame.role == Role::Coordinates && frame.level == 2 &&
                          frame.shape == Shape::MultiPolygon;
        const bool passedOver = passingOver_ && frame.level == 1;
        stack_.pop_back();
        if (shapes_ && (part || passedOver)) {
            if (passedOver) {
                passingOver_ = false;
                shapePlace_ = passedOver_;
            }
            shapePlace_.end = offsetOf(pos_);
            return passedOver ? Event::PassedOver : Event::PartEnd;
        }
        return std::nullopt;
    }
    element_ = {before, GeoJsonPosition::kNoComma, 0};
    if (frame.hasElement) {
        element_.comma = offsetOf(pos_);
        expect(',', "',' or ']'");
        skipWhiteSpace();
    }
    frame.hasElement = true;
    ++frame.count;
    switch (frame.role) {
        case Role::Features:
            return value(Role::Feature, Shape::None, 0);
        case Role::Geometries:
            return value(Role::Geometry, Shape::None, 0);
        case Role::Coordinates:
            if (frame.level == 1) {
                readPosition();  // of a MultiPoint: checked, not thinned
                return std::nullopt;
            }
            if (peek() != '[') {
                fail(pos_, peek() < 0 ? "the document ends where a value should be"
                                      : "the coordinates of a " + nameOf(frame.shape) +
                                            " must be arrays down to their positions");
            }
            return value(Role::Coordinates, frame.shape,
                         static_cast<std::uint8_t>(frame.level - 1));
        default:
            return value(Role::Other, Shape::None, 0);
    }
}

// The next position of a segment, or the segment's end. Neither reading holds the text before
// a position: the one that checks needs none of it, and the other tells where it stands.
std::optional<GeoJsonScanner::Event> GeoJsonScanner::stepSegment(Frame& frame) {
    if (const std::optional<Event> event = nextPositionInBuffer(frame)) {
        return event;
    }
    position_.begin = offsetOf(pos_);
    skipWhiteSpace();
    if (peek() == ']') {
        const std::size_t at = pos_;
        ++pos_;
        const Frame segment = frame;
        stack_.pop_back();
        shapePlace_.end = offsetOf(pos_);
        ringBroken_ = ringsOf(segment.shape) && ringBreaksRules(segment.count);
        if (ringBroken_) {
            segmentEnd_ = placeOf(at);
        }
        return Event::SegmentEnd;
    }
    position_.comma = GeoJsonPosition::kNoComma;
    if (frame.count > 0) {
        position_.comma = offsetOf(pos_);
        expect(',', "',' or ']'");
        skipWhiteSpace();
    }
    readPosition();
    return tookPosition(frame);
}

// A position of the segment of `frame` read: a ring keeps its ends.
GeoJsonScanner::Event GeoJsonScanner::tookPosition(Frame& frame) {
    ++frame.count;
    if (ring_) {
        keepRingEnd(frame.count == 1 ? ringFirst_ : ringLast_);
    }
    return Event::Position;
}

void GeoJsonScanner::keepRingEnd(RingEnd& end) const {
    end.text.assign(position_.text);
    end.whole = !streamed_ || streamedText_.size() < kTextKept;
    end.values = streamed_ ? streamedValues_ : 0;
    end.hash = streamed_ ? streamedHash_ : 0;
}

// The commonest step, the next position with its separator, where it lies well inside the
// buffer: taken in place, with no byte-by-byte look. None where anything else comes.
std::optional<GeoJsonScanner::Event> GeoJsonScanner::nextPositionInBuffer(Frame& frame) {
    if (end_ - pos_ < static_cast<std::size_t>(kLongestCut)) {
        return std::nullopt;
    }
    const char* data = buffer_.data();
    const char* end = data + end_;
    const char* at = skipBlanks(data + pos_, end);
    const char* comma = nullptr;
    if (frame.count > 0) {
        if (at == end || *at != ',') {
            return std::nullopt;
        }
        comma = at;
        at = skipBlanks(at + 1, end);
    }
    if (at == end || *at != '[') {
        return std::nullopt;
    }
    const char* close = scanPosition(at, end);
    if (close == nullptr) {
        return std::nullopt;
    }
    position_.begin = offsetOf(pos_);
    position_.comma = comma != nullptr ? offsetOf(static_cast<std::size_t>(comma - data))
                                       : GeoJsonPosition::kNoComma;
    position_.textBegin = offsetOf(static_cast<std::size_t>(at - data));
    endPositionAt(at, close);
    return tookPosition(frame);
}

// The shape that the object's "type" names further on, its coordinates read first: they stay
// in the buffer while the rest of the object is skimmed, and are then read as they are. Where
// the skim cannot go on (the JSON is broken), the reading that follows says where and why.
GeoJsonScanner::Shape GeoJsonScanner::typeAhead() {
    holding_ = true;
    holdFrom_ = pos_;
    Shape shape = Shape::Other;  // an object with no type: the member is foreign
    if (skimValue()) {
        for (;;) {
            skipWhiteSpace();
            if (peek() != ',') {
                break;
            }
            ++pos_;
            skipWhiteSpace();
            std::string key;
            if (!skimString(&key)) {
                break;
            }
            skipWhiteSpace();
            if (peek() != ':') {
                break;
            }
            ++pos_;
            skipWhiteSpace();
            std::string type;
            if (key == "type" && peek() == '"') {
                if (skimString(&type)) {
                    shape = shapeNamed(type);
                }
                break;
            }
            if (!skimValue()) {
                break;
            }
        }
    }
    pos_ = holdFrom_;
    holding_ = false;
    return shape;
}

// Passes over a value by its brackets and strings alone; false where that cannot be done.
bool GeoJsonScanner::skimValue() {
    int depth = 0;
    for (;;) {
        skipWhiteSpace();
        const int byte = peek();
        if (byte < 0) {
            return false;
        }
        if (byte == '"') {
            if (!skimString(nullptr)) {
                return false;
            }
        } else if (byte == '[' || byte == '{') {
            ++depth;
            ++pos_;
            continue;
        } else if (byte == ']' || byte == '}') {
            if (depth == 0) {
                return false;
            }
            --depth;
            ++pos_;
        } else if (byte == ',' || byte == ':') {
            if (depth == 0) {
                return false;
            }
            ++pos_;
            continue;
        } else {
            const std::size_t start = pos_;
            for (int next = peek(); next > 0 && std::strchr(",:]}[{\" \t\r\n", next) == nullptr;
                 next = peek()) {
                ++pos_;
            }
            if (pos_ == start) {
                return false;  // a byte no value starts with, such as NUL
            }
        }
        if (depth == 0) {
            return true;
        }
    }
}

// Passes over a string, keeping its text in `text` when not null; false where it breaks off.
bool GeoJsonScanner::skimString(std::string* text) {
    if (peek() != '"') {
        return false;
    }
    ++pos_;
    for (int byte = peek(); byte >= 0; byte = peek()) {
        ++pos_;
        if (byte == '"') {
            return true;
        }
        if (byte == '\\' && peek() >= 0) {
            ++pos_;
        }
        if (text != nullptr && text->size() < kLongestName) {
            text->push_back(static_cast<char>(byte));
        }
    }
    return false;
}

// Fewer than four positions, or a last that is not the first by value (RFC 7946, 3.1.6).
bool GeoJsonScanner::ringBreaksRules(std::uint64_t count) const {
    return count < kRingPoints || !sameValues(ringFirst_, ringLast_);
}

bool GeoJsonScanner::sameValues(const RingEnd& a, const RingEnd& b) {
    if (a.whole && b.whole) {
        return a.text == b.text || valuesOf(a.text) == valuesOf(b.text);
    }
    const auto digest = [](const RingEnd& end) {
        if (!end.whole) {
            return std::pair{end.values, end.hash};
        }
        ValueDigest whole;
        for (const double value : valuesOf(end.text)) {
            whole.add(value);
        }
        return std::pair{whole.values, whole.hash};
    };
    return digest(a) == digest(b);
}

// Whether the segment of `ordinal` is one to pass over.
bool GeoJsonScanner::passesOver(std::uint64_t ordinal) {
    if (passOver_ == nullptr) {
        return false;
    }
    while (nextPassOver_ < passOver_->size() && (*passOver_)[nextPassOver_] < ordinal) {
        ++nextPassOver_;
    }
    return nextPassOver_ < passOver_->size() && (*passOver_)[nextPassOver_] == ordinal;
}

std::optional<GeoJsonScanner::Event> GeoJsonScanner::value(Role role, Shape shape,
                                                           std::uint8_t level) {
    checkValueKind(role, peek());
    switch (peek()) {
        case '{': {
            // A Feature's geometry, where its ring may go: a member of an object.
            const bool geometry =
                shapes_ && role == Role::Geometry && !stack_.empty() && stack_.back().object;
            shapePlace_ = {offsetOf(pos_), GeoJsonPosition::kNoComma, 0};
            if (geometry) {
                onlySegments_ = true;
            }
            ++pos_;
            push(true,
                 role == Role::Root || role == Role::Feature || role == Role::Geometry
                     ? role
                     : Role::Other,
                 Shape::None, 0);
            return geometry ? std::optional(Event::GeometryStart) : std::nullopt;
        }
        case '[': {
            const std::uint64_t open = offsetOf(pos_);
            ++pos_;
            const bool segment = role == Role::Coordinates && level == 1 && thinned(shape);
            // Its polygon's rings so far, this one among them, when it is an element.
            const std::uint64_t ordinal =
                stack_.empty() || stack_.back().object ? 0 : stack_.back().count;
            const ShapePlace place =
                ordinal > 0 ? element_ : ShapePlace{open, GeoJsonPosition::kNoComma, 0, true};
            if (segment) {
                ring_ = ringsOf(shape);
                shell_ = ring_ && ordinal == 1;
            }
            if (segment && passesOver(segments_++)) {
                onlySegments_ = false;
                passingOver_ = true;
                passedOver_ = place;
                // Its positions are checked and copied, as a MultiPoint's are.
                push(false, role, Shape::MultiPoint, level);
                return std::nullopt;
            }
            push(false, role, shape, level);
            shapePlace_ = place;
            if (segment) {
                return Event::SegmentStart;
            }
            if (shapes_ && role == Role::Coordinates && level == 2 &&
                shape == Shape::MultiPolygon) {
                return Event::PartStart;
            }
            return std::nullopt;
        }
        case '"':
            readString();
            return std::nullopt;
        case 't':
            skipLiteral("true");
            return std::nullopt;
        case 'f':
            skipLiteral("false");
            return std::nullopt;
        case 'n':
            skipLiteral("null");
            return std::nullopt;
        case -1:
            fail(pos_, "the document ends where a value should be");
        default:
            skipNumber();
            return std::nullopt;
    }
}

void GeoJsonScanner::push(bool object, Role role, Shape shape, std::uint8_t level) {
    if (stack_.size() == kMaxDepth) {
        fail(pos_ - 1, "arrays and objects nest too deeply");
    }
    stack_.push_back({object, role, shape, level, false, 0, 0});
}

// A position at the place read: "[", numbers, "]". One that lies whole in the buffer is taken
// where it stands; one across its end is read as a stream, so that no position, however long,
// is held: the coordinates a document holds before its type are the one thing the buffer
// grows for.
void GeoJsonScanner::readPosition() {
    if (peek() != '[') {
        fail(pos_, peek() < 0 ? kEndsAtPosition : kNotAPosition);
    }
    position_.textBegin = offsetOf(pos_);
    const char* start = buffer_.data() + pos_;
    const char* close = scanPosition(start, buffer_.data() + end_);
    if (close != nullptr) {
        endPositionAt(start, close);
    } else {
        streamPosition();
    }
}

// The position read runs from `start` to its "]" at `close`; reading goes on after it.
void GeoJsonScanner::endPositionAt(const char* start, const char* close) {
    position_.text = {start, static_cast<std::size_t>(close + 1 - start)};
    pos_ = static_cast<std::size_t>(close + 1 - buffer_.data());
    position_.end = offsetOf(pos_);
    streamed_ = false;
}

// The position at pos_, checked byte by byte as the buffer is filled again and again: its
// first two numbers and at most kTextKept bytes of its text kept, a digest of its values.
void GeoJsonScanner::streamPosition() {
    streamed_ = true;
    // Its place is worked out only when asked for, or when a refill drops its start.
    positionStart_ = {true, false, pos_, {}};
    streamedText_.clear();
    streamedX_.clear();
    streamedY_.clear();
    ValueDigest digest;
    const auto take = [this] {
        if (streamedText_.size() < kTextKept) {
            streamedText_.push_back(buffer_[pos_]);
        }
        ++pos_;
    };
    const auto blanks = [this, &take] {
        while (peek() >= 0 && IsJsonWhiteSpace(static_cast<char>(peek()))) {
            take();
        }
    };
    take();  // its "["
    for (;;) {
        blanks();
        if (peek() < 0) {
            failAtEnd("the document ends inside a position");
        }
        token_ = {true, false, pos_, {}};
        JsonNumberStream number;
        while (peek() >= 0 && number.take(static_cast<char>(peek()))) {
            take();
        }
        if (peek() < 0) {
            failAtEnd("the document ends inside a position");
        }
        if (!number.complete()) {
            failToken(kNotAPosition);
        }
        const std::string value = number.valueText();
        const std::optional<double> read = measure::CoordinateValue(value, '.', false);
        if (number.mayOverflow() && !read) {
            failToken("the number " + CutForMessage(number.start()) +
                      " is beyond the range of a double");
        }
        token_.open = false;
        digest.add(read.value_or(0));
        if (digest.values <= 2) {
            // A long one as its shortest text, which the text for the engine makes of any
            // number longer than a field: the same whichever way it was read.
            std::string& kept = digest.values == 1 ? streamedX_ : streamedY_;
            kept = number.whole() ? value : shortestText(read.value_or(0));
        }
        blanks();
        const int next = peek();
        if (next == ']') {
            take();
            break;
        }
        if (next != ',') {
            if (next < 0) {
                failAtEnd("the document ends inside a position");
            }
            fail(pos_, kNotAPosition);
        }
        take();
    }
    if (digest.values < 2) {
        failAt(positionStart_, kNotAPosition);
    }
    streamedValues_ = digest.values;
    streamedHash_ = digest.hash;
    position_.text = streamedText_;
    position_.x = streamedX_;
    position_.y = streamedY_;
    position_.end = offsetOf(pos_);
}

// Checks the position from `start` (its "[") and takes its first two numbers; its "]", or null
// when the buffer ends before it does.
const char* GeoJsonScanner::scanPosition(const char* start, const char* end) {
    const auto failAt = [this](const char* at, const std::string& what) {
        fail(static_cast<std::size_t>(at - buffer_.data()), what);
    };
    const char* at = start + 1;
    int count = 0;
    for (;;) {
        at = skipBlanks(at, end);
        bool mayOverflow = false;
        const std::size_t length = JsonNumberLength(at, end, mayOverflow);
        // A number that reaches the end of what was read may go on after it.
        if (at + length == end || (length == 0 && end - at < kLongestCut && !ended_)) {
            return nullptr;
        }
        if (length == 0) {
            failAt(at, kNotAPosition);
        }
        const std::string_view number(at, length);
        if (mayOverflow && !measure::CoordinateValue(number, '.', false)) {
            failAt(at, "the number " + CutForMessage(number) + " is beyond the range of a double");
        }
        if (count < 2) {
            (count == 0 ? position_.x : position_.y) = number;
        }
        ++count;
        at = skipBlanks(at + length, end);
        if (at == end) {
            return nullptr;
        }
        if (*at == ']') {
            if (count < 2) {
                failAt(start, kNotAPosition);
            }
            return at;
        }
        if (*at != ',') {
            failAt(at, kNotAPosition);
        }
        ++at;
    }
}

// A string's text between its quotes, escapes as they stand: only as far as a name the reader
// looks for can go, so that a long string (a description, an embedded file) costs no memory.
// Longer ones read as empty, which names nothing.
std::string GeoJsonScanner::readString() {
    const TokenStart start(*this);
    ++pos_;
    std::string text;
    bool tooLong = false;
    const auto keep = [&text, &tooLong](char byte) {
        if (text.size() < kLongestName) {
            text.push_back(byte);
        } else {
            tooLong = true;
        }
    };
    for (;;) {
        const int byte = peek();
        if (byte < 0) {
            failToken("the document ends inside a string");
        }
        ++pos_;
        if (byte == '"') {
            lastString_ = token_;
            return tooLong ? std::string() : text;
        }
        if (byte < 0x20) {
            fail(pos_ - 1, "a control character inside a string");
        }
        if (byte == '\\') {
            const int escaped = peek();
            if (escaped < 0) {
                failToken("the document ends inside a string");
            }
            if (escaped == 0 || std::strchr("\"\\/bfnrtu", escaped) == nullptr) {
                fail(pos_, "an escape that JSON does not know");
            }
            ++pos_;
            keep('\\');
            keep(static_cast<char>(escaped));
            continue;
        }
        keep(static_cast<char>(byte));
    }
}

// A number outside the positions, which only the grammar judges: of any length, in a few bytes.
void GeoJsonScanner::skipNumber() {
    const TokenStart start(*this);
    JsonNumberStream number;
    bool rejected = false;  // a byte the grammar could not go on with: the rest is taken too
    std::string shown;      // as a message quotes it: a field's worth and one more
    for (int byte = peek(); byte > 0 && std::strchr("+-.0123456789eE", byte) != nullptr;
         byte = peek()) {
        rejected = rejected || !number.take(static_cast<char>(byte));
        if (shown.size() <= kFieldCapacity) {
            shown.push_back(static_cast<char>(byte));
        }
        ++pos_;
    }
    if (shown.empty()) {
        failToken("expected a value");
    }
    if (rejected || !number.complete()) {
        if (peek() < 0) {
            failToken("the document ends inside a number");
        }
        std::string message = "'";
        message += CutForMessage(shown);
        message += "' is no JSON number";
        failToken(message);
    }
}

void GeoJsonScanner::skipLiteral(std::string_view literal) {
    const TokenStart start(*this);
    for (const char expected : literal) {
        const int byte = peek();
        if (byte != static_cast<unsigned char>(expected)) {
            failToken(byte < 0 ? "the document ends inside a value" : "expected a value");
        }
        ++pos_;
    }
}

// A UTF-8 byte order mark, which JSON forbids and some Windows tools write, is passed over at the
// document's start (RFC 8259 lets a reader ignore it) and written again as it stood.
void GeoJsonScanner::skipByteOrderMark() {
    while (end_ - pos_ < kByteOrderMark.size() && fill()) {
    }
    if (std::string_view(buffer_.data() + pos_, std::min(end_ - pos_, kByteOrderMark.size())) ==
        kByteOrderMark) {
        pos_ += kByteOrderMark.size();
    }
}

void GeoJsonScanner::skipWhiteSpace() {
    for (;;) {
        while (pos_ < end_ && IsJsonWhiteSpace(buffer_[pos_])) {
            ++pos_;
        }
        if (pos_ < end_ || !fill()) {
            return;
        }
    }
}

void GeoJsonScanner::expect(char byte, const char* what) {
    const int next = peek();
    if (next < 0) {
        fail(pos_, std::string("the document ends where ") + what + " should be");
    }
    if (next != static_cast<unsigned char>(byte)) {
        fail(pos_, std::string("expected ") + what);
    }
    ++pos_;
}

int GeoJsonScanner::peek() {
    if (pos_ == end_ && !fill()) {
        return -1;
    }
    return static_cast<unsigned char>(buffer_[pos_]);
}

// Reads more of the source behind what is left, dropping what is done with; false at its end.
bool GeoJsonScanner::fill() {
    if (ended_) {
        return false;
    }
    const std::size_t keep = holding_ ? holdFrom_ : pos_;
    for (Token* token : {&token_, &positionStart_}) {
        if (token->open && !token->placed) {
            if (token->at < keep) {
                token->place = placeOf(token->at);
                token->placed = true;
            } else {
                token->at -= keep;
            }
        }
    }
    const char* data = buffer_.data();
    const LineEnds ends = lineEndsIn(data, data + keep);
    linesBefore_ += ends.count;
    // Only a dropped line end starts the column count again.
    columnBefore_ = ends.last != nullptr ? keep - static_cast<std::size_t>(ends.last + 1 - data)
                                         : columnBefore_ + keep;
    dropped_ += keep;
    std::memmove(buffer_.data(), data + keep, end_ - keep);
    end_ -= keep;
    pos_ -= keep;
    if (holding_) {
        holdFrom_ -= keep;
    }
    if (end_ == buffer_.size()) {
        buffer_.resize(buffer_.size() * 2);
    }
    const std::size_t count = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (count == 0) {
        ended_ = true;
        return false;
    }
    end_ += count;
    return true;
}

GeoJsonScanner::Place GeoJsonScanner::placeOfStreamed() const {
    return positionStart_.placed ? positionStart_.place : placeOf(positionStart_.at);
}

std::uint64_t GeoJsonScanner::lineOfPosition() const {
    if (streamed_) {
        return placeOfStreamed().line;
    }
    return linesBefore_ + countLineEnds(buffer_.data(), position_.text.data()) + 1;
}

GeoJsonScanner::Place GeoJsonScanner::placeOf(std::size_t at) const {
    const char* data = buffer_.data();
    const LineEnds ends = lineEndsIn(data, data + at);
    const std::uint64_t column =
        (ends.last != nullptr ? at - static_cast<std::size_t>(ends.last + 1 - data)
                              : columnBefore_ + at) +
        1;
    return {linesBefore_ + ends.count + 1, column};
}

std::optional<std::uint64_t> GeoJsonScanner::feature() const {
    for (const Frame& frame : stack_) {
        if (frame.role == Role::Features) {
            return frame.count - 1;
        }
    }
    return std::nullopt;
}

std::uint64_t GeoJsonScanner::columnOfPosition() const {
    if (streamed_) {
        return placeOfStreamed().column;
    }
    return placeOf(static_cast<std::size_t>(position_.text.data() - buffer_.data())).column;
}

void GeoJsonScanner::failAtEnd(const std::string& what) {
    fail(end_, what);
}

void GeoJsonScanner::failToken(const std::string& what) const {
    failAt(token_, what);
}

void GeoJsonScanner::failAt(const Token& token, const std::string& what) const {
    if (token.placed) {
        failAt(token.place, what);
    }
    fail(token.at, what);
}

void GeoJsonScanner::fail(std::size_t at, const std::string& what) const {
    failAt(placeOf(at), what);
}

void GeoJsonScanner::failAt(const Place& place, const std::string& what) const {
    EConvertError error(what, "");
    error.setLineNumber(place.line);
    error.setColumnNumber(place.column);
    error.setFeature(feature());
    throw error;
}

}  // namespace ostrivel
