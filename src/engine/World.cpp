/*
 * Runs the life of game objects from building to removal, one frame at a time. Step is the centre:
 * it moves the clocks, then runs starts, fixed steps, updates and routines, and after these the
 * destroy queues and the scene change. Objects made from data are built silent, with building_
 * set, and woken by FinishBuild, which is what lets a background load prepare a scene over several
 * frames. Destroying an object or loading a scene during a frame records a request; FlushDestroyed
 * and SwitchScene carry it out when no step loop is walking components_. Component hooks run
 * through Guard, so one that throws a standard exception costs a log line and not the frame.
 */
#include "engine/World.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Modules.h"

namespace engine {
namespace {
// The newest world. A world keeps the one it replaced in previousCurrent_ and puts it back when it
// goes, so a short-lived world can be nested inside another.
World* g_current = nullptr;
// After a long stall (the app was in the background) the game does not try to catch up.
constexpr int kMaxFixedStepsPerFrame = 8;
// Objects a background load prepares per frame; progress is real, so a big scene takes longer.
constexpr std::size_t kPreparedPerFrame = 16;
}  // namespace

// The match is exact, case included, so "android" is unknown. On failure `out` is left as it was,
// and the World constructor relies on that to keep its default platform.
bool ParsePlatform(std::string_view name, RuntimePlatform& out) {
    static const std::pair<std::string_view, RuntimePlatform> names[] = {
        {"Linux", RuntimePlatform::LinuxPlayer},   {"Windows", RuntimePlatform::WindowsPlayer},
        {"OSX", RuntimePlatform::OSXPlayer},       {"Android", RuntimePlatform::Android},
        {"iPhone", RuntimePlatform::IPhonePlayer},
    };
    for (auto& [n, p] : names)
        if (n == name) {
            out = p;
            return true;
        }
    return false;
}

World::World(const Assets& assets)
    : assets_(assets), previousCurrent_(g_current), routines_(time.frameCount, time.time) {
    // Set before InstallWorldSystems, so code that runs during the installation already gets this
    // world from Current().
    g_current = this;
    // Tests and tools may take the phone paths on a desktop by naming the platform.
    if (const char* p = std::getenv("VESPERHOLT_PLATFORM");
        p && *p && !ParsePlatform(p, app.platform))
        Log("VESPERHOLT_PLATFORM: unknown platform " + std::string(p) +
            "; use Linux, Windows, OSX, Android or iPhone");
    InstallWorldSystems(*this);
}

World::~World() {
    // Take everything down with its steps, so components' OnDisable/OnDestroy may still reach
    // the world and its systems.
    for (auto& o : objects_)
        if (o && !o->parent_) DestroyNow(o.get());
    objects_.clear();
    systems_.clear();
    // A world that goes while a newer one is current leaves the pointer alone.
    if (g_current == this) g_current = previousCurrent_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no World exists");
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    // Counted apart from objects_.size(), because that vector keeps null slots until
    // FlushDestroyed closes them up.
    ++liveObjects_;
    if (parent) o->SetParent(parent, false);
    return o;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent);
}

// Turns a definition and its children into objects, parent first, without waking them. They stay
// marked building_, and so hidden from Find and AllObjects, until FinishBuild is called on the
// root.
GameObject* World::Build(const ObjectDef& def, GameObject* parent) {
    // Made without a parent at first, so that building_ is already set when SetParent joins it to
    // an object that may be active.
    GameObject* o = NewObject(def.name, nullptr);
    o->building_ = true;
    if (parent) o->SetParent(parent, false);
    o->tag = def.tag;
    o->layer = def.layer;
    o->activeSelf_ = def.active;
    o->localPosition_ = def.position;
    o->localScale_ = def.scale;
    o->localRotationZ_ = def.rotation;
    for (const auto& cd : def.components) {
        auto c = cd.type->create();
        c->enabled_ = cd.enabled;
        // The definition's own values go in first and the overrides after them, in the order they
        // were added, so the newest override of a field wins. Both come before Attach, so the
        // component is complete when it joins the object.
        for (const auto& set : cd.setters) set(*c);
        for (const auto& [type, set] : overrides_)
            if (type == cd.type) set(*c);
        o->Attach(std::move(c), cd.type);
    }
    for (const auto& child : def.children) Build(child, o);
    return o;
}

