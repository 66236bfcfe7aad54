// When a delay on a host ends. Delays that follow each other closely
// (the steps of a fade) run to deadlines counted from the one before, so
// the time spent drawing between them does not add up; after a pause (a
// key read, work) a delay counts from now again.
#pragma once

#include <cstdint>

// How far behind the last deadline a delay may start and still follow it.
inline constexpr int64_t delay_chain_ns = 50'000'000;

// Deadline in ns for a delay of ms asked for at now; last_deadline is the
// previous delay's deadline, 0 for none.
constexpr int64_t delay_deadline(int64_t last_deadline, int64_t now,
                                 unsigned ms) {
  const bool follows =
      last_deadline != 0 && now - last_deadline <= delay_chain_ns;
  return (follows ? last_deadline : now) + int64_t{ms} * 1'000'000;
}
