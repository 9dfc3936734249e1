/*
 * Checks the profile functions against real files on disk. The fixture gives each test its own new
 * folder and a path in it; a test lays down exact bytes there, calls the functions with that path,
 * and compares the answered text and count, or the whole file byte for byte. Broad rules are
 * tables run in a loop, with what or the section and key naming the failing case. Within a test
 * the file carries over from one step to the next, so the order of writes and reads matters.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

class Profile : public ::testing::Test {
 protected:
  // Sets only the path: test.ini does not exist until a test calls Put or a write creates it, and
  // some tests depend on starting without it.
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the template must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/gexiniXXXXXX";
    dir_ = ::mkdtemp(tmpl);
    file_ = dir_ + "/test.ini";
  }
  // Removes the whole folder, so extra files that a test or a write leaves beside test.ini go too.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // Binary mode keeps CR, LF and Ctrl-Z as given, and writing a std::string keeps its NUL bytes,
  // which the UTF-16 cases need. The temporary stream closes at the end of the statement, so the
  // bytes are in the file before the next call reads it. Earlier contents are replaced.
  void Put(const std::string& contents) { std::ofstream(file_, std::ios::binary) << contents; }
  // Gives the raw bytes with mark, encoding and line ends untranslated; a file that cannot be
  // opened gives an empty string.
  std::string Contents() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Builds the result from the answered count and not from the NUL, so a wrong count shows up as a
  // wrong string. size must not exceed the 512 bytes of out; n, when given, receives the count.
  std::string Get(const char* section, const char* key, const char* def = "dflt", int size = 256,
                  int* n = nullptr) {
    char out[512];
    int got = GetPrivateProfileString(section, key, def, out, size, file_.c_str());
    if (n) *n = got;
    return std::string(out, static_cast<std::size_t>(got));
  }

  std::string dir_, file_;
};

// Reading: the table of what a lookup answers for each kind of line.
TEST_F(Profile, ReadSemantics) {
  // One file holds every kind of line the table asks about. "[ archivos ]" equals "[Archivos]"
  // once trimmed and compared without case, so it is the duplicate section whose key Otra stays
  // hidden. The last section ends its lines with LF alone while the rest use CR LF.
  Put("top=arriba\r\n"
      "[Archivos]\r\n"
      "NumCons = 3 \r\n"
      "Vacio=\r\n"
      "Citado=\" con blancos \"\r\n"
      "Simple='x'\r\n"
      "Mezcla=\"abc'\r\n"
      "sin igual\r\n"
      "; Comentado=1\r\n"
      "  ;Sangrado=2\r\n"
      "Dup=primero\r\n"
      "dup=segundo\r\n"
      "Valor=a;b\r\n"
      "[ archivos ]\r\n"
      "Otra=no se ve\r\n"
      "[Unix]\n"
      "clave=lf\n");
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* want;
  } cases[] = {
      {"Archivos", "NumCons", "x", "3"},               // blanks around names and values trimmed
      {"ARCHIVOS", "numcons", "x", "3"},               // names without case
      {"Archivos", "Vacio", "x", ""},                  // empty value: not the default
      {"Archivos", "Citado", "x", " con blancos "},    // matching quotes removed
      {"Archivos", "Simple", "x", "x"},
      {"Archivos", "Mezcla", "x", "\"abc'"},           // unmatched quotes stay
      {"Archivos", "sin igual", "d", "d"},             // a line without '=' is no key
      {"Archivos", "; Comentado", "d", "d"},           // comment at the start of a line
      {"Archivos", "Dup", "x", "primero"},             // first key wins
      {"Archivos", "Valor", "x", "a;b"},               // ';' inside a value is no comment
      {"Archivos", "Otra", "d", "d"},                  // duplicate section: the first wins
      {"Unix", "clave", "x", "lf"},                    // LF files read too
      {"Archivos", "Falta", "def  ", "def"},           // missing key: default without trailing blanks
      {"Falta", "Falta", "def", "def"},                // missing section
      {"Archivos", "Falta", nullptr, ""},              // null default
      {"top", "top", "d", "d"},                        // keys before any section are in ""
      {"", "top", "d", "arriba"},
  };
  for (const Case& c : cases) {
    // Starts at a value no lookup answers, so a count of 0 for an empty value has to come from the
    // call.
    int n = -1;
    std::string got = Get(c.section, c.key, c.def, 256, &n);
    EXPECT_EQ(got, c.want) << c.section << "/" << c.key;
    EXPECT_EQ(n, static_cast<int>(std::string(c.want).size())) << c.section << "/" << c.key;
  }
}

// UTF-16LE text of ASCII and Latin-1 characters (whose code point is their
// Windows-1252 byte), with its byte-order mark.
std::string Utf16(std::string_view text) {
  // The mark FF FE announces the low byte first, which is the order the loop writes: "A" becomes
  // 41 00 and F3 becomes F3 00. A character such as the euro sign, 80 in Windows-1252 but U+20AC,
  // cannot go through here; the case that needs it appends the bytes AC 20 itself.
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// Files written by Windows programs read as the Windows functions read them.
TEST_F(Profile, FilesFromWindowsReadAsTheirText) {
  struct Case {
    const char* what;
    // A std::string because UTF-16 text is full of NULs: a char pointer would end after the low
    // byte of the first character.
    std::string file;
    const char* section;
    const char* key;
    const char* want;
  } cases[] = {
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Archivos]\r\nNumCons=2\r\n", "Archivos", "NumCons", "2"},
      {"UTF-8 text in Windows-1252", "\xEF\xBB\xBF[S]\r\nT=Exportaci\xC3\xB3n \xE2\x82\xAC\r\n", "S", "T",
       "Exportaci\xF3n \x80"},
      {"UTF-16LE", Utf16("[Archivos]\r\nNumCons=3\r\nT=a\xF3\r\n"), "Archivos", "NumCons", "3"},
      {"UTF-16LE text in Windows-1252", Utf16("[S]\r\nT=a\xF3") + std::string("\xAC\x20", 2), "S", "T",
       "a\xF3\x80"},
      {"a lone CR ends a line", "[S]\rA=1\rB=2\r", "S", "B", "2"},
      {"names asked for with blanks", "[S]\r\nA=1\r\n", " S ", "\tA ", "1"},
      {"key before any section is in \"\"", "K=arriba\r\n[S]\r\nK=s\r\n", "", "K", "arriba"},
      {"... and not in the next one", "K=arriba\r\n[S]\r\nJ=s\r\n", "S", "K", "d"},
      {"\"[Name\" is no header", "[S]\r\nA=1\r\n[T\r\nB=2\r\n", "S", "B", "2"},
      {"... and opens no section", "[S]\r\nA=1\r\n[T\r\nB=2\r\n", "T", "B", "d"},
      {"a final Ctrl-Z is no part of the value", "[S]\r\nA=1\x1A", "S", "A", "1"},
      {"... after a line end too", "[S]\r\nA=1\r\n\x1A", "S", "A", "1"},
      {"a Ctrl-Z inside stays", "[S]\r\nA=x\x1Ay\r\n", "S", "A", "x\x1Ay"},
      {"U+0081 is the byte Windows-1252 leaves unassigned", "\xEF\xBB\xBF[S]\r\nB=\xC2\x81\r\n", "S", "B", "\x81"},
  };
  for (const Case& c : cases) {
    Put(c.file);
    EXPECT_EQ(Get(c.section, c.key, "d"), c.want) << c.what;
  }
}

// A write keeps what the file was: its mark, its encoding, its line ends and
// a final Ctrl-Z.
TEST_F(Profile, FilesFromWindowsKeepTheirFormOnWrite) {
  struct Case {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    const char* value;
    // The whole file expected after the write, so a change to a line that should stay also fails
    // the case. Values are passed in Windows-1252 and stored in the file's encoding: F3 becomes C3
    // B3 under a UTF-8 mark and F3 00 in UTF-16LE.
    std::string want;
  } cases[] = {
      {"UTF-8 mark kept, once", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "B", "2",
       "\xEF\xBB\xBF[S]\r\nA=1\r\nB=2\r\n"},
      {"UTF-8 text written as UTF-8", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "A", "\xF3",
       "\xEF\xBB\xBF[S]\r\nA=\xC3\xB3\r\n"},
      {"UTF-16LE kept", Utf16("[S]\r\nA=1\r\n"), "S", "A", "\xF3", Utf16("[S]\r\nA=\xF3\r\n")},
      {"lone CR line ends kept", "[S]\rA=1\r", "S", "B", "2", "[S]\rA=1\rB=2\r"},
      {"final Ctrl-Z stays last", "[S]\r\nA=1\r\n\x1A", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n\x1A"},
      {"names written without blanks", "[S]\r\nA=1\r\n", " S ", " B ", "2", "[S]\r\nA=1\r\nB=2\r\n"},
      {"new key of \"\" before the first header", "; c\r\n[S]\r\nA=1\r\n", "", "K", "v",
       "; c\r\nK=v\r\n[S]\r\nA=1\r\n"},
      {"key of \"\" replaced in place", "K=1\r\n[S]\r\n", "", "K", "2", "K=2\r\n[S]\r\n"},
      {"section \"\" deleted: its keys only", "; c\r\nK=1\r\n[S]\r\nA=1\r\n", "", nullptr, nullptr,
       "; c\r\n[S]\r\nA=1\r\n"},
      {"\"[Name\" stays, inside the section", "[S]\r\n[T\r\n", "S", "A", "1", "[S]\r\nA=1\r\n[T\r\n"},
      {"a byte Windows-1252 leaves unassigned comes back", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "B", "\x81",
       "\xEF\xBB\xBF[S]\r\nA=1\r\nB=\xC2\x81\r\n"},
  };
  for (const Case& c : cases) {
    // Rewritten for each case, so no case sees the write of the one before.
    Put(c.file);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file_.c_str())) << c.what;
    EXPECT_EQ(Contents(), c.want) << c.what;
  }
}

TEST_F(Profile, MissingFileGivesDefault) {
  // Put is not called, so the file is missing; the default still loses its trailing blank.
  EXPECT_EQ(Get("S", "K", "valor "), "valor");
}

TEST_F(Profile, CutToSizeMinusOne) {
  Put("[S]\r\nK=abcdef\r\n");
  int n = 0;
  // A size of 4 leaves room for three characters and the NUL.
  EXPECT_EQ(Get("S", "K", "", 4, &n), "abc");
  EXPECT_EQ(n, 3);
  // The default is cut by the same rule as a value: size 3 gives two characters.
  EXPECT_EQ(Get("S", "Falta", "xyz12", 3, &n), "xy");
  EXPECT_EQ(n, 2);
}

TEST_F(Profile, NullKeyListsKeysNullSectionListsSections) {
  Put("[Uno]\r\nA=1\r\nno key\r\nB=2\r\n[Dos]\r\n");
  char out[64];
  int n = GetPrivateProfileString("Uno", nullptr, "x", out, sizeof out, file_.c_str());
  // The count includes the NUL after each name but not the closing one, hence the +1: "A" and "B"
  // with their NULs make 4, and the fifth byte is the end of the list. The line "no key" has no
  // "=" and is not listed.
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n) + 1), std::string("A\0B\0\0", 5));
  n = GetPrivateProfileString(nullptr, nullptr, "x", out, sizeof out, file_.c_str());
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n) + 1), std::string("Uno\0Dos\0\0", 9));
  // A list that does not fit is cut and still ends in two NULs.
  n = GetPrivateProfileString(nullptr, nullptr, "x", out, 6, file_.c_str());
  // Size 6 keeps two bytes for the closing NULs, so four bytes of the list remain: "Uno" and its
  // own NUL. Nothing of "Dos" fits.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(std::string(out, 6), std::string("Uno\0\0\0", 6));
}

// Writing: each case starts from the same file and shows the whole result.
TEST_F(Profile, WriteSemantics) {
  // The blank line before "[Otra]" belongs to Archivos: a new key goes above it, after the last
  // key, and deleting the section removes it as well.
  const std::string base =
      "; cabecera\r\n"
      "[Archivos]\r\n"
      "NumCons=2\r\n"
      "Consulta1=a.cns\r\n"
      "\r\n"
      "[Otra]\r\n"
      "X=1\r\n";
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::string want;
  } cases[] = {
      {"replace in place keeps spelling", "archivos", "NUMCONS", "5",
       "; cabecera\r\n[Archivos]\r\nNumCons=5\r\nConsulta1=a.cns\r\n\r\n[Otra]\r\nX=1\r\n"},
      {"new key after the last key", "Archivos", "MaxReg", "10",
       "; cabecera\r\n[Archivos]\r\nNumCons=2\r\nConsulta1=a.cns\r\nMaxReg=10\r\n\r\n[Otra]\r\nX=1\r\n"},
      {"new section at the end", "Nueva", "K", "v", base + "[Nueva]\r\nK=v\r\n"},
      {"null value deletes the key", "Archivos", "NumCons", nullptr,
       "; cabecera\r\n[Archivos]\r\nConsulta1=a.cns\r\n\r\n[Otra]\r\nX=1\r\n"},
      {"null key deletes the section", "Archivos", nullptr, nullptr,
       "; cabecera\r\n[Otra]\r\nX=1\r\n"},
      {"deleting what is not there succeeds", "Falta", nullptr, nullptr, base},
      {"deleting a missing key succeeds", "Archivos", "Falta", nullptr, base},
  };
  for (const Case& c : cases) {
    Put(base);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file_.c_str())) << c.what;
    EXPECT_EQ(Contents(), c.want) << c.what;
  }
}

TEST_F(Profile, NewFileGetsCrlfAndLfFileKeepsLf) {
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "v", file_.c_str()));
  EXPECT_EQ(Contents(), "[S]\r\nK=v\r\n");
  Put("[S]\nK=v\n");
  EXPECT_TRUE(WritePrivateProfileString("S", "L", "w", file_.c_str()));
  EXPECT_EQ(Contents(), "[S]\nK=v\nL=w\n");
  Put("[S]\r\nK=v");  // no final line end
  EXPECT_TRUE(WritePrivateProfileString("T", "L", "w", file_.c_str()));
  // The unfinished last line is first given a line end, in the file's own CR LF; otherwise the
  // header would become part of the value of K.
  EXPECT_EQ(Contents(), "[S]\r\nK=v\r\n[T]\r\nL=w\r\n");
}

// A line that would not read back as the key written is not written.
TEST_F(Profile, WriteRefusesAKeyThatWouldNotReadBack) {
  const std::string file = "[S]\r\n[K=1\r\n";  // "[K" is a key of S
  Put(file);
  EXPECT_EQ(Get("S", "[K"), "1");
  // The line would be "[K=a]b", which has both brackets and no longer reads as a key. The same
  // name with the value "2" is accepted below, so the refusal depends on name and value together.
  EXPECT_FALSE(WritePrivateProfileString("S", "[K", "a]b", file_.c_str()));
  // The line "a=b=v" would read back as a key named "a".
  EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v", file_.c_str()));
  EXPECT_EQ(Contents(), file);
  EXPECT_TRUE(WritePrivateProfileString("S", "[K", "2", file_.c_str()));
  EXPECT_EQ(Contents(), "[S]\r\n[K=2\r\n");
}

TEST_F(Profile, WriteRefusesLineBreaksAndMissingFolder) {
  Put("[S]\r\nK=v\r\n");
  // Written as it stands, this value would add a second key B to the section.
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "a\r\nB=c", file_.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S", "K\n", "a", file_.c_str()));
  EXPECT_EQ(Contents(), "[S]\r\nK=v\r\n");
  std::string nowhere = dir_ + "/no/such/folder.ini";
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", nowhere.c_str()));
  // Deleting from a missing file creates nothing.
  std::string missing = dir_ + "/missing.ini";
  EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, missing.c_str()));
  EXPECT_NE(::access(missing.c_str(), F_OK), 0);
}

TEST_F(Profile, WriteReplacesAtomicallyAndKeepsMode) {
  Put("[S]\r\nK=v\r\n");
  ::chmod(file_.c_str(), 0640);
  struct stat before;
  ::stat(file_.c_str(), &before);
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "w", file_.c_str()));
  struct stat after;
  ::stat(file_.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the old one's place
  // The mask drops the file type bits. The replacement is a new file, so the old permissions have
  // to be carried over to it.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // No temporary file is left behind.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(Profile, ChangeSeenByNextRead) {
  Put("[S]\r\nK=uno\r\n");
  EXPECT_EQ(Get("S", "K"), "uno");
  // The new contents have the same length as the old, so a reader that judged by file size would
  // miss the change.
  Put("[S]\r\nK=dos\r\n");
  EXPECT_EQ(Get("S", "K"), "dos");
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "tres", file_.c_str()));
  EXPECT_EQ(Get("S", "K"), "tres");
}

TEST_F(Profile, FileReadOnceAnswersAsTheFileWasWhenRead) {
  Put("[S]\r\nK = uno \r\nL=\r\n[T]\r\n");
  // Has to be built between the two Puts: the answers below come from the first contents, though
  // the disk already holds the second.
  const ProfileFile ini(file_.c_str());
  Put("[S]\r\nK=dos\r\n");
  char out[16];
  EXPECT_EQ(ini.Get("s", "k", "x", out, sizeof out), 3);
  EXPECT_STREQ(out, "uno");
  EXPECT_EQ(ini.Get("S", "L", "x", out, sizeof out), 0);
  EXPECT_EQ(ini.Get("S", "Falta", "def ", out, sizeof out), 3);
  EXPECT_STREQ(out, "def");
  int n = ini.Get(nullptr, nullptr, "x", out, sizeof out);
  // Section T exists only in the contents read first, so the list of names comes from them too.
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n) + 1), std::string("S\0T\0\0", 5));
  EXPECT_STREQ(ini.Name(), file_.c_str());
  EXPECT_EQ(Get("S", "K"), "dos");  // a new reading sees the change
  const ProfileFile falta((dir_ + "/falta.ini").c_str());
  EXPECT_EQ(falta.Get("S", "K", "d", out, sizeof out), 1);
  EXPECT_STREQ(out, "d");
}

TEST_F(Profile, FileNameWithBackslashesAndOtherCase) {
  Put("[S]\r\nK=v\r\n");
  std::string windowsish = dir_ + "\\TEST.INI";
  char out[8];
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", out, sizeof out, windowsish.c_str()), 1);
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "w", windowsish.c_str()));
  // Contents opens the file by its real name, so this shows that the write reached the existing
  // test.ini and did not create a second file under the other spelling.
  EXPECT_EQ(Contents(), "[S]\r\nK=w\r\n");
}

}  // namespace
