/*
 * Turns form definition source into script bytes one line at a time, stopping at the first
 * malformed line. `assemble` cuts out a line, `tokenize` splits it into words, numbers and texts
 * already converted to Shift-JIS, and a fresh `LineAssembler` checks the operands and appends to
 * the one shared byte vector. `BlockBalance` then sees the same tokens, and after the last line it
 * tells whether a block was left open. Each of these steps reports trouble by throwing
 * `SourceError` or through a message, to which `assemble` adds the file name and line number.
 */
#include "formdef/assembler.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "formdef/command.h"
#include "textconv/sjis.h"

namespace suchi::formdef {
namespace {

// A malformed line: its message, naming the offending text.
struct SourceError {
  std::string message;
};

// One piece of a source line. `number` has meaning only for kNumber and `bytes` only for kText;
// the parser of operands tests `kind` before it uses either.
struct Token {
  enum Kind { kWord, kNumber, kText } kind;
  std::string spelling;  // as written, for messages
  std::int64_t number = 0;
  std::string bytes;  // kText: the Shift-JIS bytes
};

// At most this many bytes of an offending text go into a message.
constexpr std::size_t kExcerptBytes = 40;

// `text` for a message: cut short after kExcerptBytes bytes (between characters), and bytes
// that are not UTF-8 written as \x escapes.
std::string excerpt(std::string_view text) {
  // Decided once for the whole text: a single malformed byte makes every byte from 0x80 up come
  // out as an escape.
  const bool utf8 = isUtf8(text);
  std::string out;
  std::size_t i = 0;
  // The limit is tested against what has been written, so an escape counts as four bytes. A
  // character begun below the limit is still finished.
  while (i < text.size() && out.size() < kExcerptBytes) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!utf8 && c >= 0x80) {
      static const char digits[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
      ++i;
      continue;
    }
    // One whole character of well-formed UTF-8.
    std::size_t n = 1;
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them; the
    // character ends at the first byte that differs.
    while (utf8 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
      ++n;
    out.append(text.substr(i, n));
    i += n;
  }
  if (i < text.size()) out += "...";
  return out;
}

// Appends the UTF-8 run `utf8` to `out` as Shift-JIS, refusing a character the code page lacks.
void appendShiftJis(std::string& out, std::string_view utf8) {
  if (utf8.empty()) return;
  if (!isUtf8(utf8)) throw SourceError{"text is not UTF-8: \"" + excerpt(utf8) + "\""};
  // The whole run is converted in one call when it can be; the loop below runs only to find which
  // character to name in the message.
  if (fitsShiftJis(utf8)) {
    out += toShiftJis(utf8);
    return;
  }
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    const std::string_view ch = utf8.substr(i, n);
    if (!fitsShiftJis(ch))
      throw SourceError{"character not in code page 932: \"" + std::string(ch) + "\""};
    i += n;
  }
  // Reached when each character fits alone but the run as a whole was refused, so there is no
  // single character to blame.
  throw SourceError{"text does not convert to code page 932"};
}

// The value of a hexadecimal digit in either case, or -1 for another character, which lets the
// caller test both digits of an escape together.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits one line, without its line feed, into tokens. A blank or comment line gives an empty
// vector, which the caller must skip because the later steps read tokens[0].
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment runs to the end of the line. A semicolon inside quotes never gets here, since the
    // text branch consumes it.
    if (c == ';') break;
    if (c == '"') {
      const std::size_t start = i++;
      std::string bytes;
      // Source characters wait in `run` as UTF-8 until an escape or the closing quote, because
      // conversion needs whole characters.
      std::string run;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // The script ends a text with a zero byte, so one inside it would cut the text short and
        // make the decoder read the rest as commands.
        if (d == '\0')
          throw SourceError{"a text cannot hold a zero byte: " +
                            excerpt(line.substr(start, i - start)) + "\\x00"};
        if (d != '\\') {
          run.push_back(d);
          ++i;
          continue;
        }
        // A backslash as the last character of the line leaves `closed` false, so it is reported
        // as an unterminated text.
        if (i + 1 >= line.size()) break;
        const char e = line[i + 1];
        i += 2;
        char raw = 0;
        switch (e) {
          case '"': raw = '"'; break;
          case '\\': raw = '\\'; break;
          case 'r': raw = '\r'; break;
          case 'n': raw = '\n'; break;
          case 't': raw = '\t'; break;
          case 'x': {
            // Both positions are checked against the line's end before reading; a missing digit
            // counts as a bad one.
            const int hi = i < line.size() ? hexDigit(line[i]) : -1;
            const int lo = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
            if (hi < 0 || lo < 0)
              throw SourceError{"bad \\x escape in " +
                                excerpt(line.substr(start, std::min(line.size(), i + 2) - start))};
            raw = static_cast<char>(hi * 16 + lo);
            i += 2;
            if (raw == 0)
              throw SourceError{"a text cannot hold a zero byte: " +
                                excerpt(line.substr(start, i - start))};
            break;
          }
          // `e` may be the first byte of a longer UTF-8 character; alone it is not valid UTF-8, so
          // excerpt shows it as a \x escape.
          default: throw SourceError{"unknown escape \\" + excerpt(std::string_view(&e, 1))};
        }
        // The run before the escape goes out first to keep the order, and the escaped byte then
        // skips conversion. Thus "A\x82\xA0" gives 41 82 A0, the last two exactly as written.
        appendShiftJis(bytes, run);
        run.clear();
        bytes.push_back(raw);
      }
      if (!closed) throw SourceError{"unterminated text: " + excerpt(line.substr(start))};
      appendShiftJis(bytes, run);
      tokens.push_back(
          {Token::kText, std::string(line.substr(start, i - start)), 0, std::move(bytes)});
      continue;
    }
    const std::size_t start = i;
    // A quote or semicolon ends a word too, so no space is needed before a text or a comment.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
           line[i] != ';' && line[i] != '"')
      ++i;
    const std::string word(line.substr(start, i - start));
    // `word` has at least one character: the branches above took every character that would stop
    // the scan at once.
    const bool negative = word[0] == '-';
    std::string_view digits(word);
    if (negative) digits.remove_prefix(1);
    // A digit, after an optional minus sign, makes the piece a number; a lone "-" stays a word.
    // The cast matters because isdigit is undefined for negative char values.
    const bool numeric =
        !digits.empty() && std::isdigit(static_cast<unsigned char>(digits[0])) != 0;
    int base = 10;
    // The size test leaves a bare "0x" in base 10, where parsing stops at the x and the word is
    // refused as a bad number.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
      base = 16;
      digits.remove_prefix(2);
    }
    if (numeric) {
      std::uint64_t magnitude = 0;
      const auto [end, ec] =
          std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
      // Trailing characters such as those in "12ab" are refused. The bound keeps the negation
      // below within int64; the exact range of each operand is checked later by number().
      if (ec != std::errc() || end != digits.data() + digits.size() || magnitude > (1ULL << 32))
        throw SourceError{"bad number: " + excerpt(word)};
      const auto value = static_cast<std::int64_t>(magnitude);
      tokens.push_back({Token::kNumber, word, negative ? -value : value, {}});
    } else {
      tokens.push_back({Token::kWord, word, 0, {}});
    }
  }
  return tokens;
}

