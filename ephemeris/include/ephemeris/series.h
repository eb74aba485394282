// Shared helpers for the periodic series: an argument as a short sum of integer multiples of
// fundamental angles, evaluated in the order in which it is written.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace tithi::series {

// One multiple-of-an-angle part of an argument: `multiple` times fundamental angle `angle`.
struct Part {
  signed char multiple;  // -4..4; 0 ends the argument
  signed char angle;     // index into the caller's array of fundamental angles
};

// An argument with up to three parts, summed left to right as written (for example
// M' - 2D - 2F is ((M') - 2D) - 2F).
using Argument = std::array<Part, 3>;

// Value of `arg` for the fundamental angles `angles` (radians or degrees, as the caller
// keeps them). Multiples of +-1 and +-2 are exact; the sum follows the written order.
template <std::size_t N>
inline double Evaluate(const Argument& arg, const std::array<double, N>& angles) {
  double x = arg[0].multiple * angles[static_cast<std::size_t>(arg[0].angle)];
  for (std::size_t i = 1; i < arg.size() && arg[i].multiple != 0; ++i) {
    x += arg[i].multiple * angles[static_cast<std::size_t>(arg[i].angle)];
  }
  return x;
}

// The same value for entry I of a constant table `kTable` whose entries carry an `argument`:
// the parts are known when compiling, so the sum is written out with no loop and no
// lookup, in the same order and with the same operations as Evaluate (a multiple of 1, -1
// or 2 of an angle is formed exactly either way).
template <const auto& kTable, std::size_t I, std::size_t N>
inline double EvaluateEntry(const std::array<double, N>& angles) {
  constexpr Argument arg = kTable[I].argument;
  double x = arg[0].multiple * angles[arg[0].angle];
  if constexpr (arg[1].multiple != 0) {
    x += arg[1].multiple * angles[arg[1].angle];
    if constexpr (arg[2].multiple != 0) x += arg[2].multiple * angles[arg[2].angle];
  }
  return x;
}

}  // namespace tithi::series
