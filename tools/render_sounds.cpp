// Renders the game's sounds to 16-bit WAV files so they can be heard and measured, and prints
// what each clip costs to make and how loud it is. For tuning recipes by ear and by numbers:
//
//   render_sounds <assets folder> <output folder> [name ...]
//
// With names, only those clips are written (every clip is still timed when none are given).
// Columns: length, peak and RMS in dBFS, "loud" (the loudest 50 ms window, dBFS: what an ear
// hears of a short effect), the seam step of a loop (|last - first| against the largest step
// inside the clip) and the milliseconds its synthesis took on one thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DataError.h"
#include "engine/audio/SoundLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Db(double x) {
    return x > 0 ? 20 * std::log10(x) : -120;
}

void Put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

void Put32(std::ofstream& f, std::uint32_t v) {
    Put16(f, static_cast<std::uint16_t>(v & 0xffff));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const std::vector<float>& s, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto bytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<std::uint32_t>(rate));
    Put32(f, static_cast<std::uint32_t>(rate * 2));
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (float x : s) {
        long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

struct Measure {
    double peak = 0, rms = 0, loud = 0, seam = 0, step = 0;
};

Measure Analyse(const std::vector<float>& s, int rate) {
    Measure m;
    double energy = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        m.peak = std::max(m.peak, static_cast<double>(std::abs(s[i])));
        energy += static_cast<double>(s[i]) * s[i];
        if (i > 0) m.step = std::max(m.step, static_cast<double>(std::abs(s[i] - s[i - 1])));
    }
    if (s.empty()) return m;
    m.rms = std::sqrt(energy / static_cast<double>(s.size()));
    auto window = static_cast<std::size_t>(rate / 20);
    double run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        run += static_cast<double>(s[i]) * s[i];
        if (i >= window) run -= static_cast<double>(s[i - window]) * s[i - window];
        // Silence before the start counts: a click on its own is not a loud 50 ms.
        m.loud = std::max(m.loud, std::sqrt(std::max(0.0, run) / static_cast<double>(window)));
    }
    m.seam = std::abs(s.front() - s.back());
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <assets folder> <output folder> [name ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> only(argv + 3, argv + argc);
    engine::SoundLibrary lib;
    try {
        lib.LoadDirectory(std::string(argv[1]) + "/sounds");
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    std::printf("%-28s %7s %7s %7s %7s %9s %8s\n", "clip", "len s", "peak", "rms", "loud",
                "seam/step", "ms");
    double totalMs = 0, totalSeconds = 0;
    for (const auto& name : lib.Names()) {
        bool wanted = only.empty() || std::find(only.begin(), only.end(), name) != only.end();
        if (!wanted) continue;
        auto clip = lib.Find(name);
        auto t0 = Clock::now();
        const std::vector<float>& s = clip->Samples();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        totalMs += ms;
        totalSeconds += clip->Length();
        Measure m = Analyse(s, clip->SampleRate());
        std::printf("%-28s %7.2f %7.1f %7.1f %7.1f %9.2f %8.1f\n", name.c_str(), clip->Length(),
                    Db(m.peak), Db(m.rms), Db(m.loud), m.step > 0 ? m.seam / m.step : 0, ms);
        std::string path = std::string(argv[2]) + "/" + name + ".wav";
        if (!WriteWav(path, s, clip->SampleRate())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("one thread: %.0f ms for %.1f s of audio\n", totalMs, totalSeconds);
    if (only.empty()) {
        // What start-up pays: a fresh library, every clip at once on the library's threads.
        engine::SoundLibrary fresh;
        fresh.LoadDirectory(std::string(argv[1]) + "/sounds");
        auto t0 = Clock::now();
        fresh.SynthesizeAll();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::printf("SynthesizeAll: %.0f ms wall\n", ms);
    }
    return 0;
}
