// Walks a native index file from its root, recording its shape and every
// place where it breaks the rules of the format (base/vel_idx_node.h).
#include "base/idx_check.h"

#include <array>
#include <cstring>

#include "base/vel_fil.h"
#include "base/vel_idx_node.h"

namespace idx {

namespace {

std::string UltimoFuera(uint64_t last, uint64_t usable) {
  return "cabecera: \xFAltimo nodo " + std::to_string(last) + " pero el archivo tiene los nodos 1 ... " +
         std::to_string(usable);
}

std::string Cortado(uint64_t trailing) {
  return std::to_string(trailing) + " bytes tras el \xFAltimo nodo completo";
}

// The file read node by node, without the checks of VelIdx (which would
// refuse to open a damaged file rather than show it).
class NodeFile : public VelFil {
 public:
  explicit NodeFile(const std::string& path) : VelFil(path.c_str()) {}
  short LongReg() override { return idx::kNodeSize; }
  bool ReadNode(uint64_t n, unsigned char* buf) { return Lee(static_cast<unsigned>(n), buf) == 0; }
};

class Checker {
 public:
  Checker(NodeFile& f, int k, IdxReport& r, const EntryFn& fn) : f_(f), k_(k), r_(r), fn_(fn) {}

  void Run() {
    // Nodes past the end of the file cannot be read; the header may not name them.
    usable_ = std::min<uint64_t>(r_.last, r_.fileNodes ? r_.fileNodes - 1 : 0);
    if (r_.last > usable_) Error(UltimoFuera(r_.last, usable_));
    seen_.assign(usable_ + 1, false);
    if (r_.root > r_.last) {
      Error("cabecera: ra\xEDz " + std::to_string(r_.root) + " fuera de 1 ... " + std::to_string(r_.last));
    } else if (r_.root != 0) {
      Visit(r_.root, 0, nullptr);
    }
    Unreachable();
  }

 private:
  void Error(std::string s) { r_.errors.push_back(std::move(s)); }
  std::string N(uint64_t n) { return "nodo " + std::to_string(n) + ": "; }

  // In-order walk of the subtree at node n, depth 0 at the root. from names
  // the parent for messages.
  void Visit(uint32_t n, int depth, const char* from) {
    if (depth >= idx::kMaxLevels) {
      Error(N(n) + "m\xE1s de " + std::to_string(idx::kMaxLevels) + " niveles de profundidad");
      return;
    }
    if (n == 0 || n > usable_) {
      Error(std::string(from ? from : "la cabecera") + " nombra el nodo " + std::to_string(n) +
            ", fuera de 1 ... " + std::to_string(usable_));
      return;
    }
    if (seen_[n]) {
      Error(N(n) + "alcanzado por segunda vez");
      return;
    }
    seen_[n] = true;
    std::array<unsigned char, idx::kWorkSize> buf{};
    if (!f_.ReadNode(n, buf.data())) {
      Error(N(n) + "no se puede leer");
      return;
    }
    idx::Node node(buf.data(), k_);
    if (!node.CountValid()) {
      Error(N(n) + "cuenta " + std::to_string(node.Count()) + " fuera de 1 ... " + std::to_string(node.Max()));
      return;
    }
    if (r_.levels.size() <= size_t(depth)) r_.levels.resize(size_t(depth) + 1);
    r_.levels[size_t(depth)].nodes++;
    r_.levels[size_t(depth)].entries += uint64_t(node.Count());
    const bool leaf = node.Child(0) == 0;
    int zero = 0;
    for (int c = 0; c <= node.Count(); ++c) zero += node.Child(c) == 0;
    if (zero != 0 && zero != node.Count() + 1) Error(N(n) + "le faltan algunos hijos y otros no");
    if (leaf) {
      if (leafDepth_ < 0) leafDepth_ = depth;
      if (depth != leafDepth_)
        Error(N(n) + "hoja en el nivel " + std::to_string(depth + 1) + ", las dem\xE1s en el " + std::to_string(leafDepth_ + 1));
    }
    const std::string self = "el nodo " + std::to_string(n);
    for (int i = 1; i <= node.Count(); ++i) {
      if (node.Child(i - 1) != 0) Visit(node.Child(i - 1), depth + 1, self.c_str());
      Entry(n, node.Key(i), node.Reg(i));
    }
    if (node.Child(node.Count()) != 0) Visit(node.Child(node.Count()), depth + 1, self.c_str());
  }

