// Timed routines: C++20 coroutines owned by a component. A routine reads as straight-line code:
//
//   Routine Fade() {
//       co_await WaitForSeconds(0.3f);          // game time, scaled
//       co_await WaitUntil([&] { return ready; });
//       co_await NextFrame();                   // resume in the next frame
//       co_await WaitForEndOfFrame();           // resume after this frame's other routines
//       co_await OtherRoutine();                // run another routine to its end, then go on
//   }
//   StartCoroutine(Fade());
//
// A routine runs at once up to its first wait. Waits other than end-of-frame resume no earlier
// than the next frame, in the routine pass after Update. A routine is stopped when its component
// goes or its object is hidden; its frame is freed then, so a routine never outlives its owner.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineRecord;

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine from inside another starts it on the same owner and waits for its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Names a started routine, to stop it or wait for it. Reads as not running once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> r) : rec_(std::move(r)) {}
    std::weak_ptr<RoutineRecord> rec_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(const std::function<bool()>& c) : condition(c) {}
    // g++ 12 destroys a temporary made inside a co_await expression twice when the routine
    // suspends there. A lambda written in place must therefore hold nothing that minds being
    // destroyed twice: capture by reference (a routine's locals live as long as it waits) or
    // `this`, never a Ref or a string by value. Named conditions are not affected.
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, std::function<bool()>>>>
    explicit WaitUntil(F&& f) : condition(std::forward<F>(f)) {
        static_assert(
            std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
            "a condition lambda written inside co_await must capture by reference or this");
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// A call made after a delay of game time, as a routine of its own.
Routine DelayedCall(float delay, std::function<void()> call);

enum class RoutineWait : std::uint8_t { None, Frame, Seconds, Until, EndOfFrame, Other };

struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    std::uint64_t suspendFrame = 0;
    std::uint64_t suspendTick = 0;
    double resumeAt = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineRecord> awaited;  // the routine this one waits for
    std::weak_ptr<RoutineRecord> parent;     // set when started by awaiting it from a routine
    std::weak_ptr<RoutineRecord> child;      // the nested routine this one runs right now
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    std::string error;
};

// Owned by the World; drives every routine.
class RoutineScheduler {
public:
    RoutineScheduler(const std::uint64_t& frame, const double& time) : frame_(frame), time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* owner);
    // The pass after Update: every routine whose wait has ended since an earlier frame.
    void ResumeFramePass();
    // The end-of-frame pass.
    void ResumeEndOfFramePass();

    std::size_t Count() const;
    // The owners of the routines still to run, once each: a check (the soak's) that none of
    // them belongs to a component already gone.
    std::vector<const Component*> Owners() const;

    // Used by the awaiters.
    void Suspend(RoutineRecord& r, RoutineWait wait);
    double Now() const { return time_; }
    bool StartChild(RoutineRecord& parent, Routine::Handle child);

private:
    void Run(const std::shared_ptr<RoutineRecord>& r);
    void Finish(const std::shared_ptr<RoutineRecord>& r, bool completed);
    void StopRecord(const std::shared_ptr<RoutineRecord>& r);
    bool Ready(const RoutineRecord& r, bool endOfFramePass, std::uint64_t passTick) const;
    void Resume(bool endOfFramePass);
    void Compact();

    const std::uint64_t& frame_;
    const double& time_;
    std::uint64_t tick_ = 0;
    std::vector<std::shared_ptr<RoutineRecord>> records_;
};

}  // namespace engine
