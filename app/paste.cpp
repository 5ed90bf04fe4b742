#include "app/paste.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/screens.h"
#include "app/state.h"
#include "app/texts.h"

namespace suchi::app {
namespace {

constexpr int kRowFields = 10;
// Every edit field holds at most this many bytes.
constexpr std::size_t kFieldLimit = 32767;
const Text kLineBreak = "\r\n";

struct Screen {
  const std::array<const char*, kRowFields>& rowFields;
  const char* order;           // the order field
  const char* rightHandSides;  // nullptr where the screen has none
};

const Screen* screenOf(rt::Ref form) {
  static constexpr Screen kLinear{form6::kRowFields, form6::kOrder, form6::kRightHandSides},
      kInverse{form7::kRowFields, form7::kOrder, nullptr};
  if (form == FORM6) return &kLinear;
  if (form == FORM7) return &kInverse;
  return nullptr;
}

std::vector<Text> split(const Text& text, const Text& separator) {
  std::vector<Text> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != Text::npos;
       from = at + separator.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

Text join(const std::vector<Text>& parts, std::size_t count, const Text& separator) {
  Text out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? separator : Text()) + parts[i];
  return out;
}

// A terminal's row: the cells between runs of blanks.
std::vector<Text> blankSeparated(const Text& line) {
  std::vector<Text> cells;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != Text::npos) {
    const std::size_t end = line.find(' ', at);
    cells.push_back(line.substr(at, end == Text::npos ? Text::npos : end - at));
    at = end;
  }
  return cells;
}

// The rows of the pasted text, each split into its cells; the line breaks after the last row
// (a spreadsheet ends its copy with one) are no row. Tab and blank bytes are never part of a
// double-byte character, so the bytes can be split as they are.
std::vector<std::vector<Text>> rowsOf(const Text& text) {
  std::vector<Text> lines = split(text, kLineBreak);
  while (!lines.empty() && lines.back().find_first_not_of(' ') == Text::npos) lines.pop_back();
  bool tabs = false;
  for (const Text& line : lines) tabs = tabs || line.find('\t') != Text::npos;
  std::vector<std::vector<Text>> rows;
  for (const Text& line : lines) rows.push_back(tabs ? split(line, "\t") : blankSeparated(line));
  return rows;
}

// Refuses the paste with a box; the field takes nothing.
bool refuse(rt::Ref form, const Text& text) {
  refuseEntry(form, text, rt::mb::kOk);
  return true;
}

}  // namespace

bool pasteMatrix(rt::Ref form, rt::Ref field, const Text& text) {
  const Screen* screen = screenOf(form);
  if (!screen || form.empty()) return false;
  int row = 0;  // the row of the field pasted into, from 1
  for (int i = 1; i <= kRowFields && !row; ++i)
    if (rt::controlByName(form, screen->rowFields[i - 1]) == field) row = i;
  if (!row) return false;

  const std::vector<std::vector<Text>> rows = rowsOf(text);
  std::size_t columns = 0;
  for (const auto& r : rows) columns = std::max(columns, r.size());
  if (columns < 2) return false;  // a column of numbers goes into the one field, as typed
  for (const auto& r : rows)
    if (r.size() != columns) return refuse(form, texts::pastedRowsDiffer());

  const std::size_t height = rows.size();
  const bool withRightHandSides = screen->rightHandSides && columns == height + 1;
  const std::size_t coefficients = withRightHandSides ? columns - 1 : columns;
  const auto roomBelow = static_cast<std::size_t>(kRowFields - row + 1);
  bool fits = height <= roomBelow && coefficients <= static_cast<std::size_t>(kRowFields);
  for (const auto& r : rows) fits = fits && join(r, coefficients, kLineBreak).size() <= kFieldLimit;

  std::vector<Text> rightHandSides;
  const rt::Ref rightHandSideField =
      withRightHandSides ? rt::controlByName(form, screen->rightHandSides) : rt::Ref();
  if (fits && withRightHandSides) {
    rightHandSides = split(rt::CONTROLTEXT(form, screen->rightHandSides), kLineBreak);
    if (rightHandSides.size() < row + height - 1) rightHandSides.resize(row + height - 1);
    for (std::size_t k = 0; k < height; ++k) rightHandSides[row - 1 + k] = rows[k].back();
    fits = join(rightHandSides, rightHandSides.size(), kLineBreak).size() <= kFieldLimit;
  }
  if (!fits)
    return refuse(form,
                  texts::pastedBlockTooLarge(height, columns, roomBelow, screen->rightHandSides));

  for (std::size_t k = 0; k < height; ++k)
    rt::SETTEXT(rt::controlByName(form, screen->rowFields[row - 1 + k]),
                join(rows[k], coefficients, kLineBreak));
  if (withRightHandSides)
    rt::SETTEXT(rightHandSideField, join(rightHandSides, rightHandSides.size(), kLineBreak));
  if (rt::CONTROLTEXT(form, screen->order).empty())
    rt::SETTEXT(rt::controlByName(form, screen->order), std::to_string(height));
  return true;
}

}  // namespace suchi::app
