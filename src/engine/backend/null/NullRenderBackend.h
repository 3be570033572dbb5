// The headless backend: paints nothing and keeps the last finished frame as a list of draw
// items, in drawing order, so tests and tools can ask what would be on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    void BeginFrame(Color clear, int width, int height) override;
    void DrawSprite(const Sprite& sprite, const DrawItem& item) override;
    void DrawRect(const DrawItem& item) override;
    void DrawText(const DrawItem& item) override;
    void DrawLine(const DrawItem& item) override;
    void DrawLighting(const LightingFrame& lighting) override;
    void EndFrame() override;
    void Prepare(const std::vector<const Sprite*>& sprites, int width, int height) override;

    // The last finished frame.
    const std::vector<DrawItem>& Items() const { return last_; }
    // The last finished frame's lighting; null when it had none.
    const LightingFrame* Lighting() const { return lastHasLighting_ ? &lastLighting_ : nullptr; }
    // How many of the last frame's items were drawn before its lighting (under the darkness).
    std::size_t ItemsUnderLighting() const { return lastUnderLighting_; }
    Color ClearColor() const { return lastClear_; }
    std::uint64_t FramesDrawn() const { return frames_; }
    // How often Prepare was asked for, the sprites it was last given, and the frames drawn
    // before the first time.
    int Prepares() const { return prepares_; }
    std::size_t PreparedSprites() const { return preparedSprites_; }
    std::uint64_t FramesBeforePrepare() const { return framesBeforePrepare_; }

private:
    std::vector<DrawItem> current_;
    std::vector<DrawItem> last_;
    LightingFrame lighting_;
    LightingFrame lastLighting_;
    bool hasLighting_ = false;
    bool lastHasLighting_ = false;
    std::size_t underLighting_ = 0;
    std::size_t lastUnderLighting_ = 0;
    Color clear_{0, 0, 0, 1};
    Color lastClear_{0, 0, 0, 1};
    std::uint64_t frames_ = 0;
    int prepares_ = 0;
    std::size_t preparedSprites_ = 0;
    std::uint64_t framesBeforePrepare_ = 0;
};

}  // namespace engine
