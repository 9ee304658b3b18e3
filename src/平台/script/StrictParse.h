#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace 平台 {

// Numbers typed on the command line or in a script: the whole text must be the number (no spaces, no
// '+', no trailing characters, no hexadecimal) and it must lie in [min, max]. Reals must be finite.
bool parse_integer(std::string_view text, long long min, long long max, long long& out);
bool parse_unsigned(std::string_view text, unsigned long long& out);
bool parse_real(std::string_view text, double min, double max, double& out);

// Text from the user echoed back in a message: at most max_chars code points, "…" when cut, so a
// megabyte-long bad line does not flood the terminal.
std::string clip_text(std::string_view text, std::size_t max_chars = 200);

} // namespace 平台
