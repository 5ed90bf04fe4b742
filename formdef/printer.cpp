/*
 * Turns a form definition's bytes into source lines, appending everything to one output string.
 * The disassembler prints the header, then walks the script with a byte offset and a block depth:
 * each decoded command is formatted as text, indented by the depth and followed by a move to the
 * next offset. The walk stops at the END that closes the script or at the first command that fails
 * to decode, and the bytes left over are dumped raw. Nothing is kept between calls.
 */
#include "formdef/printer.h"

#include <algorithm>
#include <cstdio>

#include "textconv/sjis.h"

namespace suchi::formdef {
namespace {

// `digits` is a minimum width: 0xB with 2 gives 0x0B, and 0 means no padding. Wider values are
// never cut, and 16 digits still fit the buffer.
std::string hex(std::uint64_t v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(v));
  return buf;
}

void appendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c < 0x20 || c == 0x7F) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  } else {
    out.push_back(static_cast<char>(c));
  }
}

// Sixteen bytes a line; an empty span prints nothing, not even the keyword.
void appendBytesLines(std::string& out, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); i += 16) {
    out += "BYTES";
    for (std::size_t j = i; j < bytes.size() && j < i + 16; ++j) {
      out += ' ';
      out += hex(bytes[j], 2);
    }
    out += "\n";
  }
}

}  // namespace

std::string quoteText(const Text& sjis) {
  std::string out = "\"";
  const std::string utf8 = fromShiftJis(sjis);
  // Readable UTF-8 is used only if converting it back yields the identical bytes; otherwise the
  // listing would assemble to a different text.
  if (toShiftJis(utf8) == sjis) {
    for (char c : utf8) appendEscaped(out, static_cast<unsigned char>(c));
  } else {
    // Bytes that do not come back unchanged through UTF-8 are kept as escapes.
    for (char c : sjis) {
      // Where char is signed, a byte such as 0x83 would be negative and miss the test below.
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x80) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", b);
        out += buf;
      } else {
        appendEscaped(out, b);
      }
    }
  }
  out += "\"";
  return out;
}

std::string formatCommand(const Command& command) {
  std::string line =
      command.info != nullptr ? command.info->mnemonic : "CODE " + std::to_string(command.code);
  if (command.info == nullptr) return line;
  // Numbers and texts are stored in separate lists, so each needs its own index while the operands
  // are walked in order.
  std::size_t n = 0;
  std::size_t t = 0;
  for (Operand op : command.info->operands) {
    line += ' ';
    if (op == Operand::kText) {
      line += t < command.texts.size() ? quoteText(command.texts[t]) : "?";
      ++t;
      continue;
    }
    if (n >= command.numbers.size()) {
      line += "?";
      continue;
    }
    const std::int64_t v = command.numbers[n++];
    if (op == Operand::kUint32)
      line += hex(static_cast<std::uint64_t>(v), 8);
    else if (op == Operand::kColour)
      line += hex(static_cast<std::uint64_t>(v), v > 0xFFFFFF ? 8 : 6);
    else
      line += std::to_string(v);
  }
  for (const EventEntry& e : command.events) {
    line += ' ' + std::to_string(e.code);
    if (e.code >= kFirstEventCode && e.code <= kLastEventCode) line += ' ' + quoteText(e.handler);
  }
  return line;
}

std::string listingLine(int depth, std::string_view command) {
  // The END that closes the script arrives with depth -1; unclamped, the cast to size_t would ask
  // for a huge string.
  const int level = std::clamp(depth, 0, kMaxIndentDepth);
  std::string line(static_cast<std::size_t>(level) * 2, ' ');
  line += command;
  if (depth > kMaxIndentDepth) line += " ; depth " + std::to_string(depth);
  return line + "\n";
}

std::string describeFailure(const Decoded& failed) {
  std::string s = "offset " + hex(failed.command.offset, 0) + ": ";
  // The order of these tests matters: the last return dereferences `info`, so undefined codes must
  // have left before it.
  if (!failed.codeRead) return s + "the script ends before a command code";
  if (failed.status == DecodeStatus::kUndefined)
    return s + "undefined command code " + std::to_string(failed.command.code);
  if (failed.status == DecodeStatus::kOk && failed.command.badEventCode)
    return s + "__EVENT: event code " + std::to_string(failed.command.events.back().code) +
           " outside 100 to 120";
  return s + failed.command.info->mnemonic + ": the script ends inside " + failed.expected;
}

std::string disassemble(std::span<const std::uint8_t> binary) {
  std::string out;
  if (binary.size() < kHeaderSize) {
    out += "; a header cut short\n";
    appendBytesLines(out, binary);
    return out;
  }
  const auto word = [&](std::size_t at) {
    // Little-endian and signed: bytes FE FF give -2.
    return static_cast<int>(static_cast<std::int16_t>(binary[at] | (binary[at + 1] << 8)));
  };
  if (binary[0] == 'F' && binary[1] == 'B')
    out += "FB " + std::to_string(word(2)) + " " + std::to_string(word(4)) + "\n";
  else
    out += "HEADER " + hex(static_cast<std::uint16_t>(word(0)), 4) + " " + std::to_string(word(2)) +
           " " + std::to_string(word(4)) + "\n";
  std::size_t pos = kHeaderSize;
  int depth = 0;
  for (;;) {
    const Decoded d = decode(binary, pos);
    if (d.status != DecodeStatus::kOk || d.command.badEventCode) {
      out += "; " + describeFailure(d) + "\n";
      // A BYTES line, also an empty one, tells the assembler that the blocks are left open.
      if (pos == binary.size()) out += "BYTES\n";
      // Starts at the failed command's own code, since `pos` has not moved past it.
      appendBytesLines(out, binary.subspan(pos));
      return out;
    }
    // Lowered before printing, so that an END lines up with its BEGIN.
    if (d.command.code == code::kBlockEnd) --depth;
    out += listingLine(depth, formatCommand(d.command));
    if (d.command.code == code::kBlockBegin) ++depth;
    pos = d.next;
    if (depth < 0) break;
  }
  if (pos < binary.size()) {
    out += "; " + std::to_string(binary.size() - pos) +
           " bytes after the end of the script, never read\n";
    appendBytesLines(out, binary.subspan(pos));
  }
  return out;
}

}  // namespace suchi::formdef
