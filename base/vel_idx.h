// VelIdx and VelIdxDup: native index files, B-trees of 1024-byte nodes that
// map a key of k bytes (1 ... 49) to a record number of a data file. The node
// and header bytes are described in base/vel_idx_node.h.
//
// VelIdx keeps unique keys, VelIdxDup allows several entries with one key (a
// new one goes before the entries with its key). Deleting never restructures
// the tree: it sets the entry's record number to 0, and searches and walks
// pass over such entries.
//
// Contracts (keys are always k bytes, compared as unsigned bytes):
//   Busca(key, reg)  true when a live entry with exactly key exists; reg is
//                    the first such entry in key order. When false, reg is
//                    the first live entry with a greater key, or 0 when there
//                    is none. Either way the position is left on that entry
//                    (past the end when reg is 0). RetCve() is then the key
//                    searched for, or the key reached when the entry found
//                    was a deleted one and the search moved on to a live one.
//                    Status 0 when it answered; 1 when the search could not
//                    be made (a node that cannot be read, a damaged tree):
//                    a damaged index is no missing key.
//   Mueve(reg, dir)  moves to the next (dir != 0) or previous (dir 0) live
//                    entry and gives its record number. With reg 0, or
//                    without a position, it starts from the first (next) or
//                    the last (previous) entry. False when there is none:
//                    reg becomes 0 and the next call starts over; status 0
//                    at the end of the tree, 1 when the walk cannot go on
//                    (a node that cannot be read, a cycle): a damaged index
//                    is no end of the entries. RetCve() is the key reached,
//                    NUL-terminated.
//   Alta(key, reg)   adds an entry; false when a VelIdx already holds key
//                    live, or on a failed node read or write, which leaves
//                    the tree as it was (new nodes past it emptied). A
//                    process stopped in the middle of a split loses no entry:
//                    at worst some are in the tree twice until the split's
//                    last write (gexdump reports it). The position is
//                    left on the new entry. The other objects on the same file
//                    get status 3 and restore their position on their next
//                    operation.
//   Baja(key, reg)   marks the entry with key and reg as deleted (record 0);
//                    false when there is none (or reg is 0).
// The position survives the library closing the file for lack of handles
// (status 2): the walk goes on where it was after the reopen.
// After every operation VelFil::X_aixx holds the entry at the position: key
// (k bytes), record number, right child.
//
// Nothing read from the file is trusted: a node count outside 1 ... M, a
// child or root outside 1 ... last node, a path deeper than 15 levels or a
// walk longer than the tree can hold make the operation fail (false). A key
// length outside 1 ... 49 makes every open fail with status 1; a header
// without its marker closes the object with status 1.
//
// The node buffer (X_buff), the entry buffer (X_aixx) and the level counter
// (Prof) are library-wide: index operations must not interleave (the library
// is single-threaded). When Red is set, every Busca and every walk that starts
// over rereads the header, since another workstation may have grown the tree
// (a Busca does not when the write sequence is still the one of the header it
// holds: no writer has begun since), and every step of a walk rereads the
// nodes it takes entries from and counts and children from them as they are
// now. A walk never loses an entry that was in the index from its start to
// its end, nor meets one twice, while other workstations (or other objects of
// the process, under any spelling of the path) split nodes under it: a step
// that finds its path no longer leading to the entry it stood on, or the root
// no longer the one it started from, searches that entry again and goes on
// from it. Nodes are read whole between two readings of the header's write
// sequence (vel_idx_node.h); a walk takes the nodes of its path again without
// copying them while that sequence stays the even one they were read at (no
// writer has begun since) and their entries in the file are unchanged. With
// Red clear (nobody else writes the file) a walk keeps the nodes of its path
// and reads each node once.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "base/vel_fil.h"
#include "base/vel_idx_node.h"

class VelIdx : public VelFil {
 public:
  // The last node of the tree, as the header read at the open (or at the
  // last reread) says.
  uint32_t UltimoNodo() const { return ultimo; }
  VelIdx(const char* name, short longCve);
  ~VelIdx() override;

  short LongReg() override;                 // 1024
  short TipoFile() override;                // 2
  void GrabaStatus() override;              // saves the record in X_aixx and the current key
  short Alta(const char* key, unsigned reg) override;
  short Baja(const char* key, unsigned reg) override;
  short Mueve(unsigned& reg, short dir) override;
  short Busca(const char* key, unsigned& reg) override;
  char* RetCve() override;
  // Opens as VelFil does (Abre() comes here too), writing a new header when
  // mode holds the create bit, then reads the header.
  short Abre(ModoOpen mode) override;
  // Searches the saved key again (after another object changed the file) and
  // leaves the position on it, or on the live entry that follows it, or past
  // the last entry when none follows (a walk forward then ends, a walk back
  // goes on from the last entry). Status 0, or 1 when the header or the root
  // cannot be read.
  short RestPos() override;

