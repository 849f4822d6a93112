#include "content/GameScreenLayout.h"

#include "content/CanvasDataReader.h"

#include <fmt/format.h>

#include <optional>
#include <set>

namespace Brisko::Content {

// Entries that cannot be a button are left out, each reported, and so is every kind no entry opens.
struct GameScreenButtonsJson {
    static constexpr bool Compound = true;
    static std::string Expected(const Engine::Json&) { return "a list of buttons"; }

    static bool Read(const Engine::Json& items, std::vector<GameScreenButton>& out,
                     const Engine::JsonScope& at) {
        if (!items.is_array()) {
            return false;
        }
        std::vector<GameScreenButton> buttons;
        std::set<GameScreenButtonKind> seen;
        for (size_t i = 0; i < items.size(); ++i) {
            const Engine::JsonScope entry = at.Entry(i);
            const Engine::Json& item = items[i];
            if (!item.is_object()) {
                entry.Error("expected an object; the button is left out");
                continue;
            }
            std::string opens;
            if (auto it = item.find("opens"); it != item.end()) {
                at.Reader().ReadValue(*it, entry.Member("opens"), opens);
            }
            const std::optional<GameScreenButtonKind> kind = Engine::ParseEnum<GameScreenButtonKind>(opens);
            if (!kind) {
                entry.Error("opens", fmt::format("\"{0}\" is not one of {1}; the button is left out", opens,
                                                 Engine::EnumChoices<GameScreenButtonKind>()));
                continue;
            }
            if (!seen.insert(*kind).second) {
                entry.Error("opens", fmt::format("a second \"{0}\" button is left out", opens));
                continue;
            }
            GameScreenButton button{*kind, opens, "", false};
            at.Reader().ReadMembers(item, entry, button);
            buttons.push_back(std::move(button));
        }
        for (const auto& [kind, name] : Engine::NamesOf<GameScreenButtonKind>().values) {
            if (!seen.contains(kind)) {
                at.Error(fmt::format("no button opens {0}", name));
            }
        }
        out = std::move(buttons);
        return true;
    }
};

GameScreenLayout GameScreenLayout::Load(std::string_view file) {
    return ReadCanvasData<GameScreenLayout>(file);
}

}  // namespace Brisko::Content
