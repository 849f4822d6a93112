/*
 * Turns a relative path into bytes or text, through an installed reader or from a file below the
 * root. Root and reader share one static state without a lock, so set them before other threads
 * read. ReadText goes through ReadBytes, so one path check serves both.
 */
#include "engine/assets/Assets.h"

#include "engine/base/Log.h"

#include <fstream>
#include <iterator>

#ifndef BRISKO_DEFAULT_DATA_DIR
#define BRISKO_DEFAULT_DATA_DIR "data"
#endif

namespace Engine {

namespace {

struct AssetState {
    std::filesystem::path root = BRISKO_DEFAULT_DATA_DIR;
    Assets::Reader reader;
};

AssetState& State() {
    static AssetState state;
    return state;
}

// Judges the path's text alone: "a/../b" is refused although it would end up inside the root.
bool IsSafeRelative(std::string_view relativePath) {
    std::filesystem::path p(relativePath);
    // On Windows "C:x" and "\x" are not absolute, yet joining either could drop the root, hence
    // the separate root checks.
    if (relativePath.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        return false;
    }
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
}
const std::filesystem::path& Assets::Root() {
    return State().root;
}
void Assets::SetReader(Reader reader) {
    State().reader = std::move(reader);
}

std::optional<std::vector<std::uint8_t>> Assets::ReadBytes(std::string_view relativePath) {
    if (!IsSafeRelative(relativePath)) {
        Log::ErrorFormat("Assets: refusing path outside the data folder: \"{0}\"", relativePath);
        return std::nullopt;
    }
    auto& state = State();
    // An installed reader gets the path as given; Root() plays no part.
    if (state.reader) {
        return state.reader(relativePath);
    }
    std::ifstream in(state.root / std::filesystem::path(relativePath), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Assets::ReadText(std::string_view relativePath) {
    auto bytes = ReadBytes(relativePath);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Engine
