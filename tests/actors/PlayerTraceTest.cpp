// What the run trace hears of Mark: his sprite shown and hidden, his steps, his words and the
// harm done to him.
#include "actors/PlayerKit.h"
#include "engine/Trace.h"

using engine::Json;
using player_kit::Stage;

namespace {

class PlayerTrace : public Stage {
protected:
    // Hands over what has been heard so far and leaves the list empty, so a later Named() sees
    // only events that came after this call. Named() itself removes nothing, which lets one
    // stretch of play be read under several names.
    std::vector<Json> Taken() { return std::exchange(events, {}); }
    std::vector<Json> Named(const std::string& name) {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }

    // Declared before the sink because its callback writes here: members are destroyed in reverse
    // order, so the list outlives the sink.
    std::vector<Json> events;
    engine::trace::ScopedSink sink{[this](std::string_view event, const Json& fields) {
        Json e{{"event", std::string(event)}};
        // The fields are laid flat beside the name, so a field that was itself called "event"
        // would replace it.
        for (const auto& [key, value] : fields.items()) e[key] = value;
        events.push_back(e);
    }};
};

TEST_F(PlayerTrace, HisSpriteStepsWordsAndWoundsAreReported) {
    game::Player* mark = MakePlayer();  // made hidden, shown as the wake-up does
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(Named("shown").size(), 1u);
    EXPECT_TRUE(Named("hidden").empty()) << "made hidden is no change";

    // Drops what making him reported, so steps[0] is the first step of this walk.
    Taken();
    Press(engine::KeyCode::RightArrow);
    Seconds(0.6);
    Release(engine::KeyCode::RightArrow);
    std::vector<Json> steps = Named("step");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0], Json::parse(R"({"event": "step", "who": "player", "to": [16, 20]})"));
    Seconds(0.5);

    Taken();
    auto* sprite = mark->gameObject().GetComponent<engine::SpriteRenderer>();
    sprite->SetEnabled(false);
    // The world steps between the two switches, so each state is in place for at least one frame.
    // The whole list is compared below, so an unrelated event in these three frames fails too.
    world->StepFrames(2);
    sprite->SetEnabled(true);
    world->StepFrames(1);
    EXPECT_EQ(Json(Taken()), Json::parse(R"([{"event": "hidden"}, {"event": "shown"}])"));

    mark->WordsOnDoorStuck = {"It won't open."};
    mark->SaySomthingAboutTheStuckDoor();
    EXPECT_EQ(Json(Named("speech")),
              Json::parse(R"([{"event": "speech", "text": "It won't open."}])"));
    EXPECT_EQ(Json(Named("text")),
              Json::parse(R"([{"event": "text", "object": "Line", "text": "It won't open."}])"))
        << "the typed line is heard whole, once";

    Taken();
    mark->LoseFood(1, nullptr);
    EXPECT_EQ(Json(Named("damage")), Json::parse(R"([{"event": "damage", "hp": 0, "by": null}])"));
}

}  // namespace
