/*
 * Plays form definitions against a FakeTarget and checks what the target was told, which messages
 * were shown and what the play returned. Scripts are either assembled with Bytes or taken from
 * resource(), and the latter are also cut short, extended, decoded beforehand and traced. Each
 * play gets a FakeTarget of its own, because log, messages and window numbers accumulate in it.
 * The form is created first and is W1, so windows.at(1) is the first control. Where a test lists
 * an expected log it compares the whole of it, so a missing, extra or reordered call fails.
 */
#include "formdef/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_target.h"
#include "formdef/command.h"
#include "formdef/printer.h"
#include "screens/resources.h"
#include "script_builder.h"
#include "textconv/sjis.h"

// The definitions here are byte chains laid out by hand, a command or a case a line, so that
// they read as the scripts they stand for; the formatter would put every call on a line of its
// own.
// clang-format off

namespace suchi::formdef {
namespace {

using testing::Bytes;
using testing::FakeTarget;

// Plays without an owner window, hence the null that ends the createForm lines, and starts from
// show state 1 unless a test passes another.
PlayResult playBytes(const std::vector<std::uint8_t>& bytes, FakeTarget& t, int show = 1) {
  return play(bytes, t, nullptr, show);
}

// The first messages of a play, as UTF-8 for readable failures.
std::vector<std::string> messagesOf(const FakeTarget& t) {
  std::vector<std::string> out;
  for (const Text& m : t.messages) out.push_back(fromShiftJis(m));
  return out;
}

// Plays a form with one button and compares the calls in order. When the nested block ends the
// form is current again, which is why the closing disabled command reaches W1 and not W2.
TEST(Player, FormAndControlCommandsReachTheTarget) {
  Bytes s;
  // A create command makes its window current, and the commands after it apply to that window
  // until another is made or the block ends. The operands of ignored commands must still be read
  // at their right width, or the next command code would be taken from the wrong bytes.
  s.header().cmd(code::kClass).text("MAINFORM").text("ICON").create3(kForm, 0x00CF0115)
      .cmd(code::kIgnored212).i32(0).cmd(code::kIgnored211).i32(0).cmd(code::kRedrawMode).i16(1).cmd(code::kAxis3).i32(0)
      .cmd(code::kWindowTitle).text("数値計算").cmd(code::kControlName).text("MAINFORM")
      .cmd(code::kTextColor).i16(0).cmd(code::kForeColor).i16(0).cmd(code::kBackColor).i16(15).cmd(code::kIgnored62).i16(1).i16(1).i16(7).i16(7).cmd(code::kCopyMenu).i16(1)
      .cmd(code::kFontSize).i16(18).cmd(code::kFontFaceCharset).text("FixedSys").i16(0x1280).i16(0x0131)
      .cmd(code::kWindowSize3).i32(0).i32(229).i32(164).i32(648).i32(459)
      .cmd(code::kEvent).i16(1).i16(103).text("MAINFORM_START").i16(2)
      .begin()
      .create3(kPushButton, 0x50810000).cmd(code::kIgnored212).i32(0).cmd(code::kWindowTitle).text("END").cmd(code::kControlName).text("BUTTON2")
      .cmd(code::kCtrlTextColor).i32(0x0000FF).cmd(code::kCtrlBackColor).i32(0xFFFFFF).cmd(code::kFontSize).i16(12).cmd(code::kFontItalic).i16(1).cmd(code::kFontUnderline).i16(1)
      .cmd(code::kFontFaceCharset).text("ＭＳ Ｐゴシック").i16(1).i16(0)
      .cmd(code::kWindowSize3).i32(0).i32(350).i32(392).i32(77).i32(28)
      .cmd(code::kEvent).i16(1).i16(101).text("BUTTON2_ON").i16(2)
      .end()
      .cmd(code::kShowState).i32(1).cmd(code::kDisabled).i16(0).end();
  FakeTarget t;
  // MAINFORM_START is left out, so the form's event list opens no group and binds nothing. The
  // raiseStart W1 in the log comes from naming the form, right after setName.
  t.handlers = {"BUTTON2_ON"};
  const PlayResult r = playBytes(s.b, t);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.showState, 1);
  // The result hands back the very Window that createForm returned.
  EXPECT_EQ(r.form, t.windows.at(0).get());
  // The ignored commands, the show state and the unresolved start handler leave no line. Event
  // code 101 is reported as 1.
  const std::vector<std::string> expected = {
      "registerClass MAINFORM ICON",
      "createForm MAINFORM 2CF0115 0 null",  // hidden, clipping its children
      "setRedrawMode W1 1",
      "setAxis W1 0",
      "setTitle W1 " + toShiftJis("数値計算"),
      "setName W1 W1 MAINFORM",
      "raiseStart W1",
      "setTextColorIndex W1 0",
      "setForeColorIndex W1 0",
      "setBackColorIndex W1 15",
      "addCopyMenu W1",
      "changeFont W1 0 size 18  1 0",
      "changeFont W1 0 faceAndCharset 0 FixedSys 128 49",  // the low byte of each word
      "setGeometry W1 W1 0 229 164 648 459",
      "createControl W1 3 50810000 0",
      "setTitle W2 END",
      "setName W1 W2 BUTTON2",
      "setControlTextColor W1 W2 FF",
      "setControlBackColor W1 W2 FFFFFF",
      "changeFont W2 3 size 12  1 0",
      "changeFont W2 3 italic 1  1 0",
      "changeFont W2 3 underline 1  1 0",
      "changeFont W2 3 faceAndCharset 0 " + toShiftJis("ＭＳ Ｐゴシック") + " 1 0",
      "setGeometry W1 W2 0 350 392 77 28",
      "openEventGroup W1 W2",
      "bindEvent W1 W2 1 BUTTON2_ON",
      "setDisabled W1 0",
      "applySizeRule W1",
  };
  EXPECT_EQ(t.log, expected);
  EXPECT_TRUE(t.messages.empty());
}

// List text is split at CR LF. The first text gives a, an empty item and b; the break that ends
// the second adds no empty item after c; the empty third text adds nothing.
TEST(Player, PropertiesOfEditListAndOptionControls) {
  FakeTarget t;
  Bytes s;
  s.form().begin()
      .create3(kEditField, 0x50810184).cmd(code::kLimitText3).i32(32767).cmd(code::kImeMode3).i32(0)
      .create3(kListBox, 0x50A10101).cmd(code::kListItem3).raw("a\r\n\r\nb").cmd(code::kListItem3).raw("c\r\n").cmd(code::kListItem3).raw("")
      .create3(kOptionButton, 0x50010009).cmd(code::kValue3).i32(0)
      .close();
  // Stops on a refusal and prints its message, since a log broken off at that point would not show
  // the cause.
  ASSERT_EQ(playBytes(s.b, t).error, 0) << ::testing::PrintToString(messagesOf(t));
  const std::vector<std::string> expected = {
      "registerClass F ",     "createForm F 2CF0115 0 null", "createControl W1 7 50810184 0",
      "setLimitText W2 32767", "setImeMode W2 7 0",          "createControl W1 9 50A10101 0",
      "addListItem W3 [a]",    "addListItem W3 []",          "addListItem W3 [b]",
      "addListItem W3 [c]",    "createControl W1 4 50010009 0", "setValue W4 4 0",
      "applySizeRule W1",
  };
  EXPECT_EQ(t.log, expected);
}

// Commands that lead to no call are mixed with ones that do, so an operand read at the wrong width
// would shift what follows and show up in the log. Hidden, minimized and maximized leave no line
// because they act on the show state. The 16-bit size command has no position mode and is reported
// with mode 0.
TEST(Player, CommandsTheScreensDoNotUseArePassedOn) {
  FakeTarget t;
  Bytes s;
  s.form()
      .cmd(code::kNop).cmd(code::kIgnored38).i32(7).cmd(code::kIgnored60).i32(7).cmd(code::kIgnored213).i16(1).i16(2).i16(3).i16(4).cmd(code::kIgnored214).i32(9).text("x")
      .cmd(code::kMenu).text("MENU1").cmd(code::kCursorId).i32(32512).cmd(code::kCursor).text("HAND").cmd(code::kAttribute).i16(0x8005).cmd(code::kTextBuffer).i16(132).i16(124)
      .cmd(code::kMapMode).i16(6).cmd(code::kWindowSize).i16(1).i16(2).i16(3).i16(4).cmd(code::kHidden).i16(1).cmd(code::kMinimized).i16(0).cmd(code::kMaximized).i16(0)
      .begin()
      .cmd(code::kCreate).i16(kPushButton).i16(0x0001).i16(0x0303)  // designer flags: border, tab stop, client edge, files
      .cmd(code::kMenu).text("ignored for a control")
      .cmd(code::kCreate).i16(kBitmapButton).i16(0).i16(0).cmd(code::kBitmap).text("BMP").cmd(code::kButtonStyle).i32(5).cmd(code::kButtonFrame).i16(1).i16(2).cmd(code::kFrameSize).i16(3).i16(4)
      .cmd(code::kDrawInterval).i16(5).cmd(code::kButtonState).i16(6).cmd(code::kTooltip).text("tip")
      .cmd(code::kCreate).i16(kHorizontalScrollBar).i16(0).i16(0).cmd(code::kScrollRange).i16(-5).i16(5).cmd(code::kScrollStep).i16(1).i16(2)
      .cmd(code::kCreate).i16(kTimer).i16(0).i16(0).cmd(code::kTimer).i16(1).i32(1000)
      .close();
  ASSERT_EQ(playBytes(s.b, t).error, 0) << ::testing::PrintToString(messagesOf(t));
  // 0x50810001 is child and visible (0x50000000), border (0x00800000) and tab stop (0x00010000),
  // joined with the first operand 0x0001. 0x210 is client edge (0x200) with accept files (0x10).
  // The controls created with zero flags get 0x50000000, except the timer. The attribute word
  // 0x8005 is read as signed: 32773 less 65536 is -32763.
  const std::vector<std::string> expected = {
      "registerClass F ", "createForm F 2CF0115 0 null",
      "setMenu W1 MENU1", "setCursorId W1 32512", "setCursor W1 HAND", "setAttribute W1 -32763",
      "setTextBuffer W1 132 124", "setMapMode W1 6", "setGeometry W1 W1 0 1 2 3 4",
      "createControl W1 3 50810001 210",
      "createControl W1 15 50000000 0", "setBitmap W3 BMP", "setButtonStyle W1 W3 5", "setButtonFrame W1 W3 1 2",
      "setFrameSize W1 W3 3 4", "setDrawInterval W1 W3 5", "setButtonState W1 W3 6", "setTooltip W3 tip",
      "createControl W1 10 50000000 0", "setScrollRange W1 W4 -5 5", "setScrollStep W1 W4 1 2",
      "createControl W1 16 40000000 0",  // a timer is never visible
      "setTimer W5 1 1000", "applySizeRule W1",
  };
  EXPECT_EQ(t.log, expected);
}

// One row of the table: a script, the one message it must show and the error the play must return.
// The label in what names the row when a check fails.
struct Refused {
  const char* what;
  std::vector<std::uint8_t> script;
  std::string message;  // UTF-8
  int code;
};

// Numbers in these messages are hexadecimal, with negative ones shown as 32 bits: type 19 reads 13
// and -1 reads ffffffff. The same ffffffff appears as the window type when a title comes before
// any window has been made.
TEST(Player, RefusedCommandsShowTheirMessageAndStopThePlay) {
  // Places the commands under test right after a control in the form's inner block, so that
  // control is the current window; close() then ends the open blocks.
  const auto inControl = [](int type, Bytes tail) {
    Bytes s;
    s.control(type);
    s.b.insert(s.b.end(), tail.b.begin(), tail.b.end());
    return s.close().b;
  };
  // Here the form itself is current. Rows that open a block with begin() do not close it, which
  // does no harm because the refusal comes before the missing end would be read.
  const auto onForm = [](Bytes tail) {
    Bytes s;
    s.form();
    s.b.insert(s.b.end(), tail.b.begin(), tail.b.end());
    return s.end().b;
  };
  // Both names are one byte over the limit. The tests with 21 and 31 bytes further down cover the
  // longest names accepted.
  const std::string face32(32, 'f');
  const std::string name22(22, 'N');
  // In the two rows with event 121 the id follows a handler that resolves (A) and one that does
  // not (X), so it is refused either way. The size command without a form is the one row that
  // returns 27 instead of 1014.
  const std::vector<Refused> rows = {
      {"type 1", onForm(Bytes().begin().create3(1, 0)), "__CREATE3:無効なウィンドウタイプ 1", 1014},
      {"type 2", onForm(Bytes().begin().create3(2, 0)), "__CREATE3:無効なウィンドウタイプ 2", 1014},
      {"type 19", onForm(Bytes().begin().create3(19, 0)), "__CREATE3:無効なウィンドウタイプ 13", 1014},
      {"type -1", onForm(Bytes().begin().create3(-1, 0)), "__CREATE3:無効なウィンドウタイプ ffffffff", 1014},
      {"__CREATE 2", onForm(Bytes().begin().cmd(code::kCreate).i16(2).i16(0).i16(0)), "__CREATE:無効なウィンドウタイプ 2", 1014},
      {"code 99", onForm(Bytes().i16(99)), "未定義のリソーススクリプト 63", 1014},
      {"code 215", onForm(Bytes().i16(215)), "未定義のリソーススクリプト d7", 1014},
      {"code -2", onForm(Bytes().i16(-2)), "未定義のリソーススクリプト fffffffe", 1014},
      {"name 22", onForm(Bytes().cmd(code::kControlName).text(name22)), "__CONTROLNAME:無効なコントロールID " + name22, 1014},
      {"title nothing", Bytes().header().cmd(code::kWindowTitle).text("x").end().b, "__WINDOWTITLE:無効なウィンドウタイプ ffffffff", 1014},
      {"title list", inControl(kListBox, Bytes().cmd(code::kWindowTitle).text("x")), "__WINDOWTITLE:無効なウィンドウタイプ 9", 1014},
      {"text colour 16", onForm(Bytes().cmd(code::kTextColor).i16(16)), "__TEXTCOLOR:無効なカラーコード 10", 1014},
      {"fore colour -1", onForm(Bytes().cmd(code::kForeColor).i16(-1)), "__FORECOLOR:無効なカラーコード ffffffff", 1014},
      {"back colour button", inControl(kPushButton, Bytes().cmd(code::kBackColor).i16(15)), "__BACKCOLOR:無効なコントロールタイプ 3", 1014},
      {"attribute 2", onForm(Bytes().cmd(code::kAttribute).i16(2)), "__ATTRIBUTE:無効なカラーコード 2", 1014},
      {"ctrl text colour scroll", inControl(kHorizontalScrollBar, Bytes().cmd(code::kCtrlTextColor).i32(0)), "__CTRLTEXTCOLOR:無効なコントロールタイプ a", 1014},
      {"ctrl back colour form", onForm(Bytes().cmd(code::kCtrlBackColor).i32(0)), "__CTRLBACKCOLOR:無効なコントロールタイプ 0", 1014},
      {"text buffer cx", onForm(Bytes().cmd(code::kTextBuffer).i16(133).i16(0)), "__TEXTBUFFER:無効なCX 85", 1014},
      {"text buffer cy", onForm(Bytes().cmd(code::kTextBuffer).i16(0).i16(125)), "__TEXTBUFFER:無効なCY 7d", 1014},
      {"map mode 7", onForm(Bytes().cmd(code::kMapMode).i16(7)), "__MAPMODE:無効なマッピングモード 7", 1014},
      {"redraw edit", inControl(kEditField, Bytes().cmd(code::kRedrawMode).i16(1)), "__REDRAWMODE:無効なコントロールID 7", 1014},
      {"axis 2", onForm(Bytes().cmd(code::kAxis3).i32(2)), "__AXIS3:無効なパラメータ 2", 1014},
      {"axis button", inControl(kPushButton, Bytes().cmd(code::kAxis3).i32(0)), "__AXIS3:無効なコントロールタイプ 3", 1014},
      {"font scroll", inControl(kVerticalScrollBar, Bytes().cmd(code::kFontSize).i16(12)), "__FONTX:無効なコントロールID b", 1014},
      {"face 32", inControl(kPushButton, Bytes().cmd(code::kFontFaceCharset).text(face32).i16(1).i16(0)), "__FONTX:無効なフォント名 " + face32, 1014},
      {"face 32 (75)", inControl(kPushButton, Bytes().cmd(code::kFontFace).text(face32)), "__FONTX:無効なフォント名 " + face32, 1014},
      {"event 99", onForm(Bytes().cmd(code::kEvent).i16(1).i16(99)), "__EVENT:無効なイベントID 63", 1014},
      {"event 121", onForm(Bytes().cmd(code::kEvent).i16(1).i16(101).text("A").i16(121)), "__EVENT:無効なイベントID 79", 1014},
      {"event 121 after no handler", onForm(Bytes().cmd(code::kEvent).i16(1).i16(101).text("X").i16(121)), "__EVENT:無効なイベントID 79", 1014},
      {"limit on list", inControl(kListBox, Bytes().cmd(code::kLimitText3).i32(1)), "__LIMITTEXT3:無効なコントロールID 9", 1014},
      {"items on edit", inControl(kEditField, Bytes().cmd(code::kListItem3).text("a")), "__LISTITEM3:無効なコントロールID 7", 1014},
      {"value on edit", inControl(kEditField, Bytes().cmd(code::kValue3).i32(1)), "__VALUE3:無効なコントロールID 7", 1014},
      {"ime mode 9", inControl(kEditField, Bytes().cmd(code::kImeMode3).i32(9)), "__IMEMODE3:無効なIMEモード 9", 1014},
      {"ime on button", inControl(kPushButton, Bytes().cmd(code::kImeMode3).i32(0)), "__IMEMODE3:無効なコントロールID 3", 1014},
      {"position mode 4", onForm(Bytes().cmd(code::kWindowSize3).i32(4).i32(0).i32(0).i32(1).i32(1)), "__WINDOWSIZE:無効なウィンドウの位置 4", 1014},
      {"size without form", Bytes().header().cmd(code::kWindowSize3).i32(0).i32(0).i32(0).i32(1).i32(1).end().b, "__WINDOWSIZE3:$PbGetTextGrpData失敗 0", 27},
      {"timer on button", inControl(kPushButton, Bytes().cmd(code::kTimer).i16(1).i32(5)), "__TIMER:無効なコントロールID 3", 1014},
      {"tooltip on button", inControl(kPushButton, Bytes().cmd(code::kTooltip).text("t")), "__TOOLTIP:無効なウィンドウタイプ 3", 1014},
      {"bitmap on button", inControl(kPushButton, Bytes().cmd(code::kBitmap).text("B")), "__BITMAP:無効なコントロールタイプ 3", 1014},
      {"cursor id on edit", inControl(kEditField, Bytes().cmd(code::kCursorId).i32(1)), "__CURSORID:無効なコントロールタイプ 7", 1014},
      {"control without form", Bytes().header().create3(kPushButton, 0).end().b, "__CREATE3:CreateWindowEx失敗 0", 1014},
      {"form without class", Bytes().header().create3(kForm, 0).end().b, "__CREATE3:CreateWindowEx失敗 0", 1014},
  };
  for (const Refused& row : rows) {
    SCOPED_TRACE(row.what);
    FakeTarget t;
    t.handlers = {"A"};
    const PlayResult r = playBytes(row.script, t);
    EXPECT_EQ(r.error, row.code);
    // A refused play returns no form, even where createForm had already succeeded, as in the rows
    // whose bad command comes after the form.
    EXPECT_EQ(r.form, nullptr);
    EXPECT_EQ(messagesOf(t), std::vector<std::string>{row.message});
    // Protects the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(t.log.empty());
    EXPECT_EQ(t.log.back(), "message");  // the play stops at the refused command
  }
}

// Covers two ways for a target to fail. A thrown TargetFailure brings its own text, number and
// error, so 27 comes back. A null from createForm carries no details, and the player answers with
// its own message and 1014.
TEST(Player, FailuresTheTargetReportsAreShownLikeTheirOwn) {
  FakeTarget t;
  t.throwOnRegister = true;
  EXPECT_EQ(playBytes(Bytes().form().end().b, t).error, 27);
  EXPECT_EQ(messagesOf(t), std::vector<std::string>{"__CLASS:RegisterClass失敗 0"});

  FakeTarget u;
  u.failCreate = true;
  EXPECT_EQ(playBytes(Bytes().form().end().b, u).error, 1014);
  EXPECT_EQ(messagesOf(u), std::vector<std::string>{"__CREATE3:CreateWindowEx失敗 0"});
}

// The target hears when the player is done with a window: before the block's next window is
// made, before a nested block, at the end of its block, and, when a play stops, for every
// window still current in an open block.
TEST(Player, EachObjectIsEndedWhenThePlayerIsDoneWithIt) {
  FakeTarget t;
  Bytes s;
  s.form().cmd(code::kWindowTitle).text("T").begin().create3(kPushButton, 0x50000000).cmd(code::kWindowTitle).text("A").create3(kStaticText, 0x50000000)
      .end().cmd(code::kDisabled).i16(0).end();
  ASSERT_EQ(playBytes(s.b, t).error, 0);
  // W1 ends when the inner block begins, W2 when the second control is about to be made, W3 at the
  // end of the inner block. W1 comes again at the outer end, because it was current once more for
  // the disabled command.
  EXPECT_EQ(t.ended, (std::vector<std::string>{"W1", "W2", "W3", "W1"}));

  FakeTarget stopped;
  ASSERT_EQ(playBytes(Bytes().control(kPushButton).cmd(code::kWindowTitle).text("A").i16(99).close().b, stopped).error, 1014);
  // Code 99 is refused while W2 is current, and the windows are then ended from the inside out: W2
  // before the form.
  EXPECT_EQ(stopped.ended, (std::vector<std::string>{"W1", "W2", "W1"}));
}

// A failure the target reports inside a nested block stops the play there. The windows still
// current are ended all the same, and one that fails to end does not replace the message.
TEST(Player, TargetFailureInANestedBlockStopsThePlay) {
  // The form gets no title here, so the first setTitle, and with it the failure, comes from the
  // control W2 in the inner block.
  const auto script = Bytes().control(kPushButton).cmd(code::kWindowTitle).text("A").close().b;
  FakeTarget t;
  t.throwOnTitle = true;
  EXPECT_EQ(playBytes(script, t).error, 27);
  EXPECT_EQ(messagesOf(t), std::vector<std::string>{"TITLE 5"});
  EXPECT_EQ(t.ended, (std::vector<std::string>{"W1", "W2", "W1"}));

  FakeTarget u;
  u.throwOnTitle = true;
  // Ending W2 now fails with 28 while the play is already stopping. The error must stay 27 with
  // the title's message, and W1 must still be ended afterwards.
  u.throwOnEnd = "W2";
  EXPECT_EQ(playBytes(script, u).error, 27);
  EXPECT_EQ(messagesOf(u), std::vector<std::string>{"TITLE 5"});
  EXPECT_EQ(u.ended, (std::vector<std::string>{"W1", "W1"}));

  // Failing to end a window in the middle of the play is its refusal.
  FakeTarget v;
  // W1 is first ended when the inner block begins, before a control exists. No earlier failure is
  // pending, so this one stops the play and its 28 is returned.
  v.throwOnEnd = "W1";
  EXPECT_EQ(playBytes(script, v).error, 28);
  EXPECT_EQ(messagesOf(v), std::vector<std::string>{"END 6"});
}

// Twenty-one bytes is the longest name accepted; the table above has 22 refused.
TEST(Player, ControlNameOfTwentyOneBytesIsAccepted) {
  FakeTarget t;
  const std::string name(21, 'N');
  EXPECT_EQ(playBytes(Bytes().control(kPushButton).cmd(code::kControlName).text(name).close().b, t).error, 0);
  EXPECT_EQ(t.windows.at(1)->name, name);
}

// The charset and pitch words have bits above the low byte set on purpose: 0x180 must arrive as
// 0x80 and 0x231 as 0x31.
TEST(Player, FaceNameOfThirtyOneBytesIsAccepted) {
  FakeTarget t;
  const std::string face(31, 'f');
  EXPECT_EQ(playBytes(Bytes().control(kStaticText).cmd(code::kFontFaceCharset).text(face).i16(0x180).i16(0x231).close().b, t).error, 0);
  EXPECT_EQ(t.windows.at(1)->face, face);
  EXPECT_EQ(t.windows.at(1)->charset, 0x80);
  EXPECT_EQ(t.windows.at(1)->pitchFamily, 0x31);
}

TEST(Player, EventListsBindOnlyNamesThatResolve) {
  // Appends an event list of three entries, each a code and a handler name, with 2 closing the
  // list. The builder is taken by value, so a call extends a copy of its own.
  const auto list = [](Bytes b) {
    return b.cmd(code::kEvent).i16(1).i16(101).text("X_ON").i16(105).text("B_ON").i16(108)
        .text("A_VERY_LONG_HANDLER_NAME_29_B").i16(2).close().b;
  };
  FakeTarget none;
  // The target would resolve this name, so a binding here would mean that the length limit no
  // longer holds. With nothing to bind, the group must stay unopened too.
  none.handlers = {"A_VERY_LONG_HANDLER_NAME_29_B"};  // 29 bytes: never asked for
  EXPECT_EQ(playBytes(list(Bytes().control(kPushButton)), none).error, 0);
  EXPECT_EQ(none.windows.at(1)->eventGroups, 0);
  EXPECT_TRUE(none.windows.at(1)->events.empty());

  FakeTarget one;
  // X_ON is skipped and B_ON is bound as event 5, from code 105. The group is opened once for the
  // list, not once per entry.
  one.handlers = {"B_ON"};
  EXPECT_EQ(playBytes(list(Bytes().control(kPushButton)), one).error, 0);
  EXPECT_EQ(one.windows.at(1)->eventGroups, 1);
  EXPECT_EQ(one.windows.at(1)->events, (std::vector<std::pair<int, Text>>{{5, "B_ON"}}));
}

// Naming a form already raises its start event. A 103 entry raises it again unless the handler is
// the form's name followed by _START, compared without regard to case, so form9_Start on FORM9
// must not cause a second raise.
TEST(Player, StartEventBoundUnderAnotherNameIsRaisedAtOnce) {
  const auto play103 = [](const char* handler) {
    FakeTarget t;
    // The handler resolves in both cases, so a difference in the count comes from its name alone.
    t.handlers = {handler};
    Bytes s;
    s.form().cmd(code::kControlName).text("FORM9").cmd(code::kEvent).i16(1).i16(103).text(handler).i16(2).end();
    EXPECT_EQ(playBytes(s.b, t).error, 0);
    int raised = 0;
    // The comparison yields 0 or 1 and is added to the count.
    for (const std::string& line : t.log) raised += line == "raiseStart W1";
    return raised;
  };
  EXPECT_EQ(play103("form9_Start"), 1);  // only the raise of __CONTROLNAME
  EXPECT_EQ(play103("OTHER_START"), 2);
}

// Modes 0 to 3 are accepted; the table above has 4 refused. A new target per mode keeps the form
// at entry 0.
TEST(Player, PositionModeIsPassedThrough) {
  for (int mode = 0; mode <= 3; ++mode) {
    FakeTarget t;
    EXPECT_EQ(playBytes(Bytes().form().cmd(code::kWindowSize3).i32(mode).i32(1).i32(2).i32(648).i32(459).end().b, t).error, 0);
    EXPECT_EQ(t.windows.at(0)->mode, mode);
    EXPECT_EQ(t.windows.at(0)->width, 648);
  }
}

// The numbers are the Win32 show commands: 0 hides, 1 shows normally, 2 minimizes, 3 maximizes, 4
// shows without activating and 7 minimizes without activating.
TEST(Player, ShowStateCombinations) {
  struct Row {
    int s, v, result;
  };
  // Hiding wins from either side: 0 with 1 and 5 with 0 both give 0. Minimized and not activated
  // merge in either order: 2 with 4 and 4 with 2 give 7. A number outside 0 to 10 yields to the
  // other, so -1 with 3 and 3 with 11 both give 3. When both are outside, as 12 with 40, the
  // second comes back unchanged.
  for (const Row& r : std::vector<Row>{{0, 1, 0}, {1, 1, 1}, {1, 5, 1}, {1, 7, 7}, {2, 4, 7}, {4, 2, 7}, {8, 8, 4},
                                       {9, 3, 3}, {10, 10, 10}, {1, 10, 1}, {5, 0, 0}, {-1, 3, 3}, {11, 6, 6},
                                       {3, 11, 3}, {3, -7, 3}, {12, 40, 40}})
    EXPECT_EQ(combineShowState(r.s, r.v), r.result) << r.s << " with " << r.v;

  // The main window's start-up show command through the closing show state 1.
  const int startUp[11] = {0, 1, 2, 3, 4, 1, 2, 7, 4, 1, 1};
  // The table is indexed by the start-up command: 5 ends as 1, 6 as 2 and 8 as 4, while 7 stays 7.
  for (int s = 0; s <= 10; ++s) EXPECT_EQ(combineShowState(s, 1), startUp[s]) << s;

  // Runs the given commands on a plain form, with show as the starting state, and returns the
  // state the play ends with.
  const auto after = [](Bytes tail, int show) {
    FakeTarget t;
    Bytes s;
    s.form();
    s.b.insert(s.b.end(), tail.b.begin(), tail.b.end());
    return playBytes(s.end().b, t, show).showState;
  };
  EXPECT_EQ(after(Bytes().cmd(code::kShowState).i32(1), 0), 0);  // a form loaded hidden stays hidden
  EXPECT_EQ(after(Bytes().cmd(code::kShowState).i32(1), 1), 1);
  EXPECT_EQ(after(Bytes().cmd(code::kShowState).i32(1), 5), 1);
  // The operand runs opposite to the command's name: 1 leaves the form shown and 0 hides it.
  EXPECT_EQ(after(Bytes().cmd(code::kHidden).i16(1), 1), 1);
  EXPECT_EQ(after(Bytes().cmd(code::kHidden).i16(0), 1), 0);
  EXPECT_EQ(after(Bytes().cmd(code::kMinimized).i16(0), 1), 1);
  EXPECT_EQ(after(Bytes().cmd(code::kMinimized).i16(1), 1), 2);
  EXPECT_EQ(after(Bytes().cmd(code::kMaximized).i16(1), 1), 3);
  // Commands act on the state left by the ones before them: maximizing turns 1 into 3, then
  // minimizing turns that into 2.
  EXPECT_EQ(after(Bytes().cmd(code::kMaximized).i16(1).cmd(code::kMinimized).i16(1), 1), 2);
}

// Copies a definition into a vector, so that tests can append to it or cut it. A missing name is
// reported with EXPECT because ASSERT cannot be used in a function that returns a value; the
// caller then goes on with an empty script.
std::vector<std::uint8_t> resource(const char* name) {
  const auto r = findResource(name);
  EXPECT_TRUE(r.has_value()) << name;
  return r ? std::vector<std::uint8_t>(r->begin(), r->end()) : std::vector<std::uint8_t>{};
}

TEST(Player, BytesAfterTheLastBlockEndAreNeverRead) {
  for (const char* name : {"MAINFORM", "FORM6", "FORM7", "FORM11"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = resource(name);
    FakeTarget plain;
    ASSERT_EQ(playBytes(bytes, plain).error, 0);
    for (std::uint8_t b : {0x63, 0x00, 0x70}) bytes.push_back(b);  // code 99, then a cut command
    FakeTarget longer;
    // A play that read on would be refused at code 99, so error 0 and an equal log show that it
    // stopped at the final end.
    EXPECT_EQ(playBytes(bytes, longer).error, 0);
    EXPECT_EQ(longer.log, plain.log);
  }
}

// The command that holds byte `at` of a script, found by walking the whole script.
std::size_t commandStartOf(const std::vector<std::uint8_t>& script, std::size_t at) {
  // Commands start right after the header, so an offset inside the header also gives kHeaderSize.
  std::size_t pos = kHeaderSize;
  for (;;) {
    const Decoded d = decode(script, pos);
    // The test is strictly greater, so the offset where one command ends belongs to the next. If
    // the first command covered bytes 6 to 19, offset 19 would give 6 and offset 20 would give 20.
    // Where nothing more decodes, the position reached is returned.
    if (d.status != DecodeStatus::kOk || d.next > at) return pos;
    pos = d.next;
  }
}

// Even the cut that lacks one byte must be refused, so this definition has to finish exactly at
// its last block end; with spare bytes behind it the longest cuts would play through.
TEST(Player, ADefinitionCutAtEveryLengthIsRefused) {
  const std::vector<std::uint8_t> full = resource("FORM11");
  for (std::size_t length = 0; length < full.size(); ++length) {
    // An allocation of exactly `length` bytes, so that a read past the end is a sanitizer report.
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    FakeTarget t;
    const PlayResult r = playBytes(cut, t);
    ASSERT_EQ(r.error, kTruncatedScriptError) << length;
    ASSERT_EQ(r.form, nullptr);
    // The message names the command cut short, or the play itself when even its code is cut.
    const std::size_t start = commandStartOf(full, length);
    // A command code takes two bytes. For a command starting at 6, lengths up to 7 leave the code
    // incomplete and the message names PlayScript; from 8 on it names the command. The mnemonic is
    // taken from the full script, where that command decodes whole.
    const std::string command = length < start + 2 ? "PlayScript" : decode(full, start).command.info->mnemonic;
    char hex[24];
    // The message gives the start of the command in lower-case hex, not the place where the bytes
    // ran out.
    std::snprintf(hex, sizeof hex, "%zx", start);
    const std::string expected = command + ":スクリプトが途中で終わっています " + hex;
    ASSERT_EQ(messagesOf(t), std::vector<std::string>{expected}) << length;
  }
}

// A script decoded beforehand plays exactly as its bytes do: whole, with bytes after its end,
// cut short at every length, with an undefined code, and again after a first play.
TEST(Player, ADecodedScriptPlaysAsItsBytes) {
  // The byte play sets the reference. The decoded script is then played twice, which shows that a
  // play leaves it unchanged. A failing ASSERT returns from this lambda alone, so the test goes on
  // with its next script.
  const auto same = [](const std::vector<std::uint8_t>& bytes) {
    FakeTarget direct;
    const PlayResult expected = playBytes(bytes, direct);
    const DecodedScript decoded(bytes);
    for (int round = 0; round < 2; ++round) {
      FakeTarget t;
      const PlayResult r = play(decoded, t, nullptr, 1);
      ASSERT_EQ(r.error, expected.error) << round;
      ASSERT_EQ(r.showState, expected.showState) << round;
      // The forms belong to different targets and their addresses differ, so just whether they are
      // null can be compared.
      ASSERT_EQ(r.form == nullptr, expected.form == nullptr) << round;
      ASSERT_EQ(t.log, direct.log) << round;
      ASSERT_EQ(t.messages, direct.messages) << round;
    }
  };
  for (const char* name : {"MAINFORM", "FORM6", "FORM7", "FORM11"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = resource(name);
    same(bytes);
    for (std::uint8_t b : {0x63, 0x00, 0x70}) bytes.push_back(b);
    same(bytes);
  }
  const std::vector<std::uint8_t> full = resource("FORM11");
  // Samples every seventh length; each one costs a decode and three plays.
  for (std::size_t length = 0; length < full.size(); length += 7) {
    SCOPED_TRACE(length);
    same(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
  }
  // Decoding beforehand meets code 99 before anything is played, yet the form's calls must still
  // come first and the refusal after them, as in the byte play.
  Bytes undefined;
  undefined.form();
  undefined.i16(99);
  same(undefined.end().b);
}

// A definition cut short at every length: the command cut holds the operands and entries read
// in full, and nothing else.
TEST(Player, ACommandCutShortHoldsWhatWasReadInFull) {
  for (const char* name : {"MAINFORM", "FORM6", "FORM7", "FORM11"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> full = resource(name);
    // The full length is included, where nothing is cut. For lengths below the header size, start
    // lies beyond the end of cut, so decode has to cope with a position past its input.
    for (std::size_t length = 0; length <= full.size(); ++length) {
      const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
      const std::size_t start = commandStartOf(full, length);
      const Decoded fresh = decode(cut, start);
      const Command whole = decode(full, start).command;
      const Command& part = fresh.command;
      // The size checks come before the loops, which index whole by the positions of part. Numbers
      // are compared by count alone, texts and handlers by content as well.
      ASSERT_LE(part.numbers.size(), whole.numbers.size()) << length;
      ASSERT_LE(part.texts.size(), whole.texts.size()) << length;
      ASSERT_LE(part.events.size(), whole.events.size()) << length;
      for (std::size_t i = 0; i < part.texts.size(); ++i) ASSERT_EQ(part.texts[i], whole.texts[i]) << length;
      for (std::size_t i = 0; i < part.events.size(); ++i)
        ASSERT_EQ(part.events[i].handler, whole.events[i].handler) << length;
    }
  }
}

TEST(Player, HeadersAreNotChecked) {
  struct Row {
    std::vector<std::uint8_t> bytes;
    int error;
  };
  // The commands without a header, so that with() can put different leading bytes before the same
  // body.
  const std::vector<std::uint8_t> body = Bytes().cmd(code::kClass).text("F").text("").create3(kForm, 0).end().b;
  const auto with = [&](std::vector<std::uint8_t> head) {
    head.insert(head.end(), body.begin(), body.end());
    return head;
  };
  // A header that is missing, cut short or followed by nothing is refused in the same way. The
  // position shown is 6 even for empty input, since that is where the first command would start.
  const std::vector<Row> rows = {
      {{}, 1014},
      {{'F'}, 1014},
      {{'F', 'B', 1, 0, 1}, 1014},
      {{'F', 'B', 1, 0, 1, 0}, 1014},
      {with({'F', 'B', 1, 0, 1, 0}), 0},
      {with({'X', 'Y', 9, 9, 9, 9}), 0},     // another magic plays the same
      {with({'F', 'B', 0, 0, 6, 0}), 0},     // as does the version record's kind
  };
  for (const Row& row : rows) {
    FakeTarget t;
    EXPECT_EQ(playBytes(row.bytes, t).error, row.error) << row.bytes.size();
    if (row.error != 0) {
      EXPECT_EQ(messagesOf(t), std::vector<std::string>{"PlayScript:スクリプトが途中で終わっています 6"});
    }
  }
  // The version record opens with the same six bytes as the last row. The lookups after it show
  // that an unknown name gives an empty optional and that names match without regard to case.
  const auto version = findResource("fb$versioninfo");
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(version->begin(), version->end()), (std::vector<std::uint8_t>{'F', 'B', 0, 0, 6, 0, 16, 0}));
  EXPECT_FALSE(findResource("FORM8").has_value());
  EXPECT_TRUE(findResource("MainForm").has_value());
}

// There is one end more than there are begins, because the outermost block opens without a begin
// and still needs its end. A player that recursed for each block would need 200000 nested calls
// here. No window is created, so blocks without a current window have to be accepted too.
TEST(Player, DeepNestingNeedsNoStack) {
  Bytes s;
  s.header();
  for (int i = 0; i < 200000; ++i) s.begin();
  for (int i = 0; i <= 200000; ++i) s.end();
  FakeTarget t;
  EXPECT_EQ(playBytes(s.b, t).error, 0);
}

// The trace callback receives the text and depth of a command, and listingLine formats them as the
// disassembly does. The header line is not traced, so it is put in by hand before the play.
TEST(Player, TraceIsTheDisassembly) {
  const std::vector<std::uint8_t> bytes = resource("FORM11");
  FakeTarget t;
  std::string traced = "FB 1 1\n";
  const TraceFn trace = [&](std::size_t, int depth, std::string_view line) {
    traced += listingLine(depth, line);
  };
  ASSERT_EQ(play(bytes, t, nullptr, 1, trace).error, 0);
  EXPECT_EQ(traced, disassemble(bytes));
}

}  // namespace
}  // namespace suchi::formdef
// clang-format on
