#include "orientation.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace ostrivel::validity {
namespace {

// A sum of doubles kept exactly, as non-overlapping parts from the smallest (Shewchuk 1997).
class ExactSum {
public:
    void add(double value) {
        double carry = value;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            double low = 0;
            carry = twoSum(carry, parts_[i], low);
            if (low != 0) {
                parts_[kept++] = low;
            }
        }
        parts_[kept++] = carry;
        size_ = kept;
    }
    // The sign of the sum: that of its largest part.
    int sign() const {
        for (std::size_t i = size_; i-- > 0;) {
            if (parts_[i] != 0) {
                return parts_[i] > 0 ? 1 : -1;
            }
        }
        return 0;
    }

    // a + b as their rounded sum and what rounding left out.
    static double twoSum(double a, double b, double& low) {
        const double sum = a + b;
        const double bVirtual = sum - a;
        const double aVirtual = sum - bVirtual;
        low = (a - aVirtual) + (b - bVirtual);
        return sum;
    }

private:
    std::array<double, 40> parts_{};
    std::size_t size_ = 0;
};

// a split into two halves of 26 bits each, whose products are exact (Dekker).
void split(double a, double& high, double& low) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double c = kSplitter * a;
    high = c - (c - a);
    low = a - high;
}

// a · b as their rounded product and what rounding left out; no fused multiply-add, which
// some runtimes only emulate.
double twoProduct(double a, double b, double& low) {
    const double product = a * b;
    double aHigh = 0;
    double aLow = 0;
    double bHigh = 0;
    double bLow = 0;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    low = aLow * bLow - (((product - aHigh * bHigh) - aLow * bHigh) - aHigh * bLow);
    return product;
}

// a − b as its rounded difference and the rest.
double twoDiff(double a, double b, double& low) {
    return ExactSum::twoSum(a, -b, low);
}

// Adds sign · (p + pLow) · (q + qLow) to `sum` exactly.
void addProduct(ExactSum& sum, double p, double pLow, double q, double qLow, double sign) {
    for (const double left : {p, pLow}) {
        for (const double right : {q, qLow}) {
            double low = 0;
            const double high = twoProduct(left, right, low);
            sum.add(sign * high);
            sum.add(sign * low);
        }
    }
}

int exactOrientation(const Vertex& a, const Vertex& b, const Vertex& c) {
    double acxLow = 0;
    double acyLow = 0;
    double bcxLow = 0;
    double bcyLow = 0;
    const double acx = twoDiff(a.x, c.x, acxLow);
    const double acy = twoDiff(a.y, c.y, acyLow);
    const double bcx = twoDiff(b.x, c.x, bcxLow);
    const double bcy = twoDiff(b.y, c.y, bcyLow);
    ExactSum sum;
    addProduct(sum, acx, acxLow, bcy, bcyLow, 1);
    addProduct(sum, acy, acyLow, bcx, bcxLow, -1);
    return sum.sign();
}

}  // namespace

int Orientation(const Vertex& a, const Vertex& b, const Vertex& c) {
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double determinant = left - right;
    // Shewchuk's first bound: beyond it the rounded determinant has the true sign.
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon() / 2;
    constexpr double kBound = (3 + 16 * kEpsilon) * kEpsilon;
    if (std::fabs(determinant) > kBound * (std::fabs(left) + std::fabs(right))) {
        return determinant > 0 ? 1 : -1;
    }
    return exactOrientation(a, b, c);
}

}  // namespace ostrivel::validity
