// The company whose statistics cifras shows, opened as the statistics engine
// expects its host to: the application object with the program's resources;
// the base library's run data in the order of the export run (dictionary,
// system names, data folder, the company file list builder and the program's
// file list, the GEX configuration of company 1); the data folder and the
// company number from PalmGex.cfg of the working folder (DirDatos, Empresa)
// or from the options; the engine's globals (the system parameters with the
// folder of catalogues and definitions, which is the data folder, the user
// number of the catalogue's name, the host window and its message number)
// and the display masks.
#pragma once
#include <memory>
#include <string>

#include "platform/window.h"
#include "tools/cifras/opciones.h"

class VelApp;

namespace cifras {

class Compania {
 public:
  Compania();
  ~Compania();
  Compania(const Compania&) = delete;
  Compania& operator=(const Compania&) = delete;

  // False with the reason (Windows-1252) when the company cannot be opened.
  bool Abre(const Opciones& o, std::string* error);

  VelApp* App() const { return app_.get(); }
  // The data folder, ending with its separator.
  const std::string& CarpetaDatos() const { return datos_; }
  // The working folder, ending with its separator.
  const std::string& CarpetaTrabajo() const { return trabajo_; }
  short Empresa() const { return empresa_; }

 private:
  std::unique_ptr<VelApp> app_;
  plat::Hwnd ventana_ = nullptr;
  std::string datos_;
  std::string trabajo_;
  short empresa_ = 1;
};

}  // namespace cifras
