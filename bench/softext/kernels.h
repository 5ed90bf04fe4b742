// The measured work, compiled twice: once with the native extended type (namespace suchi) and
// once with the software type (the whole of textconv and numeric, and this, in namespace
// suchi_soft). No include guard: the benchmark declares both sets from this one list.
#include <cstddef>
#include <cstdint>

namespace suchi::softbench {

// Raw operations over `count` operand pairs of widened doubles, each result rounded to double
// as the program stores it; returns a checksum so that nothing is optimised away.
double addAll(const double* a, const double* b, double* out, std::size_t count);
double mulAll(const double* a, const double* b, double* out, std::size_t count);
double divAll(const double* a, const double* b, double* out, std::size_t count);
// The update of elimination, a - f * b with one rounding at the store.
double updateAll(const double* a, const double* b, double f, double* out, std::size_t count);

}  // namespace suchi::softbench
