#pragma once
// The weight density of a fish population: the share-weighted mean of the
// normal curves of its weight components, and a walk along it in even steps
// that the weight tables are built from.

#include "lake/fish_population.h"

struct Density {
    double share[WEIGHT_COMPONENTS];
    double mean[WEIGHT_COMPONENTS];
    double inv2var[WEIGHT_COMPONENTS];
    double norm[WEIGHT_COMPONENTS];
    int n = 0;
    double total = 0.0;

    double at(double x) const;
};

// The density at x0, x0 + h, x0 + 2h ... one value a call, as Density::at
// gives it but without an exp per component and step: within a block of
// steps each normal curve is carried by two products a step (the curve's
// ratio from one step to the next itself changes by a constant factor), and
// it is anchored afresh by exp at each block's start, so rounding cannot pile
// up. A component whose whole block lies beyond what a double holds adds
// exactly the 0 its exp would; one whose ratios could leave the range of a
// double is evaluated by exp step by step.
class DensityWalk {
public:
    DensityWalk(const Density& f, double x0, double h) : f_(f), x0_(x0), h_(h) {}

    double next() {
        if (pos_ == kBlock) fill();
        return values_[pos_++];
    }

private:
    static constexpr int kBlock = 64;

    void fill();

    const Density& f_;
    const double x0_, h_;
    long first_ = 0;
    int pos_ = kBlock;
    double values_[kBlock];
};
