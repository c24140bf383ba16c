/*
 * Evaluates a mixture of normal curves, either at one point or in blocks of evenly spaced ones.
 * DensityWalk::next serves values from a buffer and calls fill when it runs out; the walk holds
 * the Density by reference, so the Density must outlive it.
 */
#include "lake/weight_density.h"

#include <algorithm>
#include <cmath>

namespace {

// exp of anything below this is 0 in a double.
constexpr double kUnderflow = -750.0;
// Products of factors within this range keep full precision.
constexpr double kSafe = 650.0;

} // namespace

double Density::at(double x) const {
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const double d = x - mean[k];
        sum += share[k] * norm[k] * std::exp(-d * d * inv2var[k]);
    }
    return sum / total;
}

void DensityWalk::fill() {
    const double start = x0_ + static_cast<double>(first_) * h_;
    for (double& v : values_)
        v = 0.0;
    for (int k = 0; k < f_.n; ++k) {
        const double a = f_.inv2var[k], weight = f_.share[k] * f_.norm[k];
        const double d0 = start - f_.mean[k];
        const double d1 = x0_ + static_cast<double>(first_ + kBlock - 1) * h_ - f_.mean[k];
        const double e0 = -d0 * d0 * a, e1 = -d1 * d1 * a;
        const bool peakInside = d0 < 0.0 && d1 > 0.0;
        // Both ends can be negligible while the peak lies between them, so a block that straddles
        // the mean is kept.
        if (!peakInside && std::max(e0, e1) < kUnderflow) continue;
        const double ratio = std::max(std::fabs(d0), std::fabs(d1)) * 2.0 * h_ + h_ * h_;
        if (std::min(e0, e1) > -kSafe && a * ratio < kSafe) {
            double g = std::exp(e0);
            // With d growing by h, exp(-a(d + h)^2) is the last value times r, and r itself
            // shrinks by q each step.
            double r = std::exp(-a * (2.0 * d0 * h_ + h_ * h_));
            const double q = std::exp(-2.0 * a * h_ * h_);
            for (double& v : values_) {
                v += weight * g;
                g *= r;
                r *= q;
            }
        } else {
            for (int j = 0; j < kBlock; ++j) {
                const double d = x0_ + static_cast<double>(first_ + j) * h_ - f_.mean[k];
                values_[j] += weight * std::exp(-d * d * a);
            }
        }
    }
    for (double& v : values_)
        v /= f_.total;
    first_ += kBlock;
    pos_ = 0;
}
