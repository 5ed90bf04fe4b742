// The player: decode one command (command.h), then apply it to the current object of its block
// through the Target. Every check and every failure message lives here; the Target only carries
// out commands that passed.
#include "formdef/player.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "formdef/command.h"
#include "formdef/printer.h"
#include "formdef/window_types.h"
#include "textconv/sjis.h"

namespace suchi::formdef {
namespace {

constexpr std::size_t kMaxControlName = 21;
constexpr std::size_t kMaxHandlerName = 28;
constexpr std::size_t kMaxFaceName = 31;
constexpr std::size_t kMaxMenuName = 31;      // under 32 bytes
constexpr std::size_t kMaxResourceName = 16;  // bitmap and pointer resources

constexpr std::uint32_t kWsVisible = 0x10000000;
constexpr std::uint32_t kWsClipChildren = 0x02000000;

// The current object of a block.
struct Block {
  int type = kNoWindow;
  Window window = nullptr;
  Window parent = nullptr;
};

bool isOneOf(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}
bool inRange(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return v >= lo && v <= hi;
}

// A number as the message shows it: lower-case hexadecimal, a negative one as its 32-bit two's
// complement.
Text hexValue(std::int64_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(static_cast<std::uint32_t>(v)));
  return buf;
}

// A failed command: what the "PlayScript" box shows and the error code of the play.
struct Refusal {
  Text text;
  int code;
};

// What a step of the play gives back. A refused step has left its refusal with the player, so
// that the answer is one flag, which comes back in a register.
// A step that is not done stops the play: it was refused, or it closed the script's own block.
struct [[nodiscard]] Step {
  enum State : std::uint8_t { kGoOn, kRefusedHere, kClosed } state = kGoOn;
  explicit operator bool() const { return state != kGoOn; }
  bool refused() const { return state == kRefusedHere; }
};
constexpr Step kDone{Step::kGoOn};
constexpr Step kRefused{Step::kRefusedHere};
constexpr Step kFinished{Step::kClosed};

// The window types each command accepts, and the message that refuses any other. The type is
// that of the block's current object; for __CREATE and __CREATE3, the one they make.
struct TypeRule {
  int code;
  TypeSet allowed;
  const char* message;
};

constexpr TypeRule kTypeRules[] = {
    {code::kCreate, types::kCreatable, "__CREATE:無効なウィンドウタイプ"},
    {code::kCreate3, types::kCreatable, "__CREATE3:無効なウィンドウタイプ"},
    {code::kWindowTitle, types::kTitled, "__WINDOWTITLE:無効なウィンドウタイプ"},
    {code::kBitmap, {kBitmapButton}, "__BITMAP:無効なコントロールタイプ"},
    {code::kCursor, types::kTakesCursor, "__CURSOR:無効なコントロールタイプ"},
    {code::kCursorId, types::kTakesCursor, "__CURSORID:無効なコントロールタイプ"},
    {code::kTextColor, types::kTextScreen, "__TEXTCOLOR:無効なコントロールタイプ"},
    {code::kForeColor, types::kTextScreen, "__FORECOLOR:無効なコントロールタイプ"},
    {code::kBackColor, types::kTextScreen, "__BACKCOLOR:無効なコントロールタイプ"},
    {code::kAttribute, types::kTextScreen, "__ATTRIBUTE:無効なコントロールタイプ"},
    {code::kCtrlTextColor, types::kTakesTextColor, "__CTRLTEXTCOLOR:無効なコントロールタイプ"},
    {code::kCtrlBackColor, types::kTakesBackColor, "__CTRLBACKCOLOR:無効なコントロールタイプ"},
    {code::kTextBuffer, {kForm}, "__TEXTBUFFER:無効なコントロールID"},
    {code::kMapMode, types::kTextScreen, "__MAPMODE:無効なコントロールID"},
    {code::kRedrawMode, types::kTextScreen, "__REDRAWMODE:無効なコントロールID"},
    {code::kAxis3, types::kTextScreen, "__AXIS3:無効なコントロールタイプ"},
    {code::kScrollRange, types::kScrollBars, "__SCROLLRANGE:無効なコントロールID"},
    {code::kScrollStep, types::kScrollBars, "__SCROLLSTEP:無効なコントロールID"},
    {code::kTimer, {kTimer}, "__TIMER:無効なコントロールID"},
    {code::kButtonStyle, {kBitmapButton}, "__BUTTONSTYLE:無効なコントロールID"},
    {code::kButtonFrame, {kBitmapButton}, "__BUTTONFRAME:無効なコントロールID"},
    {code::kFrameSize, {kBitmapButton}, "__FRAMESIZE:無効なコントロールID"},
    {code::kDrawInterval, {kBitmapButton}, "__DRAWINTERVAL:無効なコントロールID"},
    {code::kButtonState, {kBitmapButton}, "__BUTTONSTATE:無効なコントロールID"},
    {code::kTooltip, {kBitmapButton}, "__TOOLTIP:無効なウィンドウタイプ"},
    {code::kFontSize, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kFontBold, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kFontItalic, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kFontUnderline, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kFontStrikeOut, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kFontFace, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kFontFaceCharset, types::kTakesFont, "__FONTX:無効なコントロールID"},
    {code::kLimitText3, types::kTakesTextLimit, "__LIMITTEXT3:無効なコントロールID"},
    {code::kListItem3, types::kTakesListItems, "__LISTITEM3:無効なコントロールID"},
    {code::kValue3, types::kTakesValue, "__VALUE3:無効なコントロールID"},
    {code::kImeMode3, types::kTakesImeMode, "__IMEMODE3:無効なコントロールID"},
};

// The rule of each command code: the types it allows, next to the rule's index in kTypeRules
// for the message (-1: the command takes any type). One read answers a check that passes.
struct CodeRule {
  TypeSet allowed;
  int rule = -1;
};
constexpr auto kRuleOfCode = [] {
  std::array<CodeRule, 256> rules{};
  for (std::size_t i = 0; i < std::size(kTypeRules); ++i)
    rules[static_cast<std::size_t>(kTypeRules[i].code)] = {kTypeRules[i].allowed,
                                                           static_cast<int>(i)};
  return rules;
}();

// The style and extended style that __CREATE makes from its designer flags: the low word of
// `flags` gives the type's own style bits; the bits of `more` add the common ones.
std::pair<std::uint32_t, std::uint32_t> designerStyle(int type, int flags, int more) {
  std::uint32_t style = type == kForm ? 0x00CF0000 : 0x50000000;
  std::uint32_t exStyle = 0;
  style |= static_cast<std::uint16_t>(flags);
  const auto m = static_cast<std::uint16_t>(more);
  static constexpr std::array<std::uint32_t, 6> kStyleBits = {
      0x00800000,  // 0: thin border
      0x00010000,  // 1: tab stop
      0x00200000,  // 2: vertical scroll bar
      0x00100000,  // 3: horizontal scroll bar
      0x08000000,  // 4: disabled
      0x00020000,  // 5: starts a group
  };
  for (std::size_t bit = 0; bit < kStyleBits.size(); ++bit)
    if ((m & (1u << bit)) != 0) style |= kStyleBits[bit];
  if ((m & 0x0100) != 0) exStyle |= 0x00000200;  // 8: sunken client edge
  if ((m & 0x0200) != 0) exStyle |= 0x00000010;  // 9: accepts dropped files
  return {style, exStyle};
}

// A stored command is read once a play, long after the play before read it: Qt's work on the
// other commands has pushed it out of the caches, and each of its pieces would stall the play
// for a trip to memory. While one command runs, the walk asks for the record six after the
// next one, and for the pieces (numbers, texts, events) of the one two after the next, whose
// record it asked for four commands before.
// Inlined by force: a prefetch has no effect the compiler can see, and a call of a function
// without effects is dropped whole.
[[gnu::always_inline]] inline void fetchAhead(const StoredCommand* next, const StoredCommand* end) {
  constexpr std::size_t kRecordsAhead = 6;
  constexpr std::ptrdiff_t kPiecesAhead = 2;
  constexpr std::size_t kLine = 64;
  // A prefetch never faults, so the records past the end are asked for too, at an address
  // made as a number: no pointer runs past the array, and no test costs the common case.
  const auto r = reinterpret_cast<std::uintptr_t>(next) + kRecordsAhead * sizeof(StoredCommand);
  for (std::size_t at = 0; at < sizeof(StoredCommand); at += kLine)
    __builtin_prefetch(reinterpret_cast<const void*>(r + at));
  __builtin_prefetch(reinterpret_cast<const void*>(r + sizeof(StoredCommand) - 1));
  if (end - next > kPiecesAhead) {
    // An empty vector's data is null or its own: either is harmless to ask for.
    const Command& c = next[kPiecesAhead].command;
    __builtin_prefetch(c.numbers.data());
    __builtin_prefetch(c.texts.data());
    __builtin_prefetch(c.events.data());
  }
}

class Player {
 public:
  Player(std::span<const std::uint8_t> script, Target& target, const TraceFn* trace,
         const std::vector<StoredCommand>* decoded = nullptr)
      : script_(script), target_(target), trace_(trace), decoded_(decoded) {}

