// Node and header helpers of the native index files (layout in vel_idx_node.h).
#include "base/vel_idx_node.h"

namespace idx {

void EncodeHeader(unsigned char* buf, const Header& h) {
  PutU32le(buf, h.last);
  PutU32le(buf + 4, h.root);
  buf[8] = static_cast<unsigned char>(kMarker & 0xFF);
  buf[9] = static_cast<unsigned char>(kMarker >> 8);
  PutU64le(buf + kSeqOffset, h.seq);
}

bool DecodeHeader(const unsigned char* buf, Header* h) {
  // A wrong marker returns before h is written, so the caller's header keeps its former values.
  if ((buf[8] | buf[9] << 8) != kMarker) return false;
  h->last = GetU32le(buf);
  h->root = GetU32le(buf + 4);
  h->seq = GetU64le(buf + kSeqOffset);
  return true;
}

// Since mid stays below hi, entry n is never compared: with n = 4 and a key above all, lo goes 1,
// 3, 4. A result of n may thus still be below key.
int Node::Bbinx(const unsigned char* key) const {
  int lo = 1;
  int hi = Count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (Cmp(key, mid) > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void Node::InsCve(const unsigned char* entry, int pos) {
  const int n = Count();
  const int size = EntrySize(k_);
  // The ranges overlap, hence memmove, and it must run before entry pos is overwritten. With pos =
  // n + 1 it moves nothing.
  std::memmove(Entry(pos + 1), Entry(pos), static_cast<size_t>((n - pos + 1) * size));
  std::memcpy(Entry(pos), entry, static_cast<size_t>(size));
  SetCount(n + 1);
}

void Node::Split(Node& right, uint32_t right_node, unsigned char* entry_out) {
  const int n = Count();
  const int mid = Max() / 2 + 2;
  const int size = EntrySize(k_);
  std::memcpy(entry_out, Entry(mid), static_cast<size_t>(size));
  right.SetCount(n - mid);
  // The keys under this child lie between entries mid and mid + 1, so it goes left of right's
  // first entry.
  right.SetChild(0, Child(mid));
  std::memcpy(right.Entry(1), Entry(mid + 1), static_cast<size_t>((n - mid) * size));
  PutU32le(entry_out + k_ + 4, right_node);
  SetCount(mid - 1);
}

}  // namespace idx
