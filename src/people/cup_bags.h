#pragma once
// The catch bags of the cups' race results (career/cups/cup_links.h).

struct CupBagOps;

// The operations over pussi that the program level hands to the cups.
const CupBagOps* people_cup_bag_ops();
