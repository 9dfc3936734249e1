/*
 * Checks the host's text utilities, mostly with tables of inputs and expected bytes. Several
 * buffers are first filled with a visible character, so that a terminator or blank the function
 * fails to write shows up in the comparison. The at sign tests work on full 60-character fields
 * made by Campo.
 */
#include "stats/textos_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PonValorTest, ClearsAlwaysInMode0AndOnlyBlankTextsOtherwise) {
  const struct {
    const char* texto;
    int modo;
    bool limpia;
  } casos[] = {
      {"abc", 0, true}, {"abc", 1, false}, {"", 1, true}, {"    ", 1, true}, {"  x ", 2, false},
  };
  for (const auto& c : casos) {
    // The fifth byte stays outside the length passed, so the text is terminated for the comparison
    // whatever the call does.
    char buf[5] = {};
    std::memcpy(buf, c.texto, std::strlen(c.texto));
    pon_valor(buf, 4, c.modo);
    EXPECT_EQ(std::memcmp(buf, "\0\0\0\0", 4) == 0, c.limpia) << c.texto << " " << c.modo;
  }
}

TEST(BlancosSinNuloTest, TheTerminatorAndWhatFollowsBecomeBlanks) {
  char buf[8] = {'a', 'b', '\0', 'x', '\0', 'y', 'z', '!'};
  // With n = 6 the bytes 2 to 5 turn blank, the 'x' and 'y' among them, while 'z' and '!' lie
  // beyond n and stay.
  g_BlancosSinNulo(buf, 6);
  EXPECT_EQ(std::string(buf, 8), std::string("ab    z!", 8));
  // No NUL anywhere in the array: the length search has to stop at n.
  char lleno[4] = {'a', 'b', 'c', 'd'};
  g_BlancosSinNulo(lleno, 4);
  EXPECT_EQ(std::string(lleno, 4), "abcd");
}

TEST(FormateaTest, MidnightIsSixBlanksOtherTimesHoursAndMinutes) {
  const struct {
    unsigned char hora, minuto;
    const char* texto;
  } casos[] = {{9, 5, "09:05"}, {0, 0, "      "}, {0, 30, "00:30"}, {23, 0, "23:00"}};
  for (const auto& c : casos) {
    char out[8];
    std::memset(out, '#', sizeof out);
    // HoraDos declares the minute before the hour, hence the order here.
    formatea(out, HoraDos{c.minuto, c.hora, 0, 0});
    EXPECT_STREQ(out, c.texto);
  }
}

std::string Campo(const char* texto) {
  std::string s(kLongCampoArroba, ' ');
  s.replace(0, std::strlen(texto), texto);
  return s;
}

TEST(ArrobaTest, Mode1MarksTheEndAndModeMinus1CutsThere) {
  std::string campo = Campo("abc");
  // Something other than a blank in the last position, to show that the call overwrites it.
  campo[59] = 'Z';
  arroba(campo.data(), 1);
  EXPECT_EQ(campo.substr(0, 5), "abc@ ");
  EXPECT_EQ(campo[59], ' ');
  arroba(campo.data(), -1);
  EXPECT_STREQ(campo.c_str(), "abc");

  std::string vacio = Campo("");
  arroba(vacio.data(), 1);
  EXPECT_EQ(vacio[0], '@');

  // Positions 0-58 are all taken, so the mark can only go to 59.
  std::string lleno(kLongCampoArroba, 'x');
  arroba(lleno.data(), 1);
  EXPECT_EQ(lleno.substr(57), "xx@") << "after position 58 comes 59";

  std::string sin = Campo("a@b@c");
  arroba(sin.data(), -1);
  EXPECT_STREQ(sin.c_str(), "a@b") << "the last at sign";
}

TEST(ArrobaTest, TheCompanyRecordFormWorksOnTheTextAtByte3) {
  std::string reg = "123" + Campo("EMPRESA");
  // The three leading bytes stand for what precedes the text in the record and must come back
  // unchanged.
  arroba(reinterpret_cast<EMP_1*>(reg.data()), 1);
  EXPECT_EQ(reg.substr(0, 11), "123EMPRESA@");
}

struct JustCadCase {
  const char* texto;
  int lon, modo, termina;
  const char* resultado;  // the bytes of texto after the call, through lon + 1
};

TEST(JustCadTest, AlignsTheTextInItsWidthByMode) {
  const JustCadCase casos[] = {
      {"12", 5, 1, 1, "   12"},       // a number right-justified
      {"12   ", 5, 1, 1, "   12"},
      {"ab", 5, 1, 1, "ab   "},       // a text only padded
      {"12", 5, 2, 1, "   12"},       // right-aligned as it is
      {"12   ", 5, 2, 1, "12   "},
      {"  ab", 5, 3, 1, "  ab "},     // left-aligned
      {"abcdefgh", 5, 3, 1, "abcde"},  // the first lon characters only
      {"abcdefgh", 5, 3, 0, "abcdefgh"},  // not ended: the rest stays
      {"12", 5, 4, 1, "12"},          // another mode: unchanged
      {"12", 5, 0, 1, "12"},
  };
  for (const JustCadCase& c : casos) {
    char texto[80];
    // The 'x' behind the copied text exposes a missing terminator: "12" in width 5 compares equal
    // only if the call writes the NUL at byte 5.
    std::memset(texto, 'x', sizeof texto);
    std::memcpy(texto, c.texto, std::strlen(c.texto) + 1);
    JustCad(texto, c.lon, c.modo, c.termina);
    EXPECT_STREQ(texto, c.resultado) << c.texto << " mode " << c.modo;
  }
}

TEST(JustCadTest, AWidthOverSixtyIsSixty) {
  char texto[100];
  std::memset(texto, 'a', sizeof texto);
  texto[99] = '\0';
  // The NUL must follow the reduced width, at byte 60 and not at 90.
  JustCad(texto, 90, 3, 1);
  EXPECT_EQ(std::strlen(texto), 60u);
}

}  // namespace
