/*
 * Replaces the global operator new and delete so that allocations through them update two
 * process-wide atomics, which a probe's constructor zeroes and its getters read. Probes share
 * these numbers, so making a second one also restarts the first.
 */
#include "allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> largest_allocation{0};
std::atomic<size_t> allocation_count{0};

void Note(size_t size) {
  ++allocation_count;
  size_t seen = largest_allocation.load();
  // A failed exchange reloads seen, so the loop ends once a value at least as large is stored,
  // whichever thread stored it.
  while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  Note(size);
  // malloc(0) may return null, which would read as a failure here, so an empty request takes one
  // byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace launcher::testing {

AllocationProbe::AllocationProbe() {
  largest_allocation = 0;
  allocation_count = 0;
}

size_t AllocationProbe::Largest() const { return largest_allocation.load(); }

size_t AllocationProbe::Count() const { return allocation_count.load(); }

}  // namespace launcher::testing
