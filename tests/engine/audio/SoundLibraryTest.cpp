// The sound library as data: bad recipes and the fields that name sounds fail at load with the
// file, the key path and the value; good ones resolve to shared clips.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "support/ScratchAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Feeds sound recipes and templates to the loader as text and checks the error message, or the
// clips that come out. The table of bad recipes is run by one parameterised test, which writes the
// text to a scratch folder, loads it and looks for the file name and an expected piece in the
// message. An empty message from the load stands for success. The later tests cover names shared
// between files, sound fields in templates, lists of sounds and the examples in the audio README.
// Expected texts are matched by their wording, so a change to a loader message has to be made here
// too.
struct BadCase {
    const char* what;
    std::string sounds;    // the body of sounds/bad.json
    std::string expected;  // a piece of the message: key, value and reason
};

class BadRecipes : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecipes, FailWithFileKeyAndValue) {
    testing_support::ScratchAssets folder;
    // The file name is fixed because the test looks for it in the message.
    folder.Write("sounds/bad.json", GetParam().sounds);
    Assets assets;
    std::string msg = folder.Load(assets);
    // The test stops here if the bad recipe loaded, as the searches below would just repeat that
    // failure.
    ASSERT_FALSE(msg.empty()) << "loaded without complaint: " << GetParam().what;
    EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
}

// Builds a recipe with a tone inside the given number of nested layer groups. The sound's own list
// of layers comes on top of them: depth 0 gives a plain sound, and depth 1 gives a sound whose
// single layer holds a list with the tone.
std::string Nested(int depth) {
    std::string s = R"({"wave": "sine", "freq": 440, "duration": 0.1})";
    for (int i = 0; i < depth; ++i) s = R"({"layers": [)" + s + "]}";
    return R"({"s": {"layers": [)" + s + "]}}";
}

// Builds one sound with n equal layers side by side. The table asks for 65, one more than a list
// may hold.
std::string ManyLayers(int n) {
    std::string s = R"({"s": {"layers": [)";
    for (int i = 0; i < n; ++i)
        s += std::string(i ? "," : "") + R"({"wave": "sine", "freq": 440, "duration": 0.1})";
    return s + "]}}";
}

// A complete, valid layer. Bad recipes built around it fail for the fault they are meant to show
// and not for a missing key.
const std::string SINE = R"({"wave": "sine", "freq": 440, "duration": 0.1})";

