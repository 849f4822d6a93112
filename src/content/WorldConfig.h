#pragma once
// The layout of the house and its surroundings, read from config/world.json (every member optional; a
// missing or faulty one keeps the value below, logged as "<file>: <path>: <problem>").

#include "content/Look.h"
#include "content/RoomView.h"
#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

struct WorldPlacement {
    Engine::Vector3 position;
    Engine::Vector3 rotation;  // Euler degrees

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("position", &WorldPlacement::position),
                                 Engine::JsonField("rotation", &WorldPlacement::rotation));
    }
};

// A piece of decoration built from a look under a named object of the world (an anchor, a wall's decor
// object such as "WestWallDecor", "HouseRoot" or "World").
struct WorldDecor {
    std::string name;
    std::string parent = "HouseRoot";
    WorldPlacement placement;
    Look look;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(
            Engine::JsonField("name", &WorldDecor::name).Required(),
            Engine::JsonField("parent", &WorldDecor::parent).Expect("the name of an object"),
            Engine::JsonEmbed(&WorldDecor::placement), Engine::JsonField("look", &WorldDecor::look));
    }
};

// The lamp's warm light: a point light `offset` above the anchor the lamps stand on, lit while a lamp stands
// there. A range of 0 turns it off.
struct WorldLampLight {
    std::string anchor = "Lamps";
    Engine::Vector3 offset{0, 1.1f, 0};
    Engine::Color color = Engine::Color::FromRGBA8(0xFF, 0xB4, 0x5E);
    float intensity = 0.9f;
    float range = 3.2f;

    static constexpr auto JsonFields() {
        using L = WorldLampLight;
        return Engine::JsonTable(Engine::JsonField("anchor", &L::anchor).Expect("the name of an anchor"),
                                 Engine::JsonField("offset", &L::offset),
                                 Engine::JsonField("color", &L::color),
                                 Engine::JsonField("intensity", &L::intensity).AtLeast(0),
                                 Engine::JsonField("range", &L::range).AtLeast(0));
    }
};

// Read in WorldConfig.cpp: anchors over the built-in ones, by name; decorations in order.
struct WorldAnchorsJson;
struct WorldDecorJson;

struct WorldConfig {
    // The room's inside: width (x), wall height (y), depth (z); walls stand on its edges.
    Engine::Vector3 roomSize{6, 3, 6};
    float wallThickness = 0.2f;
    float floorThickness = 0.2f;
    // Height of the trigger volume over the floor that a dropped package lands in.
    float floorTriggerHeight = 0.3f;
    // How far in from each wall (as a fraction of the half size) the camera's reference points sit.
    float sidePointInset = 0.8f;

    // The camera rig: the root stands here and looks at the focus point; the camera is its child at
    // local (0, 0, zoom).
    Engine::Vector3 cameraRootPosition{2.2f, 3.0f, 2.2f};
    Engine::Vector3 focusPoint{0, 0.9f, 0};
    float cameraZoom = -10;
    float fieldOfView = 50;
    float nearClip = 0.3f;
    float farClip = 100;
    Engine::Color background = Engine::Color::FromRGBA8(0x6E, 0x44, 0x70);
    // How the room is framed between the interface's bars, and the dusk sky behind it (the room's box is
    // filled in from roomSize).
    RoomViewSettings view;

    // The tilting holder; its turn about y lines its tilt axis up across the view.
    Engine::Vector3 houseHolderRotation{0, 45, 0};

    Engine::Vector3 lightRotation{50, -30, 0};
    Engine::Color lightColor = Engine::Color::FromRGBA8(0xFF, 0xEB, 0xCC);
    float lightIntensity = 1.0f;
    Engine::Color ambient = Engine::Color::FromRGBA8(0x80, 0x70, 0x62);
    WorldLampLight lampLight;

    // Where each anchor stands in the house (local to HouseRoot), by object name.
    std::map<std::string, WorldPlacement, std::less<>> anchors;
    std::vector<WorldDecor> decor;

    // Plain floor and wall visuals for a house without room furnishings (previews and tools); the room
    // items draw the room in the game.
    bool showShell = false;
    Engine::Color shellFloorColor = Engine::Color::FromRGBA8(0x8B, 0x6B, 0x4E);
    Engine::Color shellWallColor = Engine::Color::FromRGBA8(0xE8, 0xD5, 0xB9);

    static constexpr auto JsonFields() {
        using C = WorldConfig;
        using Engine::JsonField;
        return Engine::JsonTable(
                   JsonField("roomSize", &C::roomSize),
                   JsonField("wallThickness", &C::wallThickness).AtLeast(0),
                   JsonField("floorThickness", &C::floorThickness).AtLeast(0),
                   JsonField("floorTriggerHeight", &C::floorTriggerHeight).AtLeast(0.01),
                   JsonField("sidePointInset", &C::sidePointInset).AtLeast(0),
                   JsonField("cameraRootPosition", &C::cameraRootPosition),
                   JsonField("focusPoint", &C::focusPoint), JsonField("cameraZoom", &C::cameraZoom),
                   JsonField("fieldOfView", &C::fieldOfView).AtLeast(1),
                   JsonField("nearClip", &C::nearClip).AtLeast(0.001),
                   JsonField("farClip", &C::farClip).AtLeast(0.01), JsonField("background", &C::background),
                   JsonField("houseHolderRotation", &C::houseHolderRotation),
                   JsonField("lightRotation", &C::lightRotation), JsonField("lightColor", &C::lightColor),
                   JsonField("lightIntensity", &C::lightIntensity).AtLeast(0),
                   JsonField("ambient", &C::ambient), JsonField("lampLight", &C::lampLight),
                   Engine::JsonEmbed(&C::view), JsonField("showShell", &C::showShell),
                   JsonField("shellFloorColor", &C::shellFloorColor),
                   JsonField("shellWallColor", &C::shellWallColor),
                   JsonField<WorldAnchorsJson>("anchors", &C::anchors)
                       .Problem("expected an object of anchor name to {position, rotation}"),
                   JsonField<WorldDecorJson>("decor", &C::decor).Problem("expected a list of decorations"))
            .Check([](WorldConfig& c, const Engine::JsonScope& at) {
                if (c.farClip <= c.nearClip) {
                    at.Error("farClip", "must lie beyond nearClip");
                    c.farClip = c.nearClip + 100;
                }
                // More would only cost drawing.
                c.view.skyBands = std::min(c.view.skyBands, 64);
                c.view.stars = std::min(c.view.stars, 400);
            });
    }

    // The built-in layout: every anchor placed for the shipped room looks (back walls north and west).
    static WorldConfig Defaults();
    static constexpr std::string_view File = "config/world.json";
    // Reads the file over the defaults; a missing or unreadable file logs an error and gives the defaults.
    static WorldConfig Load(std::string_view file = File);
    // Applies JSON over `config`; problems are appended as "<file>: <path>: <problem>".
    static void Apply(const std::string& jsonText, std::string_view file, WorldConfig& config,
                      std::vector<std::string>& problems);
};

}  // namespace Brisko::Content
