#pragma once

namespace Brisko::Utils {

// Plain controllers with set-up and tear-down: the bootstrap calls Initialize() and Dispose().
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Brisko::Utils