// Expected pieces hold the key path, the value as the loader prints it and the start of the
// reason. Two limits on length need care. With 300 repeats one second apart the last starts at 299
// s, past the 120 s a sound may last. With 400 repeats of 10 s every 0.1 s the sound would end
// near 50 s, which is within that limit, but the synthesis adds up to 400 * 10 = 4000 s, printed
// as 4e+03, so the limit on work is what stops it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRecipes,
    ::testing::Values(
        BadCase{"malformed JSON", "{", "not valid JSON"},
        BadCase{"not a map of sounds", "[]", "expected an object of sounds"},
        BadCase{"unknown key", R"({"s": {"layers": [)" + SINE + R"(], "lenght": 1}})",
                "s.lenght: 1: unknown key; expected one of: layers, length"},
        BadCase{"no layers", R"({"s": {}})", "s.layers: (missing): a sound needs at least one"},
        BadCase{"two kinds in a layer", R"({"s": {"layers": [{"wave": "sine", "sound": "x"}]}})",
                "s.layers[0]: {\"wave\":\"sine\",\"sound\":\"x\"}: a layer needs exactly one of"},
        BadCase{"unknown wave", R"({"s": {"layers": [{"wave": "sinus", "duration": 1}]}})",
                "s.layers[0].wave: \"sinus\": expected one of: sine, square"},
        BadCase{
            "cutoff out of range",
            R"({"s": {"layers": [)" + SINE +
                R"(, {"wave": "white", "duration": 1, "filter": {"type": "lowpass", "cutoff": 90000}}]}})",
            "s.layers[1].filter.cutoff: 90000: expected a frequency from 1 to 20000 Hz"},
        BadCase{
            "unknown filter type",
            R"({"s": {"layers": [{"wave": "white", "duration": 1, "filter": {"type": "lowpas", "cutoff": 500}}]}})",
            "s.layers[0].filter.type: \"lowpas\": expected one of: lowpass"},
        BadCase{
            "one-pole bandpass",
            R"({"s": {"layers": [{"wave": "white", "duration": 1, "filter": {"type": "bandpass", "cutoff": 500, "poles": 1}}]}})",
            "s.layers[0].filter.poles: 1: a one-pole filter is lowpass or highpass only"},
        BadCase{"bad note name",
                R"({"s": {"layers": [{"wave": "sine", "freq": "H4", "duration": 1}]}})",
                "s.layers[0].freq: \"H4\": expected a note name like A4"},
        BadCase{"tone without duration", R"({"s": {"layers": [{"wave": "sine", "freq": 440}]}})",
                "s.layers[0].duration: (missing): a tone needs a duration"},
        BadCase{"oscillator without pitch",
                R"({"s": {"layers": [{"wave": "saw", "duration": 1}]}})",
                "s.layers[0].freq: (missing): an oscillator needs freq"},
        BadCase{"pitched noise",
                R"({"s": {"layers": [{"wave": "pink", "freq": 300, "duration": 1}]}})",
                "s.layers[0].freq: 300: noise has no pitch"},
        BadCase{"duty on a sine",
                R"({"s": {"layers": [{"wave": "sine", "freq": 300, "duty": 0.3, "duration": 1}]}})",
                "s.layers[0].duty: 0.3: duty is for square waves only"},
        BadCase{"layer too long", R"({"s": {"layers": [{"wave": "white", "duration": 200}]}})",
                "s.layers[0].duration: 200: expected seconds from 0.001 to 120"},
        BadCase{
            "too long through repeats",
            R"({"s": {"layers": [{"wave": "white", "duration": 0.5, "repeat": {"count": 300, "every": 1}}]}})",
            "s: 300 s: a sound may last at most 120 s"},
        BadCase{
            "too much synthesis",
            R"({"s": {"layers": [{"wave": "white", "duration": 10, "repeat": {"count": 400, "every": 0.1}}]}})",
            "s.layers[0]: 4e+03 s of synthesis: too much work"},
        BadCase{"repeat without spacing",
                R"({"s": {"layers": [{"wave": "white", "duration": 1, "repeat": {"count": 3}}]}})",
                "s.layers[0].repeat.every: (missing)"},
        BadCase{"envelope of three",
                R"({"s": {"layers": [{"wave": "white", "duration": 1, "envelope": [0, 0, 1]}]}})",
                "s.layers[0].envelope: [0,0,1]: expected [attack, decay, sustain, release]"},
        BadCase{
            "sustain above one",
            R"({"s": {"layers": [{"wave": "white", "duration": 1, "envelope": {"sustain": 2}}]}})",
            "s.layers[0].envelope.sustain: 2: expected a number from 0 to 1"},
        BadCase{"melody with a bad note",
                R"({"s": {"layers": [{"melody": "A3:1 X9", "instrument": {"wave": "sine"}}]}})",
                "s.layers[0].melody: \"A3:1 X9\": note 2 \"X9\": \"X9\" is not a note name"},
        BadCase{"notes without instrument", R"({"s": {"layers": [{"notes": [["A3", 0, 1]]}]}})",
                "s.layers[0].instrument: (missing)"},
        BadCase{"bad note entry",
                R"({"s": {"layers": [{"notes": [["A3", 0]], "instrument": {"wave": "sine"}}]}})",
                "s.layers[0].notes[0]: [\"A3\",0]: expected [pitch, at, length]"},
        BadCase{
            "instrument playing notes",
            R"({"s": {"layers": [{"melody": "A3", "instrument": {"melody": "C4", "instrument": {"wave": "sine"}}}]}})",
            "s.layers[0].instrument: {"},
        BadCase{"unknown sound", R"({"s": {"layers": [{"sound": "ghost"}]}})",
                "s.layers[0].sound: \"ghost\": no sound by that name"},
        BadCase{
            "a sound playing itself",
            R"({"a": {"layers": [{"sound": "b"}]}, "b": {"layers": [{"layers": [{"sound": "a"}]}]}})",
            "a sound cannot play itself (a -> b -> a)"},
        BadCase{"peak above the ceiling", R"({"s": {"peak": 1, "layers": [)" + SINE + "]}}",
                "s.peak: 1: expected a number from 0.001 to 0.89"},
        BadCase{
            "echo feeding back fully",
            R"({"s": {"layers": [)" + SINE + R"(], "effects": [{"type": "echo", "feedback": 1}]}})",
            "s.effects[0].feedback: 1: expected a number from 0 to 0.95"},
        BadCase{"unknown effect",
                R"({"s": {"layers": [)" + SINE + R"(], "effects": [{"type": "chorus"}]}})",
                "s.effects[0].type: \"chorus\": expected one of: echo, reverb"},
        BadCase{"loop without length", R"({"s": {"loopCrossfade": 0.1, "layers": [)" + SINE + "]}}",
                "s.loopCrossfade: 0.1: a looping sound needs a length"},
        BadCase{"too many layers", ManyLayers(65), "s.layers: 65: a list here may hold at most 64"},
        BadCase{"nested too deep", Nested(10), "nest more than 8 deep"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest wants names made of letters, digits and underscores, so "malformed JSON"
        // becomes malformed_JSON. Two descriptions that differ just in punctuation would end up
        // with the same name, which is not allowed.
        std::string n;
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(SoundLibrary, ANameDefinedTwiceNamesBothFiles) {
    testing_support::ScratchAssets folder;
    folder.Write("sounds/a.json", R"({"thud": {"layers": [)" + SINE + "]}}");
    folder.Write("sounds/b.json", R"({"thud": {"layers": [)" + SINE + "]}}");
    Assets assets;
    std::string msg = folder.Load(assets);
    // The message is placed at the definition in b.json and points back to the one in a.json, so
    // an author can find both.
    EXPECT_NE(msg.find("b.json: thud"), std::string::npos) << msg;
    EXPECT_NE(msg.find("sound defined twice (also in"), std::string::npos) << msg;
    EXPECT_NE(msg.find("a.json)"), std::string::npos) << msg;
}

TEST(SoundLibrary, SoundsPlayOtherSoundsAcrossFiles) {
    testing_support::ScratchAssets folder;
    folder.Write(
        "sounds/a.json",
        R"({"walk": {"layers": [{"sound": "step", "repeat": {"count": 2, "every": 0.5}}]}})");
    // The sound that walk plays is defined in another file, so the reference has to be resolved
    // across the folder.
    folder.Write("sounds/b.json", R"({"step": {"layers": [)" + SINE + "]}}");
    Assets assets;
    ASSERT_EQ(folder.Load(assets), "");
    auto walk = assets.Library<SoundLibrary>()->Find("walk");
    ASSERT_NE(walk, nullptr);
    // The second step starts at 0.5 s and lasts 0.1 s plus 0.01 s of release, which makes 0.61 s.
    EXPECT_NEAR(walk->Length(), 0.5 + 0.11, 1e-4) << "a second step, and its 0.1 s and release";
}

TEST(SoundLibrary, TemplatesNameSoundsAndTheNamesAreChecked) {
    testing_support::ScratchAssets folder;
    folder.Write("sounds/s.json", R"({"creak": {"layers": [)" + SINE + "]}}");
    // A template can name a sound from the sounds folder, so the two files are loaded together as
    // one set of assets.
    folder.Write("templates/t.json", R"({"Door": {"components": {"AudioSource":
        {"clip": "creak", "volume": 0.5, "pitch": 1.2, "loop": true, "mute": false}}}})");
    Assets assets;
    ASSERT_EQ(folder.Load(assets), "");
    World world(assets);
    auto* s = world.Instantiate("Door")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip.name, "creak");
    // Comparing pointers and not contents shows that the component refers to the library's own
    // clip.
    EXPECT_EQ(s->clip.Get(), assets.Library<SoundLibrary>()->Find("creak").get())
        << "resolved when the data loaded; every door shares the one clip";
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->pitch, 1.2f);
    EXPECT_TRUE(s->loop);
}