// Clears building_ over the whole subtree before it activates anything, so a hook set off by the
// activation does not meet a child that still counts as half-built. An inactive root is not
// activated here.
void World::FinishBuild(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->building_ = false;
        for (auto* c : o->children_) stack.push_back(c);
    }
    root->MarkTransformDirty();
    if (root->ActiveInHierarchy()) root->PropagateActivation(true);
}

GameObject* World::Instantiate(const ObjectDef& def, std::optional<Vec3> position,
                               GameObject* parent, bool cloneName) {
    // The name and position are set between Build and FinishBuild, so the first hooks already see
    // both. Without a position the object keeps the one from its definition.
    GameObject* o = Build(def, parent);
    if (cloneName) o->name += "(Clone)";
    if (position) o->SetPosition(*position);
    FinishBuild(o);
    return o;
}

GameObject* World::Instantiate(std::string_view templatePath, Vec3 position, GameObject* parent) {
    const ObjectDef* def = assets_.templates.Find(templatePath);
    if (!def) {
        LogFailure("Instantiate: no template " + std::string(templatePath));
        return nullptr;
    }
    return Instantiate(*def, position, parent, true);
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
}

void World::QueueStart(Component* c) {
    // Nothing here stops a component from being queued twice; RunStartPass tests started_ again,
    // so the second entry does nothing.
    if (!c->started_) pendingStart_.emplace_back(c);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        // The delay counts in scaled game time: asked at 10 with a delay of 2.5, the object is due
        // at 12.5, and a timeScale of 0 holds it back. Until then it is not marked destroying_, so
        // it goes on taking steps and can still be destroyed sooner.
        delayedDestroys_.push_back({Ref<GameObject>(object), time.time + delay});
        return;
    }
    // The whole subtree goes with it: none of it takes another step this frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto* c : o->children_) stack.push_back(c);
    }
    // The top object alone is queued, since DestroyNow reaches the children itself. Their
    // destroying_ mark makes a later Destroy of one of them do nothing.
    destroyQueue_.push_back(object);
}

// OnDisable runs at once, while OnDestroy and the release of the component wait for
// FlushDestroyed.
void World::Destroy(Component* component) {
    if (!component || component->removing_) return;
    componentDestroyQueue_.push_back(component);
    if (component->enableDelivered_) {
        // Cleared before the hook runs, so that no other path delivers the same OnDisable again.
        component->enableDelivered_ = false;
        Guard(component, "OnDisable", [&] { component->OnDisable(); });
    }
    component->removing_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark goes on the topmost parent because SwitchScene looks at roots alone; on a child it
    // would have no effect.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    root->survivesLoads_ = true;
}

void World::DestroyNow(GameObject* object) {
    // Children go first, as their parent's going takes them along.
    auto children = object->children_;
    // Walks a copy, because a child's own DestroyNow erases it from children_.
    for (auto* child : children) DestroyNow(child);
    if (object->ActiveInHierarchy() && !object->building_) {
        for (auto& c : object->components_) {
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    // A second pass, so that the object's components have all had their OnDisable before the first
    // OnDestroy. Routines are stopped while their owner still exists.
    for (auto& c : object->components_) {
        if (c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        routines_.StopAll(c.get());
    }
    if (object->parent_) {
        auto& s = object->parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), object), s.end());
        object->parent_ = nullptr;
    }
    // Slots are set to null and not erased, so positions hold steady while hooks run;
    // FlushDestroyed closes the gaps at its end.
    for (auto& c : object->components_)
        std::replace(components_.begin(), components_.end(), c.get(),
                     static_cast<Component*>(nullptr));
    object->destroying_ = true;
    for (auto& slot : objects_)
        if (slot.get() == object) {
            // This frees the object, so nothing after it may use `object`.
            slot.reset();
            --liveObjects_;
            break;
        }
}

