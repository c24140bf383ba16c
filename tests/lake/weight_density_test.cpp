#include "lake/weight_density.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A density of the given components (mean, deviation, share), built as the
// weight tables build theirs.
Density density(std::initializer_list<WeightComponent> components) {
    Density f;
    for (const WeightComponent& w : components) {
        const double sd = std::fabs(w.deviation);
        f.share[f.n] = w.share;
        f.mean[f.n] = w.mean;
        f.inv2var[f.n] = 1.0 / (2.0 * sd * sd);
        f.norm[f.n] = 1.0 / (sd * std::sqrt(2.0 * M_PI));
        f.total += w.share;
        ++f.n;
    }
    return f;
}

} // namespace

// The walk carries the curves by products between exp anchors: along a
// whole weight walk it must give what exp gives at every step, to the last
// few bits, and exactly 0 where exp underflows to 0 (a tail far from every
// mean) and exactly exp's value where it falls back to exp.
TEST(DensityWalk, GivesTheDensityAtEveryStep) {
    struct Case {
        const char* what;
        Density f;
        double x0;
        long steps;
        bool underflows; // a stretch where exp gives 0
    } cases[] = {
        {"perch from 0 g", density({{100, 50, 1}}), 0.0, 60000, false},
        {"pike, far from its mean at 0 g", density({{6000, 2500, 1}}), 0.0, 1500000, false},
        {"below 0 g, from -1000", density({{100, 50, 1}}), -1000.0, 100000, false},
        {"two groups far apart", density({{60, 15, 3}, {900, 150, 1}}), 0.0, 150000, false},
        {"a narrow spread: tails beyond a double", density({{500, 2, 1}}), 0.0, 100000, true},
        {"a very narrow spread: ratios beyond a double", density({{300, 0.05, 1}}), 299.0, 20000,
         true},
        {"five components",
         density({{50, 10, 1}, {200, 40, 2}, {800, 100, 1}, {3000, 900, 0.5}, {12000, 3000, 0.2}}),
         0.0, 2000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DensityWalk walk(c.f, c.x0, 0.01);
        int zeros = 0;
        double worst = 0.0;
        for (long i = 0; i < c.steps; ++i) {
            const double want = c.f.at(c.x0 + i * 0.01);
            const double got = walk.next();
            if (want == 0.0) {
                ASSERT_EQ(got, 0.0) << i;
                ++zeros;
                continue;
            }
            // The step's own x is rounded: a steep curve turns that into a
            // larger part of its value.
            const double x = c.x0 + i * 0.01;
            double slope = 0.0;
            for (int k = 0; k < c.f.n; ++k)
                slope = std::max(slope, 2.0 * c.f.inv2var[k] * std::fabs(x - c.f.mean[k]));
            const double allowed = 1e-12 + slope * (std::fabs(x) + 1.0) * 1e-15;
            const double error = std::fabs(got - want) / want;
            worst = std::max(worst, error);
            ASSERT_LT(error, allowed) << i << " " << want << " " << got;
        }
        EXPECT_EQ(zeros > 0, c.underflows) << zeros;
        RecordProperty("worst", std::to_string(worst));
    }
}