  // Copies k bytes (or n bytes when n >= 0) from src to dst.
  void CpyCve(char* dst, const char* src, short n = -1) const;
  // Compares k bytes as unsigned bytes: <0, 0, >0.
  int CmpCve(const char* a, const char* b) const;
  // Addresses inside X_buff of the pointer left of entry i, the pointer right
  // of it, its record number and its key.
  char* XIzq(short i) const;
  char* XDer(short i) const;
  char* XReg(short i) const;
  char* XCve(short i) const;
  // Binary search in X_buff: the first entry whose key is not below key, or
  // n when all are below.
  short Bbinx(const char* key) const;
  // Inserts the entry in X_aixx into X_buff as entry pos.
  void InsCve(short pos) const;

  // The node being worked on (also node 0), with room for M + 1 entries.
  static unsigned char X_buff[idx::kWorkSize];
  // Level of the current search path.
  static short Prof;

 protected:
  // Search step of Busca and Alta: fills the path and sets the current level.
  // Answers 1 for an entry with the key (live or not), 2 when only a greater
  // one was found, 0 when every key is below, -1 when the tree cannot be
  // read; reg receives the record of the entry found.
  int Search(const unsigned char* key, unsigned& reg);
  // One step of the walk from the current position, over deleted entries;
  // true when a live entry was reached (its record in reg). When the tree
  // may have changed since the path was read (Red set, or another object of
  // the process wrote an index), the path is checked as it goes against the
  // nodes as they are now; when another writer moved the entries under it,
  // the position is found again from the entry it stood on.
  bool Step(unsigned& reg, bool next);
  // Reads node n (checked as ReadNode does) into the buffer of level L of the
  // path. With Red clear a node the level already holds is not read again;
  // with Red set it is read once in every operation, since another
  // workstation may have changed it: unless the header's write sequence is
  // still the even one it was read at (no writer has begun since) and the
  // file's bytes of its entries are still those the level holds, which is
  // checked without copying them.
  bool ReadLevel(int L, uint32_t n);
  bool LoadLevel(int L, uint32_t n);  // ReadLevel when the level does not hold n
  // Whether level L, when this operation has read it already, is still of
  // the tree (with Red: no writer began since the operation started).
  bool Current(int L) const;
  // Starts an operation that walks: no level read in it yet, and none kept
  // when an index of the process has been written since they were read.
  void StartLevels();
  // True when someone else may have changed the file since this object last
  // read its header: another workstation (Red) or another object of the
  // process.
  bool Stale() const;
  idx::Node Level(int L) { return idx::Node(niveles_[L], longCve); }
  bool ReadHeader();
  // (Red) The header this object read or wrote last is the file's still: no
  // writer has begun since, as the sequence read at this operation's start
  // tells, and the last node and root read with it are the same.
  bool HeaderCurrent() const;
  // True when n is one of the nodes 1 ... last; with Red set the header is
  // read again first when n lies past the last node known.
  bool NodeInTree(uint32_t n);
  // Reads node n (checked against the header) into X_buff and checks its
  // count; with Red clear, a node already there is not read again.
  bool ReadNode(uint32_t n);
  bool WriteNode(uint32_t n, unsigned char* buf);
  // Reads node n into buf. With Red, between two even and equal readings of
  // the header's write sequence (vel_idx_node.h): a node read while another
  // process writes it may hold some of its old bytes and some of its new ones
  // (entries lost or twice). A sequence that stays odd for kEsperaMaxima is
  // a writer stopped halfway: the node is then taken as it is. seq, when
  // given, receives the even sequence the node was read between, or
  // kSinSecuencia.
  bool ReadWhole(uint32_t n, unsigned char* buf, uint64_t* seq = nullptr);
  bool ReadSeq(uint64_t* seq);
  static constexpr std::chrono::milliseconds kEsperaMaxima{200};
  // No sequence known (a writer never leaves it at this odd value for long).
  static constexpr uint64_t kSinSecuencia = UINT64_MAX;
  // With Red, the writes of one Alta or Baja go between an odd sequence and
  // the even one after it.
  void BeginWrites();
  void EndWrites();
  bool WriteSeq(uint64_t seq);
  idx::Header HeaderNow(uint32_t root) const { return idx::Header{ultimo, root, seq_}; }
  void SetCurrentKey(const unsigned char* key, int len);
  // RestPos of the saved key; *onEntry tells whether the position is on a live
  // entry rather than past the last one.
  short RestoreSaved(bool* onEntry);
  // Leaves the position past the last entry; false when the root cannot be read.
  bool PastTheLast();

  // Node n for a search: an inner node kept from an earlier search when the
  // tree cannot have changed since (kept tells; its buffer, not copied), else
  // ReadNode's X_buff; null when it cannot be read.
  unsigned char* ReadSearchNode(uint32_t n, int level, bool* kept);
  // Drops the kept inner nodes when any index was written in this process,
  // or (Red) when the header shows another root or last node.
  void CheckKeptNodes();

  idx::Node Buff() const { return idx::Node(X_buff, longCve); }

