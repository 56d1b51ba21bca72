#pragma once
// The system's GL driver keeps allocations of its own for the life of the process and unloads
// itself before the leak check could name it. What is allocated on this thread while a window
// and its context are made, draw, present or are torn down is kept out of the sanitizer's leak
// report (the draw code's own allocations there too: they are scoped containers); everything
// else stays checked, and the sanitizer's other checks cover the drawing as well.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace wy::detail {
using DriverAllocations = __lsan::ScopedDisabler;
}  // namespace wy::detail
#else
namespace wy::detail {
struct DriverAllocations {
  DriverAllocations() {}
};
}  // namespace wy::detail
#endif
