/*
 * Reads the members of a UI data file's JSON object one at a time into values that already hold
 * their defaults. ReadRoot has to succeed first, since the other readers work on the object it
 * returns; Object steps down into a nested one. An absent member is passed over in silence, while
 * a wrong one goes through Problem, which logs and counts it and leaves the target untouched.
 */
#include "content/CanvasDataReader.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

namespace Brisko::Content {

// Builds the dotted place named in messages: "palette" and "primary" give "palette.primary", while
// an empty path gives the bare key.
std::string CanvasDataPath(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{0}.{1}", path, key);
}

// Counts as well as logs, so _problems grows even through this const method.
void CanvasDataReader::Problem(const std::string& path, const std::string& problem) const {
    ++_problems;
    Engine::Log::ErrorFormat("{0}: {1}: {2}", _file, path.empty() ? "(root)" : path, problem);
}

std::optional<nlohmann::json> CanvasDataReader::ReadRoot() {
    const std::optional<std::string> text = Engine::Assets::ReadText(_file);
    if (!text) {
        Problem("", "the file cannot be read; using the built-in values");
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check turns into a logged problem.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        Problem("", "not valid JSON; using the built-in values");
        return std::nullopt;
    }
    if (!root.is_object()) {
        Problem("", "expected an object; using the built-in values");
        return std::nullopt;
    }
    return root;
}

void CanvasDataReader::ReadColor(const nlohmann::json& object, const char* key, const std::string& path,
                                 Engine::Color& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    // Parsed into a local first, so a failed parse cannot leave half a colour in out.
    Engine::Color color;
    if (!it->is_string() || !Engine::Color::TryParseHex(it->get<std::string>().c_str(), color)) {
        Problem(CanvasDataPath(path, key),
                fmt::format("{0} is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"", it->dump()));
        return;
    }
    out = color;
}

void CanvasDataReader::ReadNumber(const nlohmann::json& object, const char* key, const std::string& path,
                                  float& out, float min, float max) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_number()) {
        Problem(CanvasDataPath(path, key), fmt::format("{0} is not a number", it->dump()));
        return;
    }
    const double value = it->get<double>();
    // Compared as double before narrowing; the negated form also refuses a value that is not
    // comparable.
    if (!(value >= min && value <= max)) {
        Problem(CanvasDataPath(path, key), fmt::format("{0} is outside {1} .. {2}", it->dump(), min, max));
        return;
    }
    out = static_cast<float>(value);
}

void CanvasDataReader::ReadBool(const nlohmann::json& object, const char* key, const std::string& path,
                                bool& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_boolean()) {
        Problem(CanvasDataPath(path, key), fmt::format("{0} is not true or false", it->dump()));
        return;
    }
    out = it->get<bool>();
}

void CanvasDataReader::ReadText(const nlohmann::json& object, const char* key, const std::string& path,
                                std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    if (!it->is_string()) {
        Problem(CanvasDataPath(path, key), fmt::format("{0} is not a text", it->dump()));
        return;
    }
    out = it->get<std::string>();
}

void CanvasDataReader::ReadVector2(const nlohmann::json& object, const char* key, const std::string& path,
                                   Engine::Vector2& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        return;
    }
    // The size test has to precede the indexing, since a shorter array has no element 1.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        Problem(CanvasDataPath(path, key), fmt::format("expected two numbers [x, y], found {0}", it->dump()));
        return;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Returns a pointer into the given object, so the result must not outlive it. Null stands for both
// absent and wrong kind, but the latter alone is logged.
const nlohmann::json* CanvasDataReader::Object(const nlohmann::json& object, const char* key,
                                               const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        Problem(CanvasDataPath(path, key), fmt::format("expected an object, found {0}", it->dump()));
        return nullptr;
    }
    return &*it;
}

}  // namespace Brisko::Content
