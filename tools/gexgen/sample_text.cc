/*
 * Makes up the names, addresses, phone numbers, tax ids and product texts of the sample company by
 * drawing from fixed word lists. Each function takes the caller's Azar by reference and moves its
 * state on, so the texts depend on the seed and on all draws made before. Adding a list entry, or
 * adding, dropping or reordering a draw, therefore changes what a given seed yields from there on.
 * The accented letters are single Windows-1252 bytes, and the strings are returned in that
 * encoding.
 */
#include "tools/gexgen/sample_text.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

namespace gexgen {
namespace {

using Lista = std::span<const char* const>;

// A \x escape takes in every hex digit that follows it, so a letter from a to f right after an
// accented one is written as an escape too: "Mar\xED\x61" is María, while "\xEDa" would be read as
// one number too large for a char. Keep to this when adding words to any of these lists.
constexpr const char* kNombres[] = {
    "Mar\xED\x61", "Jos\xE9", "Juan", "Guadalupe", "Francisco", "Ver\xF3nica", "Ra\xFAl", "Luc\xED\x61",
    "Jes\xFAs", "Ana", "Miguel \xC1ngel", "Sof\xED\x61", "Jos\xE9 Luis", "Roc\xEDo", "Sa\xFAl",
    "In\xE9s", "Ram\xF3n", "M\xF3nica", "Andr\xE9s", "Concepci\xF3n", "H\xE9\x63tor", "Beatriz",
    "Ernesto", "Patricia", "\xD3scar", "Elena", "Joaqu\xEDn", "Adri\xE1n", "Mart\xEDn", "Luz Mar\xED\x61"};
constexpr const char* kApellidos[] = {
    "Hern\xE1ndez", "Garc\xED\x61", "Mart\xEDnez", "L\xF3pez", "Gonz\xE1lez", "P\xE9rez",
    "Rodr\xEDguez", "S\xE1nchez", "Ram\xEDrez", "Cruz", "Flores", "G\xF3mez", "Morales",
    "V\xE1zquez", "Jim\xE9nez", "Reyes", "D\xED\x61z", "Torres", "Guti\xE9rrez", "Ru\xEDz", "Mendoza",
    "Aguilar", "Ortiz", "Casta\xF1\x65\x64\x61", "Ib\xE1\xF1\x65z", "Nu\xF1\x65z", "Pe\xF1\x61",
    "Rosas", "Salda\xF1\x61", "Vel\xE1zquez", "Pliego", "Casas"};
constexpr const char* kGiros[] = {
    "Ferreter\xED\x61", "Abarrotes", "Papeler\xED\x61", "Distribuidora", "Comercializadora",
    "Materiales", "Refaccionaria", "Farmacia", "Tlapaler\xED\x61", "Importadora", "Grupo",
    "Servicios Industriales", "Panader\xED\x61", "Carnicer\xED\x61", "Muebler\xED\x61", "Electr\xF3nica"};
constexpr const char* kNombresComerciales[] = {
    "La Casa Plaza", "El Sol", "La Esperanza", "San Jos\xE9", "Del Baj\xEDo", "Monta\xF1\x61",
    "La Perla", "Del Norte", "El \xC1guila", "Santa Luc\xED\x61", "La Palma", "Cuauht\xE9moc",
    "Los Pinos", "El Faro", "Hidalgo", "Uni\xF3n", "La Cima", "Torres", "Casa Blanca",
    "El Mirador"};
// Each entry brings its own leading comma or space, so NombreEmpresa adds none; the empty one
// leaves the name without a suffix.
constexpr const char* kSociedades[] = {", S.A. de C.V.", ", S. de R.L.", ", S.C.", " y Asociados",
                                       " Hermanos", ""};
constexpr const char* kCalles[] = {
    "Av. Ju\xE1rez", "Calle Hidalgo", "Av. Revoluci\xF3n", "Morelos", "Av. Insurgentes",
    "Calzada del Ej\xE9rcito", "Calle 5 de Mayo", "Blvd. L\xE1zaro C\xE1rdenas", "Pino Su\xE1rez",
    "Av. de la Paz", "Privada Ocampo", "Guerrero", "Av. Constituci\xF3n", "Allende",
    "Callej\xF3n del Beso", "Perif\xE9rico Sur"};
constexpr const char* kColonias[] = {
    "Centro", "Del Valle", "Roma Norte", "Americana", "Chapultepec", "San Benito", "Las \xC1guilas",
    "Jardines del Bosque", "Obrera", "La Ca\xF1\x61\x64\x61", "Providencia", "Santa Mar\xED\x61",
    "Lomas de San \xC1ngel", "El Retiro"};
constexpr const char* kPoblaciones[] = {
    "M\xE9xico, D.F.", "Guadalajara, Jal.", "Monterrey, N.L.", "Puebla, Pue.", "Le\xF3n, Gto.",
    "Quer\xE9taro, Qro.", "M\xE9rida, Yuc.", "Toluca, M\xE9x.", "San Luis Potos\xED, S.L.P.",
    "Morelia, Mich.", "Aguascalientes, Ags.", "Oaxaca, Oax.", "Culiac\xE1n, Sin.",
    "Zacatecas, Zac."};
// Area codes of two or three digits; Telefono picks its number format by their length.
constexpr const char* kLadas[] = {"55", "33", "81", "222", "477", "442", "999", "722"};

// Keeps name and unit together, so that one draw settles both and a product cannot get another's
// unit.
struct Articulo {
  const char* nombre;
  const char* unidad;
};
constexpr Articulo kArticulos[] = {
    {"Tornillo de acero", "PZ"}, {"Clavo para madera", "KG"}, {"Cemento gris", "BT"},
    {"Pintura vin\xEDlica", "LT"}, {"Cable el\xE9\x63trico", "MT"}, {"Tuber\xED\x61 de cobre", "MT"},
    {"Llave de paso", "PZ"}, {"Brocha de cerda", "PZ"}, {"Papel bond", "PQ"},
    {"Cuaderno profesional", "PZ"}, {"Caf\xE9 de Chiapas", "KG"}, {"Az\xFA\x63\x61r est\xE1ndar", "KG"},
    {"Aceite comestible", "LT"}, {"Frijol negro", "KG"}, {"Martillo de u\xF1\x61", "PZ"},
    {"Foco ahorrador", "PZ"}, {"Manguera reforzada", "MT"}, {"Lija de agua", "PZ"},
    {"Pegamento blanco", "LT"}, {"Cinta de aislar", "PZ"}};
constexpr const char* kMedidas[] = {"1/4\"", "1/2\"", "3/4\"", "1\"", "chico", "mediano",
                                    "grande", "19 l", "50 kg", "100 m", "rojo", "azul"};
constexpr const char* kServicios[] = {"Servicio de instalaci\xF3n", "Flete local", "Mano de obra",
                                      "Reparaci\xF3n de equipo", "Mantenimiento preventivo",
                                      "Asesor\xED\x61 t\xE9\x63nica"};
constexpr const char* kObservaciones[] = {
    "Entregar por la ma\xF1\x61na", "Cliente puntual", "Pide factura a fin de mes",
    "Revisar cr\xE9\x64ito", "Descuento por volumen", "Llamar antes de enviar",
    "Env\xEDo por paqueter\xED\x61", "Pago con cheque", "Atenci\xF3n: se\xF1or Dom\xEDnguez"};

// N is deduced from the array, so a list can grow without a count to update. The index runs from 0
// to N - 1, for kLadas 0 to 7, and the reference stays valid because the lists are static.
template <class T, std::size_t N>
const T& Uno(Azar& az, const T (&lista)[N]) {
  return lista[az.Hasta(static_cast<long>(N))];
}

char Letra(Azar& az) { return static_cast<char>('A' + az.Hasta(26)); }

}  // namespace

// Unlike the lists above, this table and its count lie outside the unnamed namespace. The count is
// computed from the array, so a new line needs no second change.
const Linea kLineas[] = {
    {"FER", "Ferreter\xED\x61"},      {"PIN", "Pinturas"},        {"ELE", "Material el\xE9\x63trico"},
    {"PLO", "Plomer\xED\x61"},        {"PAP", "Papeler\xED\x61"},    {"ABA", "Abarrotes"},
    {"CON", "Construcci\xF3n"},    {"HER", "Herramientas"},    {"SER", "Servicios"},
    {"KIT", "Paquetes y kits"}};
const int kNumLineas = static_cast<int>(std::size(kLineas));

// A given name and two surnames. Both surnames come from the same list in separate draws, so they
// can be equal, as in "Juan Cruz Cruz".
std::string NombrePersona(Azar& az) {
  std::string s = Uno(az, kNombres);
  s += ' ';
  s += Uno(az, kApellidos);
  s += ' ';
  s += Uno(az, kApellidos);
  return s;
}

std::string NombreEmpresa(Azar& az) {
  std::string s = Uno(az, kGiros);
  s += ' ';
  // Only the chosen branch draws, so a company name takes four draws either way: trade, this
  // chance, second part and suffix. About 30 in 100 names carry a surname here.
  s += az.Pct(30) ? Uno(az, kApellidos) : Uno(az, kNombresComerciales);
  s += Uno(az, kSociedades);
  return s;
}

std::string Calle(Azar& az) {
  char num[24];
  // The house number is drawn before the street although it is printed after it.
  std::snprintf(num, sizeof num, " %ld", az.Entre(1, 3999));
  std::string s = Uno(az, kCalles);
  s += num;
  // The second chance is drawn only when the first succeeds, so an address uses three or four
  // draws; about one in ten ends in " Int. 4" and as many in " Local B".
  if (az.Pct(20)) s += az.Pct(50) ? " Int. 4" : " Local B";
  return s;
}

// Neighbourhood, town and area code are independent draws, so those of one customer need not
// belong together.
std::string Colonia(Azar& az) { return Uno(az, kColonias); }
std::string Poblacion(Azar& az) { return Uno(az, kPoblaciones); }

std::string Telefono(Azar& az) {
  const char* lada = Uno(az, kLadas);
  char s[64];
  // Both formats come to ten digits: 2 + 4 + 4 or 3 + 3 + 4. The middle group starts at 1000 or
  // 100 and so has no leading zero, while the last is padded: 55, 1234 and 7 give "(55)
  // 1234-0007".
  if (std::string_view(lada).size() == 2)
    std::snprintf(s, sizeof s, "(%s) %04ld-%04ld", lada, az.Entre(1000, 9999), az.Hasta(10000));
  else
    std::snprintf(s, sizeof s, "(%s) %03ld-%04ld", lada, az.Entre(100, 999), az.Hasta(10000));
  return s;
}

// Three letters when moral, else four, then a date as yymmdd and three closing characters: 12 or
// 13 in all, such as "ABC850214K7P". The closing characters are random too, not computed from the
// rest.
std::string Rfc(Azar& az, bool moral) {
  std::string s;
  for (int i = 0; i < (moral ? 3 : 4); ++i) s += Letra(az);
  char fecha[64];
  // Days stop at 28 so that the date exists in every month, February included.
  std::snprintf(fecha, sizeof fecha, "%02ld%02ld%02ld", az.Entre(40, 99), az.Entre(1, 12), az.Entre(1, 28));
  s += fecha;
  s += Letra(az);
  s += static_cast<char>('0' + az.Hasta(10));
  s += Letra(az);
  return s;
}

// unidad must not be null; it receives the unit of the article that the returned text names.
std::string DescripcionProducto(Azar& az, std::string* unidad) {
  const Articulo& a = Uno(az, kArticulos);
  *unidad = a.unidad;
  std::string s = a.nombre;
  s += ' ';
  // The size is drawn without regard to the article, so odd pairs such as "Cemento gris azul" can
  // come up.
  s += Uno(az, kMedidas);
  return s;
}

std::string Servicio(Azar& az) { return Uno(az, kServicios); }
std::string Observacion(Azar& az) { return Uno(az, kObservaciones); }

}  // namespace gexgen
