// VelIdx and VelIdxDup: the B-tree of a native index file.
//
// The search path holds, for each level from the root down, the node number
// and a position. At the current level (nivel) the position is the current
// entry (1 ... n; 0 is "before the first" and n + 1 "past the last", used
// when a walk starts and when a search falls past every key). At the levels
// above it the position is the child taken plus one: the walk comes back to
// entry p going forward, or to entry p - 1 going backward. So after Busca the
// path holds the entry where the search stopped (Bbinx) at every level, or
// n + 1 where the key was above every entry of the node.
#include "base/vel_idx.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

#include "platform/file_handle.h"

using idx::Node;

unsigned char VelIdx::X_buff[idx::kWorkSize];
short VelIdx::Prof = 0;

namespace {

// With Red clear nobody else writes the file, so a walk may reuse the node
// that X_buff already holds. This is whose node it is; null when unknown.
const VelIdx* g_buffOwner = nullptr;
uint32_t g_buffNode = 0;

void ForgetBuff() { g_buffOwner = nullptr; }

// Node writes of every index object of the process: a change of it makes
// every object drop the inner nodes it keeps.
uint64_t g_writes = 0;

// An odd write sequence that a writer left behind when it stopped halfway (a
// failed write of this process, or a wait that ran out): not waited for again.
uint64_t g_seqParada = 1;

constexpr ModoOpen kBitCrear = 0x100;

const unsigned char* U(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
unsigned char* U(char* p) { return reinterpret_cast<unsigned char*>(p); }

}  // namespace

VelIdx::VelIdx(const char* name, short k) : VelFil(name) {
  longCve = k;
  if (idx::ValidKeyLen(k)) maxEntradas_ = idx::MaxEntries(k);
}

VelIdx::~VelIdx() {
  if (g_buffOwner == this) ForgetBuff();
}

short VelIdx::LongReg() { return idx::kNodeSize; }
short VelIdx::TipoFile() { return kTipoIdx; }
char* VelIdx::RetCve() { return area; }

void VelIdx::GrabaStatus() {
  if (status != 0 || resRestaura != 0) return;
  posGrabada = GetU32le(U(X_aixx) + longCve);
  std::memcpy(cveGrabada, area, static_cast<size_t>(longCve));
  cveGrabada[longCve] = 0;
  hayCveGrabada = true;
}

short VelIdx::Abre(ModoOpen mode) {
  if (!idx::ValidKeyLen(longCve)) {
    status = 1;
    return status;
  }
  ForgetBuff();
  ++keptGen_;
  std::fill(std::begin(nivelesNodo_), std::end(nivelesNodo_), 0u);
  seqVisto_ = kSinSecuencia;  // the file opened may be another one under the name
  nodosArchivo_ = 0;
  short st = VelFil::Abre(mode);
  if (st != 0 || handle == 0) return st;
  if (mode & kBitCrear) {
    ++g_writes;
    std::memset(X_buff, 0, idx::kNodeSize);
    idx::EncodeHeader(X_buff, idx::Header{});
    if (Esc(0, X_buff) != 0) return Cierra(status ? status : 1);
  }
  if (!ReadHeader()) return Cierra(1);
  // A reopen after the library closed the file keeps the position, so that a
  // walk goes on where it was (changes by other objects come with status 3
  // and a search for the saved key).
  if (!EnRestaura()) nivel = -1;
  return status;
}

bool VelIdx::ReadHeader() {
  ForgetBuff();
  if (Lee(0, X_buff) != 0) return false;
  idx::Header h;
  if (!idx::DecodeHeader(X_buff, &h)) {
    Cierra(1);
    return false;
  }
  // The nodes the file really holds bound how long a walk can be; they are
  // counted again only when the tree has grown.
  if (h.last != ultimo || nodosArchivo_ == 0) {
    const long size = Seek(0, 4, 2);
    if (size < 0) return false;
    nodosArchivo_ = uint64_t(size) / idx::kNodeSize;
  }
  raiz = h.root;
  ultimo = h.last;
  if (!escribiendo_) seq_ = h.seq;
  vistoWrites_ = g_writes;
  return true;
}

bool VelIdx::HeaderCurrent() const {
  // A peer that does not keep the sequence changes the last node or the root
  // without it: those must be as they were too.
  return Red && !escribiendo_ && vistoWrites_ == g_writes && seqAhora_ != kSinSecuencia && seqAhora_ == seq_ &&
         cabeceraAhora_.last == ultimo && cabeceraAhora_.root == raiz;
}

inline bool VelIdx::NodeInTree(uint32_t n) {
  if (n > ultimo && Stale() && !ReadHeader()) return false;  // someone else grew the tree
  return n != 0 && n <= ultimo;
}

bool VelIdx::ReadWhole(uint32_t n, unsigned char* buf, uint64_t* seq) {
  if (seq) *seq = kSinSecuencia;
  if (!Red) return Lee(n, buf) == 0;
  if (!Restaura()) return false;
  using Clock = std::chrono::steady_clock;
  Clock::time_point since{};
  for (int t = 0;; ++t) {
    // The first attempt starts from the last reading of the sequence: when
    // the reading after the node is still that one, no writer began between
    // the two (the sequence only grows).
    uint64_t before = seqVisto_, after = 0;
    if ((t > 0 || before == kSinSecuencia) && !ReadSeq(&before)) return false;
    if (Lee(n, buf) != 0 || !ReadSeq(&after)) return false;
    if (before == after && before % 2 == 0) {
      if (seq) *seq = before;
      return true;
    }
    if (before == after && (before == g_seqParada || escribiendo_)) return true;
    if (before != after || t < 8) continue;
    // Odd and unchanged: a write in progress, or a writer stopped halfway.
    if (since == Clock::time_point{}) since = Clock::now();
    if (Clock::now() - since > kEsperaMaxima) {
      g_seqParada = before;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

bool VelIdx::ReadSeq(uint64_t* seq) {
  unsigned char b[8];
  plat::FileCause cause = plat::FileCause::kNone;
  if (plat::FileReadAt(handle, idx::kSeqOffset, b, sizeof b, &cause) != 8) return false;
  std::atomic_thread_fence(std::memory_order_acquire);
  *seq = GetU64le(b);
  seqVisto_ = *seq % 2 == 0 ? *seq : kSinSecuencia;
  return true;
}

bool VelIdx::WriteSeq(uint64_t seq) {
  unsigned char b[8];
  PutU64le(b, seq);
  plat::FileCause cause = plat::FileCause::kNone;
  std::atomic_thread_fence(std::memory_order_release);
  return plat::FileWriteAt(handle, idx::kSeqOffset, b, sizeof b, &cause) == 8;
}

void VelIdx::BeginWrites() {
  if (!Red || escribiendo_) return;
  seq_ += seq_ % 2 == 0 ? 1 : 2;
  escribiendo_ = true;
  WriteSeq(seq_);
}

void VelIdx::EndWrites() {
  if (!escribiendo_) return;
  escribiendo_ = false;
  if (!WriteSeq(seq_ + 1)) {
    g_seqParada = seq_;
    return;
  }
  ++seq_;
}

bool VelIdx::ReadNode(uint32_t n) {
  if (!NodeInTree(n)) return false;
  if (Red || g_buffOwner != this || g_buffNode != n) {
    ForgetBuff();
    if (!ReadWhole(n, X_buff)) return false;
    g_buffOwner = this;
    g_buffNode = n;
  }
  if (!Buff().CountValid()) {
    ForgetBuff();
    return false;
  }
  return true;
}

inline bool VelIdx::Stale() const { return Red || vistoWrites_ != g_writes; }

void VelIdx::StartLevels() {
  nivelesLeidos_ = 0;
  puedeCambiar_ = Stale();
  if (nivelesWrites_ != g_writes) {
    std::fill(std::begin(nivelesNodo_), std::end(nivelesNodo_), 0u);
    nivelesWrites_ = g_writes;
  }
  seqAhora_ = kSinSecuencia;
  if (!Red || escribiendo_) return;
  // The header's fields as far as the sequence, in one read.
  unsigned char h[idx::kSeqOffset + 8];
  plat::FileCause cause = plat::FileCause::kNone;
  if (plat::FileReadAt(handle, 0, h, sizeof h, &cause) != long(sizeof h) || !idx::DecodeHeader(h, &cabeceraAhora_)) {
    seqVisto_ = kSinSecuencia;
    return;
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  seqVisto_ = cabeceraAhora_.seq % 2 == 0 ? cabeceraAhora_.seq : kSinSecuencia;
  seqAhora_ = seqVisto_;
}

inline bool VelIdx::ReadLevel(int L, uint32_t n) {
  if (nivelesNodo_[L] == n && n != 0) {
    if (!Red || (nivelesLeidos_ & (1u << L))) return true;
    // No writer that keeps the sequence has begun since the node was read
    // whole, and the file's bytes are still the node's (a peer that does not
    // keep the sequence changes them without it): it is current. The bytes
    // past its last entry are never looked at.
    const auto used = size_t(idx::kEntryBase + Level(L).Count() * idx::EntrySize(longCve));
    if (seqAhora_ != kSinSecuencia && nivelesSeq_[L] == seqAhora_ &&
        plat::FileSameAt(handle, int64_t(n) * idx::kNodeSize, niveles_[L], used)) {
      nivelesLeidos_ |= 1u << L;
      return true;
    }
  }
  return LoadLevel(L, n);
}

// A level read earlier in this operation still stands for the tree when no
// writer that keeps the sequence has begun since the operation started.
// Otherwise a node below it read after a split may have been cut already,
// and the level, read before, would not name the new node that took the
// entries cut off: a step climbing to it reads it again first (PathStill).
inline bool VelIdx::Current(int L) const {
  return !Red || escribiendo_ || !(nivelesLeidos_ & (1u << L)) || seqVisto_ == seqAhora_;
}

bool VelIdx::LoadLevel(int L, uint32_t n) {
  nivelesNodo_[L] = 0;
  if (!NodeInTree(n)) return false;
  if (!Red && g_buffOwner == this && g_buffNode == n)
    std::memcpy(niveles_[L], X_buff, idx::kNodeSize);  // the node a search has just read
  else if (!ReadWhole(n, niveles_[L], &nivelesSeq_[L]))
    return false;
  if (!Level(L).CountValid()) return false;
  nivelesNodo_[L] = n;
  nivelesLeidos_ |= 1u << L;
  return true;
}

void VelIdx::CheckKeptNodes() {
  if (keptWrites_ != g_writes || keptRoot_ != raiz || keptLast_ != ultimo) ++keptGen_;
  keptWrites_ = g_writes;
  keptRoot_ = raiz;
  keptLast_ = ultimo;
}

unsigned char* VelIdx::ReadSearchNode(uint32_t n, int level, bool* kept) {
  *kept = false;
  if (kept_ && n != 0 && n <= ultimo) {
    KeptNode& g = kept_[n % kKeptNodes];
    if (g.node == n && g.gen == keptGen_) {
      if (g.seq == kSinSecuencia) {
        *kept = true;
        return g.b;
      }
      // A leaf, current as the walk's levels are (ReadLevel): the entry the
      // search ends on need not be read again.
      const auto used = size_t(idx::kEntryBase + idx::Node(g.b, longCve).Count() * idx::EntrySize(longCve));
      if (seqAhora_ != kSinSecuencia && g.seq == seqAhora_ &&
          plat::FileSameAt(handle, int64_t(n) * idx::kNodeSize, g.b, used))
        return g.b;
    }
  }
  if (!ReadNode(n)) return nullptr;
  // Inner nodes are kept; with Red, leaves too, with the even sequence they
  // were read at (ReadWhole left it as the last reading).
  const bool hoja = Buff().Child(0) == 0;
  if (!hoja || (Red && seqVisto_ != kSinSecuencia)) {
    if (!kept_) kept_.reset(new (std::nothrow) KeptNode[kKeptNodes]);
    KeptNode* g = kept_ ? &kept_[n % kKeptNodes] : nullptr;
    if (g && (g->gen != keptGen_ || g->level >= level)) {
      g->node = n;
      g->level = level;
      g->gen = keptGen_;
      g->seq = hoja ? seqVisto_ : kSinSecuencia;
      std::memcpy(g->b, X_buff, idx::kNodeSize);
    }
  }
  return X_buff;
}

bool VelIdx::WriteNode(uint32_t n, unsigned char* buf) {
  // This object's own writes leave its header current.
  if (vistoWrites_ == g_writes) ++vistoWrites_;
  ++g_writes;
  if (buf == X_buff || g_buffNode == n) ForgetBuff();
  if (Esc(n, buf) != 0) return false;
  if (buf == X_buff && n != 0) {
    g_buffOwner = this;
    g_buffNode = n;
  }
  return true;
}

inline void VelIdx::SetCurrentKey(const unsigned char* key, int len) {
  std::memmove(area, key, static_cast<size_t>(len));
  area[len] = 0;
}

void VelIdx::CpyCve(char* dst, const char* src, short n) const {
  std::memmove(dst, src, static_cast<size_t>(n >= 0 ? n : longCve));
}

int VelIdx::CmpCve(const char* a, const char* b) const {
  return std::memcmp(a, b, static_cast<size_t>(longCve));
}

char* VelIdx::XIzq(short i) const { return reinterpret_cast<char*>(Buff().IzqAt(i)); }
char* VelIdx::XDer(short i) const { return reinterpret_cast<char*>(Buff().DerAt(i)); }
char* VelIdx::XReg(short i) const { return reinterpret_cast<char*>(Buff().RegAt(i)); }
char* VelIdx::XCve(short i) const { return reinterpret_cast<char*>(Buff().Key(i)); }
short VelIdx::Bbinx(const char* key) const { return static_cast<short>(Buff().Bbinx(U(key))); }
void VelIdx::InsCve(short pos) const { Buff().InsCve(U(X_aixx), pos); }

// Walks from the root to a leaf. At each level the first entry not below the
// key is compared: equal notes a match (and goes on left, where earlier equal
// keys may lie), smaller makes it the candidate unless a match was noted,
// greater (every entry below the key) goes right. Answers 1 for a match, 2 for
// a candidate only, 0 when every key is below, -1 when the tree cannot be read.
int VelIdx::Search(const unsigned char* key, unsigned& reg) {
  const int k = longCve;
  int matchLevel = -1;
  int candLevel = -1;
  bool kept[idx::kMaxLevels] = {};
  CheckKeptNodes();
  reg = 0;
  Prof = -1;
  uint32_t n = raiz;
  if (raiz > ultimo) n = UINT32_MAX;  // an impossible root fails the first read
  while (n != 0) {
    unsigned char* nodo = ++Prof < idx::kMaxLevels ? ReadSearchNode(n, Prof, &kept[Prof]) : nullptr;
    if (nodo == nullptr) {
      nivel = -1;
      profundidad_ = 0;
      reg = 0;
      return -1;
    }
    const Node b(nodo, k);
    if (copiaNiveles_) {
      std::memcpy(niveles_[Prof], nodo, idx::kNodeSize);
      nivelesNodo_[Prof] = n;
      nivelesSeq_[Prof] = kSinSecuencia;
      nivelesLeidos_ |= 1u << Prof;
    }
    const int i = b.Bbinx(key);
    const int c = b.Cmp(key, i);
    nodos[Prof] = n;
    cuentas_[Prof] = b.Count();
    if (c > 0) {
      posiciones[Prof] = static_cast<uint32_t>(i + 1);
      n = b.Child(i);
      continue;
    }
    posiciones[Prof] = static_cast<uint32_t>(i);
    if (c == 0 || matchLevel < 0) {
      if (c == 0)
        matchLevel = Prof;
      else
        candLevel = Prof;
      reg = b.Reg(i);
      std::memcpy(X_aixx, b.Entry(i), static_cast<size_t>(idx::EntrySize(k)));
    }
    n = b.Child(i - 1);
  }
  profundidad_ = Prof + 1;
  // Another workstation may have cleared the record of the entry found in an
  // inner node kept from before: it is read again.
  const int found = matchLevel >= 0 ? matchLevel : candLevel;
  if (Red && found >= 0 && kept[found]) {
    const Node b = Buff();
    const int i = static_cast<int>(posiciones[found]);
    if (!ReadNode(nodos[found]) || i > b.Count() || b.Cmp(U(X_aixx), i) != 0) {
      // The node is not what was kept (a split of the other workstation not
      // yet in the header): the search again, all from the file.
      ++keptGen_;
      return Search(key, reg);
    }
    reg = b.Reg(i);
    std::memcpy(X_aixx, b.Entry(i), static_cast<size_t>(idx::EntrySize(k)));
  }
  if (found >= 0)
    SetRef(U(X_aixx));
  else
    hayRef_ = false;
  if (matchLevel >= 0) {
    nivel = static_cast<short>(matchLevel);
    return 1;
  }
  nivel = static_cast<short>(candLevel >= 0 ? candLevel : Prof);
  return candLevel >= 0 ? 2 : 0;
}

short VelIdx::Busca(const char* key, unsigned& reg) {
  reg = 0;
  if (!idx::ValidKeyLen(longCve) || !Restaura()) return 0;
  const int k = longCve;
  unsigned char cve[idx::kMaxKeyLen];
  std::memcpy(cve, key, static_cast<size_t>(k));
  constexpr int kMaxVueltas = 64;
  int r = -1;
  for (int vuelta = 0;; ++vuelta) {
    StartLevels();
    // A search that cannot be made is no missing key: status 1.
    if (puedeCambiar_ && !HeaderCurrent() && !ReadHeader()) {
      nivel = -1;
      status = 1;
      return 0;
    }
    pasos_ = 0;
    r = Search(cve, reg);
    // The path is of one tree when no writer that keeps the sequence began
    // while the search went down it (the last reading is the one it started
    // from). Otherwise a node may have been read before a split and its child
    // after it, cut to its left half: the search is made again on the tree
    // as it is then.
    if (r < 0 || !Red || escribiendo_ || seqVisto_ == seqAhora_ || vuelta == kMaxVueltas) break;
  }
  if (r < 0) {
    status = 1;
    return 0;
  }
  status = 0;
  SetCurrentKey(cve, k);
  PutU32le(U(X_aixx) + k, reg);
  GrabaStatus();
  if (r == 1 && reg != 0) return 1;
  if (r == 0 || reg != 0) return 0;
  // The entry found is a deleted one: the next live entry decides.
  dirPasos_ = 1;
  if (!Step(reg, true)) {
    reg = 0;
    return 0;
  }
  SetCurrentKey(U(X_aixx), k);
  GrabaStatus();
  return std::memcmp(X_aixx, cve, static_cast<size_t>(k)) == 0 ? 1 : 0;
}

short VelIdx::Mueve(unsigned& reg, short dir) {
  if (!idx::ValidKeyLen(longCve) || !Restaura()) return 0;
  const bool next = dir != 0;
  const short d = next ? 1 : 0;
  StartLevels();
  if (reg == 0 || nivel < 0) {
    const bool cabecera = !puedeCambiar_ || ReadHeader();
    if (!cabecera || !StartOver(next)) {
      // An empty tree ends the walk; a header or root that cannot be read
      // fails it.
      if (!cabecera || raiz != 0) status = 1;
      nivel = -1;
      reg = 0;
      return 0;
    }
    dirPasos_ = d;
  } else if (dirPasos_ != d) {
    pasos_ = 0;
    dirPasos_ = d;
  }
  unsigned r = 0;
  if (!Step(r, next)) {
    reg = 0;
    return 0;
  }
  reg = r;
  SetCurrentKey(U(X_aixx), longCve);
  GrabaStatus();
  return 1;
}

// Steps from the current position to the next (or previous) entry in key
// order until one with a record number is reached. At the end of the tree,
// or when it cannot be read, the position is dropped (nivel -1) and the
// answer is false. When another writer may have changed the tree, a step that
// finds its path no longer leading where it did searches its place again; a
// tree changing under every attempt ends the walk after kMaxVueltas of them.
bool VelIdx::Step(unsigned& reg, bool next) {
  constexpr int kMaxVueltas = 64;
  Paso p = StepPath(reg, next, true);
  for (int vueltas = 0; p == Paso::kMovido && vueltas < kMaxVueltas; ++vueltas) {
    // The steps of a search again do not count towards the walk's length.
    const uint64_t pasos = pasos_;
    pasos_ = 0;
    p = Rejoin(reg, next);
    pasos_ = pasos;
  }
  if (p == Paso::kEntrada) {
    SetRef(U(X_aixx));
    return true;
  }
  // Past the last entry the walk ends; a tree that cannot be read (a
  // damaged node, a cycle) or never holds still fails it.
  if (p != Paso::kFin) status = 1;
  nivel = -1;
  hayRef_ = false;
  return false;
}

// One step over the path. Each node of the path is read into the buffer of
// its level, at most once in an operation (Mueve and Busca start one with
// StartLevels). When the tree may have changed (puedeCambiar_), the step
// checks, with the nodes as they are now, that the position still stands on
// its entry, that every node it climbs to still has the node it comes from
// as the child it took, that the root is still the one the path started from
// and, with check, that every entry it reaches follows the one it stood on
// in the walk's direction; otherwise the answer is kMovido.
VelIdx::Paso VelIdx::StepPath(unsigned& reg, bool next, bool check) {
  const int k = longCve;
  // How many steps the tree can hold: more is a loop in a damaged tree.
  auto longest = [this]() {
    return std::min<uint64_t>(ultimo, nodosArchivo_ ? nodosArchivo_ - 1 : 0) * uint64_t(maxEntradas_);
  };
  uint64_t limit = longest();
  const bool vigila = puedeCambiar_;
  // The node of level L still has the node below it as the child taken.
  auto leads = [this](const Node& u, int L) {
    const uint32_t p = posiciones[L];
    return p >= 1 && p - 1 <= uint32_t(u.Count()) && u.Child(int(p - 1)) == nodos[L + 1];
  };
  int L = nivel;
  if (L < 0 || L >= idx::kMaxLevels) return Paso::kFallo;
  bool first = true;
  for (;;) {
    if (!ReadLevel(L, nodos[L])) return Paso::kFallo;
    Node b = Level(L);
    int n = b.Count();
    cuentas_[L] = n;
    if (first) {
      first = false;
      if (vigila && check && hayRef_ && enRef_ && !IsRef(b, int(posiciones[L]))) return Paso::kMovido;
    }
    int e = static_cast<int>(std::min<uint32_t>(posiciones[L], uint32_t(n + 1)));
    if (next) {
      if (e <= n && b.Child(e) != 0) {
        // Down the subtree right of entry e to its first entry.
        posiciones[L] = static_cast<uint32_t>(e + 1);
        uint32_t c = b.Child(e);
        do {
          if (++L >= idx::kMaxLevels || !ReadLevel(L, c)) return Paso::kFallo;
          const Node d = Level(L);
          nodos[L] = c;
          cuentas_[L] = d.Count();
          posiciones[L] = 1;
          c = d.Child(0);
        } while (c != 0);
        e = 1;
      } else if (e < n) {
        posiciones[L] = static_cast<uint32_t>(++e);
      } else {
        // Node used up: up to the first level whose subtree was left of an entry.
        for (;;) {
          if (--L < 0) return End();
          if (vigila && !Current(L) && !PathStill(L, L + 1)) return Paso::kMovido;
          if (!ReadLevel(L, nodos[L])) return Paso::kFallo;
          const Node u = Level(L);
          cuentas_[L] = u.Count();
          if (vigila && !leads(u, L)) return Paso::kMovido;
          if (posiciones[L] <= uint32_t(cuentas_[L])) break;
        }
        e = static_cast<int>(posiciones[L]);
      }
    } else {
      if (e >= 1 && b.Child(e - 1) != 0) {
        // Down the subtree left of entry e to its last entry.
        posiciones[L] = static_cast<uint32_t>(e);
        const int desde = L;
        uint32_t c = b.Child(e - 1);
        for (;;) {
          if (++L >= idx::kMaxLevels || !ReadLevel(L, c)) return Paso::kFallo;
          const Node d = Level(L);
          nodos[L] = c;
          n = d.Count();
          cuentas_[L] = n;
          c = d.Child(n);
          if (c == 0) break;
          posiciones[L] = static_cast<uint32_t>(n + 1);
        }
        posiciones[L] = static_cast<uint32_t>(n);
        e = n;
        if (vigila && !PathStill(desde, L)) return Paso::kMovido;
      } else if (e > 1) {
        posiciones[L] = static_cast<uint32_t>(--e);
      } else {
        // Node used up: up to the first level whose subtree was right of an entry.
        for (;;) {
          if (--L < 0) return End();
          if (!vigila && posiciones[L] <= 1) continue;
          if (vigila && !Current(L) && !PathStill(L, L + 1)) return Paso::kMovido;
          if (!ReadLevel(L, nodos[L])) return Paso::kFallo;
          const Node u = Level(L);
          cuentas_[L] = u.Count();
          if (vigila && !leads(u, L)) return Paso::kMovido;
          const uint32_t p = std::min<uint32_t>(posiciones[L], uint32_t(cuentas_[L] + 1));
          if (p > 1) {
            posiciones[L] = p - 1;
            break;
          }
        }
        e = static_cast<int>(posiciones[L]);
      }
    }
    nivel = static_cast<short>(L);
    if (++pasos_ > limit) {
      // Unless the tree has grown since the walk began.
      if (!vigila || !ReadHeader() || pasos_ > longest()) return Paso::kFallo;
      limit = longest();
    }
    const Node f = Level(L);
    if (vigila && check && hayRef_ && !FollowsRef(f, e, next)) return Paso::kMovido;
    if (f.Reg(e) != 0) {
      // The first entry of a walk from an end comes from a root that must
      // still be the tree's: a root split halfway leaves the old root cut.
      if (vigila && !hayRef_ && !(ReadHeader() && raiz == nodos[0])) return Paso::kMovido;
      reg = f.Reg(e);
      std::memcpy(X_aixx, f.Entry(e), static_cast<size_t>(idx::EntrySize(k)));
      return Paso::kEntrada;
    }
  }
}

// A split going on while a step went down to the last entry of a subtree may
// have cut the node it reached after it read the node above: the entries cut
// off would be stepped over. So the nodes it went through, from level desde
// to the one above hasta, must be as the file holds them now, and a walk from
// the end must still have started from the root.
bool VelIdx::PathStill(int desde, int hasta) {
  unsigned char ahora[idx::kNodeSize];
  for (int l = desde; l < hasta; ++l)
    if (!ReadWhole(nodos[l], ahora) || std::memcmp(ahora, niveles_[l], idx::kNodeSize) != 0) return false;
  if (desde == 0 && !hayRef_) return ReadHeader() && raiz == nodos[0];
  return true;
}

VelIdx::Paso VelIdx::End() {
  if (!puedeCambiar_) return Paso::kFin;
  if (!ReadHeader()) return Paso::kFallo;
  return raiz == nodos[0] ? Paso::kFin : Paso::kMovido;
}

// Entries with one key may be several even in a VelIdx (a live one beside
// deleted ones): the record tells them apart.
bool VelIdx::IsRef(const Node& b, int e) const {
  if (e < 1 || e > b.Count() || idx::CmpKeys(b.Key(e), refCve_, longCve) != 0) return false;
  // A record cleared since (Baja) leaves the entry where it was.
  return b.Reg(e) == refReg_ || b.Reg(e) == 0;
}

bool VelIdx::FollowsRef(const Node& b, int e, bool next) const {
  const int c = idx::CmpKeys(b.Key(e), refCve_, longCve);
  if (c == 0) return refReg_ == 0 || b.Reg(e) != refReg_;
  return next ? c > 0 : c < 0;
}

void VelIdx::SetRef(const unsigned char* entry) {
  std::memcpy(refCve_, entry, size_t(longCve));
  refReg_ = GetU32le(entry + longCve);
  hayRef_ = enRef_ = true;
}

bool VelIdx::StartOver(bool next) {
  nivel = -1;
  hayRef_ = false;
  pasos_ = 0;
  if (raiz == 0 || !ReadLevel(0, raiz)) return false;
  const int n = Level(0).Count();
  nodos[0] = raiz;
  cuentas_[0] = n;
  posiciones[0] = next ? 0 : static_cast<uint32_t>(n + 1);
  nivel = 0;
  return true;
}

// The entry the position stood on (refCve_, refReg_) is searched again from
// the root as the file is now. A VelIdx steps on from the entry with its key;
// a VelIdxDup looks for its record among the entries with its key. When the
// entry is gone, a walk forward goes on with the first entry after its key,
// a walk back with the last one before it.
VelIdx::Paso VelIdx::Rejoin(unsigned& reg, bool next) {
  // Every node is read from the file again: the levels, and the inner nodes
  // kept for searches, which a split half written may have left out of date
  // with a header that already counts its new nodes.
  std::fill(std::begin(nivelesNodo_), std::end(nivelesNodo_), 0u);
  nivelesLeidos_ = 0;
  ++keptGen_;
  puedeCambiar_ = true;
  // The levels read from here on are checked against the sequence as it is now.
  uint64_t ahora = 0;
  if (Red && !escribiendo_ && ReadSeq(&ahora)) seqAhora_ = seqVisto_;
  if (!ReadHeader()) return Paso::kFallo;
  if (!hayRef_) {
    // No entry reached yet: the walk starts again from its end.
    if (raiz == 0) return Paso::kFin;
    return StartOver(next) ? StepPath(reg, next, true) : Paso::kFallo;
  }
  const int k = longCve;
  unsigned char cve[idx::kMaxKeyLen];
  std::memcpy(cve, refCve_, size_t(k));
  const uint32_t want = refReg_;
  const bool dup = TipoFile() == kTipoIdxDup;
  // The path to the first entry not below the key: a step forward from
  // before it reaches it, a step back from it the last entry below the key.
  // Entries never leave the tree (Baja only clears their record), so in a
  // VelIdx a search that does not meet the key met a tree halfway through a
  // split: it is not taken.
  auto seek = [&](bool forward) {
    unsigned r = 0;
    copiaNiveles_ = true;
    const int hallada = Search(cve, r);
    copiaNiveles_ = false;
    // The nodes the search went through must still be as it read them, from
    // a root that is still the tree's (a split halfway may have cut a node
    // it reached after it read the node above).
    const bool ok = hallada >= 0 && profundidad_ > 0 && (dup || hallada == 1) &&
                    PathStill(0, profundidad_ - 1) && ReadHeader() && raiz == nodos[0];
    std::memcpy(refCve_, cve, size_t(k));
    refReg_ = want;
    hayRef_ = true;
    enRef_ = false;
    if (!ok) return false;
    nivel = static_cast<short>(profundidad_ - 1);
    // The step starts from the nodes as the search read them (kept in the
    // levels): a leaf read again may have moved its entries since, and the
    // position would not match.
    if (forward) --posiciones[nivel];
    return true;
  };
  auto back = [&]() { return seek(false) ? StepPath(reg, false, true) : Paso::kMovido; };
  if (!dup && !next) return back();
  if (!seek(true)) return Paso::kMovido;
  for (;;) {
    const Paso p = StepPath(reg, true, false);
    if (p == Paso::kMovido) {
      seek(true);  // keeps the entry to search for the next attempt
      return p;
    }
    if (p != Paso::kEntrada) return next || p != Paso::kFin ? p : back();
    const int c = std::memcmp(X_aixx, cve, size_t(k));
    if (c < 0) {
      // Below the key: the tree changed again while it was searched.
      seek(true);
      return Paso::kMovido;
    }
    if (c > 0) return next ? p : back();  // the entry is gone
    if (want == 0) {
      if (next) return p;  // a live entry where a deleted one was found
      continue;
    }
    if (!dup || reg == want) {
      SetRef(U(X_aixx));
      return StepPath(reg, next, true);
    }
  }
}

short VelIdx::Alta(const char* key, unsigned reg) {
  if (!idx::ValidKeyLen(longCve) || !Restaura()) return 0;
  const int k = longCve;
  const int m = idx::MaxEntries(k);
  unsigned char cve[idx::kMaxKeyLen];
  std::memcpy(cve, key, static_cast<size_t>(k));
  if (Stale() && !ReadHeader()) return 0;
  // The search of an insertion stops where the key goes, deleted entry or not.
  unsigned found = 0;
  const int r = Search(cve, found);
  if (r < 0) return 0;
  if (r == 1 && found != 0 && TipoFile() != kTipoIdxDup) return 0;

  // A tree at its deepest level whose path is full everywhere would grow a
  // level more than a search can follow; refuse before writing anything.
  const int depth = profundidad_;
  if (depth >= idx::kMaxLevels &&
      std::all_of(cuentas_, cuentas_ + depth, [m](int c) { return c >= m; }))
    return 0;
  if (ultimo > UINT32_MAX - uint32_t(depth + 1)) return 0;
  // New nodes go right after the last one; a header that names nodes the
  // file does not hold would place them far beyond its end.
  if (ultimo >= nodosArchivo_) return 0;

  auto fail = [this]() {
    EndWrites();
    nivel = -1;
    ReadHeader();
    return short{0};
  };
  BeginWrites();
  std::memcpy(X_aixx, cve, static_cast<size_t>(k));
  PutU32le(U(X_aixx) + k, reg);
  PutU32le(U(X_aixx) + k + 4, 0);
  Node b = Buff();
  unsigned char other[idx::kWorkSize];
  // Writes go in an order that loses no entry when the process stops between
  // two of them: first the new nodes (beyond the last node, so nothing reaches
  // them yet), then the header that counts them, then the node that takes the
  // last separator (it makes the new nodes reachable), and only then, from the
  // top down, the old nodes cut to their left halves; until those are written
  // the old nodes still hold every entry. A write that fails on the way puts
  // back what was written before it: the old nodes as they were, the old
  // root, and the new nodes emptied, so that the tree is the one before.
  unsigned char mitades[idx::kMaxLevels][idx::kNodeSize];  // split nodes: their left halves
  unsigned char antes[idx::kMaxLevels][idx::kNodeSize];    // the nodes of the path as they were read
  uint32_t nuevos[idx::kMaxLevels + 1];
  int numNuevos = 0;
  const uint32_t raizAntes = raiz;
  int superior = -1;   // level of the node that took the entry without splitting; -1 new root
  bool grown = false;  // a node was added
  bool moved = false;  // entries moved between nodes: the path is stale
  for (int l = depth - 1;; --l) {
    if (l < 0) {
      // New root: the entry in hand, with the old root on its left.
      const uint32_t n = ultimo + 1;
      std::memset(X_buff, 0, idx::kNodeSize);
      b.SetChild(0, raiz);
      b.InsCve(U(X_aixx), 1);
      if (!WriteNode(n, X_buff)) return fail();
      nuevos[numNuevos++] = n;
      ultimo = n;
      raiz = n;
      nodosArchivo_ = std::max<uint64_t>(nodosArchivo_, n + 1);
      grown = true;
      if (depth > 0) moved = true;
      break;
    }
    if (!ReadNode(nodos[l])) return fail();
    std::memcpy(antes[l], X_buff, idx::kNodeSize);
    const int pos = static_cast<int>(posiciones[l]);
    if (pos < 1 || pos > b.Count() + 1) return fail();
    b.InsCve(U(X_aixx), pos);
    if (b.Count() > m) {
      const uint32_t n = ultimo + 1;
      Node right(other, k);
      std::memset(other, 0, idx::kNodeSize);
      b.Split(right, n, U(X_aixx));
      if (!WriteNode(n, other)) return fail();
      nuevos[numNuevos++] = n;
      ultimo = n;
      nodosArchivo_ = std::max<uint64_t>(nodosArchivo_, n + 1);
      grown = moved = true;
      std::memcpy(mitades[l], X_buff, idx::kNodeSize);
      ForgetBuff();  // X_buff no longer holds the node as the file does
      continue;
    }
    superior = l;
    cuentas_[l] = b.Count();
    break;
  }
  if (grown) {
    std::memset(other, 0, idx::kNodeSize);
    idx::EncodeHeader(other, HeaderNow(raiz));
    if (!WriteNode(0, other)) return fail();
  }
  // Puts back the nodes of the levels first ... last - 1 (from the bottom up,
  // so that every entry stays reachable on the way), then the old root, and
  // empties the new nodes.
  auto deshaz = [&](int first, int last) {
    for (int l = last - 1; l >= first; --l) WriteNode(nodos[l], antes[l]);
    if (raiz != raizAntes) {
      std::memset(other, 0, idx::kNodeSize);
      idx::EncodeHeader(other, HeaderNow(raizAntes));
      WriteNode(0, other);
    }
    std::memset(other, 0, idx::kNodeSize);
    for (int i = 0; i < numNuevos; ++i) WriteNode(nuevos[i], other);
    return fail();
  };
  const int primero = superior >= 0 ? superior : 0;
  if (superior >= 0 && !WriteNode(nodos[superior], X_buff)) return deshaz(primero, primero);
  for (int l = superior + 1; l < depth; ++l)
    if (!WriteNode(nodos[l], mitades[l])) return deshaz(primero, l);

  // Leave the position on the new entry: it is where the search stopped,
  // unless nodes were split, then the search finds it again (a new entry goes
  // before every other entry with its key).
  if (moved) {
    unsigned again = 0;
    if (Search(cve, again) < 0) nivel = -1;
  } else if (depth == 0) {
    nodos[0] = raiz;
    posiciones[0] = 1;
    cuentas_[0] = 1;
    nivel = 0;
  } else {
    nivel = static_cast<short>(depth - 1);
  }
  SetCurrentKey(cve, k);
  std::memcpy(X_aixx, cve, static_cast<size_t>(k));
  PutU32le(U(X_aixx) + k, reg);
  PutU32le(U(X_aixx) + k + 4, 0);
  SetRef(U(X_aixx));
  hayRef_ = nivel >= 0;
  EndWrites();
  Notifica(3);
  GrabaStatus();
  return 1;
}

short VelIdx::Baja(const char* key, unsigned reg) {
  if (reg == 0 || !idx::ValidKeyLen(longCve) || !Restaura()) return 0;
  const int k = longCve;
  unsigned char cve[idx::kMaxKeyLen];
  std::memcpy(cve, key, static_cast<size_t>(k));
  unsigned r = 0;
  if (!Busca(reinterpret_cast<const char*>(cve), r)) return 0;
  while (r != reg) {
    if (!Step(r, true) || std::memcmp(X_aixx, cve, static_cast<size_t>(k)) != 0) return 0;
  }
  Node b = Buff();
  const uint32_t n = nodos[nivel];
  const int e = static_cast<int>(posiciones[nivel]);
  if (!ReadNode(n) || e < 1 || e > b.Count() || b.Reg(e) != reg) return 0;
  b.SetReg(e, 0);
  BeginWrites();
  const bool written = WriteNode(n, X_buff);
  EndWrites();
  if (!written) return 0;
  SetCurrentKey(cve, k);
  GrabaStatus();
  return 1;
}

short VelIdx::RestPos() {
  bool onEntry;
  return RestoreSaved(&onEntry);
}

short VelIdx::RestoreSaved(bool* onEntry) {
  *onEntry = false;
  // Another object may have grown the tree since this one last read it.
  nivel = -1;
  if (!ReadHeader()) {
    status = 1;
    return status;
  }
  if (!hayCveGrabada) {
    status = 0;
    return status;
  }
  unsigned r = 0;
  if (Busca(cveGrabada, r) || r != 0) {
    *onEntry = true;
    status = 0;
    return status;
  }
  // No live entry at or after the saved key: the position was at the end, or
  // its entry and all after it were deleted since.
  status = PastTheLast() ? 0 : 1;
  return status;
}

bool VelIdx::PastTheLast() {
  nivel = -1;
  hayRef_ = false;
  if (raiz == 0) return true;
  if (!ReadNode(raiz)) return false;
  const int n = Buff().Count();
  nodos[0] = raiz;
  cuentas_[0] = n;
  posiciones[0] = static_cast<uint32_t>(n + 1);
  nivel = 0;
  pasos_ = 0;
  return true;
}

VelIdxDup::VelIdxDup(const char* name, short k) : VelIdx(name, k) {}
VelIdxDup::~VelIdxDup() = default;
short VelIdxDup::TipoFile() { return kTipoIdxDup; }

short VelIdxDup::RestPos() {
  const unsigned want = posGrabada;
  const bool hadKey = hayCveGrabada;
  char cve[VelFil::kMaxCve];
  std::memcpy(cve, cveGrabada, sizeof cve);
  bool onEntry;
  if (RestoreSaved(&onEntry) != 0 || !hadKey || !onEntry) return status;
  const int k = longCve;
  unsigned r = GetU32le(U(X_aixx) + k);
  while (r != want) {
    if (!Step(r, true)) {
      status = PastTheLast() ? 0 : 1;
      return status;
    }
    // The saved entry is gone: the position stays on the entry after its key.
    if (std::memcmp(X_aixx, cve, static_cast<size_t>(k)) != 0) break;
  }
  SetCurrentKey(U(X_aixx), k);
  return status;
}
