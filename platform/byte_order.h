// Fixed-width unsigned values in either byte order, the one place they are
// coded: the data files, indexes and resources are little-endian (least
// significant byte first), the Palm databases big-endian. Get reads from
// bytes the caller has checked are there; Put writes over them; Append adds
// them to the end of a byte string.
#pragma once
#include <cstdint>
#include <string>

inline constexpr std::uint16_t GetU16le(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline constexpr std::uint32_t GetU32le(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
inline constexpr std::uint64_t GetU64le(const unsigned char* p) {
  return std::uint64_t{GetU32le(p)} | std::uint64_t{GetU32le(p + 4)} << 32;
}
inline constexpr std::uint16_t GetU16be(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
inline constexpr std::uint32_t GetU32be(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

inline constexpr void PutU16le(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline constexpr void PutU32le(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
inline constexpr void PutU64le(unsigned char* p, std::uint64_t v) {
  PutU32le(p, static_cast<std::uint32_t>(v));
  PutU32le(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline constexpr void PutU16be(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}
inline constexpr void PutU32be(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

inline void AppendU16le(std::string& s, std::uint16_t v) {
  unsigned char b[2];
  PutU16le(b, v);
  s.append(reinterpret_cast<const char*>(b), sizeof b);
}
inline void AppendU32le(std::string& s, std::uint32_t v) {
  unsigned char b[4];
  PutU32le(b, v);
  s.append(reinterpret_cast<const char*>(b), sizeof b);
}
inline void AppendU16be(std::string& s, std::uint16_t v) {
  unsigned char b[2];
  PutU16be(b, v);
  s.append(reinterpret_cast<const char*>(b), sizeof b);
}
inline void AppendU32be(std::string& s, std::uint32_t v) {
  unsigned char b[4];
  PutU32be(b, v);
  s.append(reinterpret_cast<const char*>(b), sizeof b);
}
