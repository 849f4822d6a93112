/*
 * Advances the application frame by frame and repaints the window only when something visible was
 * marked as changed. Step takes the time from the backend or a scripted clock and hands it to
 * FrameBody, which runs input, game callbacks, destruction, scene loads, drawing and pacing in a
 * fixed order. Marks made through Redraw gather in the current runtime until RenderChanges redraws
 * the marked parts, joins all parts into the render target and presents what differs from the last
 * frame. Requests to wake, start or destroy wait in queues, so game code can make them inside a
 * callback.
 */
#include "engine/runtime/Runtime.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/net/HttpClient.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/RenderList.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;

// Changes that do not move are drawn at once for this long after the player's last input (a pressed
// button, a typed letter) or a new scene (its first frames), else at the idle rate.
constexpr double ResponseSeconds = 0.25;
}  // namespace

// One system's last drawing, kept so that an unmarked system's items can go into a new frame
// without calling its Render. While drawn is false, Render runs whatever the marks say.
struct Runtime::Part {
    ISystem* system = nullptr;
    RenderList list;
    bool drawn = false;
};

namespace Redraw {

void Changed(Layer layer) {
    if (g_current != nullptr) {
        g_current->MarkRedraw(layer, false);
    }
}

void Moving(Layer layer) {
    if (g_current != nullptr) {
        g_current->MarkRedraw(layer, true);
    }
}

}  // namespace Redraw

Runtime::Runtime(RuntimeOptions options, std::unique_ptr<IBackend> backend)
    : _options(std::move(options)),
      _backend(std::move(backend)),
      _previous(g_current),
      _presented(std::make_unique<RenderList>()) {
    g_current = this;
    if (_backend) {
        _backgroundForward = _backend->OnWillEnterBackground.Subscribe([this] { OnBackground.Invoke(); });
    }
}

// Scenes and routines go first, while the per-runtime statics, preferences and HTTP client still
// exist for code that runs on the way out. g_current changes last, so that code still finds this
// runtime. Runtimes nest like a stack: the newest has to be destroyed first, or _previous would
// bring back the wrong one.
Runtime::~Runtime() {
    Shutdown();
    _routines.StopAll();
    // Per-runtime statics go in reverse order of creation: later ones may use earlier ones.
    _locals.clear();
    // The order list shares ownership with _locals, so clearing the map destroyed nothing yet;
    // popping from the back releases the newest first.
    while (!_localOrder.empty()) {
        _localOrder.pop_back();
    }
    _http.reset();
    _prefs.reset();
    _backgroundForward.End();
    _backend.reset();
    g_current = _previous;
}

Runtime& Runtime::Current() {
    if (g_current == nullptr) {
        std::fprintf(stderr,
                     "No Engine::Runtime exists: create one before using scenes, routines or singletons\n");
        std::abort();
    }
    return *g_current;
}

Runtime* Runtime::TryCurrent() {
    return g_current;
}

void Runtime::SetPrefs(std::shared_ptr<PreferenceStore> prefs) {
    _prefs = std::move(prefs);
}

void Runtime::SetHttp(std::shared_ptr<HttpClient> http) {
    _http = std::move(http);
}

void Runtime::AddSystem(ISystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) {
        _systems.push_back(system);
    }
}

void Runtime::RemoveSystem(ISystem* system) {
    std::erase(_systems, system);
    // What it drew goes with it.
    if (std::erase_if(_parts, [system](const auto& part) { return part->system == system; }) > 0) {
        MarkRedraw(Redraw::Everything, false);
    }
}

void Runtime::QueueStart(Component* component) {
    _startQueue.push_back(component);
}

void Runtime::QueueDestroy(Object* object) {
    _destroyQueue.emplace_back(object);
}

void Runtime::QueueAwake(Component* component) {
    _awakeQueue.push_back(component);
}

// Entries become null instead of being erased, so that the index loop over _awakeQueue in EndBuild
// keeps its place when a component is destroyed during an Awake.
void Runtime::ForgetComponent(Component* component) {
    std::replace(_startQueue.begin(), _startQueue.end(), component, static_cast<Component*>(nullptr));
    std::replace(_awakeQueue.begin(), _awakeQueue.end(), component, static_cast<Component*>(nullptr));
}

