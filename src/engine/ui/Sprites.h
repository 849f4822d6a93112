#pragma once
// The named pictures UI images refer to: icons drawn from shape descriptions in data (rasterised the first
// time they are asked for) and PNG files. Lives in the current runtime.
//
// Icon files are JSON:
//   { "icons": { "coin": { "size": [128, 128], "shapes": [
//       { "circle": [64, 64, 56], "fill": "#FFC233", "stroke": "#4A3222", "width": 6 },
//       { "star": [64, 64, 28, 12, 5], "fill": "#CF8A0A" } ] } } }
// Shape keys: circle, rect, polygon, star, line, arc, gear (values as in IconShape); "erase": true cuts
// holes.

#include "engine/render/Image.h"
#include "engine/ui/IconRasterizer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI::Sprites {

void Register(std::string name, std::shared_ptr<const Engine::Image> image);
void RegisterIcon(IconDescription icon);
bool Has(std::string_view name);
// nullptr for an unknown name (logged once per name) or an empty one.
std::shared_ptr<const Engine::Image> Get(std::string_view name);
std::vector<std::string> Names();

// Reads icon descriptions; problems are logged with the file and the JSON path, and the icons that are
// fine are still added. Returns how many icons were added.
int LoadIcons(std::string_view assetPath);
int LoadIconsFromText(std::string_view json, std::string_view nameForLog);
// Decodes a PNG below data/ and registers it under `name`; false (logged) when it cannot be read.
bool LoadPng(std::string name, std::string_view assetPath);

}  // namespace Engine::UI::Sprites
