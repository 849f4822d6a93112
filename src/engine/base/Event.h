#pragma once
// Multicast event: listeners run synchronously in subscription order. A listener may subscribe or
// unsubscribe (itself or others) while the event is being raised; removed listeners are not called
// again and listeners added during a dispatch wait for the next one.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Add(Handler handler) {
        ListenerId id = ++_nextId;
        _listeners.push_back({id, std::move(handler)});
        return id;
    }

    // Returns whether the listener was subscribed.
    bool Remove(ListenerId id) {
        for (auto& listener : _listeners) {
            if (listener.id == id) {
                listener.id = 0;
                listener.handler = nullptr;
                _dirty = true;
                if (_dispatchDepth == 0) {
                    Compact();
                }
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        ++_dispatchDepth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0) {
                continue;
            }
            // Copy: the handler may remove itself while it runs.
            Handler handler = _listeners[i].handler;
            handler(args...);
        }
        if (--_dispatchDepth == 0 && _dirty) {
            Compact();
        }
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    size_t Count() const {
        size_t n = 0;
        for (const auto& listener : _listeners) {
            n += listener.id != 0 ? 1 : 0;
        }
        return n;
    }

    void Clear() {
        for (auto& listener : _listeners) {
            listener.id = 0;
            listener.handler = nullptr;
        }
        _dirty = true;
        if (_dispatchDepth == 0) {
            Compact();
        }
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
    };

    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return l.id == 0; });
        _dirty = false;
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _dispatchDepth = 0;
    bool _dirty = false;
};

}  // namespace Engine
