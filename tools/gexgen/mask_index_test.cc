// The mask indexes of a generated company hold, for every customer, supplier
// and product, exactly the distinct phonetic codes of its name or
// description, each followed by the record's number in 7 digits.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "testing/datos_corrida.h"
#include "testing/test_dir.h"
#include "resources/program_resources.h"
#include "tools/gexgen/company.h"
#include "company/fonetico.h"
#include "tools/gexgen/record_layout.h"

namespace gexgen {
namespace {

// Builds a small company in a temporary folder and compares its phonetic indexes with codes
// computed afresh from the stored records. The fixture loads the dictionary, then generates the
// catalogues; the test walks each index once, groups the codes by record number, and then reads
// the data file record by record. Teardown destroys the company, which closes its files, before
// the dictionary is unloaded.
class MaskIndex : public testing::Test {
 protected:
  void SetUp() override {
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("gexgen", nullptr, nullptr, "", 0);
    std::snprintf(subdir_, sizeof subdir_, "%s/", dir_.path().c_str());
    guardados_ = std::make_unique<DatosCorridaGuardados>();
    BaseLib::subdir = subdir_;
    BaseLib::num_emp = 1;
    // The folder and company number are set by now, and the dictionary must be loaded before
    // Company creates files named from it.
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
    company_ = std::make_unique<Company>(1, 5);
    GeneraCatalogos(*company_);
  }
  void TearDown() override {
    company_.reset();
    BaseLib::UnLoadFileDescription();
    guardados_.reset();
  }

  TestDir dir_;
  char subdir_[kLongSubdir] = {};
  std::unique_ptr<DatosCorridaGuardados> guardados_;
  std::unique_ptr<VelApp> app_;
  std::unique_ptr<Company> company_;
};

TEST_F(MaskIndex, HoldsTheDistinctCodesOfEveryNameWithItsRecordNumber) {
  struct Caso {
    short archivo, mascara;
    const char* campo;
  };
  for (const Caso x : {Caso{arch::kClie, ind::kClim, "Nombre"}, Caso{arch::kProv, ind::kProm, "Nombre"},
                       Caso{arch::kInve, ind::kInvm, "Descr"}}) {
    std::map<unsigned, std::set<std::string>> enIndice;
    VelIdx* idx = company_->files.Indice(x.mascara);
    unsigned reg = 0;
    // Each step moves to the next key and leaves its record number in reg; record 12 must have a
    // key ending in 0000012.
    while (idx->Mueve(reg, 1)) {
      const std::string clave(idx->RetCve(), 11);
      char num[16];
      std::snprintf(num, sizeof num, "%07u", reg);
      EXPECT_EQ(clave.substr(4), num);
      enIndice[reg].insert(clave.substr(0, 4));
    }
    const RecordLayout l(DescripcionDe(x.archivo));
    const Campo campo = l.Buscar(x.campo);
    VelDat* dat = company_->files.Datos(x.archivo);
    std::vector<char> rec(static_cast<std::size_t>(dat->LongReg()));
    // Record 0 is the control record, whose first four bytes hold the record count, little-endian;
    // data records start at 1.
    ASSERT_EQ(dat->Lee(0, rec.data()), 0);
    const std::uint32_t n = GetU32le(reinterpret_cast<unsigned char*>(rec.data()));
    ASSERT_GT(n, 0u);
    for (unsigned r = 1; r <= n; ++r) {
      ASSERT_EQ(dat->Lee(r, rec.data()), 0);
      const std::string_view texto = GetTexto(rec.data(), campo);
      char codigos[kMaxCodigos][kLonCodigo + 1];
      const int k = CodigosTexto(texto, codigos);
      const std::set<std::string> esperados(codigos, codigos + k);
      // A record without keys gets an empty set here, so missing codes show up as a difference.
      EXPECT_EQ(enIndice[r], esperados) << x.archivo << ":" << r << " " << texto;
    }
  }
}

}  // namespace
}  // namespace gexgen
