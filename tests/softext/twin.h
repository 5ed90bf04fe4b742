// The program's number work behind plain types, compiled once per extended type: against the
// program's libraries (namespace suchi) and against their software twin (suchi_soft). No include
// guard: the test declares both sets from this one list.
#include <string>

namespace suchi::twin {

// A calculation's whole state as plain numbers, and what came of it.
struct State {
  double a[31][31];
  double ip[31], x[31], d[31];
  double n, nc, i, j, k, eps;
  std::string reason;
  int outcome;  // the method's outcome as a number, or minus the runtime error number
};

// NUMVALUE of `text`; a runtime error gives 0 and its number in `error` (else 0).
double numvalue(const std::string& text, int& error);
std::string numtext(double value);
// Runs method code 7..10 on the linear system in `s`, or the inversion for code 0.
void calculate(double method, State& s);

}  // namespace suchi::twin
