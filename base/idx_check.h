// Reading and checking a native index file node by node: the check gexdump
// shows and gexpalm names when an index of a query is damaged.
//
// The check follows the tree from the root and asks of it what the index code
// relies on: the header marker, the root and every child within 1 ... last
// node, node counts within 1 ... M, no node reached twice, no path deeper
// than 15 levels, every leaf at the same depth, keys in order along the
// walk, and every live entry of the file reachable from the root.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace idx {

struct Level {
  uint64_t nodes = 0;
  uint64_t entries = 0;
};

struct IdxReport {
  bool opened = false;      // the file could be opened and its header read
  bool markerOk = false;
  uint32_t last = 0;        // from the header
  uint32_t root = 0;
  uint64_t fileNodes = 0;   // whole nodes the file holds, header included
  uint64_t trailing = 0;    // bytes after the last whole node (damage only when the header counts them)
  std::vector<Level> levels;  // from the root down
  uint64_t live = 0;        // entries reached from the root
  uint64_t deleted = 0;
  uint64_t unreachableNodes = 0;
  uint64_t unreachableLive = 0;
  std::vector<std::string> errors;  // one line each, naming the node
  bool Ok() const { return opened && errors.empty(); }
};

// Called for every entry reached, in key order (k bytes of key).
using EntryFn = std::function<void(const unsigned char* key, uint32_t rec, uint32_t node)>;

// Reads and checks the index file at path with key length k (1 ... 49). The
// errors are Windows-1252 text, one finding each.
IdxReport CheckIndex(const std::string& path, int k, const EntryFn& onEntry = nullptr);

// What a header's last node says against a file of size bytes: a node it
// counts that the file does not hold whole; "" when they agree. The check, the header check and a run's look at an index it has
// open ask this one question.
std::string HallazgoTamano(uint32_t last, uint64_t size);

// The header alone against the file's size, without walking the tree: the
// marker, a last node or root the file does not hold, a cut node. Reads one
// node, so a run can ask it of every index before walking it; levels, live
// and the counts of the walk stay 0.
IdxReport CheckIndexHeader(const std::string& path, int k);

}  // namespace idx
