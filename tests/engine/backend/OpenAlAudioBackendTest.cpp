// The OpenAL device on OpenAL Soft's silent "null" driver, so no sound card is needed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/backend/openal/OpenAlAudioBackend.h"

using namespace engine;

namespace {

class OpenAlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, because OpenAL Soft reads the variable when it starts up. The 1
        // replaces a value already set in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        device = OpenAlAudioBackend::Open(&error);
        // A skip in SetUp also keeps the test body from running, so the tests use `device` without
        // checking it.
        if (!device) GTEST_SKIP() << error;
    }
    std::unique_ptr<OpenAlAudioBackend> device;
    // One second of a constant level, so offsets in seconds are easy to reason about.
    AudioClip second{"second", std::vector<float>(AudioClip::SAMPLE_RATE, 0.25f)};
};

TEST_F(OpenAlDevice, VoicesPlayPauseAndStopWithTheirOwnSettings) {
    const auto clip = device->UploadClip(second);
    ASSERT_NE(clip, AudioBackend::NONE);
    const auto voice = device->CreateVoice();
    ASSERT_NE(voice, AudioBackend::NONE);
    device->SetClip(voice, clip);
    device->SetGain(voice, 0.5f);
    device->SetPitch(voice, 1.5f);
    // From offset 0.5 at pitch 1.5 the clip would end after a third of a second; looping keeps the
    // voice playing however slowly the test runs.
    device->SetLoop(voice, true);
    EXPECT_EQ(device->State(voice), VoiceState::Stopped);

    device->SetOffset(voice, 0.5);
    device->Play(voice);
    EXPECT_EQ(device->State(voice), VoiceState::Playing);
    // Only a lower bound, with a little slack: playback started from the offset set while stopped,
    // and has moved on since.
    EXPECT_GE(device->Offset(voice), 0.45);
    device->Pause(voice);
    EXPECT_EQ(device->State(voice), VoiceState::Paused);
    device->Play(voice);
    device->Stop(voice);
    EXPECT_EQ(device->State(voice), VoiceState::Stopped);
    EXPECT_EQ(device->Offset(voice), 0) << "a stop rewinds";

    // The device pause holds the voice and it still counts as playing.
    device->Play(voice);
    device->SetDevicePaused(true);
    EXPECT_TRUE(device->DevicePaused());
    EXPECT_EQ(device->State(voice), VoiceState::Playing);
    device->SetDevicePaused(false);
    EXPECT_EQ(device->State(voice), VoiceState::Playing);
    device->SetMasterGain(0.3f);
    device->DestroyVoice(voice);
    // Asking about a destroyed voice must still give an answer, Stopped.
    EXPECT_EQ(device->State(voice), VoiceState::Stopped);
}

TEST_F(OpenAlDevice, AClipPlaysToItsEndAndStops) {
    AudioClip blip("blip", std::vector<float>(AudioClip::SAMPLE_RATE / 50, 0.5f));  // 20 ms
    const auto voice = device->CreateVoice();
    device->SetClip(voice, device->UploadClip(blip));
    device->Play(voice);
    // Waits for at most 100 * 10 ms, about a second for a 20 ms clip, and leaves as soon as the
    // voice stops. A voice that did not end would fail the check below instead of hanging the
    // test.
    for (int i = 0; i < 100 && device->IsPlaying(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(device->State(voice), VoiceState::Stopped);
}

}  // namespace
