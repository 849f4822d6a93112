/*
 * Converts date-times to and from stored text with one shared pattern, so Parse reads what Format
 * writes.
 */
#include "core/DateTimeText.h"

#include "engine/base/Log.h"

namespace Brisko::Utils::DateTimeText {

Engine::DateTime Parse(std::string_view text) {
    if (text.empty()) {
        return Engine::DateTime::MinValue;
    }
    if (auto parsed = Engine::DateTime::ParseExact(text, Pattern)) {
        return *parsed;
    }
    // The result equals that for empty text, so only the log tells them apart.
    Engine::Log::Error(std::string("Unable to parse date time from string: ").append(text));
    return Engine::DateTime::MinValue;
}

std::string Format(const Engine::DateTime& value) {
    return value.ToString(Pattern);
}

}  // namespace Brisko::Utils::DateTimeText
