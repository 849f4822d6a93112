#pragma once
// Multicast event: listeners run synchronously in subscription order. A listener may subscribe or
// unsubscribe (itself or others) while the event is being raised; removed listeners are not called
// again and listeners added during a dispatch wait for the next one.
//
//   Engine::Subscription _clicked = button->OnClick.Subscribe([this] { Close(); });   // ends with _clicked
//
// Subscribe returns a Subscription that unsubscribes when it is destroyed or reassigned; it may outlive
// the event. Add/Remove by id remain for listeners that live as long as the event itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

// One listener of one event, for as long as this object lives (move-only). Empty when default-made,
// moved from or ended.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : _listeners(std::move(other._listeners)), _remove(other._remove), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            End();
            _listeners = std::move(other._listeners);
            _remove = other._remove;
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { End(); }

    // Unsubscribes now (the listener is not called again, even later in a dispatch that is running).
    void End() {
        if (std::shared_ptr<void> listeners = _listeners.lock()) {
            _remove(listeners.get(), _id);
        }
        _listeners.reset();
        _id = 0;
    }
    // Whether this still holds a listener of an event that exists.
    bool IsSubscribed() const { return _id != 0 && !_listeners.expired(); }

private:
    template <class... Args>
    friend class Event;
    Subscription(std::weak_ptr<void> listeners, void (*remove)(void*, ListenerId), ListenerId id)
        : _listeners(std::move(listeners)), _remove(remove), _id(id) {}

    std::weak_ptr<void> _listeners;
    void (*_remove)(void*, ListenerId) = nullptr;
    ListenerId _id = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Not copyable: subscriptions point at this event's listeners.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Subscription Subscribe(Handler handler) {
        const ListenerId id = Add(std::move(handler));
        return Subscription(_listeners, &Listeners::RemoveErased, id);
    }

    ListenerId Add(Handler handler) {
        if (!_listeners) {
            _listeners = std::make_shared<Listeners>();
        }
        ListenerId id = ++_listeners->nextId;
        _listeners->list.push_back({id, std::move(handler)});
        return id;
    }

    // Returns whether the listener was subscribed.
    bool Remove(ListenerId id) { return _listeners && _listeners->Remove(id); }

    void Invoke(Args... args) {
        if (!_listeners) {
            return;
        }
        // Held: a handler may destroy the object that owns this event.
        std::shared_ptr<Listeners> listeners = _listeners;
        ++listeners->dispatchDepth;
        const size_t count = listeners->list.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners->list[i].id == 0) {
                continue;
            }
            // Copy: the handler may remove itself while it runs.
            Handler handler = listeners->list[i].handler;
            handler(args...);
        }
        if (--listeners->dispatchDepth == 0 && listeners->dirty) {
            listeners->Compact();
        }
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    size_t Count() const {
        size_t n = 0;
        if (_listeners) {
            for (const auto& listener : _listeners->list) {
                n += listener.id != 0 ? 1 : 0;
            }
        }
        return n;
    }

    void Clear() {
        if (!_listeners) {
            return;
        }
        for (auto& listener : _listeners->list) {
            listener.id = 0;
            listener.handler = nullptr;
        }
        _listeners->MarkDirty();
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
    };

    struct Listeners {
        std::vector<Listener> list;
        ListenerId nextId = 0;
        int dispatchDepth = 0;
        bool dirty = false;

        bool Remove(ListenerId id) {
            for (auto& listener : list) {
                if (listener.id == id && id != 0) {
                    listener.id = 0;
                    listener.handler = nullptr;
                    MarkDirty();
                    return true;
                }
            }
            return false;
        }
        static void RemoveErased(void* listeners, ListenerId id) {
            static_cast<Listeners*>(listeners)->Remove(id);
        }
        void MarkDirty() {
            dirty = true;
            if (dispatchDepth == 0) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(list, [](const Listener& l) { return l.id == 0; });
            dirty = false;
        }
    };

    std::shared_ptr<Listeners> _listeners;
};

}  // namespace Engine
