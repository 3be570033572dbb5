#include <gtest/gtest.h>

#include <memory>

#include "actors/Player.h"
#include "effects/GlitchingText.h"
#include "engine/World.h"
#include "engine/backend/null/NullRenderBackend.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/SceneLoader.h"
#include "support/GameAssets.h"

using namespace engine;
using game::GameManager;
using game::SceneLoader;

namespace {

class StartScreen : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::instance = nullptr;
        world = std::make_unique<World>(testing_support::GameAssets());
        world->LoadSceneNow("start");
        loader = world->Find("SceneLoader")->GetComponent<SceneLoader>();
    }
    void TearDown() override {
        world.reset();
        GameManager::instance = nullptr;
    }
    std::string LoadingText() { return world->Find("Loading")->GetComponent<Text>()->text; }
    void Tap() {
        Input::Of(*world).BeginTouch(1, {640, 360});
        world->StepFrames(1);
        Input::Of(*world).EndTouch(1, {640, 360});
        world->StepFrames(1);
    }

    std::unique_ptr<World> world;
    SceneLoader* loader = nullptr;
};

TEST_F(StartScreen, FadeInThenLoadThenTapToContinue) {
    world->StepFrames(5);
    EXPECT_EQ(loader->operation, nullptr) << "the load waits for the warning to be fully shown";
    Tap();
    EXPECT_FALSE(loader->isFading) << "a tap during the fade-in does nothing";

    std::vector<std::string> texts;
    for (int i = 0; i < 120 && !loader->hasLoaded; ++i) {
        world->StepFrames(1);
        if (!LoadingText().empty() && (texts.empty() || texts.back() != LoadingText()))
            texts.push_back(LoadingText());
    }
    ASSERT_TRUE(loader->hasLoaded);
    EXPECT_EQ(LoadingText(), "Tap or press any key");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].rfind("Loading... ", 0), 0u);
    EXPECT_EQ(texts.front(), "Loading... 0%");
    EXPECT_EQ(world->ActiveScene(), "start") << "the loaded scene waits for the tap";

    Tap();
    EXPECT_TRUE(loader->isFading);
    world->RunSeconds(0.5);
    EXPECT_EQ(world->ActiveScene(), "floor");
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->level, 1);
}

TEST_F(StartScreen, ItsFirstFrameShowsNoSpriteAndTheSpritesAreReadyForTheNext) {
    // Its overlay makes the sprite page ready after this frame (AfterFirstFrame): a sprite shown
    // now would be uploaded apart from the page, on the frame meant to come up quickest.
    world->StepFrames(1);
    const auto* recorder =
        dynamic_cast<const NullRenderBackend*>(&RenderSystem::Of(*world)->Backend());
    ASSERT_NE(recorder, nullptr);
    for (const DrawItem& item : recorder->Items())
        EXPECT_FALSE(item.kind == DrawKind::Sprite && item.color.a > 0) << item.object;
    EXPECT_EQ(recorder->Prepares(), 0);
    world->StepFrames(1);
    EXPECT_EQ(recorder->Prepares(), 1);
}

TEST_F(StartScreen, HoldingAnyKeyProceedsOnceLoaded) {
    for (int i = 0; i < 120 && !loader->hasLoaded; ++i) world->StepFrames(1);
    ASSERT_TRUE(loader->hasLoaded);
    Input::Of(*world).PressKey(KeyCode::Space);
    world->StepFrames(1);
    EXPECT_TRUE(loader->isFading);
    world->RunSeconds(0.5);
    EXPECT_EQ(world->ActiveScene(), "floor");
}

TEST_F(StartScreen, TheSplashTapReachesTheControllerAndTheSeedIsShown) {
    for (int i = 0; i < 120 && !loader->hasLoaded; ++i) world->StepFrames(1);
    loader->LoadScene();
    world->RunSeconds(0.5);
    ASSERT_EQ(world->ActiveScene(), "floor");
    GameManager* gm = GameManager::instance;
    world->StepFrames(1);
    GameObject* seed = world->Find("SplashScreen/Seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetComponent<Text>()->text, "Seed: " + gm->GameSeed);

    // A tap that lands on something solid in the world asks the controller to move on.
    GameObject* thing = world->CreateObject("Thing");
    Camera* cam = Camera::Main(*world);
    ASSERT_NE(cam, nullptr);
    thing->SetPosition(cam->gameObject().Position().XY());
    thing->AddComponent<BoxCollider2D>();
    world->StepFrames(1);
    Vec3 screen = cam->WorldToScreenPoint(thing->Position());
    Input::Of(*world).BeginTouch(3, screen.XY());
    world->StepFrames(1);
    Input::Of(*world).EndTouch(3, screen.XY());
    world->StepFrames(1);
    EXPECT_TRUE(gm->warningSplashIsFading) << "the first tap fades the warning";
}

class FloorSplash : public StartScreen {
protected:
    // The floor scene as the start screen hands it over, warning and title up.
    void ToTheFloor() {
        for (int i = 0; i < 120 && !loader->hasLoaded; ++i) world->StepFrames(1);
        loader->LoadScene();
        world->RunSeconds(0.5);
        ASSERT_EQ(world->ActiveScene(), "floor");
        world->StepFrames(1);
    }
    bool SplashUp() {
        GameObject* s = world->Find("SplashScreen");
        return s && s->ActiveInHierarchy();
    }
};

TEST_F(FloorSplash, EveryTextOfTheTitleLiesOnTheScreenAndNoneOverlapsAnother) {
    for (bool free : {false, true})
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{2400, 1080}}) {
            SetUp();
            const std::string where =
                std::to_string(w) + "x" + std::to_string(h) + (free ? " free run" : " story");
            if (free) {
                std::string error;
                ASSERT_TRUE(world->AddFieldOverride("GameManager.isFreeGame=true", &error))
                    << error;
            }
            world->screen = {w, h};
            ToTheFloor();
            // A glitch may throw a title over its neighbours for a moment, by design; the layout
            // is what is checked here, so the glitches are stilled (which puts each text back).
            for (GameObject* o : world->AllObjects())
                for (auto* g : o->GetComponents<game::GlitchingText>()) g->SetEnabled(false);
            world->StepFrames(1);
            std::vector<std::string> seen;
            std::vector<std::pair<std::string, Rect>> title;
            for (const DrawItem& item : RenderSystem::Of(*world)->LastFrame()) {
                if (item.kind != DrawKind::Text || item.text.empty()) continue;
                seen.push_back(item.object);
                const Rect& r = item.screenRect;
                // A glitching title may be thrown a few pixels aside for a moment.
                const float slack = 0.02f * static_cast<float>(std::min(w, h));
                EXPECT_GE(r.min.x, -slack) << item.object << " at " << where;
                EXPECT_GE(r.min.y, -slack) << item.object << " at " << where;
                EXPECT_LE(r.max.x, w + slack) << item.object << " at " << where;
                EXPECT_LE(r.max.y, h + slack) << item.object << " at " << where;
                if (item.object.rfind("Warning", 0) != 0)  // the warning lies over the title
                    title.emplace_back(item.object, r);
            }
            EXPECT_NE(std::find(seen.begin(), seen.end(), "Seed"), seen.end()) << where;
            if (free) {
                EXPECT_NE(std::find(seen.begin(), seen.end(), "LongestRuns"), seen.end()) << where;
            }
            // The title's lines each have their own band ("FREE RUN" and the hint were drawn
            // over each other).
            for (std::size_t i = 0; i < title.size(); ++i)
                for (std::size_t j = i + 1; j < title.size(); ++j)
                    EXPECT_FALSE(title[i].second.Overlaps(title[j].second))
                        << title[i].first << " and " << title[j].first << " at " << where;
            TearDown();
        }
}