void World::FlushDestroyed() {
    // Moves delayed entries that are due into destroyQueue_, so they go in this same flush, and
    // drops those whose object is already gone. The small slack absorbs rounding in a time that is
    // summed frame by frame.
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (time.time + 1e-6 >= it->at) {
            GameObject* o = it->object.Get();
            it = delayedDestroys_.erase(it);
            Destroy(o);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is taken away whole, so a hook that destroys something fills a fresh one,
        // which the next turn of the loop handles. Components go before objects because the code
        // below reads c->owner_, which must still exist.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            routines_.StopAll(c);
            std::replace(components_.begin(), components_.end(), c,
                         static_cast<Component*>(nullptr));
            auto& list = owner->components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                list.end());
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Held as Refs, because destroying one entry takes its children along, and a later entry
        // may be among them.
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (r) DestroyNow(r.Get());
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

GameObject* World::Find(std::string_view nameOrPath) const {
    // The path is split at its first slash: "Hall/Door/Lock" looks for an object named "Hall", at
    // whatever depth, and asks it for "Door/Lock". If that one has no such shown child, the search
    // goes on to the next "Hall".
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->building_ || o->destroying_ || o->name != first || !o->ActiveInHierarchy())
            continue;
        if (slash == std::string_view::npos) return o.get();
        GameObject* child = o->FindChild(nameOrPath.substr(slash + 1));
        if (child && child->ActiveInHierarchy()) return child;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->building_ && !o->destroying_ && o->tag == tag && o->ActiveInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->building_ && !o->destroying_ && o->tag == tag && o->ActiveInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->building_) out.push_back(o.get());
    return out;
}

std::size_t World::ObjectCount() const {
    // Includes objects a background load is still preparing, which AllObjects leaves out.
    return liveObjects_;
}

bool World::AddFieldOverride(std::string_view assignment, std::string* error) {
    FieldAssignment parsed = ParseFieldAssignment(assignment, error);
    if (!parsed.type) return false;
    // Reaches components built from now on; Build reads this list, and those already attached keep
    // their values.
    overrides_.emplace_back(parsed.type, std::move(parsed.set));
    return true;
}

World::FieldAssignment World::ParseFieldAssignment(std::string_view assignment,
                                                   std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return FieldAssignment{};
    };
    // The equals sign is found first and the dot is sought before it, so the value may hold both
    // characters. In "Door.speed=1.5" eq is 10 and dot is 4, which gives "Door", "speed" and
    // "1.5".
    std::size_t eq = assignment.find('=');
    std::size_t dot = assignment.substr(0, eq).find('.');
    if (eq == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dot + 1 == eq)
        return fail("expected Component.field=value, got \"" + std::string(assignment) + "\"");
    std::string typeName(assignment.substr(0, dot));
    std::string fieldName(assignment.substr(dot + 1, eq - dot - 1));
    std::string text(assignment.substr(eq + 1));
    const ComponentType* type = ComponentRegistry::Get().Find(typeName);
    if (!type) return fail("unknown component " + typeName);
    const FieldInfo* field = type->Field(fieldName);
    if (!field) return fail(typeName + " has no field " + fieldName);
    bool tooDeep = false;
    Json value = ParseBoundedJson(text, tooDeep);
    if (tooDeep)
        return fail(typeName + "." + fieldName + ": nested deeper than " +
                    std::to_string(MAX_JSON_DEPTH) + " levels");
    // Text that is not JSON becomes a plain string, so Door.side=left needs no quotes, while a
    // bare 5 or true keeps its JSON type.
    if (value.is_discarded()) value = text;
    LoadContext ctx;
    ctx.file = "(command line)";
    ctx.key = typeName + "." + fieldName;
    ctx.assets = &assets_;
    try {
        return FieldAssignment{type, field->parse(value, ctx)};
    } catch (const DataError& e) {
        return fail(e.what());
    }
}

// ---------------------------------------------------------------- scenes

int World::SubscribeSceneLoaded(SceneLoadedHandler handler) {
    // Ids count up and are not handed out again, so unsubscribing an old one cannot remove
    // somebody else's handler.
    int id = nextSubscription_++;
    sceneLoaded_.emplace_back(id, std::move(handler));
    return id;
}

void World::UnsubscribeSceneLoaded(int id) {
    sceneLoaded_.erase(std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(),
                                      [id](auto& p) { return p.first == id; }),
                       sceneLoaded_.end());
}

