// The source syntax of form definitions, printed from decoded commands. The assembler reads
// exactly what this prints, so a disassembly assembles to the same bytes.
//
// Syntax, one command per line, ";" starts a comment:
//   FB kind second            the header (HEADER magic kind second when the magic is not "FB")
//   MNEMONIC operand ...      a command; numbers in decimal or 0x hexadecimal, texts quoted
//   __EVENT head code "name" ...   the entries of an event list; the closing 2 is implied
//   BYTES 0x.. ...            raw bytes, for whatever follows the script or cannot be decoded;
//                             after the first BYTES line the blocks are not checked
// The script is a block: each BEGIN needs its END, and an END closes the script.
// Texts are UTF-8 in the source and Shift-JIS in the binary; \" \\ \r \n \t and \xNN escape.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formdef/command.h"

namespace suchi::formdef {

// A Shift-JIS text as a quoted source text.
std::string quoteText(const Text& sjis);

// One command as a source line, without indentation or line end.
std::string formatCommand(const Command& command);

// A command line of a listing at block depth `depth`: two blanks a level up to
// kMaxIndentDepth levels, deeper lines ending in a "; depth N" comment instead, so that a
// listing grows with the number of commands and not with the square of their nesting.
inline constexpr int kMaxIndentDepth = 32;
std::string listingLine(int depth, std::string_view command);

// What a decode failure means, for comments and traces: "offset 0x1f4: __WINDOWSIZE3: the
// script ends inside int32 operand 5".
std::string describeFailure(const Decoded& failed);

// A whole binary as source: header, the commands of the script indented by block, and any
// bytes after its end or from an undecodable command on as BYTES lines with a comment.
std::string disassemble(std::span<const std::uint8_t> binary);

}  // namespace suchi::formdef