  PlayResult run(Window parent, int showState) {
    result_.showState = showState;
    try {
      const Step step = playScript(parent);
      // Ending the windows below may be refused too; the play reports the refusal that stopped it.
      const Refusal refusal = step.refused() ? std::move(refusal_) : Refusal{};
      // A play that stops leaves its windows as far as the commands got: each window still
      // current in an open block is ended too.
      for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b) {
        try {
          endObject(*b);
        } catch (const TargetFailure&) {
          // Left as it is: the play reports what stopped it.
        }
      }
      if (step.refused()) fail(refusal);
    } catch (const std::bad_alloc&) {
      result_.error = err::kOutOfMemory;
    }
    if (result_.error != 0) result_.form = nullptr;
    return result_;
  }

 private:
  // The refusals, out of line and cold: a command that passes its checks pays no frame for one.
  [[gnu::cold, gnu::noinline]] Step refuse(std::string_view utf8Message, std::int64_t value,
                                           int code = err::kInvalidCommand) {
    refusal_ = {toShiftJis(utf8Message) + " " + hexValue(value), code};
    return kRefused;
  }
  [[gnu::cold, gnu::noinline]] Step refuseName(std::string_view utf8Message, const Text& name,
                                               int code = err::kInvalidCommand) {
    refusal_ = {toShiftJis(utf8Message) + " " + name, code};
    return kRefused;
  }
  [[gnu::cold, gnu::noinline]] Step refusedBy(const TargetFailure& failure) {
    refusal_ = {failure.message + " " + hexValue(failure.value), failure.code};
    return kRefused;
  }