  void Entry(uint32_t n, const unsigned char* key, uint32_t rec) {
    if (havePrev_ && std::memcmp(prev_.data(), key, size_t(k_)) > 0 && ++outOfOrder_ <= 10)
      Error(N(n) + "clave fuera de orden tras la entrada anterior del recorrido");
    std::memcpy(prev_.data(), key, size_t(k_));
    havePrev_ = true;
    if (rec == 0) {
      r_.deleted++;
    } else {
      r_.live++;
    }
    if (fn_) fn_(key, rec, n);
  }

  // Every node not reached from the root: its live entries are lost to searches.
  void Unreachable() {
    std::array<unsigned char, idx::kWorkSize> buf{};
    for (uint64_t n = 1; n <= usable_; ++n) {
      if (seen_[n]) continue;
      r_.unreachableNodes++;
      if (!f_.ReadNode(n, buf.data())) continue;
      idx::Node node(buf.data(), k_);
      if (!node.CountValid()) continue;
      for (int i = 1; i <= node.Count(); ++i) r_.unreachableLive += node.Reg(i) != 0;
    }
    if (r_.unreachableLive != 0)
      Error(std::to_string(r_.unreachableLive) + " entradas vivas en " + std::to_string(r_.unreachableNodes) +
            " nodos que no se alcanzan desde la ra\xEDz");
  }

  NodeFile& f_;
  const int k_;
  IdxReport& r_;
  const EntryFn& fn_;
  uint64_t usable_ = 0;
  std::vector<bool> seen_;
  int leafDepth_ = -1;
  std::array<unsigned char, idx::kMaxKeyLen> prev_{};
  bool havePrev_ = false;
  int outOfOrder_ = 0;
};

}  // namespace

namespace {

// Opens the file and reads its header into r (opened, markerOk, last, root,
// fileNodes, trailing). False when it cannot be read; the file is then closed.
bool ReadHeader(NodeFile& f, int k, IdxReport& r) {
  if (!idx::ValidKeyLen(k) || f.Abre(VelFil::ModoSoloLeer) != 0 || f.GetHandle() == 0) return false;
  const long size = f.Seek(0, 4, 2);
  std::array<unsigned char, idx::kWorkSize> head{};
  if (size < idx::kNodeSize || !f.ReadNode(0, head.data())) {
    f.Cierra(0);
    return false;
  }
  r.opened = true;
  r.fileNodes = uint64_t(size) / idx::kNodeSize;
  r.trailing = uint64_t(size) % idx::kNodeSize;
  idx::Header h;
  r.markerOk = idx::DecodeHeader(head.data(), &h);
  r.last = GetU32le(head.data());
  r.root = GetU32le(head.data() + 4);
  if (!r.markerOk) r.errors.push_back("cabecera: la marca no es 0x0300");
  return true;
}

// Bytes after the last whole node are damage when the header counts them as
// a node; past the tree they are what an addition that could not write its
// new node whole (a full disk) leaves, which the next new node overwrites.
void CheckTrailing(IdxReport& r) {
  if (r.trailing != 0 && r.last >= r.fileNodes) r.errors.push_back(Cortado(r.trailing));
}

}  // namespace

IdxReport CheckIndex(const std::string& path, int k, const EntryFn& onEntry) {
  IdxReport r;
  NodeFile f(path);
  if (!ReadHeader(f, k, r)) return r;
  if (r.markerOk) Checker(f, k, r, onEntry).Run();
  CheckTrailing(r);
  f.Cierra(0);
  return r;
}

std::string HallazgoTamano(uint32_t last, uint64_t size) {
  const uint64_t nodes = size / idx::kNodeSize;
  const uint64_t usable = nodes ? nodes - 1 : 0;
  if (last > usable) return UltimoFuera(last, usable);
  return {};
}

IdxReport CheckIndexHeader(const std::string& path, int k) {
  IdxReport r;
  NodeFile f(path);
  if (!ReadHeader(f, k, r)) return r;
  if (r.markerOk) {
    const uint64_t usable = r.fileNodes ? r.fileNodes - 1 : 0;
    if (r.last > usable)
      r.errors.push_back(UltimoFuera(r.last, usable));
    else if (r.root > r.last)
      r.errors.push_back("cabecera: ra\xEDz " + std::to_string(r.root) + " fuera de 1 ... " +
                         std::to_string(r.last));
  }
  CheckTrailing(r);
  f.Cierra(0);
  return r;
}

}  // namespace idx
