#pragma once
// Results that carry their reason: the errno of the call that failed, taken
// at that call. POSIX lets any later call change errno, close included, so
// a reason is never read from errno after the descriptors have gone.
#include <cerrno>
#include <optional>
#include <utility>

namespace quorvex::offline {

struct Errno {
    int Value;
    // errno as the call that just failed left it.
    static Errno Now() { return {errno}; }
};

// Done, or why not.
class Outcome {
  public:
    Outcome() = default; // done
    // A failure never reads as done, whatever errno said.
    Outcome(Errno failure) : error_(failure.Value != 0 ? failure.Value : EIO) {}
    explicit operator bool() const { return error_ == 0; }
    int Error() const { return error_; }

  private:
    int error_ = 0;
};

// A value, or why there is none.
template <class T> class OrErrno {
  public:
    OrErrno(T value) : value_(std::move(value)) {}
    OrErrno(Errno failure) : error_(Outcome(failure).Error()) {}
    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    T* operator->() { return &*value_; }
    int Error() const { return error_; }

  private:
    std::optional<T> value_;
    int error_ = 0;
};

} // namespace quorvex::offline
