/*
 * Turns a camera zone into its enumerator's own spelling by a plain switch.
 */
#include "touch/CardinalDirections.h"

namespace Brisko::Game::Logic::Camera {

std::string CardinalDirectionsName(CardinalDirections value) {
    switch (value) {
        case CardinalDirections::Inside:
            return "Inside";
        case CardinalDirections::N:
            return "N";
        case CardinalDirections::NW:
            return "NW";
        case CardinalDirections::W:
            return "W";
        case CardinalDirections::SW:
            return "SW";
        case CardinalDirections::S:
            return "S";
        case CardinalDirections::SE:
            return "SE";
        case CardinalDirections::E:
            return "E";
        case CardinalDirections::NE:
            return "NE";
    }
    // Reached only by a number cast into the enum from outside 0 to 8, so 9 gives "9". With no
    // default above, compilers can warn about an enumerator left out.
    return std::to_string(static_cast<int>(value));
}

}  // namespace Brisko::Game::Logic::Camera
