/*
 * Replaces the global allocation operators with versions built on malloc and free that can count
 * calls and keep their stacks. Each replaced new goes through Allocate or AllocateAligned, which
 * call Note before taking memory. Between start and stop, Note numbers the allocation and stores
 * its raw return addresses in a fixed array. The query functions turn those addresses into names
 * and are meant for use after counting has stopped, since the strings they build allocate too. The
 * stacks stay readable until the next count overwrites them.
 */
#include "alloc/CountingNew.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kKeptStacks = 4096;
constexpr int kStackDepth = 32;
constexpr int kShownStacks = 8;

std::atomic<bool> Counting{false};
std::atomic<size_t> Count{0};
// Static storage, so keeping a stack needs no call of operator new.
void* Stacks[kKeptStacks][kStackDepth];
int StackDepths[kKeptStacks];
// Stops an allocation made inside backtrace() from entering Note again; being per thread, it does
// not hide other threads' allocations.
thread_local bool InsideHook = false;

void Note(size_t) {
  if (!Counting.load(std::memory_order_relaxed) || InsideHook) return;
  InsideHook = true;
  // The atomic increment gives each allocation its own slot, so threads need no lock. Past slot
  // 4095 allocations are still counted but their stacks are not kept.
  const size_t n = Count.fetch_add(1);
  if (n < kKeptStacks) StackDepths[n] = ::backtrace(Stacks[n], kStackDepth);
  InsideHook = false;
}

void* Allocate(size_t size) {
  Note(size);
  // A request for zero bytes must still yield a non-null pointer, hence the one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
  Note(size);
  const size_t align = static_cast<size_t>(alignment);
  // The size is rounded up to a multiple of the alignment: 100 bytes at alignment 64 become 128.
  if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
  throw std::bad_alloc();
}

}  // namespace

void StartCountingAllocations() {
  // backtrace() loads its unwinder on first use, which allocates: do that before counting.
  void* warm[2];
  ::backtrace(warm, 2);
  // Cleared before the switch goes on, so that no allocation counted by another thread is wiped.
  Count = 0;
  Counting = true;
}

size_t StopCountingAllocations() {
  Counting = false;
  return Count;
}

namespace {

// Matches by substring anywhere in a frame's text, which can include the library's path as well as
// the function. If the names cannot be obtained, the stack counts as not passing through.
bool Through(int stack, std::initializer_list<const char*> parts) {
  char** names = ::backtrace_symbols(Stacks[stack], StackDepths[stack]);
  bool found = false;
  for (int f = 0; names && f < StackDepths[stack] && !found; ++f)
    for (const char* part : parts)
      if (std::strstr(names[f], part)) found = true;
  // backtrace_symbols() returns one malloc block holding the strings too, so a single free
  // releases it all.
  std::free(names);
  return found;
}

int KeptStacks() {
  // With 5000 allocations counted this gives 4096, so the queries say nothing about the other 904.
  return int(std::min<size_t>(Count, kKeptStacks));
}

}  // namespace

size_t CountedAllocationsThrough(std::initializer_list<const char*> parts) {
  size_t through = 0;
  for (int i = 0; i < KeptStacks(); ++i)
    if (Through(i, parts)) ++through;
  return through;
}

std::string CountedAllocationStacksNotThrough(std::initializer_list<const char*> parts) {
  std::string out;
  int shown = 0;
  for (int i = 0; i < KeptStacks() && shown < kShownStacks; ++i) {
    if (Through(i, parts)) continue;
    ++shown;
    // The number is the allocation's place in the whole count: if only the first stack is skipped,
    // the list starts at 2.
    out += "allocation " + std::to_string(i + 1) + ":\n";
    char** names = ::backtrace_symbols(Stacks[i], StackDepths[i]);
    for (int f = 0; names && f < StackDepths[i]; ++f) out += std::string("  ") + names[f] + "\n";
    std::free(names);
  }
  return out;
}

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  // Allocate reports failure by throwing, which this form must turn into null.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
// Plain and aligned blocks alike may go to free(), so every form of delete does the same and
// ignores size and alignment.
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
  std::free(block);
}
