#pragma once
// A millisecond counter of 32 bits (GetTickCount, which wraps after 49.7
// days) read as one of 64 bits that does not wrap, for systems that lack the
// 64-bit call. It stays right as long as it is read at least every 24 days
// (half a wrap): each reading is taken as the nearer of a step forward or
// back from the last one stored.
#include <atomic>
#include <cstdint>

namespace quorvex {

class WidenedTickCount {
  public:
    constexpr WidenedTickCount() = default;

    // The widened value of a reading. Threads may read concurrently: a
    // reading taken before the last one stored (another thread was quicker)
    // is widened against it and not stored.
    std::uint64_t Widen(std::uint32_t reading) {
        std::uint64_t last = last_.load(std::memory_order_relaxed);
        for (;;) {
            if (last == 0) { // the first reading starts the count
                if (last_.compare_exchange_weak(last, reading))
                    return reading;
                continue;
            }
            const std::int32_t step =
                static_cast<std::int32_t>(reading - static_cast<std::uint32_t>(last));
            const std::uint64_t widened = last + static_cast<std::uint64_t>(std::int64_t{step});
            if (step <= 0 || last_.compare_exchange_weak(last, widened))
                return widened;
        }
    }

  private:
    // Lock-free, so the runtime library behind the atomics never runs here.
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
    std::atomic<std::uint64_t> last_{0};
};

} // namespace quorvex
