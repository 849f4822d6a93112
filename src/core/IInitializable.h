#pragma once
// Plain controllers with set-up and tear-down that need no configuration: the bootstrap calls Initialize()
// and Dispose(). Those that need a section of the configuration take it in Initialize(section) instead.

namespace Brisko::Utils {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Brisko::Utils
