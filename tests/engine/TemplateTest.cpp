/*
 * Checks how JSON templates become objects, how faulty data is refused and how field overrides
 * change what is made. The good cases build objects from the shared test assets and read the
 * values back from their Probe components. The faulty ones write a file into a scratch folder,
 * load it and look for the file name, the key and the reason in the returned message. An empty
 * message means the load succeeded.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/World.h"
#include "support/Probe.h"
#include "support/ScratchAssets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Probe;

namespace {

// A template is found with or without the Prefabs prefix: Door2 is made with it and Door3 without.
// Door1 to Door6 come from numbered variants, and the abstract base they could share fields
// through is not itself on offer.
TEST(Templates, InheritanceVariantsAndChildren) {
    const Assets& assets = testing_support::EngineTestAssets();
    World world(assets);
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(assets.templates.Has("Prefabs\\Door" + std::to_string(n))) << n;
    EXPECT_FALSE(assets.templates.Has("Door7"));
    EXPECT_FALSE(assets.templates.Has("BaseDoor")) << "an abstract template cannot be made";

    GameObject* d2 = world.Instantiate("Prefabs\\Door2", {3, 4});
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->name, "Door2(Clone)");
    EXPECT_EQ(d2->tag, "Door");
    EXPECT_EQ(d2->Position(), Vec3(3, 4));
    Probe* p = d2->GetComponent<Probe>();
    EXPECT_EQ(p->count, 7) << "inherited";
    EXPECT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "door 2") << "the variant number fills {n}";
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2}));

    GameObject* d3 = world.Instantiate("Door3");
    // A variant can replace inherited values: Door3 has its own tag and count, where Door2 shows
    // Door and 7.
    EXPECT_EQ(d3->tag, "Player");
    EXPECT_EQ(d3->GetComponent<Probe>()->count, 33);

    GameObject* thing = world.Instantiate("Thing");
    EXPECT_EQ(thing->layer, 8);
    EXPECT_EQ(thing->GetComponent<Probe>()->words.text, "a,b,c\n");
    ASSERT_EQ(thing->Children().size(), 2u);
    EXPECT_EQ(thing->FindChild("Inner")->GetComponent<Probe>()->count, 1);
    EXPECT_FALSE(thing->FindChild("Hidden")->ActiveSelf());

    Probe* s = world.Instantiate("Spawner")->GetComponent<Probe>();
    EXPECT_EQ(s->spawn.name, "Door2");
    // The alpha byte 128 is scaled to the range 0 to 1, giving about 0.502, hence the comparison
    // with a tolerance.
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s->where, Vec3(1, 2, 0));
    // A mask has one bit for each layer number, so layers 8 and 0 together give 256 + 1 = 257.
    EXPECT_EQ(s->mask.value, (1u << 8) | 1u);

    LogCapture log;
    EXPECT_EQ(world.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("no template Nope"));
}

TEST(Templates, ComponentsAreWholeBeforeTheirCreationStep) {
    // Awake already sees every field value and every child of the template.
    World world(testing_support::EngineTestAssets());
    Probe* p = world.Instantiate("Thing")->GetComponent<Probe>();
    EXPECT_EQ(p->countAtAwake, 3);
    EXPECT_EQ(p->childrenAtAwake, 2);
}

// The fields are bare pointers that own nothing, so the text behind them must live as long as the
// tests run. Literals do, and the long generated texts are kept in static strings for that reason.
// In a message the parts stand as key path, value and reason; where the value cannot be shown its
// place is empty, which gives two colons in a row.
struct BadCase {
    const char* what;
    const char* templates;  // the body of templates/bad.json
    const char* expected;   // a piece of the message: key, value and reason
};

class BadTemplates : public ::testing::TestWithParam<BadCase> {};

// Children nested far deeper than any room needs, and a field of arrays deeper still: either
// would exhaust the stack of a loader that walks them.
const std::string& DeepChildren() {
    // Static, so that the text is built once and the c_str() pointer stored in the table stays
    // valid. Each round opens two objects, children and C inside its parent, and adds the two
    // matching braces to close. One round would give {"T": {"children": {"C": {}}}}; ten thousand
    // rounds give 20000 further levels.
    static const std::string text = [] {
        std::string open, close;
        for (int i = 0; i < 10000; ++i) {
            open += R"({"children": {"C": )";
            close += "}}";
        }
        return R"({"T": )" + open + "{}" + close + "}";
    }();
    return text;
}
const std::string& DeepArrays() {
    // The four braces at the end close Probe, components, T and the outer object, so the text is
    // well formed and depth is its only fault.
    static const std::string text = R"({"T": {"components": {"Probe": {"numbers": )" +
                                    std::string(100000, '[') + std::string(100000, ']') + "}}}}";
    return text;
}

TEST_P(BadTemplates, FailWithFileKeyAndValue) {
    // Without this the Probe cases would fail as an unknown component before their own fault was
    // reached.
    testing_support::RegisterTestComponents();
    testing_support::ScratchAssets folder;
    folder.Write("templates/bad.json", GetParam().templates);
    std::string msg = folder.Load();
    ASSERT_FALSE(msg.empty()) << "loaded without complaint: " << GetParam().what;
    EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
    // Looking for a piece of the message leaves its wording free elsewhere, while the key path and
    // value in the piece still pin down the place of the fault.
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
}

// The variant limits guard against integer trouble. 2147483647 is the largest 32-bit int, so a
// counter of that type could not step past it to end a loop. 4294967296 is 2 to the power 32,
// which cut down to 32 bits becomes 0 and would make [0, 4294967296] look like [0, 0]. Likewise
// 1e400 is beyond the range of a double, so the number has no value to show and the message leaves
// it empty.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTemplates,
    ::testing::Values(
        BadCase{"malformed JSON", "{", "not valid JSON"},
        BadCase{"a key twice", R"({"T": {"tag": "Floor"}, "T": {}})",
                "T: : this key is written twice"},
        BadCase{"a field twice", R"({"T": {"components": {"Probe": {"count": 1, "count": 2}}}})",
                "count: : this key is written twice"},
        BadCase{"unknown component", R"({"T": {"components": {"Nobody": {}}}})",
                "T.components.Nobody: \"Nobody\": unknown component type"},
        BadCase{"unknown field", R"({"T": {"components": {"Probe": {"cuont": 1}}}})",
                "T.components.Probe.cuont: 1: unknown field of Probe"},
        BadCase{"wrong type", R"({"T": {"components": {"Probe": {"count": "three"}}}})",
                "T.components.Probe.count: \"three\": expected a whole number"},
        BadCase{"float for int", R"({"T": {"components": {"Probe": {"count": 1.5}}}})",
                "expected a whole number"},
        BadCase{"unknown tag", R"({"T": {"tag": "Plyer"}})", "T.tag: \"Plyer\": unknown tag"},
        BadCase{"unknown layer", R"({"T": {"layer": "Walls"}})",
                "T.layer: \"Walls\": unknown layer"},
        BadCase{"unknown key", R"({"T": {"colour": 1}})", "T.colour: 1: unknown key"},
        BadCase{"abstract not a flag", R"({"T": {"abstract": [0, 2]}})",
                "T.abstract: [0,2]: expected true or false"},
        BadCase{"missing base", R"({"T": {"base": "Ghost"}})",
                "T.base: \"Ghost\": no template by that name"},
        BadCase{"circular bases", R"({"A": {"base": "B"}, "B": {"base": "A"}})", "in a circle"},
        BadCase{"template reference",
                R"({"T": {"components": {"Probe": {"spawn": "Prefabs\\Nothing"}}}})",
                "T.components.Probe.spawn: \"Nothing\": no template by that name"},
        BadCase{"unknown layer in a mask",
                R"({"T": {"components": {"Probe": {"mask": ["Walls"]}}}})",
                "T.components.Probe.mask: \"Walls\": unknown layer"},
        BadCase{"bad colour", R"({"T": {"components": {"Probe": {"tint": "#12"}}}})",
                "expected a colour"},
        BadCase{"bad list item", R"({"T": {"components": {"Probe": {"numbers": [1, "x"]}}}})",
                "T.components.Probe.numbers[1]: \"x\""},
        BadCase{"bad variants", R"({"T": {"variants": [3, 1]}})", "T.variants: [3,1]"},
        BadCase{"variants at the integer limit", R"({"T": {"variants": [2147483600, 2147483647]}})",
                "T.variants: [2147483600,2147483647]"},
        BadCase{"variants past the integer limit", R"({"T": {"variants": [0, 4294967296]}})",
                "T.variants: [0,4294967296]"},
        BadCase{"negative variants", R"({"T": {"variants": [-3, -1]}})", "T.variants"},
        BadCase{"a number too large for any type",
                R"({"T": {"components": {"Probe": {"count": 1e400}}}})",
                "T.components.Probe.count: : cannot be read"},
        BadCase{"children nested without end", DeepChildren().c_str(), "nested deeper than"},
        BadCase{"arrays nested without end", DeepArrays().c_str(),
                "T.components.Probe.numbers: : nested deeper than"},
        BadCase{"variant out of range", R"({"T": {"variants": [1, 2], "variant": {"5": {}}}})",
                "T.variant.5"},
        BadCase{"text outside the folder",
                R"({"T": {"components": {"Probe": {"words": "../secret"}}}})",
                "expected a file name inside text/"},
        BadCase{"bad child", R"({"T": {"children": {"C": {"layer": 3}}}})",
                "T.children.C.layer: 3: unknown layer"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "a key
        // twice" becomes a_key_twice. Names must also be unique: two descriptions that differ only
        // in punctuation would clash.
        std::string n;
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(Templates, BadProjectFileNamesItsKey) {
    testing_support::ScratchAssets folder;
    folder.Write("project.json", R"({"tags": [], "layers": {"40": "Far"}, "sortingLayers": []})");
    std::string msg = folder.Load();
    EXPECT_NE(msg.find("layers.40: \"Far\": layer numbers run from 0 to 31"), std::string::npos)
        << msg;

    // The same file is written again with an empty layers object, so the earlier fault is gone.
    // Now the name Jumpscare is at fault, as the only sorting layer listed is Floor.
    folder.Write("project.json", R"({"tags": [], "layers": {}, "sortingLayers": ["Floor"],
                                     "aboveTheDarkness": "Jumpscare"})");
    msg = folder.Load();
    EXPECT_NE(msg.find("aboveTheDarkness: \"Jumpscare\": expected the name of one of the "
                       "sortingLayers"),
              std::string::npos)
        << msg;
}

}  // namespace

namespace {

TEST(FieldOverrides, ApplyToEveryComponentOfTheTypeMadeFromData) {
    World world(testing_support::EngineTestAssets());
    std::string error;
    // Overrides are added before Instantiate because they act while components are filled from
    // data. They reach children too: Inner would otherwise have a count of 1.
    ASSERT_TRUE(world.AddFieldOverride("Probe.count=42", &error)) << error;
    // What follows the equals sign is taken as plain text, with no JSON quotes needed even when it
    // contains a space.
    ASSERT_TRUE(world.AddFieldOverride("Probe.label=plain words", &error)) << error;
    GameObject* thing = world.Instantiate("Thing");
    EXPECT_EQ(thing->GetComponent<Probe>()->count, 42);
    EXPECT_EQ(thing->GetComponent<Probe>()->label, "plain words");
    EXPECT_EQ(thing->FindChild("Inner")->GetComponent<Probe>()->count, 42);

    struct Bad {
        const char* assignment;
        const char* message;
    };
    // One case for each way to fail: no equals sign, an unknown component, an unknown field and a
    // value the field's type refuses. The last shows that the value is checked when the override
    // is added, before any object is made.
    for (const Bad& b : {Bad{"Probe.count", "expected Component.field=value"},
                         Bad{"Nobody.count=1", "unknown component Nobody"},
                         Bad{"Probe.nothing=1", "Probe has no field nothing"},
                         Bad{"Probe.count=many", "\"many\": expected a whole number"}}) {
        EXPECT_FALSE(world.AddFieldOverride(b.assignment, &error)) << b.assignment;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

}  // namespace
