// Any bytes as the sealed record store on the device. An even first byte takes the rest as the
// file itself; an odd one seals the rest under the password first, so the reader of what a good
// seal holds is reached too. Either way the store opens with what it can verify or sets the
// file aside and starts empty, and what it opened saves and reads back after a relaunch.
#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "platform/PrefStore.h"

namespace {

constexpr const char* PASSWORD = "fuzzing-password";

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The file's layout, written here on its own so the harness can seal any text: magic, version,
// a zero, the key limits, salt and nonce, then the sealed text with its tag.
std::string Seal(const std::string& plain) {
    const platform::KeyLimits limits = platform::KeyLimits::Minimum();
    std::string file = "VHPS";
    file.push_back(1);
    file.push_back(0);
    PutU32(file, static_cast<std::uint32_t>(limits.opsLimit));
    PutU32(file, static_cast<std::uint32_t>(limits.memLimit / 1024));
    unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES] = {};
    file.append(reinterpret_cast<const char*>(salt), sizeof salt);
    file.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
    // Salt and nonce are fixed, so the key is too: derived once.
    static unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    static const bool derived =
        crypto_pwhash(key, sizeof key, PASSWORD, std::strlen(PASSWORD), salt, limits.opsLimit,
                      limits.memLimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
    if (!derived) std::abort();
    std::string sealed(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long sealedBytes = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(sealed.data()), &sealedBytes,
        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr, nonce, key);
    sealed.resize(static_cast<std::size_t>(sealedBytes));
    return file + sealed;
}

// A header asking for more key-derivation work than the minimum is held to the minimum: the
// fuzzer is after the reader, not the cost of Argon2, and the store already bounds that cost.
void CheapenLimits(std::string& file) {
    if (file.size() < 14 || file.compare(0, 4, "VHPS") != 0) return;
    const platform::KeyLimits limits = platform::KeyLimits::Minimum();
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + i])) << (8 * i);
        return v;
    };
    std::string fixed;
    if (u32(6) > limits.opsLimit && u32(6) <= 16)
        PutU32(fixed, limits.opsLimit);
    else
        fixed.append(file, 6, 4);
    if (u32(10) > limits.memLimit / 1024 && u32(10) <= 512 * 1024)
        PutU32(fixed, static_cast<std::uint32_t>(limits.memLimit / 1024));
    else
        fixed.append(file, 10, 4);
    file.replace(6, 8, fixed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::SetLogEcho(false);
        if (sodium_init() < 0) std::abort();
        fs::path d = fs::path(fuzz::ScratchFolder()) / "store";
        fs::create_directories(d);
        return d;
    }();
    if (size == 0) return 0;
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    std::string rest(fuzz::AsText(data + 1, size - 1));
    std::string file = (data[0] & 1) ? Seal(rest) : rest;
    CheapenLimits(file);
    {
        std::ofstream out(dir / platform::PrefStore::FILE_NAME, std::ios::binary);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    platform::PrefStore store(dir.string(), platform::KeyLimits::Minimum());
    const std::string before = store.Get("Hiscore1", PASSWORD);
    // A file that opened must stay good through a save and a relaunch; the round trip costs two
    // more key derivations, so it is paid only where there is something to keep.
    if (before.empty()) return 0;
    store.Set("Hiscore1", before + "0", PASSWORD);
    if (!store.Save()) std::abort();
    platform::PrefStore again(dir.string(), platform::KeyLimits::Minimum());
    if (again.Get("Hiscore1", PASSWORD) != before + "0") std::abort();
    return 0;
}
