#pragma once
// Where the link labels lead. Fixed addresses of the maker and the vendor.
namespace quorvex::links {

inline constexpr const char* MakerWebPage = "http://tarnwick.example/";
inline constexpr const char* MakerWebPageText = "tarnwick.example";

} // namespace quorvex::links
