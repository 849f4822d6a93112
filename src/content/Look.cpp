#include "content/Look.h"

#include "engine/json/JsonReader.h"
#include "engine/runtime/Runtime.h"

namespace Brisko::Content {

namespace {

struct LookStore {
    std::map<std::string, Look, std::less<>> looks;
};

LookStore& Store() {
    return Engine::RuntimeLocal<LookStore>();
}

}  // namespace

void LookLibrary::Set(std::string prefabName, Look look) {
    Store().looks[std::move(prefabName)] = std::move(look);
}

const Look* LookLibrary::Find(std::string_view prefabName) {
    auto& looks = Store().looks;
    auto it = looks.find(prefabName);
    return it == looks.end() ? nullptr : &it->second;
}

const std::map<std::string, Look, std::less<>>& LookLibrary::All() {
    return Store().looks;
}

void LookLibrary::Clear() {
    Store().looks.clear();
}

}  // namespace Brisko::Content

bool Engine::JsonKind<Brisko::Content::Look>::Read(const Json& value, Brisko::Content::Look& out,
                                                   const JsonScope& at) {
    if (!value.is_array()) {
        return false;
    }
    return at.Reader().ReadValue(value, at, out.primitives, {.badEntries = JsonBadEntries::LeaveOutSilently});
}
