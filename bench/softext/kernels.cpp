/*
 * Puts the arithmetic, text conversions and order-10 calculations behind plain functions over
 * doubles and strings, so callers never handle Ext or a Workspace. The raw operations share one
 * loop that takes the operation as a lambda. The calculations pass through load, which fills a
 * workspace, then run, which picks the inversion or the solver.
 */
#include "bench/softext/kernels.h"

#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "textconv/extended.h"
#include "textconv/format.h"
#include "textconv/parse.h"

namespace suchi::softbench {

namespace {

template <typename Op>
double each(const double* a, const double* b, double* out, std::size_t count, Op op) {
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Op works wholly in Ext; the cast is the one narrowing to double, and the checksum adds the
    // narrowed value.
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

namespace {

void load(num::Workspace& ws, const double* rows, int method) {
  ws.n = 10;
  ws.nc = method == kInversion ? 10 : 11;
  // Indices from 1 in the workspace, from 0 in rows: a[2][1] comes from rows[11]. Column 11 is
  // copied for an inversion too, though nc is then 10.
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 11; ++j) ws.a[i][j] = rows[(i - 1) * 11 + (j - 1)];
}

bool run(num::Workspace& ws, int method) {
  if (method == kInversion) return num::invert(ws) == num::InversionOutcome::kDone;
  return num::solve(ws, method) == num::Outcome::kDone;
}

}  // namespace

bool calculate(const double* rows, int method) {
  // Kept between calls, so calls must not overlap; load resets only n, nc and the cells it copies.
  static num::Workspace ws;
  load(ws, rows, method);
  return run(ws, method);
}

double numvalue(const std::string& text) {
  return NUMVALUE(text);
}

std::size_t numtext(double value) {
  return NUMTEXT(value).size();
}

void numvalueEach(const std::string* texts, std::size_t count, double* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = NUMVALUE(texts[i]);
}

void numtextEach(const double* values, std::size_t count, std::string* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = NUMTEXT(values[i]);
}

void calculate10(const double* rows, int method, double* out) {
  static num::Workspace ws;
  // Row 11 is copied out below but not filled by load, so without clearing it could carry over
  // values from an earlier call.
  ws = num::Workspace{};
  load(ws, rows, method);
  run(ws, method);
  for (int i = 1; i <= 11; ++i)
    for (int j = 1; j <= 11; ++j) out[(i - 1) * 11 + (j - 1)] = ws.a[i][j];
}

}  // namespace suchi::softbench