void World::LoadScene(std::string_view name) {
    if (!assets_.scenes.Find(name)) {
        LogFailure("LoadScene: no scene " + std::string(name));
        return;
    }
    if (pendingScene_ && pendingScene_->async) {
        Log("LoadScene: a background load of " + pendingScene_->name + " is running; " +
            std::string(name) + " waits for it");
        return;
    }
    // Replaces an earlier plain request: of two calls in one frame, the last one wins.
    pendingScene_ = PendingScene{std::string(name), nullptr, {}, 0};
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = std::string(name);
    if (!assets_.scenes.Find(name)) {
        LogFailure("LoadSceneAsync: no scene " + std::string(name));
        // A refused load is handed back as done, so a caller waiting for isDone does not wait for
        // ever.
        op->isDone = true;
        return op;
    }
    if (pendingScene_) {
        Log("LoadSceneAsync: another scene load is running");
        op->isDone = true;
        return op;
    }
    pendingScene_ = PendingScene{std::string(name), op, {}, 0, time.frameCount};
    return op;
}

namespace {
std::size_t CountObjects(const ObjectDef& def) {
    std::size_t n = 1;
    for (const auto& c : def.children) n += CountObjects(c);
    return n;
}
}  // namespace

void World::ContinueBackgroundLoad() {
    if (!pendingScene_ || !pendingScene_->async) return;
    PendingScene& p = *pendingScene_;
    // Whoever asked sees the load at 0 for a frame before it moves.
    if (p.requestedFrame == time.frameCount) return;
    // Not tested for null, because LoadSceneAsync checked the name before it recorded the request.
    const SceneDef* scene = assets_.scenes.Find(p.name);
    const std::size_t roots = scene->objects.size();
    // Progress is measured in objects, children included, and not in roots. An empty scene has a
    // total of 0 and goes straight to 0.9, without the division.
    std::size_t total = 0, built = 0;
    for (std::size_t i = 0; i < roots; ++i) {
        std::size_t n = CountObjects(scene->objects[i]);
        total += n;
        if (i < p.nextObject) built += n;
    }
    // A frame builds whole root objects until it has made its share; a big root takes a frame
    // of its own.
    std::size_t budget = 0;
    // With roots of 10, 10 and 40 objects, the first frame builds two, as 10 is below 16 and 20 is
    // not, and progress becomes 0.9 * 20 / 60 = 0.3. The next frame builds the third and reaches
    // 0.9.
    while (p.nextObject < roots && budget < kPreparedPerFrame) {
        const ObjectDef& def = scene->objects[p.nextObject++];
        p.prepared.push_back(Build(def, nullptr));
        std::size_t n = CountObjects(def);
        budget += n;
        built += n;
    }
    // Exactly 0.9 once everything is prepared: callers wait for that value.
    p.async->progress =
        built >= total ? 0.9f : 0.9f * static_cast<float>(built) / static_cast<float>(total);
}

void World::SceneObjectsCreated(const std::string& name, const std::vector<GameObject*>& roots) {
    // Set before the objects wake, so their first hooks already read the new scene's name.
    activeScene_ = name;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (r) FinishBuild(r.Get());
    // Handlers subscribed while we notify wait for the next load.
    auto handlers = sceneLoaded_;
    // The loop runs over a copy, so the live list is asked again before a call: a handler that an
    // earlier one unsubscribed must not run, as what it refers to may be gone.
    for (auto& [id, h] : handlers) {
        bool stillSubscribed = std::any_of(sceneLoaded_.begin(), sceneLoaded_.end(),
                                           [id = id](auto& p) { return p.first == id; });
        if (!stillSubscribed) continue;
        try {
            h(name);
        } catch (const std::exception& e) {
            LogFailure(std::string("scene-loaded handler failed: ") + e.what());
        }
    }
}