// Builds nest: only the call that brings the depth back to 0 wakes the components, and a call with
// no build open does nothing. After two BeginBuild calls, the first EndBuild goes from 2 to 1 and
// returns.
void Runtime::EndBuild() {
    if (_buildDepth == 0 || --_buildDepth > 0) {
        return;
    }
    // Everything of the scene or prefab exists now: wake it up in creation order.
    for (size_t i = 0; i < _awakeQueue.size(); ++i) {
        Component* c = _awakeQueue[i];
        if (c == nullptr || c->IsDestroyRequested() || c->_awoken) {
            continue;
        }
        GameObject* owner = c->GetGameObject();
        if (owner == nullptr || !owner->ActiveInHierarchy()) {
            continue;
        }
        c->CallAwake();
        // Awake may have disabled the component or deactivated its object, so both are checked
        // again.
        if (c->Enabled() && owner->ActiveInHierarchy()) {
            c->CallEnable();
        }
    }
    _awakeQueue.clear();
}

// Walks each scene depth first, an object's own components before its children, and skips the
// whole subtree of an inactive object. A component created during the walk is passed over until
// its Start has run.
template <class F>
void Runtime::ForEachActiveComponent(F&& f) {
    // Index loops: components may add objects and components while they are called.
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (!o->ActiveSelf()) {
            return;
        }
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (c->_started && c->_enabledCalled && !c->IsDestroyRequested()) {
                f(c);
            }
            if (!o->ActiveSelf()) {
                return;
            }
        }
        for (size_t i = 0; i < o->Children().size(); ++i) {
            self(self, o->Children()[i].get());
        }
    };
    _scenes.ForEachScene([&](Scene& scene) {
        for (size_t i = 0; i < scene._roots.size(); ++i) {
            visit(visit, scene._roots[i].get());
        }
    });
}

void Runtime::Step() {
    if (_backend) {
        FrameBody(_backend->Seconds());
    } else {
        Step(_options.headlessFrameSeconds);
    }
}

void Runtime::Step(double seconds) {
    if (_backend) {
        FrameBody(_backend->Seconds());
        return;
    }
    _clock += seconds;
    FrameBody(_clock);
}

void Runtime::RunFrames(int frames, double secondsPerFrame) {
    for (int i = 0; i < frames; ++i) {
        Step(secondsPerFrame);
    }
}

// The first frame of a runtime has a delta of 0, so without a backend a fresh runtime needs one
// frame more: RunFor(1.0, 0.5) reaches game times 0, 0.5 and 1.0 in three steps. The 1e-9 keeps
// rounding in the sum from adding another.
void Runtime::RunFor(double seconds, double secondsPerFrame) {
    const double end = _time.time + seconds - 1e-9;
    while (_time.time < end) {
        Step(secondsPerFrame);
    }
}

