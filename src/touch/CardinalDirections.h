#pragma once
// The zones the camera can look from (inside, or one of eight compass directions), and their names.

#include <string>

namespace Brisko::Game::Logic::Camera {

enum class CardinalDirections { Inside = 0, N = 1, NW = 2, W = 3, SW = 4, S = 5, SE = 6, E = 7, NE = 8 };

std::string CardinalDirectionsName(CardinalDirections value);

}  // namespace Brisko::Game::Logic::Camera