  // Refuses command `code` for a window of type `type` if its rule refuses that type.
  Step checkType(int code, std::int64_t type) {
    if (code < 0 || code >= static_cast<int>(kRuleOfCode.size())) return kDone;
    const CodeRule& r = kRuleOfCode[static_cast<std::size_t>(code)];
    if (r.rule < 0 || r.allowed.has(type)) return kDone;
    return typeRefused(r.rule, type);
  }
  [[gnu::cold, gnu::noinline]] Step typeRefused(int rule, std::int64_t type) {
    return refuse(kTypeRules[rule].message, type);
  }

  void fail(const Refusal& r) {
    target_.playScriptMessage(r.text);
    result_.error = r.code;
  }

  // Tells the target that the player is done with the block's current object, if the block
  // made one.
  void endObject(const Block& b) {
    if (b.type != kNoWindow && b.window != nullptr) target_.endObject(b.window);
  }

  Step playScript(Window parent) {
    try {
      // The trace is asked for once a play: the loop is made with it and without it.
      return trace_ != nullptr && *trace_ ? steps<true>(parent) : steps<false>(parent);
    } catch (const TargetFailure& failure) {
      // A failure the target reports in any command is that command's refusal: one handler
      // for the play, not one a call.
      return refusedBy(failure);
    }
  }

  template <bool kTracing>
  Step steps(Window parent) {
    std::vector<Block>& blocks = blocks_;
    // The screens nest a block or two inside the script's own: room for those at once.
    blocks.reserve(4);
    blocks.push_back({kNoWindow, parent, parent});
    std::size_t pos = kHeaderSize;
    Decoded record;
    // A script decoded beforehand holds its commands in the order the play reads them, from the
    // first one on: each begins where the one before it said the next begins.
    const StoredCommand* stored = decoded_ != nullptr ? decoded_->data() : nullptr;
    const StoredCommand* storedEnd = stored != nullptr ? stored + decoded_->size() : nullptr;
    // Only a long script is fetched ahead. A short one, whose records fill less than a
    // first-level data cache (the two short screens), was measured to gain nothing, and the
    // requests cost every command.
    constexpr std::size_t kFirstLevelCache = 32 * 1024;
    const bool fetching =
        static_cast<std::size_t>(storedEnd - stored) * sizeof(StoredCommand) > kFirstLevelCache;
    for (;;) {
      const Command* command = nullptr;
      if (stored != storedEnd) {
        command = &stored->command;
        ++stored;
        if (fetching) fetchAhead(stored, storedEnd);
      } else {
        // The walk goes on from where the last stored command said the next one begins.
        if (stored != nullptr && stored != decoded_->data()) pos = stored[-1].next;
        stored = storedEnd = nullptr;
        // Not stored, or where the stored walk stopped: decoding again gives the refusal.
        record = decode(script_, pos);
        if (record.status == DecodeStatus::kUndefined)
          return refuse("未定義のリソーススクリプト", record.command.code);
        if (record.status == DecodeStatus::kTruncated) {
          const std::string name = record.codeRead ? record.command.info->mnemonic : "PlayScript";
          return refuse(name + ":スクリプトが途中で終わっています",
                        static_cast<std::int64_t>(record.command.offset), kTruncatedScriptError);
        }
        command = &record.command;
        pos = record.next;
      }
      const Command& c = *command;
      if constexpr (kTracing)
        (*trace_)(
            c.offset,
            std::max(0, static_cast<int>(blocks.size()) - 1 - (c.code == code::kBlockEnd ? 1 : 0)),
            formatCommand(c));
      if (auto r = apply(c, blocks.back())) return r;
    }
  }