void Runtime::FrameBody(double now) {
    const double previous = _time.realtimeSinceStartup;
    const double dt = _time.frameCount == 0 ? 0.0 : std::max(0.0, now - previous);
    _time.realtimeSinceStartup = now;
    _time.deltaTime = dt;
    _time.time += dt;
    ++_time.frameCount;
    _routines.SetClock(_time.time, _time.frameCount);

    if (_backend) {
        _backend->PumpEvents(_input, _display);
    }
    _input.BeginFrame();
    if (_input.Active()) {
        _respondSince = now;
    }
    OnInputReady.Invoke();
    if (_http) {
        _http->DispatchCompletions();
    }
    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->EarlyUpdate();
    }

    // The queue is swapped out first: components queued by a Start land in the empty _startQueue
    // and wait for the next frame.
    std::vector<Component*> starting;
    starting.swap(_startQueue);
    for (Component* c : starting) {
        if (c != nullptr) {
            c->CallStart();
        }
    }

    _fixedAccumulator += dt;
    int steps = 0;
    // Caps the fixed steps of one frame; with the defaults, 0.3333 / 0.02 + 0.5 gives 17. A
    // one-second frame owes 50 steps, runs 17 and loses the rest, while deltaTime keeps the full
    // second.
    const int maxSteps = std::max(1, static_cast<int>(_time.maximumDeltaTime / _time.fixedDeltaTime + 0.5));
    while (_fixedAccumulator >= _time.fixedDeltaTime - 1e-9) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        if (steps++ >= maxSteps) {
            // Too far behind (a long frame): drop the backlog rather than spiral.
            _fixedAccumulator = 0;
            break;
        }
        for (size_t i = 0; i < _systems.size(); ++i) {
            _systems[i]->FixedStep(_time.fixedDeltaTime);
        }
        ForEachActiveComponent([](Component* c) { c->FixedUpdate(); });
    }

    ForEachActiveComponent([](Component* c) { c->Update(); });
    _routines.Tick(_time.time, _time.frameCount);
    ForEachActiveComponent([](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < _systems.size(); ++i) {
        _systems[i]->LateFrame();
    }

    // Destruction and scene loads wait until the component walks are over, and come before drawing
    // so that the picture already shows their result.
    ProcessDestroyQueue();
    const Scene* sceneBefore = _scenes.ActiveScene();
    _scenes.ProcessPendingLoad();
    if (_scenes.ActiveScene() != sceneBefore) {
        _respondSince = now;
    }

    if (_backend && _renderTarget != nullptr) {
        RenderChanges(now);
    }
    OnFrameEnd.Invoke();
    if (_backend && _display.TargetFrameRate() > 0) {
        const double next = now + 1.0 / _display.TargetFrameRate();
        if (AtRest(now)) {
            // Nothing moves and nobody touches the screen: the next frame comes at the idle rate, or at once
            // when input arrives.
            _backend->WaitForInput(std::max(next, now + 1.0 / Redraw::IdleFramesPerSecond));
        } else {
            _backend->WaitUntil(next);
        }
    }
}

bool Runtime::AtRest(double now) const {
    return _renderTarget != nullptr && _hasPresented && !_movedInFrame && !_input.Active() &&
           now - _respondSince >= ResponseSeconds;
}

