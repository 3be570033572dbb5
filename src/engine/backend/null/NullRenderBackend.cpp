/*
 * Draw calls are gathered in a working list, and EndFrame publishes that list with its lighting
 * and clear colour, so readers see a whole frame and not a half-built one. BeginFrame has to open
 * each frame, since it empties the list that the last swap handed back.
 */
#include "engine/backend/null/NullRenderBackend.h"

#include <utility>

namespace engine {

void NullRenderBackend::BeginFrame(Color clear, int /*width*/, int /*height*/) {
    current_.clear();
    clear_ = clear;
    hasLighting_ = false;
}

void NullRenderBackend::DrawSprite(const Sprite& /*sprite*/, const DrawItem& item) {
    current_.push_back(item);
}

void NullRenderBackend::DrawRect(const DrawItem& item) {
    current_.push_back(item);
}

void NullRenderBackend::DrawText(const DrawItem& item) {
    current_.push_back(item);
}

void NullRenderBackend::DrawLine(const DrawItem& item) {
    current_.push_back(item);
}

void NullRenderBackend::DrawLighting(const LightingFrame& lighting) {
    lighting_ = lighting;
    hasLighting_ = true;
    // Items recorded so far lie under the darkness: with 5 before this call and 2 after it, the
    // count is 5.
    underLighting_ = current_.size();
}

void NullRenderBackend::EndFrame() {
    // Swap rather than copy: the old list's storage is reused by the next frame.
    std::swap(last_, current_);
    std::swap(lastLighting_, lighting_);
    lastHasLighting_ = hasLighting_;
    lastUnderLighting_ = hasLighting_ ? underLighting_ : 0;
    lastClear_ = clear_;
    ++frames_;
}

void NullRenderBackend::Prepare(const std::vector<const Sprite*>& sprites, int /*width*/,
                                int /*height*/) {
    if (prepares_++ == 0) framesBeforePrepare_ = frames_;
    preparedSprites_ = sprites.size();
}

}  // namespace engine