  static Window formOf(const Block& b) {
    if (b.type == kForm) return b.window;
    if (b.type == kNoWindow) return nullptr;
    return b.parent;
  }

  const Text* formName(Window form) const {
    for (const auto& [w, name] : formNames_)
      if (w == form) return &name;
    return nullptr;
  }

  void rememberFormName(Window form, const Text& name) {
    for (auto& [w, old] : formNames_)
      if (w == form) {
        old = name;
        return;
      }
    formNames_.emplace_back(form, name);
  }

  Step create(const Command& c, Block& b, std::int64_t type, std::uint32_t style,
              std::uint32_t exStyle) {
    if (auto r = checkType(c.code, type)) return r;
    endObject(b);
    Window w = nullptr;
    if (type == kForm) {
      // A form is created hidden; the loader shows it after the play.
      if (haveClass_)
        w = target_.createForm(className_, (style | kWsClipChildren) & ~kWsVisible, exStyle,
                               b.parent);
    } else if (b.parent != nullptr) {
      const std::uint32_t s = types::kNeverShown.has(type) ? style & ~kWsVisible : style;
      w = target_.createControl(b.parent, static_cast<int>(type), s, exStyle);
    }
    if (w == nullptr) return refuse(std::string(c.info->mnemonic) + ":CreateWindowEx失敗", 0);
    if (type == kForm && result_.form == nullptr) result_.form = w;
    b.type = static_cast<int>(type);
    b.window = w;
    return kDone;
  }

  Step font(const Command& c, const Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    FontChange change;
    // The parts follow the order of their codes, from __FONTSIZE's on.
    constexpr auto partOf = [](int code) { return static_cast<FontPart>(code - code::kFontSize); };
    static_assert(partOf(code::kFontSize) == FontPart::kSize &&
                  partOf(code::kFontBold) == FontPart::kBold &&
                  partOf(code::kFontItalic) == FontPart::kItalic &&
                  partOf(code::kFontUnderline) == FontPart::kUnderline &&
                  partOf(code::kFontStrikeOut) == FontPart::kStrikeOut &&
                  partOf(code::kFontFace) == FontPart::kFace &&
                  partOf(code::kFontFaceCharset) == FontPart::kFaceAndCharset);
    change.part = partOf(c.code);
    if (c.code == code::kFontFace || c.code == code::kFontFaceCharset) {
      if (c.texts[0].size() > kMaxFaceName)
        return refuseName("__FONTX:無効なフォント名", c.texts[0]);
      change.face = c.texts[0];
      if (c.code == code::kFontFaceCharset) {
        change.charset = static_cast<int>(c.numbers[0] & 0xFF);
        change.pitchFamily = static_cast<int>(c.numbers[1] & 0xFF);
      }
    } else {
      change.value = static_cast<int>(c.numbers[0]);
    }
    target_.changeFont(b.window, b.type, change);
    return kDone;
  }

