// Dates laid into a component mask.
#include <cstdio>
#include <cstring>

#include "base/fech.h"
#include "base/months.h"
#include "query/vel_fto.h"

namespace {

// The literal is split because a hex escape takes in every hex digit that follows, and "bad" would
// count as such.
constexpr char kSabado[] = "S\xE1" "bado";
// Sunday first.
constexpr const char* kDias[7] = {"Domingo", "Lunes",   "Martes", "Mi\xE9rcoles",
                                  "Jueves",  "Viernes", kSabado};

bool Empieza(const char* s, const char* comp) {
  return std::strncmp(s, comp, std::strlen(comp)) == 0;
}

// Day of the week of a date (0 Sunday); 1 January 1930, day 1, was a Wednesday.
int DiaSemana(int dia, int mes, int anio) {
  fech f;
  f.dia = static_cast<signed char>(dia);
  f.mes = static_cast<signed char>(mes < 1 ? 1 : (mes > 12 ? 12 : mes));
  // The caller passes years 1951 to 2050, so the offset from 1900 is 51 to 150 and fits an
  // unsigned char.
  f.anio = static_cast<unsigned char>(anio - 1900);
  const int32_t n = u_fecha_dia(f);
  // Day 1 gives (1 + 2) % 7 = 3, Wednesday in kDias. Adding 7 before the second remainder keeps
  // the index in 0..6 for negative day numbers.
  return static_cast<int>(((n + 2) % 7 + 7) % 7);
}

}  // namespace

VelFtoFec::VelFtoFec(const char* masc) : VelFto(masc) {}

short VelFtoFec::FtoMasc(const char* in, char* out) {
  if (out == nullptr) return -1;
  out[0] = '\0';
  if (in == nullptr || lonMasc_ == 0) return -1;
  int dia = 0, mes = 0, anio = 0;
  if (std::sscanf(in, "%2d%2d%2d", &dia, &mes, &anio) != 3) dia = mes = anio = 0;
  // "%2d" also accepts a sign, so a field such as "-5" can give a negative year.
  if (anio < 0 || anio > 99) anio = 0;
  // Only the month names use this bounded number; "mm" prints the month as it was read.
  const int mes_nombre = mes < 0 ? 0 : (mes > 14 ? 14 : mes);
  const int siglo = anio < 51 ? 2000 : 1900;

  char* o = out;
  // Longer components are tested before their own beginnings: with "mm" first, "mmm" would leave a
  // stray "m". Each branch moves m past what it matched and o to the new NUL. "311251" through
  // "dd/mm/aaaa" gives "31/12/1951", as 51 is the first year of the 1900s.
  for (const char* m = masc_; *m != '\0';) {
    if (Empieza(m, "aaaa")) {
      o += std::sprintf(o, "%d", siglo + anio);
      m += 4;
    } else if (Empieza(m, "mmm")) {
      o += std::sprintf(o, "%s", GetUNombreMes(static_cast<short>(mes_nombre), 1, 'E'));
      m += 3;
    } else if (Empieza(m, " M ")) {
      o += std::sprintf(o, " %s ", GetUNombreMes(static_cast<short>(mes_nombre), 2, 'E'));
      m += 3;
    } else if (Empieza(m, " N ")) {
      // The blanks around N belong to the component and are not written, unlike those around M.
      o += std::sprintf(o, "%s", kDias[DiaSemana(dia, mes, siglo + anio)]);
      m += 3;
    } else if (Empieza(m, "dd")) {
      o += std::sprintf(o, "%2.2d", dia);
      m += 2;
    } else if (Empieza(m, "0d")) {
      o += std::sprintf(o, "%02d", dia);
      m += 2;
    } else if (Empieza(m, "mm")) {
      o += std::sprintf(o, "%02d", mes);
      m += 2;
    } else if (Empieza(m, "aa")) {
      o += std::sprintf(o, "%02d", anio);
      m += 2;
    } else {
      *o++ = *m++;
      *o = '\0';
    }
  }
  return 1;
}
