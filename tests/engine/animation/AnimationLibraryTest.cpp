/*
 * Checks that animator controllers are read from JSON into states, parameters and transitions, and
 * that faulty ones are refused with a message naming the place. The first test reads the shared
 * test assets and follows the indexes that link the parts of a controller. The rest is a table of
 * faults: each case writes its files into a scratch folder, loads it and searches the message.
 * With, Transitions and Condition build on one another to wrap a small fault in an otherwise valid
 * controller.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/animation/AnimationLibrary.h"
#include "support/ScratchAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(AnimationLibrary, ReadsEveryControllerOfEveryFile) {
    // The library is asked for by its type, and the answer can be null, so it is checked before it
    // is used.
    const auto* library = testing_support::EngineTestAssets().Library<AnimationLibrary>();
    ASSERT_NE(library, nullptr);
    for (const char* name : {"tv", "blinker", "cycle", "chopper", "gauge", "exits"})
        EXPECT_NE(library->Find(name), nullptr) << name;
    // A name that no controller has gives null and not an error.
    EXPECT_EQ(library->Find("radio"), nullptr);

    const AnimatorController& tv = *library->Find("tv");
    // entry is an index into states, not a name. FindState and FindParameter likewise give an
    // index that has to be dereferenced before use.
    EXPECT_EQ(tv.states[tv.entry].name, "Off");
    ASSERT_EQ(tv.parameters.size(), 1u);
    EXPECT_EQ(tv.parameters[0].type, ParameterType::Bool);
    const AnimatorState& turningOn = tv.states[*tv.FindState("TurningOn")];
    EXPECT_EQ(turningOn.frames, (std::vector<std::string>{"tv_on_0", "tv_on_1", "tv_on_2"}));
    EXPECT_DOUBLE_EQ(turningOn.length, 0.3);
    EXPECT_FALSE(turningOn.loop);
    ASSERT_EQ(turningOn.events.size(), 1u);
    EXPECT_EQ(turningOn.events[0].operation, "Poke");
    ASSERT_EQ(tv.transitions.size(), 3u);
    // This list holds positions in transitions, not copies: 2 is the third and last of the three.
    // A change to the order of transitions must therefore keep these numbers in step.
    EXPECT_EQ(tv.anyStateTransitions, (std::vector<std::size_t>{2}));
    EXPECT_TRUE(tv.transitions[1].hasExitTime) << "writing exitTime turns it on";

    const AnimatorController& gauge = *library->Find("gauge");
    EXPECT_FLOAT_EQ(gauge.parameters[*gauge.FindParameter("heat")].defaultFloat, 0.5f);
    // Gauge shows the default for a controller whose file names no entry; the order in which
    // states are written therefore matters and must survive the reading.
    EXPECT_EQ(gauge.states[gauge.entry].name, "Low") << "the first state written is the entry";
}

// The strings are held by value because many bodies are temporaries returned by With, Transitions
// and Condition, and a bare pointer to them would dangle once the table was built. The three file
// bodies stand in the order bad controller file, earlier controller file, bad template file, so a
// case with only a template starts with two empty strings after its description.
struct BadCase {
    std::string what;
    std::string animations;  // animations/bad.json; empty for none
    std::string earlier;     // animations/a.json, read before bad.json; empty for none
    std::string templates;   // templates/bad.json; empty for none
    std::string expected;    // a piece of the message: key, value and reason
};

// GoogleTest finds this overload by the type of its argument and uses it to show the parameter of
// a case. It must stay in the same namespace as BadCase to be found.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

// A controller "c" with a parameter of each type and two states, to hang one fault on.
std::string With(const std::string& extra) {
    // The extra text lands after the comma that follows states, so it must be one or more complete
    // members without a comma at the end; an empty string would leave invalid JSON. The two
    // closing braces end c and the outer object. For the entry case the result has the members
    // parameters, states and entry, and only the entry names something that does not exist.
    return R"({"c": {"parameters": {"on": "bool", "n": "int", "f": "float", "t": "trigger"},)"
           R"( "states": {"A": {}, "B": {}}, )" +
           extra + "}}";
}
std::string Transitions(const std::string& list) {
    // The list is the inside of the array: one object, or several parted by commas. Messages count
    // from 0, so the case with three transitions, whose last one tests isOff, expects
    // c.transitions[2].conditions[0].
    return With(R"("transitions": [)" + list + "]");
}
std::string Condition(const std::string& condition) {
    // With one transition holding one condition, a fault here is reported under
    // c.transitions[0].conditions[0]. The states A and B exist, so the condition is the only thing
    // that can be wrong. It may use the parameters on, n, f and t, which are a bool, an int, a
    // float and a trigger.
    return Transitions(R"({"from": "A", "to": "B", "conditions": [)" + condition + "]}");
}

class BadControllers : public ::testing::TestWithParam<BadCase> {};

// Each case has its own scratch folder, so files of one cannot disturb another. An empty body
// means that the file is not written at all, which differs from writing an empty file, as that
// would be malformed JSON.
TEST_P(BadControllers, FailWithFileKeyAndValue) {
    const BadCase& c = GetParam();
    testing_support::ScratchAssets folder;
    if (!c.animations.empty()) folder.Write("animations/bad.json", c.animations);
    // The name a.json sorts before bad.json, so the second definition of c is the one in bad.json,
    // and the check on the file name below holds for this case too.
    if (!c.earlier.empty()) folder.Write("animations/a.json", c.earlier);
    if (!c.templates.empty()) folder.Write("templates/bad.json", c.templates);
    std::string msg = folder.Load();
    ASSERT_FALSE(msg.empty()) << "loaded without complaint: " << c.what;
    // This holds for cases with only a template as well, since the faulty file is called bad.json
    // in both folders.
    EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
}

// In the expected text (missing) stands for a key that was not written, and an empty value for a
// name defined twice. The condition cases show how the type of a parameter decides what may be
// written: a bool takes true or false and is tested with equals, an int needs a whole number, a
// float is tested with greater or less and must name its mode, and a trigger takes no value. A
// bool may leave out its mode: the case with the value 1 gets as far as the check of the value.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllers,
    ::testing::Values(
        BadCase{"malformed JSON", "{", "", "", "not valid JSON"},
        BadCase{"not an object", "[]", "", "", "expected an object of controller name"},
        BadCase{"unknown key", R"({"c": {"states": {"A": {}}, "stats": 1}})", "", "",
                "c.stats: 1: unknown key"},
        BadCase{"no states", R"({"c": {}})", "", "",
                "c.states: (missing): a controller needs its states"},
        BadCase{"empty states", R"({"c": {"states": {}}})", "", "",
                "c.states: {}: expected an object of state name to state"},
        BadCase{"controller twice in a file",
                R"({"c": {"states": {"A": {}}}, "c": {"states": {"B": {}}}})", "", "",
                "c: : controller defined twice"},
        BadCase{"controller twice in two files", R"({"c": {"states": {"A": {}}}})",
                R"({"c": {"states": {"A": {}}}})", "", "c: : controller defined twice (also in"},
        BadCase{"state twice", R"({"c": {"states": {"A": {}, "A": {"length": 2}}}})", "", "",
                "c.states.A: : written twice in one object"},
        BadCase{"state named Any State", R"({"c": {"states": {"Any State": {}}}})", "", "",
                "c.states.Any State: {}: \"Any State\" is not a state"},
        BadCase{"unknown parameter type",
                R"({"c": {"parameters": {"p": "string"}, "states": {"A": {}}}})", "", "",
                "c.parameters.p: \"string\": expected \"bool\", \"int\""},
        BadCase{
            "default of the wrong type",
            R"({"c": {"parameters": {"p": {"type": "int", "default": 1.5}}, "states": {"A": {}}}})",
            "", "", "c.parameters.p.default: 1.5: expected a whole number"},
        BadCase{
            "trigger default",
            R"({"c": {"parameters": {"p": {"type": "trigger", "default": true}}, "states": {"A": {}}}})",
            "", "", "c.parameters.p.default: true: a trigger has no default"},
        BadCase{"negative length", R"({"c": {"states": {"A": {"length": -1}}}})", "", "",
                "c.states.A.length: -1: expected a length in seconds, above 0"},
        BadCase{"zero length", R"({"c": {"states": {"A": {"length": 0}}}})", "", "",
                "c.states.A.length: 0: expected a length in seconds, above 0"},
        BadCase{"empty frame name", R"({"c": {"states": {"A": {"frames": ["a", ""]}}}})", "", "",
                "c.states.A.frames[1]: \"\": expected a sprite name"},
        BadCase{"a frame that names no sprite",
                R"({"c": {"states": {"A": {"frames": ["nosuchsprite"]}}}})", "", "",
                "c.states.A.frames[0]: \"nosuchsprite\": no sprite by that name"},
        BadCase{"frames not a list", R"({"c": {"states": {"A": {"frames": "a"}}}})", "", "",
                "c.states.A.frames: \"a\": expected a list of sprites"},
        BadCase{"negative speed", R"({"c": {"states": {"A": {"speed": -2}}}})", "", "",
                "c.states.A.speed: -2: expected a speed of 0 or more"},
        BadCase{
            "event after the end",
            R"({"c": {"states": {"A": {"length": 0.5, "events": [{"time": 0.6, "operation": "X"}]}}}})",
            "", "", "c.states.A.events[0].time: 0.6: expected seconds from 0"},
        BadCase{"event without operation", R"({"c": {"states": {"A": {"events": [{"time": 0}]}}}})",
                "", "", "c.states.A.events[0].operation: (missing): an event needs an operation"},
        BadCase{"unknown entry", With(R"("entry": "Nowhere")"), "", "",
                "c.entry: \"Nowhere\": no state by that name"},
        BadCase{"unknown to", Transitions(R"({"from": "A", "to": "Nowhere"})"), "", "",
                "c.transitions[0].to: \"Nowhere\": no state by that name"},
        BadCase{"unknown from", Transitions(R"({"from": "Nowhere", "to": "A"})"), "", "",
                "c.transitions[0].from: \"Nowhere\": no state by that name"},
        BadCase{"to Any State", Transitions(R"({"from": "A", "to": "Any State"})"), "", "",
                "c.transitions[0].to: \"Any State\": no state by that name"},
        BadCase{"unknown parameter",
                Transitions(R"({"from": "A", "to": "B"}, {"from": "B", "to": "A", "exitTime": 1},
                              {"from": "A", "to": "B", "conditions": [{"parameter": "isOff", "value": true}]})"),
                "", "",
                "c.transitions[2].conditions[0].parameter: \"isOff\": no parameter by that name"},
        BadCase{"bool tested as greater",
                Condition(R"({"parameter": "on", "mode": "greater", "value": true})"), "", "",
                "c.transitions[0].conditions[0].mode: \"greater\": a bool parameter is tested with "
                "\"equals\""},
        BadCase{"float tested as equal",
                Condition(R"({"parameter": "f", "mode": "equals", "value": 1})"), "", "",
                "a float parameter is tested with \"greater\", \"less\""},
        BadCase{"float without mode", Condition(R"({"parameter": "f", "value": 1})"), "", "",
                "c.transitions[0].conditions[0].mode: (missing)"},
        BadCase{"trigger tested as equal", Condition(R"({"parameter": "t", "mode": "equals"})"), "",
                "", "a trigger parameter is tested with \"set\""},
        BadCase{"bool compared with a number", Condition(R"({"parameter": "on", "value": 1})"), "",
                "", "c.transitions[0].conditions[0].value: 1: expected true or false"},
        BadCase{"int compared with a fraction",
                Condition(R"({"parameter": "n", "mode": "less", "value": 2.5})"), "", "",
                "c.transitions[0].conditions[0].value: 2.5: expected a whole number"},
        BadCase{"trigger with a value", Condition(R"({"parameter": "t", "value": true})"), "", "",
                "a trigger condition takes no value"},
        BadCase{"bool without a value", Condition(R"({"parameter": "on"})"), "", "",
                "c.transitions[0].conditions[0].value: (missing): a bool condition needs a value"},
        BadCase{"unknown condition key",
                Condition(R"({"parameter": "on", "value": true, "negate": true})"), "", "",
                "c.transitions[0].conditions[0].negate: true: unknown key"},
        BadCase{"blend duration", Transitions(R"({"from": "A", "to": "B", "duration": 0.25})"), "",
                "", "c.transitions[0].duration: 0.25: switches are instant"},
        BadCase{"negative exit time", Transitions(R"({"from": "A", "to": "B", "exitTime": -1})"),
                "", "", "c.transitions[0].exitTime: -1: expected a normalised time"},
        BadCase{"exit time switched off",
                Transitions(R"({"from": "A", "to": "B", "hasExitTime": false, "exitTime": 0.5})"),
                "", "", "c.transitions[0].exitTime: 0.5: an exit time needs \"hasExitTime\": true"},
        BadCase{"self transition outside Any State",
                Transitions(R"({"from": "A", "to": "B", "canTransitionToSelf": true})"), "", "",
                "c.transitions[0].canTransitionToSelf: true: only a transition from"},
        BadCase{"Any State taken every frame", Transitions(R"({"from": "Any State", "to": "B"})"),
                "", "",
                "c.transitions[0]: {\"from\":\"Any State\",\"to\":\"B\"}: a "
                "transition from \"Any State\" needs a condition"},
        BadCase{"template names no controller", "", "",
                R"({"T": {"components": {"Animator": {"controller": "ghost"}}}})",
                "T.components.Animator.controller: \"ghost\": no animator controller by that name"},
        BadCase{
            "controller not a name", "", "",
            R"({"T": {"components": {"Animator": {"controller": 3}}}})",
            "T.components.Animator.controller: 3: expected the name of an animator controller"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // Turns a description into a legal test name, so "no states" becomes no_states. A new case
        // needs a description that stays different from the others after this change, since
        // GoogleTest refuses duplicate names.
        std::string n;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can have for characters outside ASCII.
        for (char ch : info.param.what)
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
