#pragma once
// Stored date-times: text in the pattern "yyyyMMddHHmmss" (whole seconds, invariant).

#include "engine/base/DateTime.h"

#include <string>
#include <string_view>

namespace Brisko::Utils::DateTimeText {

constexpr std::string_view Pattern = "yyyyMMddHHmmss";

// Empty text is the minimum date-time; text that does not parse logs
// "Unable to parse date time from string: <text>" and is the minimum date-time too.
Engine::DateTime Parse(std::string_view text);
std::string Format(const Engine::DateTime& value);

}  // namespace Brisko::Utils::DateTimeText
