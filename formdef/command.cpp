/*
 * Describes each defined command once, in a table of code, mnemonic and operand layout, and
 * decodes script bytes by following that table. `decode` reads a code, finds its layout through
 * `commandInfo`, and lets a `Reader` take the operands one by one into the command record; an
 * event list is read by a loop of its own. On success the reader's final position becomes the
 * offset of the next command, so a caller walks a script by passing `next` back in. Text to code
 * goes the other way through `commandByMnemonic`, over the same table.
 */
#include "formdef/command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace suchi::formdef {
namespace {

using enum Operand;

// Built on first use and never changed after, so pointers to its entries stay valid for the rest
// of the program; both lookups and every decoded command rely on this. The operand order here is
// the byte order in the script.
const std::vector<CommandInfo>& table() {
  static const std::vector<CommandInfo> commands = {
      {code::kNop, "NOP", {}},
      {code::kBlockBegin, "BEGIN", {}},
      {code::kBlockEnd, "END", {}},
      {code::kClass, "__CLASS", {kText, kText}},
      {code::kCreate, "__CREATE", {kInt16, kInt16, kInt16}},
      {code::kWindowTitle, "__WINDOWTITLE", {kText}},
      {code::kWindowSize, "__WINDOWSIZE", {kInt16, kInt16, kInt16, kInt16}},
      {code::kHidden, "__HIDDEN", {kInt16}},
      {code::kDisabled, "__DISABLED", {kInt16}},
      {code::kMinimized, "__MINIMIZED", {kInt16}},
      {code::kMaximized, "__MAXIMIZED", {kInt16}},
      {code::kControlName, "__CONTROLNAME", {kText}},
      {code::kMenu, "__MENU", {kText}},
      {code::kBitmap, "__BITMAP", {kText}},
      {code::kCursorId, "__CURSORID", {kInt32}},
      {code::kCursor, "__CURSOR", {kText}},
      {code::kTextColor, "__TEXTCOLOR", {kInt16}},
      {code::kForeColor, "__FORECOLOR", {kInt16}},
      {code::kBackColor, "__BACKCOLOR", {kInt16}},
      {code::kAttribute, "__ATTRIBUTE", {kInt16}},
      {code::kCtrlTextColor, "__CTRLTEXTCOLOR", {kColour}},
      {code::kCtrlBackColor, "__CTRLBACKCOLOR", {kColour}},
      {code::kTextBuffer, "__TEXTBUFFER", {kInt16, kInt16}},
      {code::kMapMode, "__MAPMODE", {kInt16}},
      {code::kIgnored38, "__IGNORED38", {kInt32}},
      {code::kRedrawMode, "__REDRAWMODE", {kInt16}},
      {code::kScrollRange, "__SCROLLRANGE", {kInt16, kInt16}},
      {code::kScrollStep, "__SCROLLSTEP", {kInt16, kInt16}},
      {code::kTimer, "__TIMER", {kInt16, kInt32}},
      {code::kButtonStyle, "__BUTTONSTYLE", {kInt32}},
      {code::kButtonFrame, "__BUTTONFRAME", {kInt16, kInt16}},
      {code::kFrameSize, "__FRAMESIZE", {kInt16, kInt16}},
      {code::kDrawInterval, "__DRAWINTERVAL", {kInt16}},
      {code::kButtonState, "__BUTTONSTATE", {kInt16}},
      {code::kTooltip, "__TOOLTIP", {kText}},
      {code::kIgnored60, "__IGNORED60", {kInt32}},
      {code::kCopyMenu, "__COPYMENU", {kInt16}},
      {code::kIgnored62, "__IGNORED62", {kInt16, kInt16, kInt16, kInt16}},
      {code::kFontSize, "__FONTSIZE", {kInt16}},
      {code::kFontBold, "__FONTBOLD", {kInt16}},
      {code::kFontItalic, "__FONTITALIC", {kInt16}},
      {code::kFontUnderline, "__FONTUNDERLINE", {kInt16}},
      {code::kFontStrikeOut, "__FONTSTRIKEOUT", {kInt16}},
      {code::kFontFace, "__FONTFACE", {kText}},
      {code::kFontFaceCharset, "__FONTFACECHARSET", {kText, kInt16, kInt16}},
      {code::kEvent, "__EVENT", {kInt16}},
      {code::kCreate3, "__CREATE3", {kInt32, kUint32, kUint32}},
      {code::kAxis3, "__AXIS3", {kInt32}},
      {code::kLimitText3, "__LIMITTEXT3", {kInt32}},
      {code::kWindowSize3, "__WINDOWSIZE3", {kInt32, kInt32, kInt32, kInt32, kInt32}},
      {code::kListItem3, "__LISTITEM3", {kText}},
      {code::kValue3, "__VALUE3", {kInt32}},
      {code::kImeMode3, "__IMEMODE3", {kInt32}},
      {code::kShowState, "__SHOWSTATE", {kInt32}},
      {code::kIgnored211, "__IGNORED211", {kInt32}},
      {code::kIgnored212, "__IGNORED212", {kInt32}},
      {code::kIgnored213, "__IGNORED213", {kInt16, kInt16, kInt16, kInt16}},
      {code::kIgnored214, "__IGNORED214", {kInt32, kText}},
  };
  return commands;
}

// The name of an operand type for the `expected` text of a truncated command.
const char* operandName(Operand op) {
  switch (op) {
    case kInt16: return "int16";
    case kInt32: return "int32";
    case kUint32: return "uint32";
    case kColour: return "colour";
    case kText: return "text";
  }
  return "operand";
}

// Bounds-checked little-endian reads over the script.
class Reader {
 public:
  // `pos` may lie at or past the end: each read tests it first. A failed read leaves the position
  // where it was.
  Reader(std::span<const std::uint8_t> bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}

