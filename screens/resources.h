// The form definitions and the version record embedded in the program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace suchi::formdef {

// The stored resource of that name ("MAINFORM", "FORM6", "FORM7", "FORM11", "FB$VERSIONINFO"),
// found without regard to case; nullopt when there is none.
std::optional<std::span<const std::uint8_t>> findResource(std::string_view name);

}  // namespace suchi::formdef
