// The export run driver.
#include "palm/export_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/base_lib.h"
#include "base/disk_files.h"
#include "base/vel_app.h"
#include "base/vel_lst_vel_fil.h"
#include "palm/informe_corrida.h"
#include "palm/my_c_consulta.h"
#include "palm/run_lock.h"
#include "palm/run_state.h"
#include "platform/file_error.h"
#include "platform/folder.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "query/lst_arch.h"
#include "company/lst_vel_fil.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* kSection = "Archivos";
constexpr std::int16_t kModoExporta = 3;
constexpr short kDiccionario = gexres::kDictionaryId;
static_assert(kFolderSize == kLongSubdir);
constexpr int kEntrySize = 20;  // Consulta<i>: 19 characters
// A folder value is read with one byte more than it may hold, so that a
// longer value shows as one that fills the buffer.
constexpr int kFolderRead = static_cast<int>(kFolderSize) + 1;

EjecutaConsultaFn g_ejecuta = EjecutaMyCConsulta;

// Reads a folder value; 0 when the key gives no text, -1 when the value is
// longer than a folder may be.
int ReadFolder(const char* key, char* out, const std::string& cfg) {
  char buf[kFolderRead];
  int n = GetPrivateProfileString(kSection, key, "", buf, sizeof buf, cfg.c_str());
  if (n <= 0) return 0;
  if (n >= static_cast<int>(kFolderSize)) {
    Informe.NoInicia(cfg + ": " + key + " demasiado largo (m\xE1s de 254 caracteres); no se exporta nada");
    return -1;
  }
  std::memcpy(out, buf, static_cast<std::size_t>(n) + 1);
  return n;
}

// True when the folder value names an existing folder (either separator at
// its end).
bool EsCarpeta(const char* carpeta) {
  plat::EntryInfo info;
  return plat::PathInfo(carpeta, &info) && info.folder;
}

// The leading decimal number of a profile value, kept in 16 bits.
std::int16_t Short(const char* text) { return static_cast<std::int16_t>(std::atol(text)); }

}  // namespace

ParamPalm::ParamPalm(const char* cfg) {
  std::memset(archCfg, 0, sizeof archCfg);
  std::memset(consulta, 0, sizeof consulta);
  std::snprintf(archCfg, sizeof archCfg, "%s", cfg ? cfg : "");
}

void SetEjecutaConsulta(EjecutaConsultaFn run) { g_ejecuta = run; }

char* CurrentFolder(char* buffer, std::size_t size) {
  plat::CopyFits(buffer, size, plat::CurrentFolder());
  return buffer;
}

bool EsArchConsulta(const char* nombre) {
  if (!nombre) return false;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  if (std::strlen(nombre) < 3 || up(nombre[0]) != 'G' || up(nombre[1]) != 'E' || up(nombre[2]) != 'X')
    return false;
  const char* dot = std::strchr(nombre, '.');
  return dot && up(dot[1]) == 'C';
}

const char* PreparaSistema(const char* archCfg) {
  BaseLib::EmpDat = 56;
  BaseLib::TotArchs = 60;
  bool diccionario = BaseLib::LoadFileDescription(kDiccionario);
  if (!diccionario)
    Informe.NoInicia("no se puede cargar el diccionario de archivos (recurso 32235); no se exporta nada");
  std::snprintf(BaseLib::NomSistema, sizeof BaseLib::NomSistema, "%s", "GEXWEB 32 BITS 2.0");
  std::snprintf(BaseLib::SisPrefer, sizeof BaseLib::SisPrefer, "%s", "TESTPrefer");
  std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "%s", "GEXWIN.INI");
  std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "%s", "GEXW32");
  char here[kFolderSize];
  CurrentFolder(here, sizeof here);
  std::memcpy(DirDatos, here, sizeof DirDatos);

  // The GEX configuration is read from RutaGexwin, or from the working folder.
  std::string cfg = std::string(here) + archCfg;
  if (ReadFolder("RutaGexwin", BaseLib::SubdirExe, cfg) <= 0)
    std::memcpy(BaseLib::SubdirExe, here, sizeof here);
  else if (!EsCarpeta(BaseLib::SubdirExe))
    Informe.NoInicia(std::string("RutaGexwin ") + BaseLib::SubdirExe +
                     ": la carpeta de GEX no existe; no se exporta nada");
  BaseLib::subdir = DirDatos;
  SetCreaLstArch(CreaLstArch);

  // The program's own list of company files: none wanted.
  static const short kNinguno[] = {VelLstVelFil::kFinLista};
  delete BaseLib::GexArch;
  BaseLib::GexArch = new LstVelFil(kNinguno);

  BaseLib::num_emp = 1;
  // Without a dictionary there is no file to configure.
  if (diccionario) BaseLib::LoadConfig();
  std::memcpy(BaseLib::SubdirExe, here, sizeof here);
  return BaseLib::SubdirExe;
}

