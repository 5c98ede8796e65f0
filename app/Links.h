#pragma once
// Where the link labels lead. Fixed addresses of the maker and the vendor.
namespace quorvex::links {

inline constexpr const char* MakerWebPage = "http://www.tarnwick.example/";
inline constexpr const char* MakerWebPageText = "www.tarnwick.example";

} // namespace quorvex::links
