// What the engine itself tells the run trace: failures that stopped a step, texts the game sets
// and sounds as they start, each with the names a reader of the trace finds them by.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class TraceEvents : public ::testing::Test {
protected:
    World world{testing_support::EngineTestAssets()};
    std::vector<Json> events;
    trace::ScopedSink sink{[this](std::string_view event, const Json& fields) {
        Json e{{"event", std::string(event)}};
        for (const auto& [key, value] : fields.items()) e[key] = value;
        events.push_back(e);
    }};
};

TEST_F(TraceEvents, WhatCouldNotBeDoneIsAnError) {
    struct Throws : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.CreateObject("T")->AddComponent<Throws>();
    world.StepFrames(1);
    EXPECT_EQ(world.Instantiate("Prefabs\\Nothing"), nullptr);
    world.LoadSceneNow("no such scene");
    EXPECT_EQ(Json(events), Json::parse(R"([
        {"event": "error", "message": "Update of T failed: boom"},
        {"event": "error", "message": "Instantiate: no template Prefabs\\Nothing"},
        {"event": "error", "message": "LoadSceneNow: no scene no such scene"}])"));
}

TEST_F(TraceEvents, ATextIsReportedWhenTheGameChangesIt) {
    auto* card = world.CreateObject("FloorText")->AddComponent<Text>();
    card->SetText("Floor 1");
    card->SetText("Floor 1");
    card->text = "typed directly";  // as an effect animating it does: not reported
    card->SetText("");
    EXPECT_EQ(Json(events), Json::parse(R"([
        {"event": "text", "object": "FloorText", "text": "Floor 1"},
        {"event": "text", "object": "FloorText", "text": ""}])"));
}

TEST_F(TraceEvents, ASoundIsReportedByItsSourcesNameOrItsObjects) {
    const AudioClipRef clip = world.GetAssets().Library<SoundLibrary>()->Find("click");
    auto* speaker = world.CreateObject("Radio")->AddComponent<AudioSource>();
    speaker->clip = clip;
    auto* music = world.CreateObject("Sound")->AddComponent<AudioSource>();
    music->clip = clip;
    music->traceName = "music";
    speaker->Play();
    music->Play();
    speaker->PlayOneShot(clip);
    speaker->PlayOneShot(clip);  // merged with the one before: nothing new starts
    EXPECT_EQ(Json(events), Json::parse(R"([
        {"event": "sound", "clip": "click", "source": "Radio"},
        {"event": "sound", "clip": "click", "source": "music"},
        {"event": "sound", "clip": "click", "source": "Radio"}])"));
}

}  // namespace
