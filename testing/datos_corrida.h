// The library-wide run data of BaseLib (data folder, program folder,
// configuration file, company and user, today's date, system names, the
// company file list), saved when a test changes them and put back when it
// ends, so that one test never leaves its company behind for the next. The
// dictionary is not part of it: a test that loads it unloads it.
#pragma once
#include <cstring>

#include "base/base_lib.h"

class DatosCorridaGuardados {
 public:
  DatosCorridaGuardados()
      : subdir_(BaseLib::subdir),
        numEmp_(BaseLib::num_emp),
        empDat_(BaseLib::EmpDat),
        usrDat_(BaseLib::UsrDat),
        numUsr_(BaseLib::num_usr),
        fchoy_(BaseLib::fchoy),
        gexArch_(BaseLib::GexArch) {
    std::memcpy(subdirExe_, BaseLib::SubdirExe, sizeof subdirExe_);
    std::memcpy(archIni_, BaseLib::ArchIni, sizeof archIni_);
    std::memcpy(nomSistema_, BaseLib::NomSistema, sizeof nomSistema_);
    std::memcpy(nomArch_, BaseLib::NomArch, sizeof nomArch_);
    std::memcpy(sisPrefer_, BaseLib::SisPrefer, sizeof sisPrefer_);
    std::memcpy(preSist_, BaseLib::PreSist, sizeof preSist_);
  }
  ~DatosCorridaGuardados() {
    BaseLib::subdir = subdir_;
    BaseLib::num_emp = numEmp_;
    BaseLib::EmpDat = empDat_;
    BaseLib::UsrDat = usrDat_;
    BaseLib::num_usr = numUsr_;
    BaseLib::fchoy = fchoy_;
    BaseLib::GexArch = gexArch_;
    std::memcpy(BaseLib::SubdirExe, subdirExe_, sizeof subdirExe_);
    std::memcpy(BaseLib::ArchIni, archIni_, sizeof archIni_);
    std::memcpy(BaseLib::NomSistema, nomSistema_, sizeof nomSistema_);
    std::memcpy(BaseLib::NomArch, nomArch_, sizeof nomArch_);
    std::memcpy(BaseLib::SisPrefer, sisPrefer_, sizeof sisPrefer_);
    std::memcpy(BaseLib::PreSist, preSist_, sizeof preSist_);
  }
  DatosCorridaGuardados(const DatosCorridaGuardados&) = delete;
  DatosCorridaGuardados& operator=(const DatosCorridaGuardados&) = delete;

 private:
  char* subdir_;
  short numEmp_;
  short empDat_;
  short usrDat_;
  short numUsr_;
  fech fchoy_;
  VelLstVelFil* gexArch_;
  char subdirExe_[sizeof BaseLib::SubdirExe];
  char archIni_[sizeof BaseLib::ArchIni];
  char nomSistema_[sizeof BaseLib::NomSistema];
  char nomArch_[sizeof BaseLib::NomArch];
  char sisPrefer_[sizeof BaseLib::SisPrefer];
  char preSist_[sizeof BaseLib::PreSist];
};
