#pragma once
// The program's pseudo-random numbers: a 15-bit linear congruential generator
// with the classic Microsoft C constants, one state per thread.

#include <cstdint>

constexpr int PV_RAND_MAX = 0x7fff;

// Seeds the calling thread's generator.
void pv_srand(uint32_t seed);

// The calling thread's generator state; pv_srand of it goes back there.
uint32_t pv_rand_state();

// Next draw of the calling thread's generator, 0..PV_RAND_MAX.
int pv_rand();

// Uniform integer in 0..n-1 from two 15-bit draws; 0 for n <= 0.
int random_int(int n);

// A point of the unit disc, from a table of 1000 points filled on first use.
void random_point_in_unit_disc(double* x, double* y);
