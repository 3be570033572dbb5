// Fades and blocks a whole part of a UI at once: its alpha multiplies every graphic on its object
// and below it (groups inside groups multiply), and with blocksRaycasts off, taps pass through
// everything below it as if it were not there.
#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool blocksRaycasts = true;

    static void Register();
};

}  // namespace engine