// Encodes one line. It holds references to the tokens and the output, so both must outlive it, and
// the token list must not be empty.
class LineAssembler {
 public:
  LineAssembler(const std::vector<Token>& tokens, std::vector<std::uint8_t>& out)
      : tokens_(tokens), out_(out) {}

  void run() {
    const Token& head = tokens_[0];
    if (head.kind != Token::kWord)
      throw SourceError{"expected a command, found " + excerpt(head.spelling)};
    // FB and HEADER each write six bytes, the size of the script header. These names and BYTES are
    // matched in exact case, unlike the mnemonics looked up below.
    if (head.spelling == "FB") {
      out_.push_back('F');
      out_.push_back('B');
      int16();
      int16();
    } else if (head.spelling == "HEADER") {
      // The first word may be given as unsigned, up to 65535; the other two are limited to the
      // signed range.
      int16(true);
      int16();
      int16();
    } else if (head.spelling == "BYTES") {
      while (next_ < tokens_.size())
        out_.push_back(static_cast<std::uint8_t>(number(0, 255, "byte")));
    } else {
      const CommandInfo* info = commandByMnemonic(head.spelling);
      if (info == nullptr) throw SourceError{"unknown command: " + excerpt(head.spelling)};
      put16(info->code);
      for (Operand op : info->operands) operand(op);
      // The operand loop has written the head int16; the rest of the line is pairs of event code
      // and handler. `__EVENT 0 100 "F"` gives 50 00, 00 00, 64 00, 46 00, and the closing 02 00.
      if (info->code == code::kEvent) {
        while (next_ < tokens_.size()) {
          const std::int64_t c = number(kFirstEventCode, kLastEventCode, "event code");
          put16(c);
          text();
        }
        put16(kEventListEnd);
      }
    }
    if (next_ < tokens_.size())
      throw SourceError{"too many operands: " + excerpt(tokens_[next_].spelling)};
  }

