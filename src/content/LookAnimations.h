#pragma once
// The procedural animations of the creatures and drones built from looks. They move the look object
// (named "Look" by default, as BuildLook names it) below the animated object, so they suit any look:
//   characters: "Sleep" (slow deep breathing, slumped), "Typing" (quick bobbing at the desk), "FastTyping"
//               (faster and wider), each a bool; with none set the character idles (light breathing);
//   drones:     hover while flying; the "Release" trigger plays a nod and lift as the package drops.

#include "engine/world/AnimatorController.h"

#include <memory>
#include <string>

namespace Brisko::Content::LookAnimations {

inline constexpr const char* SleepParameter = "Sleep";
inline constexpr const char* TypingParameter = "Typing";
inline constexpr const char* FastTypingParameter = "FastTyping";
inline constexpr const char* ReleaseTrigger = "Release";

std::shared_ptr<const Engine::AnimatorController> Character(const std::string& lookPath = "Look");
std::shared_ptr<const Engine::AnimatorController> Drone(const std::string& lookPath = "Look");

}  // namespace Brisko::Content::LookAnimations
