// The resources of the program: the four assembled form definitions and the version record.
#include "screens/resources.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/names.h"

namespace suchi::formdef {
namespace embedded {
extern const std::uint8_t kMainForm[];
extern const std::size_t kMainFormSize;
extern const std::uint8_t kForm6[];
extern const std::size_t kForm6Size;
extern const std::uint8_t kForm7[];
extern const std::size_t kForm7Size;
extern const std::uint8_t kForm11[];
extern const std::size_t kForm11Size;
}  // namespace embedded

namespace {

// "FB", then the 16-bit values 0, 6 and 16. Nothing reads it.
constexpr std::array<std::uint8_t, 8> kVersionInfo = {'F', 'B', 0, 0, 6, 0, 16, 0};

struct Resource {
  std::string_view name;
  const std::uint8_t* data;
  const std::size_t* size;
};

}  // namespace

std::optional<std::span<const std::uint8_t>> findResource(std::string_view name) {
  static const std::size_t kVersionInfoSize = kVersionInfo.size();
  static const std::array<Resource, 5> resources = {{
      {"MAINFORM", embedded::kMainForm, &embedded::kMainFormSize},
      {"FORM6", embedded::kForm6, &embedded::kForm6Size},
      {"FORM7", embedded::kForm7, &embedded::kForm7Size},
      {"FORM11", embedded::kForm11, &embedded::kForm11Size},
      {"FB$VERSIONINFO", kVersionInfo.data(), &kVersionInfoSize},
  }};
  for (const Resource& r : resources)
    if (equalNoCase(r.name, name)) return std::span<const std::uint8_t>(r.data, *r.size);
  return std::nullopt;
}

}  // namespace suchi::formdef
