#pragma once

#include <cstddef>

namespace launcher::testing {

// Watches the largest single allocation made through operator new since the probe was made,
// so a test can show that a size read from bad input was never allocated.
class AllocationProbe {
 public:
  AllocationProbe();
  size_t Largest() const;
};

}  // namespace launcher::testing
