/*
 * Runs coroutines as cooperative routines. Start wraps a coroutine in a shared record, links the
 * record to its promise and runs it at once up to its first wait. Each awaiter notes in the record
 * what is awaited and calls Suspend; a later frame or end-of-frame pass asks Ready about each
 * record and resumes those that qualify. Finish frees the coroutine, stops an unfinished child and
 * may hand control back to a waiting parent. The scheduler owns the coroutine frames through its
 * records, while handles refer to them weakly.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {

// Rethrows the current exception just to read its text, then keeps that in the record. Run sees
// the finished coroutine and Finish logs the error, so the exception does not travel into the
// scheduler's pass.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (record) record->error = what;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // Leaves the source empty, so that its destructor does not destroy the same coroutine a
        // second time.
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    RoutineRecord* p = parent.promise().record;
    // Release passes ownership of the child coroutine to the scheduler. A false result resumes the
    // parent at once.
    return p->scheduler->StartChild(*p, Release());
}

bool RoutineHandle::IsRunning() const {
    auto r = rec_.lock();
    return r && !r->done;
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const {
    RoutineRecord* w = waiter.promise().record;
    // If the awaited record is already gone this is null, which Ready treats as finished.
    w->awaited = rec_.lock();
    w->scheduler->Suspend(*w, RoutineWait::Other);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    r->resumeAt = r->scheduler->Now() + seconds;
    r->scheduler->Suspend(*r, RoutineWait::Seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineRecord* r = h.promise().record;
    r->until = std::move(condition);
    r->scheduler->Suspend(*r, RoutineWait::Until);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    r->scheduler->Suspend(*r, RoutineWait::Frame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    r->scheduler->Suspend(*r, RoutineWait::EndOfFrame);
}

Routine DelayedCall(float delay, std::function<void()> call) {
    // Both parameters are taken by value and so live in the coroutine until the call is made.
    co_await WaitForSeconds(delay);
    call();
}

RoutineScheduler::~RoutineScheduler() {
    // Destroys the coroutines directly instead of through Finish, so no waiting parent is resumed
    // while the scheduler is going away.
    for (auto& r : records_)
        if (r->handle) {
            r->handle.destroy();
            r->handle = {};
            r->done = true;
        }
}

void RoutineScheduler::Suspend(RoutineRecord& r, RoutineWait wait) {
    r.wait = wait;
    // Ready compares both stamps with the current pass: the tick stops a second resume within one
    // pass, and the frame makes waits other than end-of-frame last until a later frame.
    r.suspendFrame = frame_;
    r.suspendTick = tick_;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto r = std::make_shared<RoutineRecord>();
    r->handle = routine.Release();
    r->handle.promise().record = r.get();
    r->scheduler = this;
    r->owner = owner;
    // Added before the first run, so that a StopAll called from the routine's own body finds it.
    records_.push_back(r);
    Run(r);
    return RoutineHandle(r);
}

bool RoutineScheduler::StartChild(RoutineRecord& parent, Routine::Handle child) {
    std::shared_ptr<RoutineRecord> self = parent.shared_from_this();
    auto c = std::make_shared<RoutineRecord>();
    c->handle = child;
    c->handle.promise().record = c.get();
    c->scheduler = this;
    c->owner = parent.owner;
    c->parent = self;
    parent.child = c;
    parent.awaited = c;
    // The parent is marked as waiting before the child runs. It is still flagged as running at
    // that point, so a child that ends at once does not resume it from Finish; the false result
    // below does that instead.
    Suspend(parent, RoutineWait::Other);
    records_.push_back(c);
    Run(c);
    // The child finished without waiting: the parent goes straight on, as if nothing was awaited.
    if (c->done) {
        parent.wait = RoutineWait::None;
        parent.awaited.reset();
        return false;
    }
    return true;
}

void RoutineScheduler::Run(const std::shared_ptr<RoutineRecord>& r) {
    if (r->done || !r->handle) return;
    r->running = true;
    r->wait = RoutineWait::None;
    r->handle.resume();
    r->running = false;
    // Tested before stopRequested, so a routine that asked to stop but then reached its end
    // without an error counts as completed.
    if (r->handle.done()) {
        Finish(r, r->error.empty());
    } else if (r->stopRequested) {
        Finish(r, false);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineRecord>& r, bool completed) {
    if (r->done) return;
    if (!r->error.empty()) {
        // typeid of a dereference in a conditional warns under clang; name the owner first.
        const char* who = "no owner";
        if (r->owner) {
            const Component& owner = *r->owner;
            who = typeid(owner).name();
        }
        LogFailure("Routine of " + std::string(who) + " failed: " + r->error);
    }
    // Set before the coroutine is destroyed, because destructors of its locals may call back into
    // the scheduler; a repeated stop then returns early.
    r->done = true;
    if (r->handle) {
        r->handle.destroy();
        r->handle = {};
    }
    r->until = nullptr;
    if (auto child = r->child.lock(); child && !child->done) StopRecord(child);
    // A nested routine hands control straight back to the routine that awaited it.
    auto parent = r->parent.lock();
    // Only a child that completed resumes its parent here. After a failed or stopped child the
    // parent is picked up by a later frame pass, where Ready finds the awaited record done.
    if (completed && parent && !parent->done && !parent->running && parent->awaited == r) {
        parent->awaited.reset();
        parent->child.reset();
        Run(parent);
    }
}

void RoutineScheduler::StopRecord(const std::shared_ptr<RoutineRecord>& r) {
    if (r->done) return;
    // A coroutine must not be destroyed while it is executing, so only a request is left for Run
    // to act on.
    if (r->running) {
        // It is stopping itself (its body hid its own object, say): free it once it suspends.
        r->stopRequested = true;
        if (auto child = r->child.lock()) StopRecord(child);
        return;
    }
    Finish(r, false);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto r = handle.rec_.lock()) StopRecord(r);
}

void RoutineScheduler::StopAll(Component* owner) {
    // Copy: stopping may finish parents, which touches records_.
    auto records = records_;
    for (auto& r : records)
        if (r->owner == owner && !r->done) StopRecord(r);
}

bool RoutineScheduler::Ready(const RoutineRecord& r, bool endOfFramePass,
                             std::uint64_t passTick) const {
    if (r.done || r.running || r.suspendTick >= passTick) return false;
    // Comes before the frame test, so a wait for the end of the frame can end in the frame it
    // began in.
    if (endOfFramePass) return r.wait == RoutineWait::EndOfFrame;
    // A wait begun in frame 10 is not considered until frame_ is at least 11.
    if (r.suspendFrame >= frame_) return false;
    switch (r.wait) {
        case RoutineWait::Frame:
            return true;
        case RoutineWait::Seconds:
            // A hair of slack so that 18 frames of 1/60 s count as the 0.3 s they are meant to be.
            return time_ + 1e-6 >= r.resumeAt;
        case RoutineWait::Until:
            return !r.until || r.until();
        case RoutineWait::Other:
            // Nested children resume their parent themselves; a plain wait on a handle ends when
            // the other routine has finished or was stopped.
            if (auto c = r.child.lock(); c && !c->done) return false;
            return !r.awaited || r.awaited->done;
        default:
            return false;
    }
}

void RoutineScheduler::Resume(bool endOfFramePass) {
    // If tick_ was 4, this pass is 5. A routine that suspends during it is stamped 5 and is not
    // below passTick, so it waits for another pass.
    const std::uint64_t passTick = ++tick_;
    // Routines started during the pass are appended; they have just run and are not ready.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // Holds its own reference, because running the routine may append to records_ and move its
        // elements.
        std::shared_ptr<RoutineRecord> r = records_[i];
        if (!Ready(*r, endOfFramePass, passTick)) continue;
        if (r->wait == RoutineWait::Other) r->awaited.reset();
        Run(r);
    }
    ++tick_;
    // Finished records are removed after the walk, since erasing during it would shift the
    // indexes.
    Compact();
}

void RoutineScheduler::ResumeFramePass() {
    Resume(false);
}
void RoutineScheduler::ResumeEndOfFramePass() {
    Resume(true);
}

void RoutineScheduler::Compact() {
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [](const std::shared_ptr<RoutineRecord>& r) { return r->done; }),
                   records_.end());
}

std::size_t RoutineScheduler::Count() const {
    // Finished records can stay in the list until the next Compact, so they are left out of the
    // count.
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->done; }));
}

}  // namespace engine