TEST(SoundLibrary, BadSoundFieldsInTemplates) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The cases cover a name that does not exist, a value of the wrong type, and numbers outside
    // the range of their field. The expected text may be a shorter piece of the message where the
    // full path adds nothing.
    for (const Case& c : {
             Case{R"({"clip": "nope"})",
                  "Door.components.AudioSource.clip: \"nope\": no sound by that name"},
             Case{R"({"clip": 3})", "expected the name of a sound"},
             Case{R"({"volume": 1.5})",
                  "Door.components.AudioSource.volume: 1.5: expected a number from 0 to 1"},
             Case{R"({"pitch": 0})", "pitch: 0: expected a number from 0.05 to 3"},
         }) {
        // A new folder and new assets for each case keep the files and errors of one from reaching
        // the next.
        testing_support::ScratchAssets folder;
        // The valid sound is there so that the library is not empty and the fault lies in the
        // template alone.
        folder.Write("sounds/s.json", R"({"creak": {"layers": [)" + SINE + "]}}");
        folder.Write(
            "templates/t.json",
            std::string(R"({"Door": {"components": {"AudioSource": )") + c.component + "}}}");
        Assets assets;
        std::string msg = folder.Load(assets);
        EXPECT_NE(msg.find("t.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
    }
}

TEST(SoundLibrary, AListOfSoundsResolvesEachOne) {
    const Assets& assets = testing_support::EngineTestAssets();
    // The context is filled in by hand in place of a template load. The codec needs the assets to
    // look up names, and the key to say where in the data an error lies.
    LoadContext ctx;
    ctx.file = "inline.json";
    ctx.key = "Ghost.components.Moan.clips";
    ctx.assets = &assets;
    auto clips = FieldCodec<std::vector<AudioClipRef>>::Parse(Json::array({"click", "steps"}), ctx);
    // The size is asserted before the second element is used.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1].Get(), assets.Library<SoundLibrary>()->Find("steps").get());
    EXPECT_EQ(FieldCodec<std::vector<AudioClipRef>>::Name(), "list of sound");
    try {
        // The first element is good and the second is not, so the error has to carry the index of
        // the bad one: [1] is added to the key of the list.
        FieldCodec<std::vector<AudioClipRef>>::Parse(Json::array({"click", 7}), ctx);
        // Reached when Parse accepts the number without throwing.
        FAIL() << "a number is not a sound";
    } catch (const DataError& e) {
        EXPECT_EQ(e.Key(), "Ghost.components.Moan.clips[1]");
    }
}

TEST(SoundLibrary, TheWorkedExamplesOfTheReadmeLoad) {
    // The README's examples are what a sound author copies first; they must stay right.
    std::ifstream in(testing_support::TestDataPath("../../src/engine/audio/README.md"));
    // Without this check a wrong path would give an empty text, and the failure would show up
    // later as a missing list of names.
    ASSERT_TRUE(in) << "README not found";
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str(), body;
    // The closing fence is also the beginning of the opening one, so the search for the end must
    // start after the whole opening fence has been passed.
    const std::string open = "```json\n", close = "```";
    // Walks through the JSON blocks of the text. The position moves past the opening fence, the
    // block is copied up to its closing fence, and the next search starts from there.
    for (auto at = readme.find(open); at != std::string::npos; at = readme.find(open, at)) {
        at += open.size();
        auto end = readme.find(close, at);
        // A block holds the inside of an object, a sound's name and its recipe. Joining the blocks
        // with commas and putting one pair of braces around them below gives a single valid sounds
        // file.
        body += (body.empty() ? "" : ",") + readme.substr(at, end - at);
        at = end;
    }
    // The library is filled directly, without a folder or an Assets object, so the examples may
    // refer to one another but not to the test sounds.
    SoundLibrary lib;
    lib.LoadJson(Json::parse("{" + body + "}"), "README.md");
    // The list is compared whole, so an example added to the README, removed or renamed there has
    // to be changed here as well.
    EXPECT_EQ(lib.Names(),
              (std::vector<std::string>{"footstep", "heartbeat", "music_box", "walk"}));
    EXPECT_DOUBLE_EQ(lib.Find("heartbeat")->Length(), 0.9);
}

}  // namespace
