#include "app/screens.h"

#include <initializer_list>
#include <span>

#include "app/state.h"

namespace suchi::app {
namespace {

using Names = std::span<const char* const>;

void check(rt::Ref form, const char* formName, std::initializer_list<Names> lists) {
  for (const Names names : lists)
    for (const char* name : names) {
      try {
        rt::controlByName(form, name);
      } catch (const RuntimeError& error) {
        if (error.code() != err::kNoSuchControl) throw;
        throw RuntimeError(err::kNoSuchControl, Text(formName) + " " + name);
      }
    }
}

}  // namespace

void checkScreenControls() {
  {
    using namespace mainform;
    check(rt::mainWindow(), kName, {std::array{kStart, kEnd}, kMethods});
  }
  {
    using namespace form6;
    const std::array others = {
        kMethod,        kOrder,       kSolution,   kInputOk,        kShowResults,
        kBack,          kEnd,         kOrderLabel, kRowFieldsLabel, kRightHandSidesLabel,
        kSolutionLabel, kCommentLabel};
    check(FORM6, kName, {kCalculation, others});
  }
  {
    using namespace form7;
    const std::array others = {kOrder, kInputOk,    kShowResults,    kBack,
                               kEnd,   kOrderLabel, kRowFieldsLabel, kInverseRowsLabel};
    check(FORM7, kName, {kRowFields, kInverseRows, others});
  }
  check(FORM11, form11::kName,
        {form11::kButtons, std::array{form11::kComment, form11::kCommentLabel}});
}

}  // namespace suchi::app
