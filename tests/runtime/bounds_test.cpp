// Definitions that ask for extremes, built with the assembler and played into live widgets: the
// play takes time and memory in proportion to the definition, whatever it asks for.
#include <QGuiApplication>
#include <QScreen>
#include <string>
#include <unordered_set>

#include "formdef/assembler.h"
#include "formdef/player.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

class Bounds : public RuntimeTest {
 protected:
  // Plays `body` as the block of a form of the screens' kind; the form played.
  detail::FormWindow* play(const std::string& formCommands, const std::string& body = "") {
    const std::string source =
        "FB 1 1\n__CLASS \"BOUNDS\" \"\"\n__CREATE3 0 0x00CF0115 0\n__CONTROLNAME \"BOUNDS\"\n" +
        formCommands + "BEGIN\n" + body + "END\nEND\n";
    const formdef::Assembled a = formdef::assemble(source, "bounds.form");
    EXPECT_EQ(a.error, "");
    detail::QtTarget& qt = detail::State::get().target();
    const formdef::PlayResult r = [&] {
      const detail::Collecting collecting(qt);  // as the loader plays
      return formdef::play(a.bytes, qt, nullptr, 1);
    }();
    EXPECT_EQ(r.error, 0);
    const auto& forms = detail::State::get().forms();
    return forms.empty() ? nullptr : forms.back().data();
  }
};

// Each ID was found by a search over all records, once per candidate: 4,000 buttons took 8 s.
TEST_F(Bounds, ControlIdsOfThousandsOfControls) {
  std::string body;
  // Three types whose runs of IDs pass into each other's.
  for (int i = 0; i < 4000; ++i)
    body += "__CREATE3 " +
            std::string(i % 5 == 4   ? "4 0x50010009"
                        : i % 7 == 6 ? "5 0x50010003"
                                     : "3 0x50810000") +
            " 0\n";
  detail::FormWindow* f = play("", body);
  ASSERT_NE(f, nullptr);
  // The lowest ID not used yet from (type - 1) * 256, searched afresh for each record.
  const auto& records = f->controls();
  ASSERT_EQ(records.size(), 4001u);
  std::unordered_set<int> used{records[0].id};
  for (std::size_t i = 1; i < records.size(); ++i) {
    int expected = (records[i].type - 1) * 256;
    while (used.contains(expected)) ++expected;
    ASSERT_EQ(records[i].id, expected) << "record " << i;
    used.insert(expected);
  }
  EXPECT_EQ(records[1].id, 512);
  EXPECT_EQ(records[5].id, 768);
  EXPECT_EQ(records[7].id, 1024);
}

// A form outside text mode at 0x7FFFFFFF x 0x7FFFFFFF reached 16.8 GB under a real display.
TEST_F(Bounds, AFormIsNeverLargerThanTheScreens) {
  const QSize screens = QGuiApplication::primaryScreen()->virtualSize();
  for (const char* size : {"0x7FFFFFFF 0x7FFFFFFF", "100000 50", "50 100000"}) {
    detail::FormWindow* f = play(std::string("__MAPMODE 1\n__WINDOWSIZE3 0 0 0 ") + size + "\n");
    ASSERT_NE(f, nullptr);
    f->show();
    EXPECT_LE(f->width(), screens.width()) << size;
    EXPECT_LE(f->height(), screens.height()) << size;
    EXPECT_GT(f->width(), 0);
    detail::destroyAllForms();
  }
  detail::FormWindow* small = play("__MAPMODE 1\n__WINDOWSIZE3 0 10 10 300 200\n");
  EXPECT_EQ(small->outerSize(), QSize(300, 200)) << "a size the screen shows is kept";
}

// A font of size 32,767 gave a cell of 16,384 x -9,968, and the size rule made the form
// 1,310,720 x 0.
TEST_F(Bounds, AHugeFontLeavesTheFormsSizeAlone) {
  for (const char* font : {"__FONTSIZE 32767\n", "__FONTSIZE -32768\n", "__FONTSIZE 0\n"}) {
    detail::FormWindow* f =
        play(std::string(font) +
             "__FONTFACECHARSET \"FixedSys\" 128 0\n__WINDOWSIZE3 0 191 223 648 459\n");
    ASSERT_NE(f, nullptr);
    const QSize cell = f->screen().cell;
    if (cell.width() <= 0 || cell.height() <= 0) {
      EXPECT_EQ(f->outerSize(), QSize(648, 459)) << font;
    } else {
      EXPECT_LE(f->outerSize().width(), 648) << font;
      EXPECT_LE(f->outerSize().height(), 459) << font;
    }
    EXPECT_GT(f->height(), 0) << font;
    detail::destroyAllForms();
  }
}

}  // namespace
}  // namespace suchi::rt::test