  Step events(const Command& c, const Block& b) {
    const auto resolved = [&](const EventEntry& e) -> ResolvedHandler {
      return e.handler.size() <= kMaxHandlerName ? target_.resolve(e.handler) : nullptr;
    };
    // The decoder stops at an entry whose code is not an event code: only the last entry can
    // be one, and then the command says so.
    const std::size_t valid = c.events.size() - (c.badEventCode ? 1 : 0);
    const auto refuseLast = [&] {
      return refuse("__EVENT:無効なイベントID", c.events.back().code);
    };
    // The first entry with a handler opens the group; the entries before it have none.
    std::size_t first = 0;
    ResolvedHandler handler = nullptr;
    for (; first < valid; ++first)
      if ((handler = resolved(c.events[first])) != nullptr) break;
    if (first == valid) return c.badEventCode ? refuseLast() : kDone;
    const Window form = formOf(b);
    if (form != nullptr) {
      target_.openEventGroup(form, b.window);
    }
    for (std::size_t i = first; i < valid; ++i) {
      const EventEntry& e = c.events[i];
      if (i != first) handler = resolved(e);
      if (handler == nullptr || form == nullptr) continue;
      target_.bindEvent(form, b.window, e.code - 100, e.handler, handler);
      if (e.code == 103 && b.type == kForm) {
        const Text* own = formName(form);
        const Text expected = (own != nullptr ? *own : Text()) + "_START";
        if (!equalNoCase(e.handler, expected)) {
          target_.raiseStart(form);
        }
      }
    }
    return c.badEventCode ? refuseLast() : kDone;
  }

  Step listItems(const Command& c, const Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    try {
      const Text& all = c.texts[0];
      std::size_t start = 0;
      while (start < all.size()) {
        const std::size_t crlf = all.find("\r\n", start);
        const std::size_t end = crlf == Text::npos ? all.size() : crlf;
        const Text piece = all.substr(start, end - start);
        target_.addListItem(b.window, piece);
        start = crlf == Text::npos ? all.size() : crlf + 2;
      }
    } catch (const std::bad_alloc&) {
      return refuse("__LISTITEM3:無効なGlobalAlloc失敗", 0, err::kOutOfMemory);
    }
    return kDone;
  }

  // Each command has a small function of its own, reached through kOps by its code: a command
  // pays for its own work and not for the frame that the largest one needs.
  using Op = Step (*)(Player&, const Command&, Block&);
  template <auto M>
  static Step op(Player& p, const Command& c, Block& b) {
    return (p.*M)(c, b);
  }
  static const std::array<Op, 256> kOps;

  Step apply(const Command& c, Block& b) {
    const auto code = static_cast<unsigned>(c.code);
    return code < kOps.size() ? kOps[code](*this, c, b) : undefined(c, b);
  }

  Step ignored(const Command&, Block&) { return kDone; }

  // A nested block: its parent is the current object of the block around it.
  Step blockBegin(const Command&, Block& b) {
    endObject(b);
    const Window w = b.window;
    blocks_.push_back({kNoWindow, w, w});
    return kDone;
  }
  // The end of the script's own block finishes the play.
  Step blockEnd(const Command&, Block& b) {
    endObject(b);
    if (b.type == kForm) {
      target_.applySizeRule(b.window);
    }
    blocks_.pop_back();
    return blocks_.empty() ? kFinished : kDone;
  }
  // Every code that decodes has its own function; this one is for the others.
  Step undefined(const Command& c, Block&) { return refuse("未定義のリソーススクリプト", c.code); }

  Step registerClass(const Command& c, Block&) {
    target_.registerClass(c.texts[0], c.texts[1]);
    className_ = c.texts[0];
    haveClass_ = true;
    return kDone;
  }

