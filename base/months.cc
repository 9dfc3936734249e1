// Month lengths and month names.
#include "base/months.h"

namespace {

constexpr char kDiasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Running sums of kDiasMes before each month: index 2 (March) is 31 + 28 = 59, with no leap day.
constexpr int16_t kDiasAntes[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The four lists share this length, so one range check in GetUNombreMes serves whichever is
// chosen.
constexpr int kNombres = 15;

// Index: 0 invalid, 1-12 the months, 13 adjustment period, 14 whole year.
constexpr const char* kEspCorto[kNombres] = {
    "Inv", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul",
    "Ago", "Sep", "Oct", "Nov", "Dic", "Ajt", "A\xF1o"};
constexpr const char* kEspLargo[kNombres] = {
    "Inv\xE1lido", "Enero",   "Febrero",   "Marzo",     "Abril",
    "Mayo",        "Junio",   "Julio",     "Agosto",    "Septiembre",
    "Octubre",     "Noviembre", "Diciembre", "Ajuste",  "Anual"};
constexpr const char* kIngCorto[kNombres] = {
    "Inv", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
    "Aug", "Sep", "Oct", "Nov", "Dec", "Agr", "Ann"};
constexpr const char* kIngLargo[kNombres] = {
    "Invalid", "January", "February", "March",    "April",
    "May",     "June",    "July",     "August",   "September",
    "October", "November", "December", "Agreement", "Annual"};

}  // namespace

// The index is the month less one, so August is 7; the range test comes before the table is read.
char GetUDiaPorMes(int16_t i) { return i >= 0 && i < 12 ? kDiasMes[i] : 31; }

int16_t GetUDiaAccMes(int16_t i) {
  if (i < 0) i = 0;
  if (i > 11) i = 11;
  return kDiasAntes[i];
}

const char* GetUNombreMes(int16_t mes, int16_t forma, char idioma) {
  // Month 13 passes unchanged while 99 becomes 14. With the next line this keeps mes within 0-14,
  // the valid indexes of every list.
  if (mes > 13) mes = 14;
  if (mes < 0) mes = 0;
  const char* const* lista;
  if (idioma == 'E')
    lista = forma == 1 ? kEspCorto : kEspLargo;
  else
    lista = forma == 1 ? kIngCorto : kIngLargo;
  return lista[mes];
}
