// Texts that look like the data of a Mexican business: people, companies,
// streets, neighbourhoods, towns, products. Windows-1252 bytes, as the
// records hold them. Every function draws from the caller's Azar, so the same
// seed gives the same texts.
#pragma once
#include <string>

#include "tools/gexgen/random.h"

namespace gexgen {

std::string NombrePersona(Azar& az);    // "Mar\xEDa Jos\xE9 Hern\xE1ndez L\xF3pez"
std::string NombreEmpresa(Azar& az);    // "Ferreter\xEDa La Casa Plaza, S.A. de C.V."
std::string Calle(Azar& az);            // "Av. Ju\xE1rez 1234"
std::string Colonia(Azar& az);
std::string Poblacion(Azar& az);        // "Guadalajara, Jal."
std::string Telefono(Azar& az);         // "(33) 3615-2204"
std::string Rfc(Azar& az, bool moral);  // "HELM680412AB3"
// A product description and its unit of measure.
std::string DescripcionProducto(Azar& az, std::string* unidad);
std::string Servicio(Azar& az);
std::string Observacion(Azar& az);

// The product lines: key and description.
struct Linea {
  const char* clave;
  const char* descripcion;
};
extern const Linea kLineas[];
extern const int kNumLineas;

}  // namespace gexgen
