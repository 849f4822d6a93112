/*
 * Fills the login look from JSON: Load fetches the text and passes it to FromJson, which reads it
 * over a default-constructed layout, so both return a complete layout even when the input fails.
 */
#include "content/LoginLayout.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/json/JsonReader.h"

namespace Brisko::Content {

LoginLayout LoginLayout::FromJson(std::string_view text, std::vector<std::string>* problems) {
    Engine::JsonReader reader(std::string(File), {.isNot = "must be {expected}",
                                                  .expectedFound = "must be {expected}",
                                                  .ranged = "must be {expected} from {min} to {max}",
                                                  .root = "(root)",
                                                  .notJson = "is not a JSON object",
                                                  .notObject = "is not a JSON object"});
    LoginLayout layout;
    // Text that is not a JSON object skips the read and leaves every default in place.
    if (std::optional<Engine::Json> root = reader.ParseObject(text)) {
        reader.Read(*root, layout);
    }
    // Replaces the caller's list rather than adding to it.
    if (problems != nullptr) {
        *problems = reader.Errors();
    }
    return layout;
}

LoginLayout LoginLayout::Load() {
    std::optional<std::string> text = Engine::Assets::ReadText(File);
    if (!text) {
        Engine::Log::ErrorFormat("{0}: cannot be read; the login screen uses its built-in look", File);
        return {};
    }
    return FromJson(*text);
}

}  // namespace Brisko::Content
