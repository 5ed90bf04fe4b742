// Fonts as the definitions request them: by face name and height.
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "formdef/target.h"

namespace suchi::rt::detail {

// Faces of the system the definitions were written for, mapped to installed ones.
void installFontSubstitutes();

// A face named in code page 932 as the toolkit's family name. The faces the screens name are
// literals, with no string of their own.
QString faceName(std::string_view sjis);

// A control's size in points as a pixel height, from the screen's vertical resolution:
// round(size * 254 * pixels / (720 * millimetres)).
int pointsToPixels(int points);

// The font at a line pitch of `pitch` pixels: the largest pixel size of its face whose ascent
// plus descent is no more than the pitch. The faces asked for have a cell as high as their
// character height; the stand-in's cell is higher, and at the same pixel size its lines would
// not fit the fields and labels laid out for that height.
QFont fittedToPitch(QFont font, int pitch);

// The font a window starts from when a font command first changes it: the fixed-pitch system
// font for the form and the picture window, the system font for the controls.
QFont initialFont(int type);

// One font command applied to a font description. `mapMode` is the form's, used for the
// size of the form and picture windows.
void applyFontChange(QFont& font, int type, int mapMode, const formdef::FontChange& change);

}  // namespace suchi::rt::detail
