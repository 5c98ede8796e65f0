#pragma once
// What the program entry sets on the application before the first window.

namespace quorvex {

// The application's title: the caption of the standard error box and of the
// box that shows the usage when there is no console to print it on.
inline constexpr char ApplicationTitle[] = "Quorvex 3.3";

} // namespace quorvex
