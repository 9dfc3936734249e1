// pdbdump: shows a Palm database written by gexpalm.
//
//   pdbdump FILE.pdb [--html] [--check]
//
// Without options: the header, the categories, the fields (label, type,
// length) and the rows as an aligned table. --html writes the same as an HTML
// page with a table, numbers right-aligned. --check only validates the
// structure: "FILE: correcto" on standard output and exit 0, or the fault on
// standard error and exit 1. A resource database (.prc, such as the viewer
// queued with the databases) shows its header and its resources: type, id,
// offset and size. A malformed file always exits 1. Texts are Windows-1252 in
// the file and shown as UTF-8; control characters inside values show as \n,
// \t or \xNN.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/html_text.h"
#include "palm/pdb_reader.h"
#include "platform/file_error.h"
#include "platform/message.h"

namespace {

// A value as shown: control bytes escaped, still Windows-1252.
std::string Visible(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Plain char may be signed; a letter such as 0xF1 would then be negative, compare below 0x20
    // and be escaped.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", u);
      out += b;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Html(std::string_view s) { return plat::ToUtf8(EscapaHtml(Visible(s))); }

// Every Windows-1252 byte is one character on the screen.
std::string Pad(const std::string& cp1252, std::size_t width) {
  // Padding is counted before the conversion, while one byte is still one column. "Muñoz" is 5
  // bytes here but 6 in UTF-8, so padding the converted text would leave its column one space
  // short.
  std::string s = cp1252;
  if (s.size() < width) s.append(width - s.size(), ' ');
  return plat::ToUtf8(s);
}

// A field the record lacks reads as an empty string, so callers can loop over the label count and
// index any record without a bounds check.
std::string Item(const PdbRecord& r, std::size_t f) {
  return f < r.items.size() ? r.items[f].second : std::string();
}

void Text(const PdbImage& d) {
  std::printf("Base de datos: %s\n", plat::ToUtf8(d.name).c_str());
  std::printf("Tipo %s, creador %s, atributos 0x%04X, %s %u\n", plat::ToUtf8(d.type).c_str(),
              plat::ToUtf8(d.creator).c_str(), d.attributes, plat::ToUtf8("versi\xF3n").c_str(), d.version);
  std::printf("Registros: %zu (4 %s, %zu de datos)\n", d.records.size(),
              plat::ToUtf8("de descripci\xF3n").c_str(), d.dataRows());
  // The literal is split because a hex escape takes every hex digit after it: joined, the "a"
  // would become part of \xED.
  std::printf("%s", plat::ToUtf8("Categor\xED" "as:").c_str());
  for (int c = 0; c < 16; ++c)
    if (!d.categories[c].empty()) std::printf(" %d %s;", c, plat::ToUtf8(d.categories[c]).c_str());
  std::printf("\n\n");

  const PdbRecord& labels = d.labels();
  std::size_t fields = labels.items.size();
  std::printf("Campo  Tipo  Longitud  Etiqueta\n");
  for (std::size_t f = 0; f < fields; ++f)
    std::printf("%5zu  %-4s  %8s  %s\n", f, plat::ToUtf8(Item(d.records[2], f)).c_str(),
                plat::ToUtf8(Item(d.lengths(), f)).c_str(), plat::ToUtf8(Visible(Item(labels, f))).c_str());
  std::printf("\n");
  if (fields == 0) return;

  // Widths are measured on the Visible form, since escaping lengthens a value: "dos", a newline
  // and "líneas" are 10 bytes in the file but 11 on the screen.
  std::vector<std::size_t> width(fields);
  for (std::size_t f = 0; f < fields; ++f) width[f] = Visible(Item(labels, f)).size();
  for (std::size_t j = 0; j < d.dataRows(); ++j)
    for (std::size_t f = 0; f < fields; ++f)
      width[f] = std::max(width[f], Visible(Item(d.row(j), f)).size());
  auto line = [&](const PdbRecord& r) {
    std::string out;
    for (std::size_t f = 0; f < fields; ++f) {
      if (f) out += " | ";
      // The last column gets width 0, so lines carry no trailing spaces.
      out += Pad(Visible(Item(r, f)), f + 1 < fields ? width[f] : 0);
    }
    std::printf("%s\n", out.c_str());
  };
  line(labels);
  std::string rule;
  // The joint "-+-" is as wide as the " | " between values, which keeps each plus sign under its
  // bar.
  for (std::size_t f = 0; f < fields; ++f) rule += (f ? "-+-" : "") + std::string(width[f], '-');
  std::printf("%s\n", rule.c_str());
  for (std::size_t j = 0; j < d.dataRows(); ++j) line(d.row(j));
}

// A value that reads as a number ("1,500.00", "-3", "12%"): digits with an
// optional sign, thousands separators, a decimal point and a final percent.
bool EsNumero(std::string_view v) {
  const std::size_t b = v.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  v.remove_prefix(b);
  v.remove_suffix(v.size() - 1 - v.find_last_not_of(' '));
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
  if (!v.empty() && v.back() == '%') v.remove_suffix(1);
  bool digito = false;
  for (char c : v) {
    if (c >= '0' && c <= '9') digito = true;
    else if (c != ',' && c != '.') return false;
  }
  return digito;
}

void HtmlPage(const PdbImage& d) {
  std::printf("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title></head><body>\n",
              Html(d.name).c_str());
  std::printf("<h1>%s</h1>\n<p>Tipo %s, creador %s; %zu registros de datos.</p>\n", Html(d.name).c_str(),
              Html(d.type).c_str(), Html(d.creator).c_str(), d.dataRows());
  const PdbRecord& labels = d.labels();
  std::printf("<table border=\"1\">\n<tr>");
  for (std::size_t f = 0; f < labels.items.size(); ++f)
    std::printf("<th>%s<br><small>%s %s</small></th>", Html(Item(labels, f)).c_str(),
                Html(Item(d.records[2], f)).c_str(), Html(Item(d.lengths(), f)).c_str());
  std::printf("</tr>\n");
  for (std::size_t j = 0; j < d.dataRows(); ++j) {
    std::printf("<tr>");
    for (std::size_t f = 0; f < labels.items.size(); ++f) {
      const std::string v = Item(d.row(j), f);
      std::printf(EsNumero(v) ? "<td align=\"right\">%s</td>" : "<td>%s</td>", Html(v).c_str());
    }
    std::printf("</tr>\n");
  }
  std::printf("</table>\n</body></html>\n");
}

// A resource database: the header of every Palm database with attribute bit
// 0x0001 set, and a list of 10-byte entries instead of records:
//   OFFSET  SIZE  MEANING
//   0       32    name, NUL-terminated
//   32      2     attributes (0x0001: resource database), big-endian
//   34      2     version
//   60      4     type          64  4  creator
//   76      2     number of entries N
//   78      10*N  entries: 4 resource type, 2 id, 4 offset of its data
// A resource runs from its offset to the next one's, the last to the end.
struct Recurso {
  std::string tipo;
  std::uint16_t id = 0;
  std::uint32_t offset = 0, size = 0;
};

constexpr std::size_t kCabecera = 78;
constexpr std::size_t kEntradaRecurso = 10;

std::uint32_t Be(const std::vector<unsigned char>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

bool EsDeRecursos(const std::vector<unsigned char>& image) {
  return image.size() >= kCabecera && (Be(image, 32, 2) & 0x0001) != 0;
}

// The resources of the image; false, with *error set, when the list or an
// offset does not fit the file.
bool LeeRecursos(const std::vector<unsigned char>& image, std::vector<Recurso>& out, std::string* error) {
  const std::size_t n = Be(image, 76, 2);
  if (kCabecera + n * kEntradaRecurso > image.size()) {
    *error = "la lista de " + std::to_string(n) + " recursos no cabe en el archivo";
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kCabecera + i * kEntradaRecurso;
    Recurso r;
    r.tipo.assign(reinterpret_cast<const char*>(&image[at]), 4);
    r.id = static_cast<std::uint16_t>(Be(image, at + 4, 2));
    r.offset = Be(image, at + 6, 4);
    if (r.offset < kCabecera + n * kEntradaRecurso || r.offset > image.size() ||
        (!out.empty() && r.offset < out.back().offset)) {
      *error = "el recurso " + std::to_string(i) + " empieza en " + std::to_string(r.offset) + ", fuera de lugar";
      return false;
    }
    out.push_back(r);
  }
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i].size = (i + 1 < out.size() ? out[i + 1].offset : static_cast<std::uint32_t>(image.size())) - out[i].offset;
  return true;
}

void TextoRecursos(const std::vector<unsigned char>& image, const std::vector<Recurso>& recursos) {
  const char* cabecera = reinterpret_cast<const char*>(image.data());
  const std::string nombre(cabecera, strnlen(cabecera, 32));
  std::printf("Base de recursos: %s\n", plat::ToUtf8(nombre).c_str());
  std::printf("Tipo %s, creador %s, atributos 0x%04X, %s %u\n",
              plat::ToUtf8(Visible(std::string_view(cabecera + 60, 4))).c_str(),
              plat::ToUtf8(Visible(std::string_view(cabecera + 64, 4))).c_str(), Be(image, 32, 2),
              plat::ToUtf8("versi\xF3n").c_str(), Be(image, 34, 2));
  std::printf("Recursos: %zu\n\n", recursos.size());
  std::printf("Tipo  Id      Offset  Bytes\n");
  for (const Recurso& r : recursos)
    std::printf("%-4s  %5u  %7u  %5u\n", plat::ToUtf8(Visible(r.tipo)).c_str(), r.id, r.offset, r.size);
}

bool Load(const char* path, std::vector<unsigned char>& out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread returns 0 both at the end and on an error, so the error flag tells them apart; it must
  // be read before fclose ends the stream. An empty file loads as an empty vector and is left to
  // ReadPdb to judge.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}


// UTF-8: it goes to a terminal.
constexpr const char* kUso =
    "uso: pdbdump ARCHIVO.pdb|ARCHIVO.prc [--html] [--check]\n"
    "  Muestra una base de datos Palm escrita por gexpalm (cabecera, categor\xC3\xAD" "as, campos\n"
    "  y filas), o una base de recursos (.prc) con sus recursos.\n"
    "  --html   una p\xC3\xA1gina HTML con una tabla (n\xC3\xBAmeros a la derecha)\n"
    "  --check  solo revisa la estructura: \"ARCHIVO: correcto\" o el fallo\n"
    "  --help   muestra esta ayuda\n"
    "C\xC3\xB3" "digos de salida: 0 bien, 1 ilegible o malformado, 2 argumentos err\xC3\xB3neos.\n";

int Uso(const std::string& texto) {
  std::fprintf(stderr, "pdbdump: %s\n%s", plat::ToUtf8(texto).c_str(), kUso);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  bool html = false, check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUso, stdout);
      return 0;
    } else if (a == "--html") {
      html = true;
    } else if (a == "--check") {
      check = true;
    } else if (a[0] == '-') {
      return Uso("opci\xF3n desconocida: " + a);
    } else if (file) {
      return Uso("sobra " + a + ": se muestra un solo archivo");
    } else {
      file = argv[i];
    }
  }
  if (!file) return Uso("falta el archivo");
  std::vector<unsigned char> image;
  if (!Load(file, image)) {
    std::fprintf(stderr, "pdbdump: %s: %s\n", file, plat::ToUtf8(plat::TextoErrno(errno)).c_str());
    return 1;
  }
  std::string error;
  const bool deRecursos = EsDeRecursos(image);
  std::vector<Recurso> recursos;
  PdbImage d;
  if (!(deRecursos ? LeeRecursos(image, recursos, &error) : ReadPdb(image, &d, &error))) {
    std::fprintf(stderr, "pdbdump: %s: %s\n", file, plat::ToUtf8(error).c_str());
    return 1;
  }
  if (check) {
    std::printf("%s: correcto\n", file);
    return 0;
  }
  if (deRecursos)
    TextoRecursos(image, recursos);
  else if (html)
    HtmlPage(d);
  else
    Text(d);
  return std::ferror(stdout) ? 1 : 0;
}