// A frame is due when none was presented yet, the backend asks for one, something visible moves,
// or a visible change falls in the response window or meets the idle interval. Otherwise the marks
// stay in _redraw and build up for a later call.
void Runtime::RenderChanges(double now) {
    // Changes under a full-screen backdrop (the world behind the main menu) wait until it goes.
    const std::uint8_t moving = _redraw.moving & ~_hiddenLayers;
    const std::uint8_t changed = _redraw.changed & ~_hiddenLayers;
    const bool requested = _backend->PresentRequested();
    _movedInFrame = moving != 0;
    const bool responsive = now - _respondSince < ResponseSeconds;
    const bool idleFrameDue = now - _lastPresent >= 1.0 / Redraw::IdleFramesPerSecond - 1e-9;
    const bool due =
        !_hasPresented || requested || moving != 0 || (changed != 0 && (responsive || idleFrameDue));
    if (!due) {
        if (_options.verifyRedraw) {
            VerifyUnmarkedParts();
        }
        return;
    }
    // Marks of hidden layers could not make the frame due, but they count here, so a frame drawn
    // for another reason rebuilds those parts too.
    const std::uint8_t marked = _hasPresented ? (_redraw.changed | _redraw.moving) : Redraw::Everything;
    // Cleared before the systems render, so a mark made inside Render survives for the next frame.
    _redraw = {};

    // The parts in render order; a system draws again when its layer was marked (or it never drew).
    std::vector<ISystem*> ordered = _systems;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](ISystem* a, ISystem* b) { return a->RenderOrder() < b->RenderOrder(); });
    std::vector<std::unique_ptr<Part>> parts;
    for (ISystem* s : ordered) {
        auto it =
            std::find_if(_parts.begin(), _parts.end(), [s](const auto& p) { return p && p->system == s; });
        if (it != _parts.end()) {
            parts.push_back(std::move(*it));
        } else {
            parts.push_back(std::make_unique<Part>());
            parts.back()->system = s;
        }
        Part& part = *parts.back();
        if (!part.drawn || (s->DrawnLayer() & marked) != 0) {
            part.list.Clear();
            s->Render(part.list);
            part.drawn = true;
        }
    }
    _parts = std::move(parts);
    _renderTarget->Clear();
    std::vector<size_t> partEnds;
    for (const auto& part : _parts) {
        _renderTarget->Append(part->list);
        partEnds.push_back(_renderTarget->UiItems().size());
    }
    const Vector2 surface(static_cast<float>(_display.Width()), static_cast<float>(_display.Height()));
    // A part is hidden when all it draws lies below the backdrop (its 3D pass always does).
    std::uint8_t hidden = 0, shown = 0;
    // partEnds holds the UI item count after each part. With a cover at item 4 and ends of 0 for a
    // world part and 12 for a UI part, the world is hidden (0 <= 4) and the UI is shown (12 > 4).
    // A layer found both hidden and shown counts as shown.
    const std::optional<size_t> cover = _renderTarget->OpaqueCover(surface);
    for (size_t i = 0; i < _parts.size(); ++i) {
        (cover && partEnds[i] <= *cover ? hidden : shown) |= _parts[i]->system->DrawnLayer();
    }
    _hiddenLayers = hidden & ~shown;

    const FrameDamage damage =
        _hasPresented ? CompareFrames(*_presented, *_renderTarget, surface) : FrameDamage::Full();
    // Redrawn parts may give the same picture again. _lastPresent then stays as it was, so the
    // next real change does not wait out a new idle interval.
    if (damage.Empty() && !requested) {
        return;
    }
    _backend->Present(*_renderTarget, damage);
    *_presented = *_renderTarget;
    _hasPresented = true;
    _lastPresent = now;
    ++_presentedFrames;
    OnFramePresented.Invoke();
}

void Runtime::VerifyUnmarkedParts() {
    const Vector2 surface(static_cast<float>(_display.Width()), static_cast<float>(_display.Height()));
    RenderList fresh;
    for (const auto& part : _parts) {
        // Parts with marks waiting (the idle rate, a backdrop over them) are behind on purpose.
        if (!part->drawn || ((_redraw.changed | _redraw.moving) & part->system->DrawnLayer()) != 0) {
            continue;
        }
        fresh.Clear();
        part->system->Render(fresh);
        if (!CompareFrames(part->list, fresh, surface, 0).Empty()) {
            Log::ErrorFormat(
                "Redraw: {0} now draws something else than the window shows, and nothing marked the change "
                "(frame {1}; see engine/runtime/Redraw.h)",
                part->system->Name(), _time.frameCount);
            // Takes over the new drawing so that the same difference is not logged again on each
            // following frame.
            part->list = fresh;
        }
    }
}

void Runtime::ProcessDestroyQueue() {
    // Destroying may queue more (OnDestroy destroying others): loop until empty.
    while (!_destroyQueue.empty()) {
        // Swapped out because DestroyImmediate can add to _destroyQueue, which would upset a loop
        // running over it.
        std::vector<Ref<Object>> queue;
        queue.swap(_destroyQueue);
        for (auto& ref : queue) {
            if (Object* o = ref.Get()) {
                GameObject::DestroyImmediate(o);
            }
        }
    }
}

int Runtime::Run() {
    while (!_display.QuitRequested()) {
        Step();
    }
    if (!_quitRaised) {
        _quitRaised = true;
        OnQuit.Invoke();
    }
    Shutdown();
    return 0;
}

void Runtime::Shutdown() {
    if (_shutDown) {
        return;
    }
    // Set before the scenes go, so that a call from an OnDestroy returns at once. The queues are
    // emptied afterwards because the teardown may still add to them.
    _shutDown = true;
    _scenes.DestroyAllScenes();
    _startQueue.clear();
    _awakeQueue.clear();
    _destroyQueue.clear();
}

}  // namespace Engine
