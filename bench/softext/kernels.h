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

// The program's own work: NUMVALUE of each text, NUMTEXT of each value (returns the total
// length), and Gauss-Jordan elimination of an order-10 system (10 rows of 11 numbers, the last
// the right-hand side) in a workspace of its own (returns the sum of the solution).
double numvalueAll(const std::string* texts, std::size_t count);
std::size_t numtextAll(const double* values, std::size_t count);
double gaussJordan10(const double* rows);

// For the comparison of the two types, each result itself: NUMVALUE of each text, NUMTEXT of
// each value, and a calculation (method code 7 to 10, or 11 for the inversion of the
// coefficients) of an order-10 system in rows of 11, the workspace's rows and columns 1..11
// after it written to out[0..121).
void numvalueEach(const std::string* texts, std::size_t count, double* out);
void numtextEach(const double* values, std::size_t count, std::string* out);
void calculate10(const double* rows, int method, double* out);

}  // namespace suchi::softbench
