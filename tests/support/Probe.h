// A component that writes down every step the engine gives it, for tests of the frame order.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/GameObject.h"

namespace testing_support {

std::vector<std::string>& Journal();

class Probe : public engine::Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Vec3 where{};
    std::vector<int> numbers;
    engine::Color tint{};
    engine::TemplateRef spawn;
    engine::TextAsset words;
    engine::LayerMask mask;
    int pokes = 0;
    int countAtAwake = -1;
    int childrenAtAwake = -1;

    void Note(const char* what) { Journal().push_back(gameObject().name + "." + what); }
    void Awake() override {
        countAtAwake = count;
        childrenAtAwake = static_cast<int>(gameObject().Children().size());
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Poke() {
        ++pokes;
        Note("Poke");
    }
};

// Registers Probe and the other test components once.
void RegisterTestComponents();

}  // namespace testing_support
