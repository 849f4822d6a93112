#include "content/LoginLayout.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace Brisko::Content {

namespace {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(std::vector<std::string>* problems) : _problems(problems) {}

    void Problem(const std::string& path, const std::string& what) {
        const std::string text = std::string(LoginLayout::File) + ": " + path + ": " + what;
        Engine::Log::Error(text);
        if (_problems != nullptr) {
            _problems->push_back(text);
        }
    }

    // An absent section or member keeps the default.
    const Json* Section(const Json& root, const char* name) {
        auto found = root.find(name);
        if (found == root.end()) {
            return nullptr;
        }
        if (!found->is_object()) {
            Problem(name, "must be an object");
            return nullptr;
        }
        return &*found;
    }

    void Size(const Json* section, const char* where, const char* name, float& out) {
        if (section == nullptr || !section->contains(name)) {
            return;
        }
        const Json& value = (*section)[name];
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
            value.get<double>() > 10000) {
            Problem(std::string(where) + "." + name, "must be a number from 0 to 10000");
            return;
        }
        out = value.get<float>();
    }

    void Colour(const Json* section, const char* name, Engine::Color& out) {
        if (section == nullptr || !section->contains(name)) {
            return;
        }
        const Json& value = (*section)[name];
        Engine::Color parsed;
        if (!value.is_string() || !Engine::Color::TryParseHex(value.get<std::string>().c_str(), parsed)) {
            Problem(std::string("colors.") + name, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        out = parsed;
    }

private:
    std::vector<std::string>* _problems;
};

}  // namespace

LoginLayout LoginLayout::FromJson(std::string_view text, std::vector<std::string>* problems) {
    Reader reader(problems);
    LoginLayout layout;
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reader.Problem("(root)", "is not a JSON object");
        return layout;
    }
    const Json* card = reader.Section(root, "card");
    reader.Size(card, "card", "width", layout.cardWidth);
    reader.Size(card, "card", "height", layout.cardHeight);
    reader.Size(card, "card", "radius", layout.cardRadius);
    reader.Size(card, "card", "top", layout.cardTop);
    reader.Size(card, "card", "spacing", layout.spacing);
    const Json* row = reader.Section(root, "row");
    reader.Size(row, "row", "width", layout.rowWidth);
    reader.Size(row, "row", "height", layout.rowHeight);
    reader.Size(row, "row", "radius", layout.rowRadius);
    reader.Size(row, "row", "buttonHeight", layout.buttonHeight);
    const Json* colors = reader.Section(root, "colors");
    reader.Colour(colors, "card", layout.card);
    reader.Colour(colors, "field", layout.field);
    reader.Colour(colors, "fieldBorder", layout.fieldBorder);
    reader.Colour(colors, "action", layout.action);
    reader.Colour(colors, "actionText", layout.actionText);
    reader.Colour(colors, "link", layout.link);
    reader.Colour(colors, "text", layout.text);
    reader.Colour(colors, "placeholder", layout.placeholder);
    reader.Colour(colors, "shade", layout.shade);
    reader.Colour(colors, "hint", layout.hint);
    const Json* fonts = reader.Section(root, "fontSizes");
    reader.Size(fonts, "fontSizes", "title", layout.titleSize);
    reader.Size(fonts, "fontSizes", "field", layout.fieldSize);
    reader.Size(fonts, "fontSizes", "button", layout.buttonSize);
    reader.Size(fonts, "fontSizes", "hint", layout.hintSize);
    reader.Size(fonts, "fontSizes", "wallet", layout.walletSize);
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