 private:
  // Hands out the next operand, or throws naming the last token of the line. `what` is the wording
  // for the message.
  const Token& take(const char* what) {
    if (next_ >= tokens_.size())
      throw SourceError{std::string("missing ") + what + " after " +
                        excerpt(tokens_.back().spelling)};
    return tokens_[next_++];
  }
  std::int64_t number(std::int64_t lo, std::int64_t hi, const char* what) {
    const Token& t = take(what);
    if (t.kind != Token::kNumber)
      throw SourceError{std::string("expected ") + what + ", found " + excerpt(t.spelling)};
    if (t.number < lo || t.number > hi)
      throw SourceError{std::string(what) + " out of range " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ": " + excerpt(t.spelling)};
    return t.number;
  }
  // Low byte first. The conversion wraps modulo 65536, so -2 becomes 0xFFFE and is stored as FE
  // FF; callers have already checked the range.
  void put16(std::int64_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  void put32(std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
      out_.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFF));
  }
  void int16(bool unsignedToo = false) {
    put16(number(-32768, unsignedToo ? 65535 : 32767, "int16"));
  }
  void text() {
    const Token& t = take("text");
    if (t.kind != Token::kText)
      throw SourceError{"expected a quoted text, found " + excerpt(t.spelling)};
    out_.insert(out_.end(), t.bytes.begin(), t.bytes.end());
    out_.push_back(0);
  }
  void operand(Operand op) {
    switch (op) {
      case Operand::kInt16: int16(); return;
      case Operand::kInt32:
        put32(number(std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), "int32"));
        return;
      // Negative numbers are refused here, as is 4294967296, which the tokenizer lets through.
      case Operand::kUint32: put32(number(0, 0xFFFFFFFF, "uint32")); return;
      case Operand::kColour: put32(number(0, 0xFFFFFFFF, "colour")); return;
      case Operand::kText: text(); return;
    }
  }

  const std::vector<Token>& tokens_;
  std::vector<std::uint8_t>& out_;
  // Starts past the command word, which run() reads directly.
  std::size_t next_ = 1;
};

// The blocks of the script: the script is itself a block, closed by the END that matches no
// BEGIN, and nothing after that END is ever read. Raw BYTES may hold any commands, so after the
// first of them the blocks are no longer followed.
class BlockBalance {
 public:
  // Called only after the line has assembled, so an unknown command has already been refused.
  // BYTES is tested before `closed_`, so raw bytes may follow the closing END.
  void line(const std::vector<Token>& tokens, std::size_t lineNumber) {
    const std::string& head = tokens[0].spelling;
    if (head == "FB" || head == "HEADER") return;
    if (head == "BYTES") {
      raw_ = true;
      return;
    }
    if (raw_) return;
    if (closed_)
      throw SourceError{"after the END that closes the script, never read: " + excerpt(head)};
    // Lets a source with nothing but a header, or nothing at all, pass without an END.
    commands_ = true;
    if (equalNoCase(head, "BEGIN")) {
      open_.push_back(lineNumber);
    } else if (equalNoCase(head, "END")) {
      if (open_.empty())
        closed_ = true;
      else
        open_.pop_back();
    }
  }

  // The line and message of what the end of the source leaves open; 0 when nothing is.
  std::size_t unclosed(std::size_t lastLine, std::string& message) const {
    // Line numbers start at 1, which leaves 0 free to mean that nothing is open.
    if (raw_ || !commands_ || closed_) return 0;
    if (!open_.empty()) {
      message = "BEGIN without END";
      return open_.back();
    }
    message = "the script has no END to close it";
    return lastLine;
  }

 private:
  std::vector<std::size_t> open_;  // lines of the BEGINs still open
  bool commands_ = false, closed_ = false, raw_ = false;
};

}  // namespace

Assembled assemble(std::string_view source, std::string_view fileName) {
  Assembled result;
  std::size_t lineNumber = 0;
  BlockBalance blocks;
  const auto fail = [&](std::size_t line, const std::string& message) {
    // Bytes of the earlier good lines are dropped, so a failed result never carries a partial
    // script.
    result.bytes.clear();
    result.error = std::string(fileName) + ":" + std::to_string(line) + ": " + message;
    return result;
  };
  while (!source.empty()) {
    ++lineNumber;
    const std::size_t end = source.find('\n');
    const std::string_view line = source.substr(0, end);
    // A last line without a line feed takes all that remains; `end + 1` would wrap to 0 there and
    // the loop would not finish.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    try {
      const std::vector<Token> tokens = tokenize(line);
      // Blank and comment lines are skipped after being counted, so the numbers in messages match
      // the source.
      if (tokens.empty()) continue;
      LineAssembler(tokens, result.bytes).run();
      blocks.line(tokens, lineNumber);
    } catch (const SourceError& e) {
      return fail(lineNumber, e.message);
    }
  }
  std::string message;
  if (const std::size_t line = blocks.unclosed(lineNumber, message)) return fail(line, message);
  return result;
}

}  // namespace suchi::formdef