int ExportaConsultas(ParamPalm& param, plat::Hwnd tray) {
  RunLock lock;
  const RunLock::Result toma = lock.Acquire();
  const int causa = errno;
  if (toma != RunLock::Result::kAcquired) {
    if (toma == RunLock::Result::kBusy)
      Informe.Ocupada("Ya hay una exportaci\xF3n corriendo en esta carpeta; no se inicia otra.");
    else
      Informe.NoInicia(std::string("No se puede crear gexpalm.lck en esta carpeta (") + plat::TextoErrno(causa) +
                       "); no se inicia la exportaci\xF3n.");
    plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
    return 0;
  }
  Bandeja = tray;
  const char* exe = PreparaSistema(param.archCfg);
  std::string cfg = std::string(exe) + "\\" + param.archCfg;
  // A run from cron waits for nobody: without the configuration, or without
  // NumCons, there is nothing to run and the program ends.
  if (!plat::Exists(cfg)) {
    Informe.NoInicia(std::string(exe) + param.archCfg + ": no existe; no se exporta nada");
    plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
    return 0;
  }
  if (ReadFolder("DirDatos", DirDatos, cfg) < 0) {
    plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
    return 0;
  }
  char buf[32];
  if (GetPrivateProfileString(kSection, "NumCons", "", buf, sizeof buf, cfg.c_str()) <= 0) {
    Informe.NoInicia(std::string(exe) + param.archCfg +
                     ": falta NumCons en [Archivos]; no se exporta nada");
    plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
    return 0;
  }
  // A data folder that does not exist fails every query the same way: said
  // once, before the first.
  if (plat::EndsWithSep(DirDatos) && !EsCarpeta(DirDatos)) {
    Informe.NoInicia(std::string("DirDatos ") + DirDatos +
                     ": la carpeta de datos no existe; no se exporta nada");
    plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
    return 1;
  }
  // The dictionary and the GEX folder were said by the preparation.
  if (Informe.Codigo() == InformeCorrida::kNoInicia) {
    plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
    return 1;
  }

  long total = std::atol(buf);
  Continua = 1;
  bool reported = false;
  for (long i = 1; i <= total && Continua; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "Consulta%ld", i);
    char previous[sizeof param.consulta];
    std::memcpy(previous, param.consulta, sizeof previous);
    GetPrivateProfileString(kSection, key, previous, param.consulta, kEntrySize, cfg.c_str());

    if (GetPrivateProfileString(kSection, "MaxReg", "0", buf, sizeof buf, cfg.c_str()) > 0)
      MaxReg = Short(buf);
    if (char* comma = std::strchr(param.consulta, ',')) {
      *comma = '\0';
      MaxReg = Short(comma + 1);
    }
    if (GetPrivateProfileString(kSection, "Empresa", "1", buf, sizeof buf, cfg.c_str()) > 0)
      BaseLib::num_emp = Short(buf);
    GetPrivateProfileString(kSection, "Usuario", "", Usuario, sizeof Usuario, cfg.c_str());

    Informe.Consulta(i, param.consulta);
    if (!EsArchConsulta(param.consulta)) {
      // A statistic definition (.E01) listed by mistake, or an empty entry:
      // no query to run, and no failure.
      Informe.Aviso(param.consulta[0] ? "no es el nombre de una definici\xF3n de consulta; se omite"
                                      : "entrada vac\xED" "a; se omite");
      continue;
    }
    std::string file = std::string(DirDatos) + param.consulta;
    if (!u_existe_prog(file.c_str())) {
      Informe.Fallo(plat::SysPath(file) + ": no existe");
      continue;
    }
    if (!g_ejecuta) {
      if (!reported) plat::Diag("gexpalm: no hay ejecuci\xF3n de consultas registrada");
      reported = true;
      continue;
    }
    Informe.Corre();
    g_ejecuta(GetVelApplication(), param.consulta, kModoExporta);
    // A query whose files cannot be opened ends the run: the queries left are said.
    if (!Continua && i < total && Informe.Codigo() != InformeCorrida::kDetenida)
      Informe.Linea("no se corren las consultas " + std::to_string(i + 1) + " a " + std::to_string(total) +
                    ": la exportaci\xF3n se detiene tras la Consulta" + std::to_string(i));
  }
  plat::PostMessage(tray, plat::WM_DESTROY, 0, 0);
  return 1;
}
