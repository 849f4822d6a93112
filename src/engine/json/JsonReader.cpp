/*
 * Turns what the templated reading finds into messages, and holds the parts of the reader that
 * need no template. A value's scope builds its path by walking up its parents, then hands path and
 * problem to the reader, which adds the source and the wording, logs the message and stores it.
 * Loading a file changes the reader's current source for a while, so messages name the file being
 * parsed. The hooks and resolvers are looked up here by type, and the vector and colour kinds fill
 * their output only once the whole value has proved good.
 */
#include "engine/json/JsonReader.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

namespace Engine {

namespace {

// The value as written, shortened so one message stays one line.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    // A dump of 60 bytes is shown whole; one of 61 becomes 57 bytes plus the three dots, so 60
    // again.
    if (text.size() > 60) {
        text = text.substr(0, 57) + "...";
    }
    return text;
}

// The checks finish before anything is stored: [1, "b"] for two numbers returns false with `out`
// untouched.
bool ReadNumbers(const Json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace

std::string_view JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "null";
    }
}

// ---- scopes ----

std::string JsonScope::Path() const {
    std::string path;
    AppendPath(path);
    return path;
}

// Goes up to the top first, so the text grows from the outside in: "levels", then "[3]" without a
// dot, then ".price". The top adds nothing, which is why a first key gets no dot.
void JsonScope::AppendPath(std::string& path) const {
    if (_parent == nullptr) {
        return;
    }
    _parent->AppendPath(path);
    if (_index != NoIndex) {
        path += '[';
        path += std::to_string(_index);
        path += ']';
        return;
    }
    if (!path.empty()) {
        path += '.';
    }
    path += _key;
}

void JsonScope::Error(std::string_view problem) const {
    _reader->Error(Path(), problem);
}

void JsonScope::Warning(std::string_view problem) const {
    _reader->Warning(Path(), problem);
}

// ---- the reader ----

JsonReader::JsonReader(std::string source, JsonWording wording)
    : _source(std::move(source)), _wording(wording) {}

namespace {

std::string Message(const std::string& source, const JsonWording& wording, const std::string& path,
                    std::string_view problem) {
    // Without a path or a root wording the separator is dropped too, leaving just "<source>:
    // <problem>".
    const std::string_view where = path.empty() ? wording.root : std::string_view(path);
    if (where.empty()) {
        return fmt::format("{0}: {1}", source, problem);
    }
    return fmt::format("{0}: {1}{2}{3}", source, where, wording.separator, problem);
}

}  // namespace

// The list must only grow: ReadList compares ErrorCount before and after an entry to learn whether
// something inside it failed.
void JsonReader::Error(const std::string& path, std::string_view problem) {
    std::string text = Message(_source, _wording, path, problem);
    Log::Error(text);
    _errors.push_back(std::move(text));
}

void JsonReader::Warning(const std::string& path, std::string_view problem) {
    std::string text = Message(_source, _wording, path, problem);
    Log::Warning(text);
    _warnings.push_back(std::move(text));
}

void JsonReader::Tolerate(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        // Stored as an owned string, so the caller's text need not outlive the call.
        _tolerated.emplace(name);
    }
}

std::optional<Json> JsonReader::ParseObject(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        Error("", fmt::format(fmt::runtime(_wording.notJson), fmt::arg("error", error.what())));
        return std::nullopt;
    }
    if (!json.is_object()) {
        Error("", fmt::format(fmt::runtime(_wording.notObject), fmt::arg("kind", JsonKindName(json))));
        return std::nullopt;
    }
    return json;
}

std::optional<Json> JsonReader::ReadObjectFile(const std::string& file) {
    // Problems found while parsing belong to `file`; the outer source returns before this ends,
    // and ReadFromFile sets the path again for reading the values.
    std::string outer = std::exchange(_source, file);
    std::optional<Json> json;
    if (std::optional<std::string> text = Assets::ReadText(file)) {
        json = ParseObject(*text);
    } else if (!_wording.missingFile.empty()) {
        Error("", _wording.missingFile);
    }
    _source = std::move(outer);
    return json;
}

// `out` must point to a shared_ptr<const T> for the T that `type` names, as the stored resolver
// casts it back. True means a resolver ran, even if it reported a problem, so the value is not
// read a second time as an object.
bool JsonReader::ResolveShared(std::type_index type, const Json& value, const JsonScope& at,
                               void* out) const {
    auto it = _resolvers.find(type);
    if (it == _resolvers.end()) {
        return false;
    }
    it->second(value, at, out);
    return true;
}

void JsonReader::RunAfter(std::type_index type, void* out, const Json& json, const JsonScope& at) const {
    if (auto it = _after.find(type); it != _after.end()) {
        it->second(out, json, at);
    }
}

std::string JsonReader::Phrase(std::string_view pattern, const Json& value, std::string_view expected,
                               double min, double max) const {
    // A pattern with a stray brace or an unknown name is shown as written instead of ending the
    // read.
    try {
        return fmt::format(fmt::runtime(pattern), fmt::arg("value", Shown(value)),
                           fmt::arg("expected", expected), fmt::arg("min", min), fmt::arg("max", max));
    } catch (const fmt::format_error&) {
        return std::string(pattern);
    }
}

void JsonReader::WrongKind(const JsonScope& at, const Json& value, std::string_view expected, bool compound,
                           const JsonFieldOptions& options, double min, double max) {
    // The field's own problem text wins and is used literally, without filling in {value}.
    // Otherwise the `compound` flag picks the form: "abc" is not a number, or expected a list,
    // found "abc".
    if (!options.problem.empty()) {
        at.Error(options.problem);
    } else if (options.Ranged() && !_wording.ranged.empty()) {
        at.Error(Phrase(_wording.ranged, value, expected, min, max));
    } else {
        at.Error(Phrase(compound ? _wording.expectedFound : _wording.isNot, value, expected));
    }
}

void JsonReader::Outside(const JsonScope& at, const Json& value, std::string_view expected, double min,
                         double max) {
    // By default, 20000 in a field of 64 to 16384 gives "20000 is outside 64..16384". The field's
    // own problem text plays no part here.
    at.Error(Phrase(_wording.ranged.empty() ? _wording.outside : _wording.ranged, value, expected, min, max));
}

// ---- the engine's kinds ----

bool JsonKind<Vector2>::Read(const Json& value, Vector2& out, const JsonScope&) {
    float numbers[2];
    if (!ReadNumbers(value, numbers, 2)) {
        return false;
    }
    out = {numbers[0], numbers[1]};
    return true;
}

bool JsonKind<Vector3>::Read(const Json& value, Vector3& out, const JsonScope&) {
    float numbers[3];
    if (!ReadNumbers(value, numbers, 3)) {
        return false;
    }
    out = {numbers[0], numbers[1], numbers[2]};
    return true;
}

bool JsonKind<Color>::Read(const Json& value, Color& out, const JsonScope&) {
    // Parsed into a local so a bad text cannot disturb `out`; the string test comes first because
    // get<std::string> throws on other types.
    Color color;
    if (!value.is_string() || !Color::TryParseHex(value.get<std::string>().c_str(), color)) {
        return false;
    }
    out = color;
    return true;
}

}  // namespace Engine
