// A matrix pasted into a row field: a block copied from a spreadsheet or a terminal is spread
// over the row fields of the screen, one row per field and one cell per line.
#pragma once

#include "base/text.h"
#include "runtime/forms.h"

namespace suchi::app {

// The paste hook of the runtime. Takes a rectangular block of at least two columns (cells
// separated by tabs, or else by runs of blanks) pasted into a row field of FORM6 or FORM7:
// row k of the block becomes the text of the k-th row field from that one on, its cells one
// per line, unchanged. On FORM6 a block with one column more than rows puts its last column
// into the matching lines of EDIT37. An empty order field takes the block's number of rows.
// A block that does not fit, or whose rows differ in length, is refused with a box and
// nothing changes. Returns false for anything else (one column, another field), which the
// field then takes as it always does.
bool pasteMatrix(rt::Ref form, rt::Ref field, const Text& text);

}  // namespace suchi::app
