#pragma once
// The chain library's JSON type: members in insertion order.

#include <nlohmann/json.hpp>

namespace zorveksdk::provider::Helper {

// Objects keep their members in insertion order, so records are written in declaration order.
using Json = nlohmann::ordered_json;

}  // namespace zorveksdk::provider::Helper
