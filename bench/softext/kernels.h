// The measured work, compiled twice: once with the native extended type (namespace suchi) and
// once with the software type (the whole of textconv and numeric, and this, in namespace
// suchi_soft). No include guard: the benchmark declares both sets from this one list.
#include <cstddef>
#include <cstdint>
#include <string>

namespace suchi::softbench {

// Raw operations over `count` operand pairs of widened doubles, each result rounded to double
// as the program stores it; returns a checksum so that nothing is optimised away.
double addAll(const double* a, const double* b, double* out, std::size_t count);
double mulAll(const double* a, const double* b, double* out, std::size_t count);
double divAll(const double* a, const double* b, double* out, std::size_t count);
// The update of elimination, a - f * b with one rounding at the store.
double updateAll(const double* a, const double* b, double f, double* out, std::size_t count);

// The method codes of the calculations: 7 to 10 solve the system, 11 inverts its coefficients.
constexpr int kInversion = 11;

// One calculation of an order-10 system given in rows of 11 (the coefficients, then the
// right-hand side), loaded fresh into a workspace of its own as the calculation benchmark does;
// true when it ended normally.
bool calculate(const double* rows, int method);
// NUMVALUE of one text, and the length of NUMTEXT of one value.
double numvalue(const std::string& text);
std::size_t numtext(double value);

// For the comparison of the two types, each result itself: NUMVALUE of each text, NUMTEXT of
// each value, and a calculation in a cleared workspace, its rows and columns 1..11 afterwards
// written to out[0..121).
void numvalueEach(const std::string* texts, std::size_t count, double* out);
void numtextEach(const double* values, std::size_t count, std::string* out);
void calculate10(const double* rows, int method, double* out);

}  // namespace suchi::softbench