  Step createDesigned(const Command& c, Block& b) {
    const auto& n = c.numbers;
    const auto [style, exStyle] =
        designerStyle(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]));
    return create(c, b, n[0], style, exStyle);
  }
  Step createStyled(const Command& c, Block& b) {
    const auto& n = c.numbers;
    return create(c, b, n[0], static_cast<std::uint32_t>(n[1]), static_cast<std::uint32_t>(n[2]));
  }

  Step title(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setTitle(b.window, b.type, c.texts[0]);
    return kDone;
  }

  Step windowSize(const Command& c, Block& b) {
    const auto& n = c.numbers;
    const bool three = c.code == code::kWindowSize3;
    const Window form = formOf(b);
    if (form == nullptr)
      return refuse(
          three ? "__WINDOWSIZE3:$PbGetTextGrpData失敗" : "__WINDOWSIZE:$PbGetTextGrpData失敗", 0,
          err::kCannotUse);
    const std::int64_t mode = three ? n[0] : 0;
    if (!inRange(mode, 0, 3)) return refuse("__WINDOWSIZE:無効なウィンドウの位置", mode);
    const std::size_t k = three ? 1 : 0;
    target_.setGeometry(form, b.window, static_cast<int>(mode), static_cast<int>(n[k]),
                        static_cast<int>(n[k + 1]), static_cast<int>(n[k + 2]),
                        static_cast<int>(n[k + 3]));
    return kDone;
  }

  Step hidden(const Command& c, Block&) {
    if (c.numbers[0] == 0) result_.showState = 0;
    return kDone;
  }
  Step minimized(const Command& c, Block&) {
    if (c.numbers[0] != 0) result_.showState = combineShowState(result_.showState, 2);
    return kDone;
  }
  Step maximized(const Command& c, Block&) {
    if (c.numbers[0] != 0) result_.showState = combineShowState(result_.showState, 3);
    return kDone;
  }
  Step showState(const Command& c, Block&) {
    result_.showState =
        combineShowState(result_.showState, static_cast<std::int32_t>(c.numbers[0]));
    return kDone;
  }

  Step disabled(const Command& c, Block& b) {
    if (b.window == nullptr) return kDone;
    target_.setDisabled(b.window, c.numbers[0] != 0);
    return kDone;
  }

  Step controlName(const Command& c, Block& b) {
    const Text& name = c.texts[0];
    if (name.size() > kMaxControlName)
      return refuseName("__CONTROLNAME:無効なコントロールID", name);
    const Window form = formOf(b);
    if (form == nullptr) return kDone;  // no control record to hold it
    target_.setName(form, b.window, name);
    if (b.type == kForm) {
      rememberFormName(form, name);
      target_.raiseStart(form);
      return kDone;
    }
    return kDone;
  }

  Step menu(const Command& c, Block& b) {
    if (b.type == kNoWindow) return refuse("__MENU:無効なコントロールID", b.type);
    if (c.texts[0].size() > kMaxMenuName)
      return refuseName("__MENU:無効なコントロールID", c.texts[0]);
    if (b.type != kForm) return kDone;
    target_.setMenu(b.window, c.texts[0]);
    return kDone;
  }

  Step resource(const Command& c, Block& b) {
    const bool bitmap = c.code == code::kBitmap;
    const char* const p = bitmap ? "__BITMAP" : "__CURSOR";
    if (b.type == kNoWindow) return refuse(std::string(p) + ":無効なコントロールID", b.type);
    if (auto r = checkType(c.code, b.type)) return r;
    if (c.texts[0].size() > kMaxResourceName)
      return refuseName(std::string(p) + ":無効なコントロールID", c.texts[0]);
    bitmap ? target_.setBitmap(b.window, c.texts[0]) : target_.setCursor(b.window, c.texts[0]);
    return kDone;
  }
  Step cursorId(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setCursorId(b.window, static_cast<std::int32_t>(c.numbers[0]));
    return kDone;
  }

  Step colourIndex(const Command& c, Block& b) {
    const std::int64_t v = c.numbers[0];
    if (!inRange(v, 0, 15)) {
      const char* const p = c.code == code::kTextColor   ? "__TEXTCOLOR"
                            : c.code == code::kForeColor ? "__FORECOLOR"
                                                         : "__BACKCOLOR";
      return refuse(std::string(p) + ":無効なカラーコード", v);
    }
    if (auto r = checkType(c.code, b.type)) return r;
    const int index = static_cast<int>(v);
    if (c.code == code::kTextColor)
      target_.setTextColorIndex(b.window, index);
    else if (c.code == code::kForeColor)
      target_.setForeColorIndex(b.window, index);
    else
      target_.setBackColorIndex(b.window, index);
    return kDone;
  }
  Step attribute(const Command& c, Block& b) {
    const std::int64_t v = c.numbers[0];
    if (!isOneOf(static_cast<int>(v & 0x7FFF), {0, 1, 4, 5}))
      return refuse("__ATTRIBUTE:無効なカラーコード", v);
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setAttribute(b.window, static_cast<int>(v));
    return kDone;
  }

  Step controlColour(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    const auto colour = static_cast<std::uint32_t>(c.numbers[0]);
    c.code == code::kCtrlTextColor ? target_.setControlTextColor(formOf(b), b.window, colour)
                                   : target_.setControlBackColor(formOf(b), b.window, colour);
    return kDone;
  }

  Step textBuffer(const Command& c, Block& b) {
    const auto& n = c.numbers;
    if (!inRange(n[0], 0, 132)) return refuse("__TEXTBUFFER:無効なCX", n[0]);
    if (!inRange(n[1], 0, 124)) return refuse("__TEXTBUFFER:無効なCY", n[1]);
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setTextBuffer(b.window, static_cast<int>(n[0]), static_cast<int>(n[1]));
    return kDone;
  }
  Step mapMode(const Command& c, Block& b) {
    const std::int64_t v = c.numbers[0];
    if (!inRange(v, 0, 6)) return refuse("__MAPMODE:無効なマッピングモード", v);
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setMapMode(b.window, static_cast<int>(v));
    return kDone;
  }
  Step redrawMode(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setRedrawMode(b.window, static_cast<int>(c.numbers[0]));
    return kDone;
  }
  Step axis(const Command& c, Block& b) {
    const std::int64_t v = c.numbers[0];
    if (!inRange(v, 0, 1)) return refuse("__AXIS3:無効なパラメータ", v);
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setAxis(b.window, static_cast<int>(v));
    return kDone;
  }

  Step scroll(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    const int a = static_cast<int>(c.numbers[0]);
    const int z = static_cast<int>(c.numbers[1]);
    c.code == code::kScrollRange ? target_.setScrollRange(formOf(b), b.window, a, z)
                                 : target_.setScrollStep(formOf(b), b.window, a, z);
    return kDone;
  }
  Step timer(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setTimer(b.window, static_cast<int>(c.numbers[0]),
                     static_cast<std::int32_t>(c.numbers[1]));
    return kDone;
  }
  Step buttonStyle(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setButtonStyle(formOf(b), b.window, static_cast<std::int32_t>(c.numbers[0]));
    return kDone;
  }
  Step buttonFrame(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    const int x = static_cast<int>(c.numbers[0]);
    const int y = static_cast<int>(c.numbers[1]);
    c.code == code::kButtonFrame ? target_.setButtonFrame(formOf(b), b.window, x, y)
                                 : target_.setFrameSize(formOf(b), b.window, x, y);
    return kDone;
  }
  Step buttonNumber(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    const int v = static_cast<int>(c.numbers[0]);
    c.code == code::kDrawInterval ? target_.setDrawInterval(formOf(b), b.window, v)
                                  : target_.setButtonState(formOf(b), b.window, v);
    return kDone;
  }
  Step tooltip(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    try {
      target_.setTooltip(b.window, c.texts[0]);
      return kDone;
    } catch (const std::bad_alloc&) {
      return refuse("__TOOLTIP:GlobalAlloc失敗", 0, err::kOutOfMemory);
    }
  }

  Step copyMenu(const Command& c, Block& b) {
    const Window form = formOf(b);
    if (c.numbers[0] == 0 || form == nullptr) return kDone;
    target_.addCopyMenu(form);
    return kDone;
  }

  Step limitText(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setLimitText(b.window, static_cast<std::int32_t>(c.numbers[0]));
    return kDone;
  }
  Step value(const Command& c, Block& b) {
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setValue(b.window, b.type, static_cast<std::int32_t>(c.numbers[0]));
    return kDone;
  }
  Step imeMode(const Command& c, Block& b) {
    const std::int64_t v = c.numbers[0];
    if (!inRange(v, 0, 8)) return refuse("__IMEMODE3:無効なIMEモード", v);
    if (auto r = checkType(c.code, b.type)) return r;
    target_.setImeMode(b.window, b.type, static_cast<int>(v));
    return kDone;
  }

  std::span<const std::uint8_t> script_;
  Target& target_;
  const TraceFn* trace_;
  const std::vector<StoredCommand>* decoded_;
  PlayResult result_;
  Text className_;
  bool haveClass_ = false;
  std::vector<std::pair<Window, Text>> formNames_;
  std::vector<Block> blocks_;  // the open blocks, innermost last
  Refusal refusal_{};          // the refusal of the step that was refused
};

