#pragma once

#include <cstddef>

namespace launcher::testing {

// Watches the allocations made through operator new since the probe was made: the largest,
// so a test can show that a size read from bad input was never allocated, and how many, so a
// test can show that work does not grow with the square of the input.
class AllocationProbe {
 public:
  AllocationProbe();
  size_t Largest() const;
  size_t Count() const;
};

}  // namespace launcher::testing
