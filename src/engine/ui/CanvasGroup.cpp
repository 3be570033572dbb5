/*
 * Registers the group's two fields for loading, alpha through ZeroToOne; the UI tree walk applies
 * both to the objects below.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/Registry.h"
#include "engine/render/MemberField.h"

namespace engine {

void CanvasGroup::Register() {
    ComponentRegistry::Get()
        .Register<CanvasGroup>("CanvasGroup")
        .Field(MemberField<CanvasGroup>("alpha", &CanvasGroup::alpha, ZeroToOne()))
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
