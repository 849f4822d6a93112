#pragma once
// One Runtime owns everything that lives for the application: clocks, scenes, routines, input and
// display state, the preference store, the HTTP client, the per-runtime statics of the game and the
// platform backend. Game singletons resolve through the current runtime, so a test that makes a fresh
// runtime gets fresh singletons.
//
// Frame order: pump input -> network completions -> Start of new components -> fixed steps (systems,
// FixedUpdate) -> Update -> routines -> LateUpdate -> deferred destruction and scene loads -> render what
// changed (Redraw.h) -> pace.

#include "engine/base/Event.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Redraw.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class PreferenceStore;
class HttpClient;
class RenderList;

// Engine services that take part in the frame (physics, UI events, rendering).
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void EarlyUpdate() {}                  // after input, before Start/Update (UI events)
    virtual void FixedStep(double /*dt*/) {}       // before components' FixedUpdate
    virtual void LateFrame() {}                    // after LateUpdate
    virtual void Render(RenderList& /*frame*/) {}  // fill the frame (only when a backend draws)
    virtual int RenderOrder() const { return 0; }  // lower draws first (world before UI)
    // The marks that make Render run again (Redraw.h); what it drew last stays in the frame until then.
    virtual Redraw::Layer DrawnLayer() const { return Redraw::Everything; }
    virtual const char* Name() const { return "a system"; }
};

struct RuntimeOptions {
    // Where writable files go (store, device key, logs). Empty: nothing is written to disk.
    std::filesystem::path dataDir;
    // Seconds per frame when there is no backend (the headless fake clock).
    double headlessFrameSeconds = 1.0 / 60.0;
    // Tests: every frame that draws nothing because nothing was marked also draws the frame anew and logs an
    // error when that differs from what is shown (something changed what it draws without a mark).
    bool verifyRedraw = false;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {}, std::unique_ptr<IBackend> backend = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    const RuntimeOptions& Options() const { return _options; }
    Input& GetInput() { return _input; }
    Display& GetDisplay() { return _display; }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }
    const TimeState& Time() const { return _time; }
    TimeState& MutableTime() { return _time; }
    IBackend* Backend() const { return _backend.get(); }

    PreferenceStore* Prefs() const { return _prefs.get(); }
    // Shared so this header needs no complete type; the runtime is the only long-term owner.
    void SetPrefs(std::shared_ptr<PreferenceStore> prefs);
    HttpClient* Http() const { return _http.get(); }
    void SetHttp(std::shared_ptr<HttpClient> http);

    // Systems are not owned; remove them before destroying them.
    void AddSystem(ISystem* system);
    void RemoveSystem(ISystem* system);
    // The backend's frame, refilled from the systems' parts whenever something shown changed; null in
    // headless runs.
    void SetRenderTarget(RenderList* frame) { _renderTarget = frame; }
    RenderList* RenderTarget() const { return _renderTarget; }
    // Something shown changed (Redraw.h).
    void MarkRedraw(Redraw::Layer layer, bool moving) {
        (moving ? _redraw.moving : _redraw.changed) |= layer;
    }
    // Frames presented so far.
    long long PresentedFrames() const { return _presentedFrames; }

    // One frame. Without a backend the clock advances by `seconds` (default: the headless frame time).
    void Step();
    void Step(double seconds);
    void RunFrames(int frames, double secondsPerFrame);
    // Steps frames until `seconds` of game time have passed.
    void RunFor(double seconds, double secondsPerFrame);
    // The main loop: runs until the display asks to quit; then raises OnQuit and tears down.
    int Run();
    // Ends the application's scenes (OnDestroy of every component); called by Run and the destructor.
    void Shutdown();
    bool IsShutDown() const { return _shutDown; }

    // Raised once when the application quits normally, before the scenes are destroyed.
    Event<> OnQuit;
    // Raised when the application goes to the background (forwarded from the backend).
    Event<> OnBackground;
    // Raised right after the backend presented a frame (before the frame pacing waits); frames in which
    // nothing shown changed are not presented.
    Event<> OnFramePresented;
    // Raised at the end of every frame, presented or not (before the frame pacing waits): the window then
    // shows this frame's picture.
    Event<> OnFrameEnd;
    // Raised every frame once its input is in, before the systems react to it (UI clicks may close what
    // the finger was on): what is decided here is decided against the screen the player touched.
    Event<> OnInputReady;

    // Per-runtime static state of a class: created on first use, destroyed with the runtime in reverse
    // order of creation.
    template <class T>
    T& Local() {
        auto it = _locals.find(std::type_index(typeid(T)));
        if (it == _locals.end()) {
            auto holder = std::make_shared<T>();
            T& ref = *holder;
            _locals.emplace(std::type_index(typeid(T)), holder);
            _localOrder.push_back(holder);
            return ref;
        }
        return *std::static_pointer_cast<T>(it->second);
    }

    // Lifecycle bookkeeping (used by GameObject and Component).
    void QueueStart(Component* component);
    void QueueDestroy(Object* object);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    bool IsBuilding() const { return _buildDepth > 0; }
    void QueueAwake(Component* component);
    void ForgetComponent(Component* component);

private:
    struct Part;

    void FrameBody(double now);
    void RenderChanges(double now);
    // The window shows a still picture and nobody touches it: frames may come at the idle rate.
    bool AtRest(double now) const;
    void VerifyUnmarkedParts();
    void ProcessDestroyQueue();
    template <class F>
    void ForEachActiveComponent(F&& f);

    RuntimeOptions _options;
    std::unique_ptr<IBackend> _backend;
    Runtime* _previous = nullptr;
    Input _input;
    Display _display;
    TimeState _time;
    RoutineScheduler _routines;
    std::shared_ptr<PreferenceStore> _prefs;
    std::shared_ptr<HttpClient> _http;
    SceneManager _scenes;
    std::vector<ISystem*> _systems;
    RenderList* _renderTarget = nullptr;
    struct {
        std::uint8_t changed = 0, moving = 0;
    } _redraw;
    std::vector<std::unique_ptr<Part>> _parts;  // what each system drew last, in render order
    std::unique_ptr<RenderList> _presented;     // the frame on screen
    bool _hasPresented = false;
    std::uint8_t _hiddenLayers = 0;  // under a full-screen backdrop in the frame on screen
    double _lastPresent = 0;
    double _respondSince = -1e9;  // the last input or scene change
    bool _movedInFrame = false;   // something shown moved in the last frame
    long long _presentedFrames = 0;
    std::vector<Component*> _startQueue;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<Component*> _awakeQueue;
    int _buildDepth = 0;
    double _fixedAccumulator = 0;
    double _clock = 0;
    bool _shutDown = false;
    bool _quitRaised = false;
    Subscription _backgroundForward;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _locals;
    std::vector<std::shared_ptr<void>> _localOrder;
};

// Shorthand for Runtime::Current().Local<T>().
template <class T>
T& RuntimeLocal() {
    return Runtime::Current().Local<T>();
}

}  // namespace Engine
