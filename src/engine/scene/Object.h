#pragma once
// Base of everything a scene owns (game objects and components). Owners hold objects directly;
// everyone else holds a Ref<T>, which reads as absent once the object has been destroyed.

#include <memory>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True until the object is actually destroyed (destruction is deferred to the end of the frame).
    bool IsAlive() const { return *_alive; }
    // True from the Destroy() call on.
    bool IsDestroyRequested() const { return _destroyRequested; }
    const std::shared_ptr<bool>& AliveToken() const { return _alive; }

protected:
    void MarkDestroyRequested() { _destroyRequested = true; }
    void MarkDead() { *_alive = false; }

private:
    std::shared_ptr<bool> _alive;
    bool _destroyRequested = false;
};

// A weak reference to an Object (or anything derived from it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT(google-explicit-constructor): refs are taken from raw pointers everywhere
        if (object != nullptr) {
            _object = object;
            _alive = static_cast<const Object*>(object)->AliveToken();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        auto alive = _alive.lock();
        return alive && *alive ? _object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        _object = nullptr;
        _alive.reset();
    }

private:
    T* _object = nullptr;
    std::weak_ptr<bool> _alive;
};

}  // namespace Engine