  std::size_t pos() const { return pos_; }

  bool int16(std::int64_t& out) {
    // The size is tested first because `size() - 2` would wrap for a shorter script. Comparing
    // this way also avoids `pos_ + 2`, which could overflow. With 10 bytes, position 8 is the last
    // that can be read.
    if (bytes_.size() < 2 || pos_ > bytes_.size() - 2) return false;
    // Low byte first, then the cast to 16 bits brings back the sign: FE FF is 0xFFFE, which
    // becomes -2.
    out = static_cast<std::int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool uint32(std::uint32_t& out) {
    if (bytes_.size() < 4 || pos_ > bytes_.size() - 4) return false;
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    out = static_cast<std::uint32_t>(bytes_[pos_]) |
          (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
          (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
          (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
  }
  bool text(Text& out) {
    // At the end there is not even a terminator to find, so an empty text still needs its one zero
    // byte.
    if (pos_ >= bytes_.size()) return false;
    const auto* begin = bytes_.data() + pos_;
    // The search is limited to the bytes left, so a text without a terminator gives null here
    // instead of a read past the script.
    const auto* zero =
        static_cast<const std::uint8_t*>(std::memchr(begin, 0, bytes_.size() - pos_));
    if (zero == nullptr) return false;
    out.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(zero - begin));
    // Steps over the terminator too: 41 42 00 gives a text of two bytes and moves on by three.
    pos_ += out.size() + 1;
    return true;
  }
  // Reads one operand and appends it to the numbers or the texts of `c`. Nothing is appended on
  // failure, so a truncated command holds just the operands before the cut.
  bool operand(Operand op, Command& c) {
    switch (op) {
      case kInt16: {
        std::int64_t v = 0;
        if (!int16(v)) return false;
        c.numbers.push_back(v);
        return true;
      }
      case kInt32:
      case kUint32:
      case kColour: {
        std::uint32_t v = 0;
        if (!uint32(v)) return false;
        // The same four bytes mean different numbers: FF FF FF FF is -1 as an int32 but 4294967295
        // as a uint32 or colour.
        c.numbers.push_back(op == kInt32 ? static_cast<std::int64_t>(static_cast<std::int32_t>(v))
                                         : static_cast<std::int64_t>(v));
        return true;
      }
      case kText: {
        Text t;
        if (!text(t)) return false;  // not read: the command holds the texts before it
        c.texts.push_back(std::move(t));
        return true;
      }
    }
    return false;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_;
};

}  // namespace

// Looks a code up in an index built from the table on first use. Gaps between the defined codes
// stay null and so read as undefined.
const CommandInfo* commandInfo(int code) {
  // Codes run from 0 to 214: a direct index keeps the player's inner loop to one load.
  static const std::array<const CommandInfo*, 215> byCode = [] {
    std::array<const CommandInfo*, 215> a{};
    // The write is not bounds-checked: a table entry with a code above 214 needs a larger array,
    // and two entries with one code would leave only the later one reachable.
    for (const CommandInfo& info : table()) a[static_cast<std::size_t>(info.code)] = &info;
    return a;
  }();
  // A code read from a script is a signed 16-bit value, so it can be negative or far beyond the
  // table.
  if (code < 0 || code >= static_cast<int>(byCode.size())) return nullptr;
  return byCode[static_cast<std::size_t>(code)];
}

// A linear search, returning a pointer into the same table that commandInfo indexes.
const CommandInfo* commandByMnemonic(std::string_view mnemonic) {
  for (const CommandInfo& info : table())
    if (equalNoCase(info.mnemonic, mnemonic)) return &info;
  return nullptr;
}

Decoded decode(std::span<const std::uint8_t> script, std::size_t offset) {
  Decoded d;
  Command& c = d.command;
  // Set before any read, so a failure too tells where the command began.
  c.offset = offset;
  // `next` keeps its 0 on this path, so a caller must test the status before moving on.
  const auto truncated = [&](std::string what) {
    d.status = DecodeStatus::kTruncated;
    d.expected = std::move(what);
    return d;
  };
  Reader r(script, offset);
  std::int64_t code = 0;
  // An offset exactly at the end of the script lands here too: running out of commands without a
  // closing END counts as truncated.
  if (!r.int16(code)) return truncated("command code");
  // From here on a truncated result has a known command: an undefined code returns below before
  // any operand is read, so `info` is not null when this flag comes with kTruncated.
  d.codeRead = true;
  c.code = static_cast<int>(code);
  c.info = commandInfo(c.code);
  if (c.info == nullptr) {
    d.status = DecodeStatus::kUndefined;
    return d;
  }
  const std::vector<Operand>& ops = c.info->operands;
  // Operands are numbered from 1 in the message: a __WINDOWSIZE cut inside its third value expects
  // "int16 operand 3".
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (!r.operand(ops[i], c))
      return truncated(std::string(operandName(ops[i])) + " operand " + std::to_string(i + 1));
  if (c.code == code::kEvent) {
    // Reads pairs of code and handler until the closing 2, which cannot be mistaken for an event
    // since those run from 100 to 120. The bytes 64 00 46 00 02 00 give event 100 with handler
    // "F", then the end.
    for (;;) {
      std::int64_t eventCode = 0;
      if (!r.int16(eventCode)) return truncated("event code or closing 2");
      if (eventCode == kEventListEnd) break;
      EventEntry entry;
      entry.code = static_cast<int>(eventCode);
      // The entry is kept with an empty handler so that its code can be reported, and the status
      // stays kOk. `next` then points just after this code, not after a closed list, so a walk
      // must check `badEventCode` before using it.
      if (eventCode < kFirstEventCode || eventCode > kLastEventCode) {
        c.badEventCode = true;
        c.events.push_back(std::move(entry));
        break;
      }
      // An entry whose name is cut short is not part of the command.
      if (!r.text(entry.handler))
        return truncated("handler name of event " + std::to_string(eventCode));
      c.events.push_back(std::move(entry));
    }
  }
  // Set only once the whole command has been read, including the closing value of an event list
  // that ended normally.
  d.next = r.pos();
  return d;
}

}  // namespace suchi::formdef
