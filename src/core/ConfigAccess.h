#pragma once
// Configuration types are read-only to the game; the content loader fills them from the data files.

namespace Brisko::Content {
class ConfigReader;
}