constexpr std::array<Player::Op, 256> Player::kOps = [] {
  std::array<Op, 256> ops{};
  ops.fill(&op<&Player::undefined>);
  for (const int c : {code::kNop, code::kIgnored38, code::kIgnored60, code::kIgnored62,
                      code::kIgnored211, code::kIgnored212, code::kIgnored213, code::kIgnored214})
    ops[c] = &op<&Player::ignored>;
  ops[code::kBlockBegin] = &op<&Player::blockBegin>;
  ops[code::kBlockEnd] = &op<&Player::blockEnd>;
  ops[code::kClass] = &op<&Player::registerClass>;
  ops[code::kCreate] = &op<&Player::createDesigned>;
  ops[code::kCreate3] = &op<&Player::createStyled>;
  ops[code::kWindowTitle] = &op<&Player::title>;
  ops[code::kWindowSize] = &op<&Player::windowSize>;
  ops[code::kWindowSize3] = &op<&Player::windowSize>;
  ops[code::kHidden] = &op<&Player::hidden>;
  ops[code::kMinimized] = &op<&Player::minimized>;
  ops[code::kMaximized] = &op<&Player::maximized>;
  ops[code::kShowState] = &op<&Player::showState>;
  ops[code::kDisabled] = &op<&Player::disabled>;
  ops[code::kControlName] = &op<&Player::controlName>;
  ops[code::kMenu] = &op<&Player::menu>;
  ops[code::kBitmap] = &op<&Player::resource>;
  ops[code::kCursor] = &op<&Player::resource>;
  ops[code::kCursorId] = &op<&Player::cursorId>;
  ops[code::kTextColor] = &op<&Player::colourIndex>;
  ops[code::kForeColor] = &op<&Player::colourIndex>;
  ops[code::kBackColor] = &op<&Player::colourIndex>;
  ops[code::kAttribute] = &op<&Player::attribute>;
  ops[code::kCtrlTextColor] = &op<&Player::controlColour>;
  ops[code::kCtrlBackColor] = &op<&Player::controlColour>;
  ops[code::kTextBuffer] = &op<&Player::textBuffer>;
  ops[code::kMapMode] = &op<&Player::mapMode>;
  ops[code::kRedrawMode] = &op<&Player::redrawMode>;
  ops[code::kAxis3] = &op<&Player::axis>;
  ops[code::kScrollRange] = &op<&Player::scroll>;
  ops[code::kScrollStep] = &op<&Player::scroll>;
  ops[code::kTimer] = &op<&Player::timer>;
  ops[code::kButtonStyle] = &op<&Player::buttonStyle>;
  ops[code::kButtonFrame] = &op<&Player::buttonFrame>;
  ops[code::kFrameSize] = &op<&Player::buttonFrame>;
  ops[code::kDrawInterval] = &op<&Player::buttonNumber>;
  ops[code::kButtonState] = &op<&Player::buttonNumber>;
  ops[code::kTooltip] = &op<&Player::tooltip>;
  ops[code::kCopyMenu] = &op<&Player::copyMenu>;
  for (const int c : {code::kFontSize, code::kFontBold, code::kFontItalic, code::kFontUnderline,
                      code::kFontStrikeOut, code::kFontFace, code::kFontFaceCharset})
    ops[c] = &op<&Player::font>;
  ops[code::kEvent] = &op<&Player::events>;
  ops[code::kLimitText3] = &op<&Player::limitText>;
  ops[code::kListItem3] = &op<&Player::listItems>;
  ops[code::kValue3] = &op<&Player::value>;
  ops[code::kImeMode3] = &op<&Player::imeMode>;
  return ops;
}();

}  // namespace

