#include "textconv/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace suchi {
namespace {

// One conversion descriptor per direction and thread: opening one costs far more than a
// conversion of a field's text.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; each unconvertible input character is skipped by `skip` bytes and becomes
  // "?". Returns whether nothing was replaced.
  template <typename Skip>
  bool convert(std::string_view in, std::string& out, Skip skip) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    out.reserve(in.size() * 3 / 2 + 4);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    bool exact = true;
    char buffer[512];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst);
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end): replace one character.
      const std::size_t n = std::min(srcLeft, skip(std::string_view(src, srcLeft)));
      src += n;
      srcLeft -= n;
      out.push_back('?');
      exact = false;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return exact;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence that starts `s`, at least 1.
std::size_t utf8Length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  // A sequence cut short by a byte that is not a continuation byte ends there.
  for (std::size_t i = 1; i < n; ++i)
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

// Length of the code page 932 character that starts `s`: 2 for a lead byte followed by a
// trail byte, else 1.
std::size_t sjisLength(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  if (!isLead || s.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(s[1]);
  return (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ? 2 : 1;
}

Converter& toSjisConverter() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

Converter& fromSjisConverter() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

bool isAscii(std::string_view s) {
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

}  // namespace

Text toShiftJis(std::string_view utf8) {
  if (isAscii(utf8)) return Text(utf8);
  Text out;
  toSjisConverter().convert(utf8, out, utf8Length);
  return out;
}

std::string fromShiftJis(std::string_view sjis) {
  if (isAscii(sjis)) return std::string(sjis);
  std::string out;
  fromSjisConverter().convert(sjis, out, sjisLength);
  return out;
}

bool fitsShiftJis(std::string_view utf8) {
  if (isAscii(utf8)) return true;
  Text out;
  return toSjisConverter().convert(utf8, out, utf8Length);
}

}  // namespace suchi
