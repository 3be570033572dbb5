/*
 * Turns JSON files of recipes into a map of named clips. The loaders gather pairs of path and
 * contents for Build, which parses them all before it links any, so a sound may name one defined
 * later or in another file. Build then links and measures the sounds depth first and stores clips
 * that know their sample count and carry a function to synthesise themselves. The bulk methods
 * walk that map on several threads with plain pointers to its clips, so the library must not be
 * reloaded while they run.
 */
#include "engine/audio/SoundLibrary.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/audio/RecipeParser.h"
#include "engine/audio/Synth.h"

namespace engine {
namespace {

// The state marks how far the depth-first build has come: meeting a Building sound again means a
// loop, meeting a Built one means its clip is ready.
struct Pending {
    std::shared_ptr<synth::Recipe> recipe;
    enum class State { Waiting, Building, Built } state = State::Waiting;
};

using PendingMap = std::map<std::string, Pending, std::less<>>;

// Clip layers can sit inside groups and inside the instrument of a notes layer, so both are
// searched. Layers are passed by reference because Build writes the clip pointer into them.
void ForEachClipLayer(synth::Layer& l, const std::function<void(synth::Layer&)>& f) {
    if (l.kind == synth::Layer::Kind::Clip) f(l);
    for (auto& child : l.layers) ForEachClipLayer(child, f);
    if (l.instrument) ForEachClipLayer(*l.instrument, f);
}

}  // namespace

void SoundLibrary::Load(const Assets& assets, LoadContext& /*ctx*/) {
    std::string dir = assets.PathOf("sounds");
    std::error_code ec;
    // A missing folder empties the library here, while the same folder given straight to
    // LoadDirectory is an error.
    if (!std::filesystem::is_directory(dir, ec)) {
        clips_.clear();
        return;
    }
    LoadDirectory(dir);
}

void SoundLibrary::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw DataError(dir, "(directory)", "", "sound folder not found");
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            paths.push_back(it->path().string());
    }
    // Directory iteration has no fixed order; sorting makes the file named in a "defined twice"
    // error the same on every machine.
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, Json>> files;
    for (const auto& p : paths) files.emplace_back(p, ReadJsonFile(p));
    Build(files);
}

void SoundLibrary::LoadJson(const Json& body, const std::string& file) {
    Build({{file, body}});
}

void SoundLibrary::Build(const std::vector<std::pair<std::string, Json>>& files) {
    // The old clips go first and the new ones are moved in at the very end, so a recipe error
    // leaves an empty library, not a half-filled one.
    clips_.clear();
    PendingMap pending;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> built;
    for (const auto& [file, body] : files) {
        if (!body.is_object())
            throw DataError(file, "(file)", Describe(body), "expected an object of sounds");
        for (auto& [name, recipe] : body.items()) {
            if (name.empty()) throw DataError(file, "\"\"", "", "a sound needs a name");
            if (auto it = pending.find(name); it != pending.end())
                throw DataError(file, name, "",
                                "sound defined twice (also in " + it->second.recipe->file + ")");
            pending[name].recipe =
                std::make_shared<synth::Recipe>(synth::ParseRecipe(name, recipe, file));
        }
    }

    // Sounds that play other sounds are built after them; a sound that plays itself, however
    // roundabout, is refused.
    std::function<void(const std::string&, std::vector<std::string>&)> build =
        [&](const std::string& name, std::vector<std::string>& chain) {
            // The lookup needs no check: names come from the map itself or were found in it just
            // before the recursive call. The reference stays good through the recursion because
            // nothing is added to the map by now.
            Pending& p = pending.find(name)->second;
            if (p.state == Pending::State::Built) return;
            p.state = Pending::State::Building;
            chain.push_back(name);
            synth::Recipe& r = *p.recipe;
            for (auto& layer : r.layers) {
                ForEachClipLayer(layer, [&](synth::Layer& l) {
                    auto it = pending.find(l.sound);
                    if (it == pending.end())
                        throw DataError(r.file, l.key + ".sound", "\"" + l.sound + "\"",
                                        "no sound by that name");
                    // If a plays b and b plays a, building a reaches b with the chain [a, b],
                    // finds a still Building and reports "a -> b -> a".
                    if (it->second.state == Pending::State::Building) {
                        std::string loop;
                        for (const auto& n : chain) loop += n + " -> ";
                        throw DataError(r.file, l.key + ".sound", "\"" + l.sound + "\"",
                                        "a sound cannot play itself (" + loop + l.sound + ")");
                    }
                    build(l.sound, chain);
                    l.clip = built.at(l.sound);
                });
            }
            // Measuring has to wait until the clip pointers are set, since the length of a clip
            // layer comes from the clip it plays.
            std::size_t samples = synth::MeasureRecipe(r);
            std::shared_ptr<const synth::Recipe> recipe = p.recipe;
            // The function shares ownership of the recipe, which outlives the pending map that
            // way. The recipe in turn keeps the clips it plays alive, and as loops are refused
            // these pointers never form a cycle.
            built[name] = std::make_shared<const AudioClip>(
                name, samples, [recipe] { return synth::Synthesize(*recipe); });
            p.state = Pending::State::Built;
            chain.pop_back();
        };
    for (auto& [name, p] : pending) {
        std::vector<std::string> chain;
        build(name, chain);
    }
    clips_ = std::move(built);
}

std::shared_ptr<const AudioClip> SoundLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, c] : clips_) out.push_back(n);
    return out;
}

void SoundLibrary::SynthesizeAll() const {
    ForEachClipOnThreads([](const AudioClip& clip) { clip.Samples(); });
}

void SoundLibrary::MakeAllPcm16() const {
    ForEachClipOnThreads([](const AudioClip& clip) { clip.MakePcm16(); });
#ifdef __GLIBC__
    // The float buffers of the synthesis were freed between the kept 16-bit clips, in the
    // helper threads' own heaps, which glibc gives back to the system only from their tops:
    // without this, tens of megabytes of freed samples stay resident for the whole game.
    malloc_trim(0);
#endif
}

void SoundLibrary::ForEachClipOnThreads(void (*make)(const AudioClip&)) const {
    std::vector<const AudioClip*> all;
    for (const auto& [n, c] : clips_) all.push_back(c.get());
    // The shared counter hands out indices one at a time, so no clip is taken twice and a thread
    // that drew short clips simply takes more.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < all.size(); i = next++) make(*all[i]);
    };
    // A few threads, not one a core: this runs beside the first scene's start, which must not
    // wait for a core, and each thread's synthesis holds its own large buffers (and its own
    // allocator arena) at once.
    unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, MAX_SYNTH_THREADS);
    // The calling thread is a worker too, so the pool starts at 1: 8 cores give 4, clamped to 3,
    // hence two helpers; an unknown core count of 0 gives 1 and no helper.
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < all.size(); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

}  // namespace engine
