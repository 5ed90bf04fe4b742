// Texts at the widget boundary: the program's Shift-JIS bytes against Qt's strings.
#pragma once

#include <QString>

#include "base/text.h"

namespace suchi::rt::detail {

// The text up to its first zero byte, as the window system reads it.
std::string_view uptoZero(const Text& text);

QString toQt(std::string_view sjis);
// toQt of the text up to its first zero byte. An ASCII text, as a number is, takes one pass
// that finds its end and writes its characters.
QString toQtUptoZero(std::string_view sjis);
// Bytes below 0x80 (ASCII, which reads the same in code page 932) as the same characters,
// written straight into the string's own buffer. The caller has checked the bytes.
QString fromAscii(std::string_view ascii);
Text fromQt(const QString& text);

// Multi-line fields: the program's CR LF pairs against the widget's line feeds.
QString toQtLines(std::string_view sjis);
Text fromQtLines(const QString& text);

}  // namespace suchi::rt::detail