  char cveGrabada[VelFil::kMaxCve] = {};  // copied from the current key by GrabaStatus
  bool hayCveGrabada = false;
  uint32_t nodos[idx::kMaxLevels] = {};       // search path: node numbers
  uint32_t posiciones[idx::kMaxLevels] = {};  // entry at the current level; above it, child taken + 1
  uint32_t raiz = 0;
  uint32_t ultimo = 0;
  short nivel = -1;                           // current level; -1 = no position

 private:
  // How one step over the path ended: on an entry, past the last one, on a
  // node that cannot be read, or on a path that no longer matches the tree.
  enum class Paso { kEntrada, kFin, kFallo, kMovido };
  Paso StepPath(unsigned& reg, bool next, bool check);
  // The step after the tree changed under the path: searches the entry the
  // position stood on again and steps from it (from the first or last entry
  // when the walk had reached none yet).
  Paso Rejoin(unsigned& reg, bool next);
  // Puts the position before the first entry (next) or after the last one.
  bool StartOver(bool next);
  // The end of a walk: past the last entry, unless the root is no longer the
  // one the path started from (the tree grew a level above it).
  Paso End();
  bool PathStill(int desde, int hasta);
  // Whether entry e of a node is the entry the position stands on, and
  // whether a step may reach it after that one.
  bool IsRef(const idx::Node& b, int e) const;
  bool FollowsRef(const idx::Node& b, int e, bool next) const;
  void SetRef(const unsigned char* entry);

  int profundidad_ = 0;                       // levels on the path after Search
  int cuentas_[idx::kMaxLevels] = {};         // entry counts of the path's nodes
  uint64_t nodosArchivo_ = 0;                 // whole nodes in the file, header included
  uint64_t pasos_ = 0;                        // entries stepped since the walk started
  short dirPasos_ = -1;
  int maxEntradas_ = 0;                       // M, 0 for a key length that is refused
  // The nodes of the walk's path, one buffer a level: a step reads a node
  // only when it reaches it, not again when it comes back to it from below.
  alignas(64) unsigned char niveles_[idx::kMaxLevels][idx::kNodeSize];
  uint32_t nivelesNodo_[idx::kMaxLevels] = {};  // the node each level holds; 0 none
  uint64_t nivelesSeq_[idx::kMaxLevels] = {};   // (Red) the write sequence it was read at
  uint64_t seqAhora_ = kSinSecuencia;           // (Red) the sequence as this operation began
  idx::Header cabeceraAhora_;                   // (Red) and the header's fields read with it
  uint64_t seqVisto_ = kSinSecuencia;           // (Red) the last even reading of the sequence
  uint64_t nivelesWrites_ = 0;                // index writes of the process when they were read
  unsigned nivelesLeidos_ = 0;                // levels read in this operation (one bit a level)
  uint64_t vistoWrites_ = 0;                  // index writes of the process when the header was current
  uint64_t seq_ = 0;                          // the header's write sequence, as read or written
  bool escribiendo_ = false;                  // between BeginWrites and EndWrites (seq_ odd)
  bool puedeCambiar_ = false;                 // the path may be out of date in this operation
  // The last entry the position reached (key and record), and whether the
  // position stands on it still (enRef_) or before or after it.
  unsigned char refCve_[idx::kMaxKeyLen] = {};
  uint32_t refReg_ = 0;
  bool hayRef_ = false;
  bool enRef_ = false;
  bool copiaNiveles_ = false;                 // Search keeps the nodes it reads in the levels
  // Inner nodes kept for searches, node n in slot n % kKeptNodes. Their keys
  // and children change only when a node is split, which always adds a node
  // (the header's last node grows); record numbers may be cleared in place,
  // so with Red the entry a search ends on is read again. With Red, leaves
  // are kept too, and taken only as the walk takes its levels: while the
  // write sequence is the one they were read at and their entries are the
  // file's.
  // A node near the root, used by more searches, is not replaced by a deeper one.
  static constexpr int kKeptNodes = 256;
  struct KeptNode {
    uint32_t node = 0;  // 0: empty slot
    int level = 0;      // its depth on the search path
    uint64_t gen = 0;   // kept while keptGen_ has this value
    uint64_t seq = kSinSecuencia;  // a leaf: the sequence it was read at
    unsigned char b[idx::kNodeSize];
  };
  std::unique_ptr<KeptNode[]> kept_;
  uint64_t keptGen_ = 1;     // raised to drop every kept node at once
  uint64_t keptWrites_ = 0;  // index writes of the process when they were checked
  uint32_t keptRoot_ = 0;
  uint32_t keptLast_ = 0;
};

class VelIdxDup : public VelIdx {
 public:
  VelIdxDup(const char* name, short longCve);
  ~VelIdxDup() override;

  short TipoFile() override;                // 3
  // As VelIdx, then walks the entries with the saved key until the one with
  // the saved record number; when that entry is gone, the position stays on
  // the entry that follows the saved key's entries (or past the last).
  short RestPos() override;
};
