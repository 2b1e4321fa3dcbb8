#include "piece_contact.h"

#include <algorithm>

#include "orientation.h"

namespace ostrivel::validity {
namespace {

// Whether c, known to lie on the line through a and b, lies on the piece a–b.
bool withinPiece(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

bool meet(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1) {
    const int b0Side = Orientation(a0, a1, b0);
    const int b1Side = Orientation(a0, a1, b1);
    const int a0Side = Orientation(b0, b1, a0);
    const int a1Side = Orientation(b0, b1, a1);
    if (b0Side * b1Side < 0 && a0Side * a1Side < 0) {
        return true;
    }
    return (b0Side == 0 && withinPiece(a0, a1, b0)) || (b1Side == 0 && withinPiece(a0, a1, b1)) ||
           (a0Side == 0 && withinPiece(b0, b1, a0)) || (a1Side == 0 && withinPiece(b0, b1, a1));
}

// Whether the pieces from `shared` to `a` and to `b` leave it in one direction along one line,
// so that they overlap beyond it. A piece of no length leaves it in none.
bool leaveTogether(const Vertex& shared, const Vertex& a, const Vertex& b) {
    if (a == shared || b == shared || Orientation(shared, a, b) != 0) {
        return false;
    }
    const bool alongX = a.x != shared.x;
    const double aWay = alongX ? a.x - shared.x : a.y - shared.y;
    const double bWay = alongX ? b.x - shared.x : b.y - shared.y;
    return (aWay > 0) == (bWay > 0);
}

}  // namespace

Contact ContactOf(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1) {
    if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) ||
        std::max(b0.x, b1.x) < std::min(a0.x, a1.x) ||
        std::max(a0.y, a1.y) < std::min(b0.y, b1.y) ||
        std::max(b0.y, b1.y) < std::min(a0.y, a1.y)) {
        return Contact::Apart;
    }
    // Two pieces that share an end meet there, and only there unless they run on together
    // from it or share both ends: consecutive pieces, the commonest pair, need no more.
    const auto sharedEnd = [](const Vertex& shared, const Vertex& a, const Vertex& b) {
        return leaveTogether(shared, a, b) ? Contact::Elsewhere : Contact::AtSharedEnd;
    };
    const bool a0b0 = a0 == b0;
    const bool a0b1 = a0 == b1;
    const bool a1b0 = a1 == b0;
    const bool a1b1 = a1 == b1;
    if ((a0b0 && a1b1) || (a0b1 && a1b0)) {
        return a0 == a1 ? Contact::AtSharedEnd : Contact::Elsewhere;
    }
    if (a0b0) {
        return sharedEnd(a0, a1, b1);
    }
    if (a0b1) {
        return sharedEnd(a0, a1, b0);
    }
    if (a1b0) {
        return sharedEnd(a1, a0, b1);
    }
    if (a1b1) {
        return sharedEnd(a1, a0, b0);
    }
    return meet(a0, a1, b0, b1) ? Contact::Elsewhere : Contact::Apart;
}

}  // namespace ostrivel::validity
