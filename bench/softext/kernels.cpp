#include "bench/softext/kernels.h"

#include "textconv/extended.h"

namespace suchi::softbench {

namespace {

template <typename Op>
double each(const double* a, const double* b, double* out, std::size_t count, Op op) {
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<double>(op(Ext(a[i]), Ext(b[i])));
    sum += out[i];
  }
  return sum;
}

}  // namespace

double addAll(const double* a, const double* b, double* out, std::size_t count) {
  return each(a, b, out, count, [](Ext x, Ext y) { return x + y; });
}

double mulAll(const double* a, const double* b, double* out, std::size_t count) {
  return each(a, b, out, count, [](Ext x, Ext y) { return x * y; });
}

double divAll(const double* a, const double* b, double* out, std::size_t count) {
  return each(a, b, out, count, [](Ext x, Ext y) { return x / y; });
}

double updateAll(const double* a, const double* b, double f, double* out, std::size_t count) {
  return each(a, b, out, count, [f](Ext x, Ext y) { return x - Ext(f) * y; });
}

}  // namespace suchi::softbench
