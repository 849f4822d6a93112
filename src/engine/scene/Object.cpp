/*
 * Creates the liveness flag an Object shares with its Refs, and clears it on destruction.
 */
#include "engine/scene/Object.h"

namespace Engine {

Object::Object() : _alive(std::make_shared<bool>(true)) {}

Object::~Object() {
    *_alive = false;
}

}  // namespace Engine
