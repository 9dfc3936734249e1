// LIKE over bytes, as the engine tables' queries use it (gex_like): the text
// without its trailing blanks against the pattern, where "_" is any one
// byte, "%" any run of bytes (none included) and "\" makes the byte after it
// literal (a "\" that ends the pattern is itself). Bytes compare exactly: no
// case folding, no character set.
#pragma once
#include <string_view>

namespace motor {

bool CoincideLike(std::string_view texto, std::string_view patron);

}  // namespace motor