void World::SwitchScene() {
    if (!pendingScene_) return;
    PendingScene& p = *pendingScene_;
    const SceneDef* scene = assets_.scenes.Find(p.name);
    // A background load stays pending until its last root is built and the caller allows the
    // switch.
    if (p.async) {
        if (p.nextObject < scene->objects.size() || !p.async->allowSceneActivation) return;
    }
    // Taken out and cleared before any hook can run, so a LoadScene called during the switch is
    // kept as a new request. `p` must not be used after this.
    PendingScene taken = std::move(*pendingScene_);
    pendingScene_.reset();

    std::vector<GameObject*> prepared = taken.prepared;
    // Roots alone are considered, as children go with them. The prepared objects of the new scene
    // are in the same list and have to be passed over.
    for (auto& o : objects_) {
        if (!o || o->parent_ || o->survivesLoads_ || o->destroying_) continue;
        if (std::find(prepared.begin(), prepared.end(), o.get()) != prepared.end()) continue;
        Destroy(o.get());
    }
    // The old scene is gone, its OnDestroy hooks included, before a plain load builds the new
    // objects.
    FlushDestroyed();
    if (!taken.async)
        for (const auto& def : scene->objects) prepared.push_back(Build(def, nullptr));
    // Both lists are in definition order, so the same index means the same root.
    for (std::size_t i = 0; i < prepared.size() && i < scene->objects.size(); ++i)
        if (scene->objects[i].dontDestroyOnLoad) prepared[i]->survivesLoads_ = true;
    SceneObjectsCreated(taken.name, prepared);
    if (taken.async) {
        taken.async->progress = 1;
        taken.async->isDone = true;
    }
}

void World::LoadSceneNow(std::string_view name) {
    // Inside a frame a step loop may be walking components_ by index, and the flush in SwitchScene
    // would shorten that list under it, so the request is put off instead.
    if (inFrame_) {
        LoadScene(name);
        return;
    }
    if (!assets_.scenes.Find(name)) {
        LogFailure("LoadSceneNow: no scene " + std::string(name));
        return;
    }
    pendingScene_ = PendingScene{std::string(name), nullptr, {}, 0};
    SwitchScene();
}

// ---------------------------------------------------------------- frames

void World::RunStartPass() {
    // Takes the queue away first, so a component queued by a Start waits for the next pass.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        // One that was disabled again before its first frame starts when it is next enabled.
        if (!c->IsActiveAndEnabled() || c->owner_->destroying_) continue;
        // Set before the call, so a Start that throws is not tried again and the component still
        // gets its updates.
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void World::RunFixedSteps(float dt) {
    // Time left over is carried to the next frame: with a fixed step of 0.02, a frame of 0.05 runs
    // two steps and keeps 0.01.
    fixedAccumulator_ += dt;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        ++steps;
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        // The count is taken before the loop, so components added by a FixedUpdate wait for the
        // next step. Indexing stays valid when such an addition makes the vector grow.
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->IsActiveAndEnabled() && !c->owner_->destroying_)
                Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        for (auto& [type, s] : systems_) s->FixedStep(time.fixedDeltaTime);
        time.inFixedStep = false;
    }
    // Drops the backlog once the limit is reached, or a slow frame would make the following ones
    // slow too.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
}

void World::RunUpdate() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->IsActiveAndEnabled() && !c->owner_->destroying_)
            Guard(c, "Update", [&] { c->Update(); });
    }
}

void World::Step(float dt) {
    inFrame_ = true;
    time.unscaledDeltaTime = dt;
    // With a timeScale of 0 this is 0: fixed steps stop, while Update and unscaledTime go on.
    time.deltaTime = dt * time.timeScale;
    time.unscaledTime += dt;
    time.time += time.deltaTime;
    ++time.frameCount;

    for (auto& [type, s] : systems_) s->BeginFrame();
    RunStartPass();
    RunFixedSteps(time.deltaTime);
    RunUpdate();
    for (auto& [type, s] : systems_) s->AfterUpdate(time.deltaTime);
    routines_.ResumeFramePass();
    routines_.ResumeEndOfFramePass();
    // Comes after the routines, so they can still reach objects destroyed in this frame. The load
    // continues before the switch, so a scene whose last root is built now can be shown in this
    // same frame.
    FlushDestroyed();
    ContinueBackgroundLoad();
    SwitchScene();
    inFrame_ = false;
    for (auto& [type, s] : systems_) s->EndFrame();
}

void World::RunSeconds(double seconds) {
    // Counts real time, so timeScale does not matter, and rounds up to whole frames: 0.05 seconds
    // at the default frame time runs three, and 0 runs none. The tiny slack keeps rounding from
    // adding one more.
    double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end) Step(frameTime);
}

}  // namespace engine
