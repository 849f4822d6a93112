#include "engine/base/Culture.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <utility>

namespace Engine {

namespace {

Culture& CurrentStorage() {
    static Culture current = Culture::FromEnvironment();
    return current;
}

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture& Culture::Current() {
    return CurrentStorage();
}

void Culture::SetCurrent(Culture culture) {
    CurrentStorage() = std::move(culture);
}

std::optional<Culture> Culture::FromLocale(std::string_view localeName) {
    const std::string name(localeName);
    // newlocale reads the named locale without touching the process-wide one that setlocale controls.
    locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return std::nullopt;
    }
    Culture culture;
    const char* decimalPoint = nl_langinfo_l(RADIXCHAR, locale);
    const char* thousands = nl_langinfo_l(THOUSEP, locale);
    if (decimalPoint != nullptr && *decimalPoint != '\0') {
        culture.decimalSeparator = decimalPoint;
    }
    // The C locale has no group separator; keep the invariant one rather than an empty text.
    if (thousands != nullptr && *thousands != '\0') {
        culture.groupSeparator = thousands;
    }
    freelocale(locale);
    return culture;
}

Culture Culture::FromEnvironment() {
    // The POSIX precedence: LC_ALL overrides LC_NUMERIC, which overrides LANG.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        if (auto culture = FromLocale(value)) {
            return *culture;
        }
        break;
    }
    return Invariant();
}

}  // namespace Engine
