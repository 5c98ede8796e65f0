#pragma once
// Where the link labels lead: the maker's and the advertising vendor's web
// pages, and two mail addresses.
namespace quorvex::links {

inline constexpr const char* MakerWebPage = "http://tarnwick.example/";
inline constexpr const char* MakerWebPageText = "tarnwick.example";
inline constexpr const char* VendorWebPage = "http://radiate.example/";
inline constexpr const char* VendorWebPageText = "www.radiate.example";
inline constexpr const char* AuthorMail = "mailto:author@tarnwick.example";
inline constexpr const char* AuthorMailText = "author@tarnwick.example";
inline constexpr const char* DedicationMail = "mailto:crew@tarnwick.example";
inline constexpr const char* DedicationText = "for the whole Tarnwick crew";

} // namespace quorvex::links
