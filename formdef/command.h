// One command of a form definition script: the table of command codes with their operand
// layouts, the decoded record, and the decoder that reads one command and says where the next
// one begins. Decoding never acts; the player and the printer act on the decoded record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/names.h"
#include "base/text.h"

namespace suchi::formdef {

// The header ("FB", kind, second word) that precedes the first command.
inline constexpr std::size_t kHeaderSize = 6;

namespace code {
inline constexpr int kNop = 0;
inline constexpr int kBlockBegin = 1;
inline constexpr int kBlockEnd = 2;
inline constexpr int kClass = 9;
inline constexpr int kCreate = 10;
inline constexpr int kWindowTitle = 11;
inline constexpr int kWindowSize = 12;
inline constexpr int kHidden = 13;
inline constexpr int kDisabled = 14;
inline constexpr int kMinimized = 15;
inline constexpr int kMaximized = 16;
inline constexpr int kControlName = 21;
inline constexpr int kMenu = 22;
inline constexpr int kBitmap = 23;
inline constexpr int kCursorId = 24;
inline constexpr int kCursor = 25;
inline constexpr int kTextColor = 30;
inline constexpr int kForeColor = 31;
inline constexpr int kBackColor = 32;
inline constexpr int kAttribute = 33;
inline constexpr int kCtrlTextColor = 34;
inline constexpr int kCtrlBackColor = 35;
inline constexpr int kTextBuffer = 36;
inline constexpr int kMapMode = 37;
inline constexpr int kIgnored38 = 38;
inline constexpr int kRedrawMode = 39;
inline constexpr int kScrollRange = 50;
inline constexpr int kScrollStep = 51;
inline constexpr int kTimer = 52;
inline constexpr int kButtonStyle = 53;
inline constexpr int kButtonFrame = 54;
inline constexpr int kFrameSize = 55;
inline constexpr int kDrawInterval = 56;
inline constexpr int kButtonState = 57;
inline constexpr int kTooltip = 58;
inline constexpr int kIgnored60 = 60;
inline constexpr int kCopyMenu = 61;
inline constexpr int kIgnored62 = 62;
inline constexpr int kFontSize = 70;
inline constexpr int kFontBold = 71;
inline constexpr int kFontItalic = 72;
inline constexpr int kFontUnderline = 73;
inline constexpr int kFontStrikeOut = 74;
inline constexpr int kFontFace = 75;
inline constexpr int kFontFaceCharset = 76;
inline constexpr int kEvent = 80;
inline constexpr int kCreate3 = 112;
inline constexpr int kAxis3 = 124;
inline constexpr int kLimitText3 = 156;
inline constexpr int kWindowSize3 = 159;
inline constexpr int kListItem3 = 172;
inline constexpr int kValue3 = 173;
inline constexpr int kImeMode3 = 186;
inline constexpr int kShowState = 201;
inline constexpr int kIgnored211 = 211;
inline constexpr int kIgnored212 = 212;
inline constexpr int kIgnored213 = 213;
inline constexpr int kIgnored214 = 214;
}  // namespace code

// How an operand is stored and how the source syntax writes it.
enum class Operand : std::uint8_t {
  kInt16,   // signed, written in decimal
  kInt32,   // signed, written in decimal
  kUint32,  // a style, written in hexadecimal
  kColour,  // 0x00BBGGRR, written in hexadecimal
  kText,    // Shift-JIS bytes ended by a zero byte, written as a quoted UTF-8 text
};

// A defined command code. __EVENT has its head int16 as its one listed operand; its entries
// and closing value follow (EventEntry).
struct CommandInfo {
  int code;
  const char* mnemonic;  // the name in the source syntax
  std::vector<Operand> operands;
};

// The defined command of `code`, or nullptr for an undefined code.
const CommandInfo* commandInfo(int code);
// The defined command of that mnemonic (compared without regard to case), or nullptr.
const CommandInfo* commandByMnemonic(std::string_view mnemonic);

// The code that closes an event list.
inline constexpr int kEventListEnd = 2;
// Event codes that an entry may carry.
inline constexpr int kFirstEventCode = 100;
inline constexpr int kLastEventCode = 120;

struct EventEntry {
  int code = 0;
  Text handler;  // empty and not read when the code is not an event code
};

// One decoded command.
struct Command {
  std::size_t offset = 0;  // where its code begins
  int code = 0;
  const CommandInfo* info = nullptr;
  std::vector<std::int64_t> numbers;  // the numeric operands in order (uint32 as unsigned)
  std::vector<Text> texts;            // the text operands in order
  std::vector<EventEntry> events;     // __EVENT only
  // __EVENT only: the last entry carries a code outside the event codes. Its name was not
  // read, since the layout of whatever follows such a code is unknown; the player refuses it.
  bool badEventCode = false;
};

enum class DecodeStatus { kOk, kTruncated, kUndefined };

struct Decoded {
  DecodeStatus status = DecodeStatus::kOk;
  Command command;        // kOk: the command; otherwise its offset and code (when read)
  std::size_t next = 0;   // kOk: where the next command begins
  bool codeRead = false;  // the code itself could be read
  std::string expected;   // kTruncated: what the script ended inside, such as "int16 height"
};

// Decodes the command that begins at `offset`. Every read is checked against the end of
// `script`: a command cut short is kTruncated, never a read past the end.
Decoded decode(std::span<const std::uint8_t> script, std::size_t offset);

}  // namespace suchi::formdef
