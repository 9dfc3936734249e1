// gexdump: shows a native index file (its header, the shape of its tree and,
// on request, its entries in key order) and checks it. Exit status 0 when the
// file is sound, 1 when it is damaged, 2 when it cannot be read or the command
// line is wrong.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/vel_idx_node.h"
#include "platform/message.h"
#include "base/idx_check.h"

namespace {

void Usage() {
  std::fputs(
      "usage: gexdump [-e] -k LENGTH INDEXFILE\n"
      "  Shows the header and the tree of a GEX index file and checks it.\n"
      "  -k LENGTH  key length of the index, 1 to 49 (from the data dictionary)\n"
      "  -e         also list every entry in key order (deleted ones marked)\n"
      "Exit status: 0 sound, 1 damaged, 2 unreadable or wrong arguments.\n",
      stderr);
}

// A key as a person can read it: Windows-1252 text, control bytes as \xNN.
std::string Shown(const unsigned char* key, int k) {
  std::string raw;
  for (int i = 0; i < k; ++i) {
    if (key[i] < 0x20 || key[i] == 0x7F || key[i] == '\\') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", key[i]);
      raw += esc;
    } else {
      raw += char(key[i]);
    }
  }
  return plat::ToUtf8(raw);
}

}  // namespace

int main(int argc, char** argv) {
  int k = 0;
  bool entries = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-e") == 0) {
      entries = true;
    } else if (std::strcmp(argv[i], "-k") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (*end != 0 || !idx::ValidKeyLen(int(v))) {
        Usage();
        return 2;
      }
      k = int(v);
    } else if (argv[i][0] != '-' && !path) {
      path = argv[i];
    } else {
      Usage();
      return 2;
    }
  }
  if (!path || k == 0) {
    Usage();
    return 2;
  }

  bool listed = false;
  idx::EntryFn list = [k, &listed](const unsigned char* key, uint32_t rec, uint32_t node) {
    if (!listed) std::printf("entries (key, record, node):\n");
    listed = true;
    if (rec == 0)
      std::printf("  \"%s\"  deleted  node %u\n", Shown(key, k).c_str(), node);
    else
      std::printf("  \"%s\"  %u  node %u\n", Shown(key, k).c_str(), rec, node);
  };
  idx::IdxReport r = idx::CheckIndex(path, k, entries ? list : nullptr);
  if (!r.opened) {
    std::fprintf(stderr, "gexdump: %s cannot be read as an index file\n", path);
    return 2;
  }
  std::printf("file      %s\n", path);
  std::printf("key       %d bytes, at most %d entries a node\n", k, idx::MaxEntries(k));
  std::printf("header    last node %u, root %u, marker %s\n", r.last, r.root, r.markerOk ? "ok" : "wrong");
  std::printf("size      %llu nodes of 1024 bytes, header included\n", (unsigned long long)r.fileNodes);
  std::printf("tree      %zu level%s\n", r.levels.size(), r.levels.size() == 1 ? "" : "s");
  for (size_t i = 0; i < r.levels.size(); ++i)
    std::printf("  level %-3zu %10llu nodes %12llu entries\n", i + 1, (unsigned long long)r.levels[i].nodes,
                (unsigned long long)r.levels[i].entries);
  std::printf("entries   %llu live, %llu deleted\n", (unsigned long long)r.live, (unsigned long long)r.deleted);
  if (r.trailing && r.last < r.fileNodes)
    std::printf("trailing  %llu bytes after the last whole node, past the tree\n", (unsigned long long)r.trailing);
  if (r.unreachableNodes)
    std::printf("unreached %llu nodes, %llu live entries in them\n", (unsigned long long)r.unreachableNodes,
                (unsigned long long)r.unreachableLive);
  for (const std::string& e : r.errors) std::printf("damaged   %s\n", e.c_str());
  std::printf("check     %s\n", r.Ok() ? "ok" : "DAMAGED");
  return r.Ok() ? 0 : 1;
}
