// The one error type of the program: a runtime error number, where it was raised and, when
// the raiser names one, what it is about.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <utility>

namespace suchi {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// clang before 15 cannot build std::source_location of libstdc++; the same builtins give the
// position here.
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          unsigned line = __builtin_LINE()) noexcept {
    SourceLocation where;
    where.file_ = file;
    where.function_ = function;
    where.line_ = line;
    return where;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return 0; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  unsigned line_ = 0;
};
#endif

// The runtime error numbers of the program: every subsystem names them from here, never as bare
// numbers.
namespace err {
inline constexpr int kNoRoom = 4;       // a list has no room
inline constexpr int kBadArgument = 5;  // bad argument or invalid operation
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kIndexOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTextTooLong = 15;
inline constexpr int kCannotUse = 27;   // a resource or control that cannot be used
inline constexpr int kNoObject = 1000;  // no such object, or its window is gone
inline constexpr int kWrongKind = 1002;
inline constexpr int kEmptyReference = 1003;
inline constexpr int kBitmapNotLoaded = 1010;  // a form's bitmap could not be loaded
inline constexpr int kFormNotFound = 1012;
inline constexpr int kNoSuchControl = 1013;
inline constexpr int kInvalidCommand = 1014;  // invalid form-definition command, or one cut short
inline constexpr int kListRefused = 1016;
inline constexpr int kComboRefused = 1017;
}  // namespace err

class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(int code, SourceLocation where = SourceLocation::current())
      : code_(code), where_(where), what_("runtime error " + std::to_string(code)) {}
  // `subject` names what the error is about (a form and its control), for the notice.
  RuntimeError(int code, std::string subject, SourceLocation where = SourceLocation::current())
      : RuntimeError(code, where) {
    subject_ = std::move(subject);
    what_ += ": " + subject_;
  }

  int code() const noexcept { return code_; }
  // Empty unless the raiser named one.
  const std::string& subject() const noexcept { return subject_; }
  // The source position that raised the error, shown by the runtime's error notice.
  const SourceLocation& where() const noexcept { return where_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  SourceLocation where_;
  std::string what_;
  std::string subject_;
};

}  // namespace suchi
