// The area of a ring as --min-area and the survey weigh it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "measure/ring_area.h"

namespace ostrivel::measure {
namespace {

double areaOf(const std::vector<Coordinates>& ring, bool metres) {
    RingArea area(metres);
    for (const Coordinates& at : ring) {
        area.add(at);
    }
    return area.area();
}

// A square `side` a side from (x, y), counterclockwise, closed.
std::vector<Coordinates> square(double x, double y, double side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

TEST(RingArea, WeighsARingInTheLocalPlaneAtItsFirstPoint) {
    const double degree = kMetresPerDegree;
    struct Case {
        std::string name;
        std::vector<Coordinates> ring;
        bool metres;
        double area;
    };
    const std::vector<Case> cases = {
        {"a degree square at the equator", square(10, 0, 1), true, degree * degree},
        // Narrowed by the cosine of its first point's latitude, 60°.
        {"a degree square at 60°", square(10, 60, 1), true, degree * degree / 2},
        {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, true, degree * degree},
        // Longitudes wrap: a square across the antimeridian is small, not half the world.
        {"across 180°",
         {{179.5, 0}, {-179.5, 0}, {-179.5, 1}, {179.5, 1}, {179.5, 0}},
         true,
         degree * degree},
        {"planar", square(1000, 2000, 3), false, 9},
        {"a line back on itself", {{0, 0}, {1, 1}, {0, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(areaOf(c.ring, c.metres), c.area, c.area * 1e-12 + 1e-9) << c.name;
    }
}

TEST(RingArea, StartsAgainForEachRing) {
    RingArea area(false);
    for (const Coordinates& at : square(0, 0, 10)) {
        area.add(at);
    }
    area.restart();
    for (const Coordinates& at : square(500, 500, 2)) {
        area.add(at);
    }
    EXPECT_EQ(area.area(), 4);
    EXPECT_EQ(area.points(), 5u);
}

}  // namespace
}  // namespace ostrivel::measure