int combineShowState(int s, int v) {
  static constexpr int kTable[11][11] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 1, 2, 3, 4, 1, 2, 7, 4, 1, 1},
      {0, 2, 2, 2, 7, 2, 2, 7, 7, 2, 2},  {0, 3, 2, 3, 4, 3, 2, 7, 4, 3, 3},
      {0, 4, 7, 4, 4, 4, 7, 7, 4, 4, 4},  {0, 1, 2, 3, 4, 1, 2, 7, 4, 1, 1},
      {0, 2, 2, 2, 7, 2, 2, 7, 7, 2, 2},  {0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
      {0, 4, 7, 4, 4, 4, 7, 7, 4, 4, 4},  {0, 1, 2, 3, 4, 1, 2, 7, 4, 1, 1},
      {0, 1, 2, 3, 4, 1, 2, 7, 4, 1, 10},
  };
  if (s < 0 || s > 10) return v;
  if (v < 0 || v > 10) return s;
  return kTable[s][v];
}

PlayResult play(std::span<const std::uint8_t> script, Target& target, Window parent,
                int showState) {
  return Player(script, target, nullptr).run(parent, showState);
}

DecodedScript::DecodedScript(std::span<const std::uint8_t> script) : script_(script) {
  // The same walk as a play's: nested blocks counted, nothing read after the closing end.
  std::size_t pos = kHeaderSize;
  int depth = 1;
  for (;;) {
    Decoded d = decode(script_, pos);
    if (d.status != DecodeStatus::kOk) break;  // a play decodes it again and refuses it
    const int code = d.command.code;
    commands_.push_back({std::move(d.command), d.next});
    if (code == code::kBlockBegin) ++depth;
    if (code == code::kBlockEnd && --depth == 0) break;
    pos = d.next;
  }
}

PlayResult play(const DecodedScript& script, Target& target, Window parent, int showState) {
  return Player(script.script(), target, nullptr, &script.commands()).run(parent, showState);
}

PlayResult play(std::span<const std::uint8_t> script, Target& target, Window parent, int showState,
                const TraceFn& trace) {
  return Player(script, target, &trace).run(parent, showState);
}

}  // namespace suchi::formdef
