#include "content/Theme.h"

#include "content/CanvasDataReader.h"
#include "engine/runtime/Runtime.h"

#include <utility>

namespace Brisko::Content {

namespace {

void ReadStyle(CanvasDataReader& reader, const nlohmann::json& type, const char* key, ThemeTextStyle& style) {
    const nlohmann::json* object = reader.Object(type, key, "type");
    if (object == nullptr) {
        return;
    }
    const std::string path = CanvasDataPath("type", key);
    reader.ReadNumber(*object, "size", path, style.size, 1, 1000);
    reader.ReadBool(*object, "bold", path, style.bold);
}

void ReadShadow(CanvasDataReader& reader, const nlohmann::json& parent, const char* key,
                const std::string& path, Engine::DropShadow& shadow) {
    const nlohmann::json* object = reader.Object(parent, key, path);
    if (object == nullptr) {
        return;
    }
    const std::string shadowPath = CanvasDataPath(path, key);
    reader.ReadVector2(*object, "offset", shadowPath, shadow.offset);
    reader.ReadNumber(*object, "blur", shadowPath, shadow.blur, 0, 500);
    reader.ReadColor(*object, "color", shadowPath, shadow.color);
}

struct ThemeSlot {
    bool loaded = false;
    Theme theme;
};

}  // namespace

Theme Theme::Load(std::string_view file) {
    Theme theme;
    CanvasDataReader reader{std::string(file)};
    const std::optional<nlohmann::json> root = reader.ReadRoot();
    if (!root) {
        return theme;
    }
    if (const nlohmann::json* canvas = reader.Object(*root, "canvas", "")) {
        reader.ReadVector2(*canvas, "referenceResolution", "canvas", theme.referenceResolution);
        if (!(theme.referenceResolution.x > 0 && theme.referenceResolution.y > 0)) {
            reader.Problem("canvas.referenceResolution", "both sides must be above 0");
            theme.referenceResolution = Theme{}.referenceResolution;
        }
        reader.ReadNumber(*canvas, "matchWidthOrHeight", "canvas", theme.matchWidthOrHeight, 0, 1);
    }
    if (const nlohmann::json* palette = reader.Object(*root, "palette", "")) {
        const std::pair<const char*, Engine::Color*> colors[] = {
            {"skyTop", &theme.palette.skyTop},
            {"skyBottom", &theme.palette.skyBottom},
            {"surfaceDark", &theme.palette.surfaceDark},
            {"surface", &theme.palette.surface},
            {"surfaceRaised", &theme.palette.surfaceRaised},
            {"primary", &theme.palette.primary},
            {"primaryEdge", &theme.palette.primaryEdge},
            {"coin", &theme.palette.coin},
            {"coinEdge", &theme.palette.coinEdge},
            {"zvq", &theme.palette.zvq},
            {"zvqEdge", &theme.palette.zvqEdge},
            {"ruxo", &theme.palette.ruxo},
            {"ruxoEdge", &theme.palette.ruxoEdge},
            {"success", &theme.palette.success},
            {"successEdge", &theme.palette.successEdge},
            {"danger", &theme.palette.danger},
            {"dangerEdge", &theme.palette.dangerEdge},
            {"outline", &theme.palette.outline},
            {"glow", &theme.palette.glow},
            {"disabled", &theme.palette.disabled},
            {"disabledEdge", &theme.palette.disabledEdge},
            {"text", &theme.palette.text},
            {"textMuted", &theme.palette.textMuted},
            {"textOnDark", &theme.palette.textOnDark},
            {"mutedOnDark", &theme.palette.mutedOnDark},
            {"shadow", &theme.palette.shadow},
        };
        for (const auto& [key, color] : colors) {
            reader.ReadColor(*palette, key, "palette", *color);
        }
        for (const auto& [key, value] : palette->items()) {
            bool known = false;
            for (const auto& entry : colors) {
                known = known || key == entry.first;
            }
            if (!known) {
                reader.Problem(CanvasDataPath("palette", key), "unknown colour role");
            }
        }
    }
    if (const nlohmann::json* radii = reader.Object(*root, "radii", "")) {
        reader.ReadNumber(*radii, "small", "radii", theme.radii.small, 0, 500);
        reader.ReadNumber(*radii, "medium", "radii", theme.radii.medium, 0, 500);
        reader.ReadNumber(*radii, "large", "radii", theme.radii.large, 0, 500);
    }
    if (const nlohmann::json* type = reader.Object(*root, "type", "")) {
        ReadStyle(reader, *type, "logo", theme.type.logo);
        ReadStyle(reader, *type, "title", theme.type.title);
        ReadStyle(reader, *type, "numberLarge", theme.type.numberLarge);
        ReadStyle(reader, *type, "number", theme.type.number);
        ReadStyle(reader, *type, "heading", theme.type.heading);
        ReadStyle(reader, *type, "label", theme.type.label);
        ReadStyle(reader, *type, "body", theme.type.body);
        ReadStyle(reader, *type, "caption", theme.type.caption);
        ReadStyle(reader, *type, "small", theme.type.small);
        ReadStyle(reader, *type, "tab", theme.type.tab);
    }
    if (const nlohmann::json* button = reader.Object(*root, "button", "")) {
        reader.ReadNumber(*button, "lip", "button", theme.button.lip, 0, 100);
        reader.ReadNumber(*button, "pressedLip", "button", theme.button.pressedLip, 0, 100);
        reader.ReadNumber(*button, "pressedSink", "button", theme.button.pressedSink, 0, 100);
        reader.ReadNumber(*button, "gloss", "button", theme.button.gloss, 0, 1);
        ReadShadow(reader, *button, "shadow", "button", theme.button.shadow);
    }
    ReadShadow(reader, *root, "sheetShadow", "", theme.sheetShadow);
    reader.ReadVector2(*root, "logoEdgeOffset", "", theme.logoEdgeOffset);
    return theme;
}

const Theme& Theme::Current() {
    ThemeSlot& slot = Engine::RuntimeLocal<ThemeSlot>();
    if (!slot.loaded) {
        slot.theme = Load();
        slot.loaded = true;
    }
    return slot.theme;
}

}  // namespace Brisko::Content
