#pragma once
// The catch-bag questions of the challenge goals (career/challenge).

struct ChallengeBagOps;

// The operations over pussi that the program level hands to the challenge.
const ChallengeBagOps* people_challenge_bag_ops();
