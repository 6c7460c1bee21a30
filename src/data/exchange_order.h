#pragma once

#include <vector>

// The order in which the Data menu's exchange loops leave a list, computed in O(n log n).
//
// The loops run, for i = 1 .. n - 1 and j = i + 1 .. n, "exchange entries i and j when X(j)
// comes before X(i)". They are not stable: entries with equal X can change their order, and a
// NaN, which comes before nothing and after nothing, never moves. The result is the loops'
// exact permutation, equal keys included.
//
// keys holds the n X values (0-based); the result r lists, for every final position k, the
// index of the entry that the loops leave there (r[k] is a 0-based index into keys).
std::vector<int> exchangeSortOrder(const float* keys, int n, bool ascending);
