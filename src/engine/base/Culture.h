#pragma once
// Number-display conventions. Stored numbers and dates always use Invariant(); displayed numbers use
// Current(), which starts from the environment's numeric locale (LC_ALL, LC_NUMERIC, LANG).
// Current() and SetCurrent() belong to the main thread.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Culture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static const Culture& Invariant();
    static const Culture& Current();
    static void SetCurrent(Culture culture);

    // The separators of a named locale ("de_DE.UTF-8"); nullopt when the system does not know it.
    static std::optional<Culture> FromLocale(std::string_view localeName);
    // What Current() starts from: the locale named by LC_ALL, LC_NUMERIC or LANG, else Invariant().
    static Culture FromEnvironment();

    friend bool operator==(const Culture&, const Culture&) = default;
};

}  // namespace Engine
