// The World owns every object of the running game and drives the frame:
//   input -> start steps -> fixed steps (FixedUpdate, then physics: bodies, then triggers)
//   -> Update -> services (animation, audio) -> routines -> end-of-frame routines
//   -> deferred destruction -> scene switch -> drawing
// Objects created during a frame take their first steps in the next one. Destruction waits for
// the end of the frame, so a room being left still hears the room-change event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

// The device the game believes it runs on. Settable so tests can take the phone paths.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// Reads a platform name ("Linux", "Android", "iPhone", ...); false when the name is unknown.
bool ParsePlatform(std::string_view name, RuntimePlatform& out);

struct Application {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    static constexpr int NEVER_SLEEP = -1;
    int sleepTimeout = -2;  // seconds; NEVER_SLEEP keeps the screen on; -2 is the system default
    bool quitRequested = false;
    void Quit() { quitRequested = true; }
};

// The size of what the game is drawn into, in pixels. The window backend keeps it current;
// headless runs keep the default, a 16:9 phone held sideways.
struct Screen {
    int width = 1280;
    int height = 720;
};

// An engine service that takes part in the frame (physics, input, animation, audio, drawing).
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}               // before start steps: gather input
    virtual void FixedStep(float /*dt*/) {}    // after FixedUpdate: bodies and triggers
    virtual void AfterUpdate(float /*dt*/) {}  // after Update: animation, audio clocks
    virtual void EndFrame() {}                 // after destruction and scene switch: drawing
};

// A background scene load: progress runs to 0.9 while objects are prepared, then holds until
// `allowSceneActivation` is set; the switch happens at the end of that frame.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class World {
public:
    explicit World(const Assets& assets);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Assets& GetAssets() const { return assets_; }
    Time time;
    Application app;
    Screen screen;
    // The fixed frame time of headless runs and tools, seconds.
    float frameTime = 1.0f / 60.0f;

    // The world most recently made and still alive; for game code that reaches for the engine.
    static World& Current();
    static bool HasCurrent();

    // --- frames ---
    // One frame of `dt` real seconds (scaled by time.timeScale).
    void Step(float dt);
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) Step(frameTime);
    }
    void RunSeconds(double seconds);

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Makes an object from a template ("Prefabs\\Name" or "Name") named "Name(Clone)", at
    // `position`. An unknown template logs a line and returns null.
    GameObject* Instantiate(std::string_view templatePath, Vec3 position,
                            GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view templatePath) {
        return Instantiate(templatePath, Vec3{});
    }
    // Makes an object from a checked definition; `cloneName` appends "(Clone)" to its name.
    GameObject* Instantiate(const ObjectDef& def, std::optional<Vec3> position, GameObject* parent,
                            bool cloneName);
    // Queues the object (and its children) to go at the end of this frame, or after `delay`.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Finds a shown object by name, or by a path "Parent/Child"; null when none is shown.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && t->IsActiveAndEnabled()) return t;
        return nullptr;
    }
    // Every object, shown or not, in creation order (excluding those being prepared by a load).
    std::vector<GameObject*> AllObjects() const;
    std::size_t ObjectCount() const;

    // --- scenes ---
    // Replaces the scene at the end of this frame. Objects marked to survive stay.
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    void ReloadScene() { LoadScene(activeScene_); }
    // Replaces the scene now; for start-up and tests, outside a frame.
    void LoadSceneNow(std::string_view name);
    const std::string& ActiveScene() const { return activeScene_; }

    using SceneLoadedHandler = std::function<void(const std::string& scene)>;
    // Called after a loaded scene's objects have run their creation and enable steps, before
    // their start steps. Returns an id for Unsubscribe.
    int SubscribeSceneLoaded(SceneLoadedHandler handler);
    void UnsubscribeSceneLoaded(int id);

    // --- field overrides ---
    // "Component.field=value": every component of that type made from data in this world gets
    // the value after its own. The value is read as JSON, or else taken as a string, and checked
    // like template data. False with a reason for an unknown component, field or a bad value.
    bool AddFieldOverride(std::string_view assignment, std::string* error);
    // The same assignment read and checked but not kept: its component type and what gives a
    // component the value (a null type, with the reason in `error`, when it does not fit).
    struct FieldAssignment {
        const ComponentType* type = nullptr;
        FieldSetter set;
    };
    FieldAssignment ParseFieldAssignment(std::string_view assignment, std::string* error) const;

    // --- services ---
    RoutineScheduler& Routines() { return routines_; }
    template <class T>
    T* GetSystem() const {
        for (auto& [type, s] : systems_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.emplace_back(std::type_index(typeid(T)), std::move(s));
        return ref;
    }

private:
    friend class GameObject;
    friend class Component;

    struct PendingScene {
        std::string name;
        std::shared_ptr<AsyncLoad> async;
        std::vector<GameObject*> prepared;  // built, not yet woken (background loads)
        std::size_t nextObject = 0;
        std::uint64_t requestedFrame = 0;  // preparing starts the frame after the request
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    GameObject* NewObject(std::string name, GameObject* parent);
    GameObject* Build(const ObjectDef& def, GameObject* parent);
    void FinishBuild(GameObject* root);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void RunStartPass();
    void RunFixedSteps(float dt);
    void RunUpdate();
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void SwitchScene();
    void ContinueBackgroundLoad();
    void SceneObjectsCreated(const std::string& name, const std::vector<GameObject*>& roots);
    // Calls a hook, turning an escaped exception into a log line: no exception escapes a frame.
    template <class F>
    void Guard(Component* c, const char* hook, F&& f);

    const Assets& assets_;
    World* previousCurrent_;
    // Declared before the objects so every routine frame is freed after its owner is gone.
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once gone
    std::vector<Component*> components_;                // creation order; null once gone
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    std::vector<std::pair<int, SceneLoadedHandler>> sceneLoaded_;
    std::vector<std::pair<const ComponentType*, FieldSetter>> overrides_;
    int nextSubscription_ = 1;
    std::string activeScene_;
    std::optional<PendingScene> pendingScene_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    std::size_t liveObjects_ = 0;
};

}  // namespace engine

#include <exception>

#include "engine/Log.h"

namespace engine {

template <class F>
void World::Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogFailure(std::string(hook) + " of " +
                   (c && c->owner_ ? c->owner_->name : std::string("?")) + " failed: " + e.what());
    }
}

}  // namespace engine
