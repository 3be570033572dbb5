/*
 * Steps a world frame by frame and checks the exact frame at which each part of a coroutine ran.
 * Runner's routines write a word and the current frame number to its trace, which the tests
 * compare after StartCoroutine and StepFrames. A routine runs inside StartCoroutine up to its
 * first wait, so its first marks carry the starting frame and later ones appear only as the world
 * is stepped. The fixture's object and Runner live in its world and are held as raw pointers.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Records the frame at which each step of a routine ran.
class Runner : public Component {
public:
    std::vector<std::string> trace;
    bool gate = false;
    RoutineHandle other;

    void Mark(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(GetWorld().time.frameCount));
    }

    Routine Seconds() {
        Mark("begin");
        co_await WaitForSeconds(0.1f);
        Mark("after0.1");
    }
    Routine Until() {
        co_await WaitUntil([this] { return gate; });
        Mark("gate");
    }
    Routine Frames() {
        Mark("f0");
        co_await NextFrame();
        Mark("f1");
        co_await NextFrame();
        Mark("f2");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        Mark("eof");
        co_await WaitForEndOfFrame();
        Mark("eof2");
    }
    Routine Child() {
        Mark("child-begin");
        co_await NextFrame();
        Mark("child-end");
    }
    Routine Instant() {
        Mark("instant");
        co_return;
    }
    Routine Parent() {
        co_await Child();
        Mark("parent-after-child");
        co_await Instant();
        Mark("parent-after-instant");
    }
    Routine WaitsForHandle() {
        // The handle is read when the body gets here, which happens inside StartCoroutine, so
        // other must be set before this routine is started.
        co_await other;
        Mark("other-done");
    }
    Routine Forever() {
        // The wait comes before the mark, so starting this routine leaves no trace and two frames
        // leave two ticks.
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    Routine HidesItself() {
        Mark("hiding");
        // Hiding the object does not cut off the body that is running; the next statement still
        // runs, and only the wait after it is never resumed.
        gameObject().SetActive(false);
        Mark("still-running-until-next-wait");
        co_await NextFrame();
        Mark("never");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }
    void Ping() { Mark("ping"); }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        obj = world.CreateObject("R");
        r = obj->AddComponent<Runner>();
        world.frameTime = 0.02f;
    }
    World world{testing_support::EngineTestAssets()};
    GameObject* obj = nullptr;
    Runner* r = nullptr;
};

// Five frames of 0.02 s make 0.1 s, so the wait begun at frame 0 ends at frame 5. At half speed a
// frame adds only 0.01 s of game time, so the second wait, begun at frame 5, takes ten frames and
// ends at frame 15.
TEST_F(Routines, WaitForSecondsUsesScaledGameTime) {
    r->StartCoroutine(r->Seconds());
    world.StepFrames(4);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"begin@0"}));
    world.StepFrames(1);
    EXPECT_EQ(r->trace.back(), "after0.1@5");

    r->trace.clear();
    world.time.timeScale = 0.5f;
    r->StartCoroutine(r->Seconds());
    world.StepFrames(9);
    EXPECT_EQ(r->trace.size(), 1u);
    world.StepFrames(1);
    EXPECT_EQ(r->trace.back(), "after0.1@15");
}

TEST_F(Routines, WaitUntilNextFrameAndEndOfFrame) {
    r->StartCoroutine(r->Until());
    r->StartCoroutine(r->Frames());
    world.StepFrames(3);
    // The gate opens between frames 3 and 4, so frame 4 is the first to find the condition true.
    r->gate = true;
    world.StepFrames(1);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"f0@0", "f1@1", "f2@2", "gate@4"}));

    r->trace.clear();
    r->StartCoroutine(r->EndOfFrame());
    world.StepFrames(1);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"eof@5"}));
    world.StepFrames(1);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"eof@5", "eof2@6"}));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"child-begin@0"}));
    // Child ends in frame 1 and Parent goes on in that same frame. Instant has no wait, so
    // awaiting it costs no frame and all four new marks carry @1.
    world.StepFrames(1);
    EXPECT_EQ(r->trace,
              (std::vector<std::string>{"child-begin@0", "child-end@1", "parent-after-child@1",
                                        "instant@1", "parent-after-instant@1"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, WaitingForAnotherRoutinesHandle) {
    r->other = r->StartCoroutine(r->Frames());
    r->StartCoroutine(r->WaitsForHandle());
    world.StepFrames(4);
    // Frames ends with f2 at frame 2, and its waiter wakes in that frame, though four were
    // stepped.
    EXPECT_EQ(r->trace.back(), "other-done@2");
    EXPECT_FALSE(r->other.IsRunning());
}

TEST_F(Routines, StopOnHideDestroyAndStopCalls) {
    RoutineHandle h = r->StartCoroutine(r->Forever());
    world.StepFrames(2);
    EXPECT_EQ(r->trace.size(), 2u);
    r->StopCoroutine(h);
    world.StepFrames(2);
    EXPECT_EQ(r->trace.size(), 2u);
    EXPECT_FALSE(h.IsRunning());

    // The trace still holds the two ticks of the first routine, so a single tick from this one
    // would make the size 3.
    r->StartCoroutine(r->Forever());
    obj->SetActive(false);
    obj->SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(r->trace.size(), 2u) << "hiding the object stopped the routine for good";

    h = r->StartCoroutine(r->Forever());
    // From here on only the handle and the world are used, since obj and r point at what is being
    // destroyed.
    world.Destroy(obj);
    world.StepFrames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectStopsAtItsNextWait) {
    r->StartCoroutine(r->HidesItself());
    world.StepFrames(3);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"hiding@0", "still-running-until-next-wait@0"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineOnAHiddenObjectDoesNotStart) {
    obj->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(r->StartCoroutine(r->Frames()).IsRunning());
    // Frames marks f0 before its first wait, so an empty trace shows that the body was not entered
    // at all.
    EXPECT_TRUE(r->trace.empty());
    EXPECT_TRUE(log.Contains("not shown"));
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnds) {
    LogCapture log;
    RoutineHandle h = r->StartCoroutine(r->Throws());
    world.StepFrames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("bad step"));
}

TEST_F(Routines, InvokeByNameAndCancel) {
    // The result of Find is dereferenced at once below, so the Probe type must be registered
    // first.
    testing_support::RegisterTestComponents();
    auto* probe = static_cast<testing_support::Probe*>(
        obj->AddComponent(*ComponentRegistry::Get().Find("Probe")));
    probe->Invoke("Poke", 0.1f);
    EXPECT_TRUE(probe->IsInvoking("Poke"));
    world.StepFrames(4);
    EXPECT_EQ(probe->pokes, 0);
    world.StepFrames(1);
    EXPECT_EQ(probe->pokes, 1);
    EXPECT_FALSE(probe->IsInvoking("Poke"));

    probe->Invoke("Poke", 0.1f);
    probe->CancelInvoke("Poke");
    world.StepFrames(10);
    EXPECT_EQ(probe->pokes, 1);

    LogCapture log;
    probe->Invoke("NoSuchOperation", 0.1f);
    EXPECT_TRUE(log.Contains("has no operation NoSuchOperation"));
}

TEST_F(Routines, RoutinesNeverOutliveTheWorld) {
    // Owned frames are freed with the world; the sanitizer build catches a leak or double free.
    auto w = std::make_unique<World>(testing_support::EngineTestAssets());
    auto* c = w->CreateObject("X")->AddComponent<Runner>();
    c->StartCoroutine(c->Forever());
    c->StartCoroutine(c->Parent());
    // After one frame Parent has run to its end while Forever is suspended in a wait, so the reset
    // meets a routine that is still alive.
    w->StepFrames(1);
    w.reset();
    SUCCEED();
}

}  // namespace
