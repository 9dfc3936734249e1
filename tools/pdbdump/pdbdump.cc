// pdbdump: shows a Palm database written by gexpalm.
//
//   pdbdump FILE.pdb [--html] [--check]
//
// Without options: the header, the categories, the fields (label, type,
// length) and the rows as an aligned table. --html writes the same as an HTML
// page with a table. --check only validates the structure: "FILE: correcto"
// on standard output and exit 0, or the fault on standard error and exit 1.
// A malformed file always exits 1. Texts are Windows-1252 in the file and
// shown as UTF-8; control characters inside values show as \n, \t or \xNN.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "palm/pdb_reader.h"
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

// The order matters: Visible escapes control bytes, the switch replaces HTML specials byte by
// byte, and the UTF-8 conversion comes last. The result is already UTF-8, so callers must not
// convert it again.
std::string Html(std::string_view s) {
  std::string out;
  for (char c : Visible(s)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return plat::ToUtf8(out);
}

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
    // Cells are counted by the labels, not by the row: a short row still fills its columns with
    // empty cells, and surplus items are not shown.
    for (std::size_t f = 0; f < labels.items.size(); ++f) std::printf("<td>%s</td>", Html(Item(d.row(j), f)).c_str());
    std::printf("</tr>\n");
  }
  std::printf("</table>\n</body></html>\n");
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

}  // namespace

int main(int argc, char** argv) {
  const char* file = nullptr;
  bool html = false, check = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--html") == 0) {
      html = true;
    } else if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else if (!file && argv[i][0] != '-') {
      file = argv[i];
    } else {
      // Clearing the name sends an unknown option or a second file name to the usage message, even
      // when a valid name came first.
      file = nullptr;
      break;
    }
  }
  if (!file) {
    std::fprintf(stderr, "uso: pdbdump ARCHIVO.pdb [--html] [--check]\n");
    return 2;
  }
  std::vector<unsigned char> image;
  if (!Load(file, image)) {
    std::fprintf(stderr, "%s: %s\n", file, std::strerror(errno));
    return 1;
  }
  PdbImage d;
  std::string error;
  // The whole image is parsed before anything is printed, so a malformed file gives exit 1 and no
  // partial output in every mode.
  if (!ReadPdb(image, &d, &error)) {
    std::fprintf(stderr, "%s: %s\n", file, plat::ToUtf8(error).c_str());
    return 1;
  }
  // This test comes before the HTML one, so --check wins when both options are given.
  if (check) {
    std::printf("%s: correcto\n", file);
    return 0;
  }
  if (html) {
    HtmlPage(d);
  } else {
    Text(d);
  }
  return std::ferror(stdout) ? 1 : 0;
}
