// Texts at the widget boundary: the program's Shift-JIS bytes against Qt's strings.
#pragma once

#include <QString>

#include "base/text.h"

namespace suchi::rt::detail {

// The text up to its first zero byte, as the window system reads it.
std::string_view uptoZero(const Text& text);

QString toQt(std::string_view sjis);
Text fromQt(const QString& text);

// Multi-line fields: the program's CR LF pairs against the widget's line feeds.
QString toQtLines(std::string_view sjis);
Text fromQtLines(const QString& text);

}  // namespace suchi::rt::detail
