// users.dat, the Palm Desktop's list of its handheld users, in the Palm
// Desktop folder: its layout, read by the HotSync queue and written by the
// sample company generator. Counts and lengths are unsigned bytes; a reader
// checks every one against the file's size.
//   OFFSET  SIZE  MEANING
//   0       1     number of user entries
//   1       12    not read
//   13      ...   the entries, one after the other:
//                   4  user id, least significant byte first
//                   1  length L of the user name
//                   L  user name
//                   1  length M of the user folder
//                   M  user folder (one plain path component)
//                   12 not read
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t kUsersDatHeader = 13;  // the count and 12 bytes not read
inline constexpr std::size_t kUsersDatTail = 12;    // after each entry, not read
// The largest users.dat: 255 entries of at most 4 + 1 + 255 + 1 + 255 + 12.
inline constexpr std::size_t kMaxUsersDat = kUsersDatHeader + 255 * (4 + 1 + 255 + 1 + 255 + kUsersDatTail);

struct PalmUser {
  std::int32_t id = 0;
  std::string name;
  std::string folder;
};

// The first entry of a users.dat image whose name equals user without letter
// case and whose folder is one plain path component; none when the image is
// cut short before such an entry is complete or no entry matches.
std::optional<PalmUser> FindUserInUsersDat(std::span<const unsigned char> image,
                                           std::string_view user);

// True for a name that is one path component: not empty, no "\", "/" or zero
// byte, not "." or "..".
bool IsPlainComponent(std::string_view name);

// The users.dat image of users, in their order (at most 255; a name or
// folder longer than 255 bytes is cut there). The bytes not read are zero.
std::string UsersDatImage(std::span<const PalmUser> users);