// The start screen's warning and the floor's are one voice: title, words and the line that says
// how to go on are set alike and in the same place (both canvases scale alike).
TEST_F(FloorSplash, TheTwoWarningsAreSetAlike) {
    struct Look {
        std::string font, text;
        int size = 0;
        Color color;
        Vec2 anchorMin, anchorMax, sizeDelta;
    };
    auto look = [&](const char* path) {
        Look l;
        GameObject* o = world->Find(path);
        if (!o) return l;
        const auto* t = o->GetComponent<Text>();
        const auto* r = o->GetComponent<RectTransform>();
        l = {t->font, t->text, t->fontSize, t->color, r->anchorMin, r->anchorMax, r->sizeDelta};
        return l;
    };
    const std::pair<const char*, const char*> parts[] = {
        {"WarningSplash/WarningTitle", "WarningSplash/WarningTitle"},
        {"WarningSplash/WarningText", "WarningSplash/WarningText"},
        {"WarningSplash/Loading", "WarningSplash/WarningHint"}};
    world->StepFrames(1);
    std::vector<Look> start;
    for (auto [onStart, onFloor] : parts) start.push_back(look(onStart));
    ToTheFloor();
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const Look floor = look(parts[i].second);
        const char* what = parts[i].second;
        ASSERT_FALSE(floor.font.empty()) << what;
        EXPECT_EQ(floor.font, start[i].font) << what;
        EXPECT_EQ(floor.size, start[i].size) << what;
        EXPECT_EQ(floor.color, start[i].color) << what;
        EXPECT_EQ(floor.anchorMin, start[i].anchorMin) << what;
        EXPECT_EQ(floor.anchorMax, start[i].anchorMax) << what;
        EXPECT_EQ(floor.sizeDelta, start[i].sizeDelta) << what;
    }
    // Each says its own thing: the start screen of flashing light and loud sounds, the floor of
    // headphones and the dark.
    EXPECT_NE(start[1].text.find("flashing"), std::string::npos);
    EXPECT_NE(look("WarningSplash/WarningText").text.find("headphones"), std::string::npos);
    EXPECT_EQ(look("WarningSplash/WarningHint").text, "Tap or press any key");
}

TEST_F(FloorSplash, KeysAndClicksThatPassTheWarningAndTitleNeverReachMark) {
    struct Case {
        const char* how;
        bool keys;
    };
    for (const Case& c : {Case{"keys", true}, Case{"clicks", false}}) {
        SetUp();
        ToTheFloor();
        GameObject* mark = world->FindWithTag("Player");
        ASSERT_NE(mark, nullptr);
        auto* player = mark->GetComponent<game::Player>();
        const Vec2 at = player->BodyPosition();
        Input& in = Input::Of(*world);
        const Vec2 offCentre{1100, 360};  // the right section: a tap there would step him right
        for (int pass = 0; pass < 2; ++pass) {
            if (c.keys) {
                in.PressKey(KeyCode::RightArrow);
            } else {
                in.MoveMouse(offCentre);
                in.PressMouse(0, offCentre);
            }
            world->StepFrames(1);
            world->RunSeconds(0.6);  // held on: the title must not let it through either
            if (c.keys) {
                in.ReleaseKey(KeyCode::RightArrow);
            } else {
                in.ReleaseMouse(0, offCentre);
            }
            world->RunSeconds(0.6);
        }
        EXPECT_FALSE(SplashUp()) << c.how << ": two presses pass the warning and the title";
        world->RunSeconds(2);
        EXPECT_EQ(player->BodyPosition(), at) << c.how;
        EXPECT_TRUE(player->movement_history.empty()) << c.how;
        TearDown();
    }
}

}  // namespace
