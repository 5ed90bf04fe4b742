// The one error type of the program: a runtime error number and where it was raised.
#pragma once

#include <exception>
#include <source_location>
#include <string>

namespace suchi {

// Runtime error numbers shared by every subsystem.
namespace err {
inline constexpr int kNoRoom = 4;              // a list has no room
inline constexpr int kBadArgument = 5;         // bad argument or invalid operation
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kIndexOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTextTooLong = 15;
inline constexpr int kCannotUse = 27;          // a resource or control that cannot be used
inline constexpr int kNoObject = 1000;         // no such object, or its window is gone
inline constexpr int kWrongKind = 1002;
inline constexpr int kEmptyReference = 1003;
inline constexpr int kFormNotFound = 1012;
inline constexpr int kNoSuchControl = 1013;
inline constexpr int kInvalidCommand = 1014;   // invalid form-definition command
inline constexpr int kListRefused = 1016;
inline constexpr int kComboRefused = 1017;
}  // namespace err

class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(int code, std::source_location where = std::source_location::current())
      : code_(code), where_(where), what_("runtime error " + std::to_string(code)) {}

  int code() const noexcept { return code_; }
  // The source position that raised the error, shown by the runtime's error notice.
  const std::source_location& where() const noexcept { return where_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  std::source_location where_;
  std::string what_;
};

}  // namespace suchi
