// The library's own engine.
#include "base/motor/motor_gex.h"

#include <stdlib.h>

#include <map>
#include <string>

#include "base/motor/sqlite_motor.h"
#include "platform/path.h"

namespace motor {
namespace {

class MotorGex final : public Motor {
 public:
  bool Inicia(const char*, const char*) override { return true; }
  void Termina() override { carpetas_.clear(); }
  bool TipoAlias(const char*, char*, std::size_t) override { return false; }
  short AbreBase(std::string_view nombre, bool porCarpeta, std::shared_ptr<Base>& out) override {
    out.reset();
    if (!porCarpeta) return kBaseDesconocida;
    // One database per folder, whatever spelling names it.
    bool hay = false;
    const std::string real = plat::ResolvePath(nombre.empty() ? std::string_view(".") : nombre, &hay);
    if (!hay) return kBaseDesconocida;
    char buf[4096];
    const char* r = ::realpath(real.c_str(), buf);
    if (!r) return kBaseDesconocida;
    const std::string clave(r);
    if (auto it = carpetas_.find(clave); it != carpetas_.end()) {
      out = it->second;
      return kOk;
    }
    const short res = AbreBaseSqlite(clave, out);
    if (res == kOk) carpetas_[clave] = out;
    return res;
  }

 private:
  std::map<std::string, std::shared_ptr<Base>> carpetas_;
};

}  // namespace

std::unique_ptr<Motor> CreaMotorPropio() { return std::make_unique<MotorGex>(); }

Motor& MotorPropio() {
  static MotorGex motor;
  return motor;
}

}  // namespace motor
