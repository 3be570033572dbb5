/*
 * Keeps a map of strings in memory and seals it into one encrypted file on Save. Get and Set both
 * go through Open, which reads the main file, then the backup, and otherwise makes a new key;
 * further calls with the same password find the store open and use the map directly. Unseal and
 * Save are mirror images and must agree on the header layout byte for byte. The current key, with
 * its salt and limits, is shared by them, and the sealed bytes last read or written are held back
 * to become the next backup. The functions at the end turn numbers and times into text that does
 * not depend on the locale's decimal sign.
 */
#include "platform/PrefStore.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "platform/AtomicFile.h"

namespace platform {
namespace {

// The sealed file:
//   "VHPS" | version 1 | 0 | opsLimit u32 LE | memLimit KiB u32 LE | salt 16 | nonce 24 |
//   ciphertext of the values as a JSON object of strings, with its 16-byte tag.
// The header is authenticated with the values, so a changed limit or salt fails like a changed
// value does.
constexpr char MAGIC[4] = {'V', 'H', 'P', 'S'};
constexpr unsigned char VERSION = 1;
constexpr std::size_t SALT_BYTES = crypto_pwhash_SALTBYTES;
constexpr std::size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t KEY_BYTES = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The offsets follow from the layout: 4 magic bytes, version and zero put the limits at 6, two u32
// put the salt at 14, 16 salt bytes put the nonce at 30, and 24 more end the header at 54.
constexpr std::size_t LIMITS_AT = 6;
constexpr std::size_t SALT_AT = LIMITS_AT + 8;
constexpr std::size_t NONCE_AT = SALT_AT + SALT_BYTES;
constexpr std::size_t HEADER_BYTES = NONCE_AT + NONCE_BYTES;
// A file may not ask for more work than a phone can give: a damaged header must not make the
// game allocate gigabytes before it finds out the file is bad.
constexpr std::uint64_t MOST_OPS = 16;
// In KiB, so the ceiling is 512 MiB.
constexpr std::uint64_t MOST_MEM_KIB = 512 * 1024;

// Lowest byte first on every machine: 12288 (0x3000) becomes 00 30 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The caller makes sure that four bytes exist at `at`. The cast to unsigned char keeps a byte of
// 0x80 or more from being sign-extended over the higher bits.
std::uint32_t GetU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}
const unsigned char* Bytes(const std::string& s, std::size_t at = 0) {
    return reinterpret_cast<const unsigned char*>(s.data()) + at;
}

void InitSodium() {
    // sodium_init returns 1 when it has already run, so a second store is fine and only a negative
    // result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

}  // namespace

KeyLimits KeyLimits::Phone() {
    return {3, std::size_t{12} * 1024 * 1024};
}
KeyLimits KeyLimits::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
KeyLimits KeyLimits::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

// The derived key lives in libsodium's guarded memory (locked, zeroed when freed).
struct PrefStore::Key {
    Key() : bytes(static_cast<unsigned char*>(sodium_malloc(KEY_BYTES))) {
        if (!bytes) throw std::bad_alloc();
    }
    ~Key() { sodium_free(bytes); }
    // A copy would free the same guarded memory twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    unsigned char* bytes;
    std::array<unsigned char, SALT_BYTES> salt{};
    KeyLimits limits{};
    std::array<unsigned char, crypto_generichash_BYTES> passwordId{};  // which password made it

    // Salt and limits must be set first, since the key depends on both. It fails when the memory
    // asked for cannot be had.
    bool Derive(const std::string& password) {
        return crypto_pwhash(bytes, KEY_BYTES, password.data(), password.size(), salt.data(),
                             limits.opsLimit, limits.memLimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
    }
};

namespace {
std::array<unsigned char, crypto_generichash_BYTES> PasswordId(const std::string& password) {
    // Only compared in memory, to tell whether a call brings the password the store was opened
    // with; never written anywhere.
    std::array<unsigned char, crypto_generichash_BYTES> id{};
    crypto_generichash(id.data(), id.size(), Bytes(password), password.size(), nullptr, 0);
    return id;
}
}  // namespace

PrefStore::PrefStore(std::string folder, KeyLimits limits)
    : folder_(std::move(folder)), limits_(limits) {
    InitSodium();
}

PrefStore::~PrefStore() = default;

std::string PrefStore::Path() const {
    return folder_.empty() ? std::string() : folder_ + "/" + FILE_NAME;
}

std::string PrefStore::BackupPath() const {
    return folder_.empty() ? std::string() : Path() + ".bak";
}

std::string PrefStore::Get(const std::string& key, const std::string& password) {
    Open(password);
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

// Changes the map only; the value reaches the disk at the next Save.
void PrefStore::Set(const std::string& key, const std::string& value, const std::string& password) {
    Open(password);
    values_[key] = value;
}

void PrefStore::Open(const std::string& password) {
    const auto id = PasswordId(password);
    // The same password costs one quick hash here instead of a new Argon2id run. The comparison
    // takes the same time wherever the ids differ.
    if (open_ && key_ && sodium_memcmp(id.data(), key_->passwordId.data(), id.size()) == 0) return;
    open_ = true;
    values_.clear();
    // Emptied together with the values, so that a later Save does not write bytes sealed under the
    // former password as the backup.
    lastGood_.clear();
    key_.reset();
    if (folder_.empty()) {
        // Nothing is derived for a store in memory, as Save returns before it would use the key.
        // The object is there to carry the password's id, so the next call sees the store as open
        // and keeps its values.
        key_ = std::make_unique<Key>();
        key_->passwordId = id;
        return;
    }
    RemoveStaleTemporaries(Path());
    RemoveStaleTemporaries(BackupPath());
    // The order matters: the backup is one save older and is read only when the main file is
    // missing or did not open.
    for (const std::string& path : {Path(), BackupPath()}) {
        auto bytes = ReadWholeFile(path);
        if (!bytes) continue;
        std::string why;
        if (auto values = Unseal(*bytes, password, why)) {
            values_ = std::move(*values);
            // Also done when the backup was the one that opened, so the next Save writes those
            // good bytes as the backup again before it makes a new main file.
            lastGood_ = std::move(*bytes);
            if (path == BackupPath()) engine::Log("PrefStore: using the backup " + path);
            // A file sealed under other limits (an older build's) is opened with them, and
            // sealed from the next save on under this store's, so its cost is paid only once.
            if (!(key_->limits == limits_)) Rekey(password);
            return;
        }
        // Moved away before the loop goes on, so a later Save finds the name free and the old
        // bytes survive.
        SetAside(path, why);
    }
    // Nothing opened: a new store with a salt of its own.
    key_ = std::make_unique<Key>();
    key_->passwordId = id;
    key_->limits = limits_;
    randombytes_buf(key_->salt.data(), key_->salt.size());
    // Without a key the store still works in memory, and Save reports false.
    if (!key_->Derive(password)) {
        engine::Log("PrefStore: out of memory deriving the key; the values will not be saved");
        key_.reset();
    } else {
        key_->passwordId = id;
    }
}

// Needs an open key_, whose password id it takes over. The file on the disk stays under the old
// key until the next Save, which writes the new salt and limits into its header.
void PrefStore::Rekey(const std::string& password) {
    auto key = std::make_unique<Key>();
    key->limits = limits_;
    randombytes_buf(key->salt.data(), key->salt.size());
    if (!key->Derive(password)) return;  // the old key still seals
    key->passwordId = key_->passwordId;
    key_ = std::move(key);
}

std::optional<std::map<std::string, std::string>> PrefStore::Unseal(const std::string& bytes,
                                                                    const std::string& password,
                                                                    std::string& why) {
    // Header and tag make 70 bytes, the size of a file with no plaintext. The fixed offsets read
    // below and the two subtractions of sizes rely on this check.
    if (bytes.size() < HEADER_BYTES + TAG_BYTES) {
        why = "cut short (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        why = "not a sealed preference file";
        return std::nullopt;
    }
    if (static_cast<unsigned char>(bytes[4]) != VERSION || bytes[5] != 0) {
        why = "unknown version " + std::to_string(static_cast<unsigned char>(bytes[4]));
        return std::nullopt;
    }
    // Built apart from key_ and handed over only at the end, so a file that fails leaves the
    // store's key as it was.
    auto key = std::make_unique<Key>();
    key->limits.opsLimit = GetU32(bytes, LIMITS_AT);
    const std::uint64_t memKiB = GetU32(bytes, LIMITS_AT + 4);
    key->limits.memLimit = static_cast<std::size_t>(memKiB * 1024);
    // These limits come from a header that is not verified yet, so they are checked before Derive
    // spends time and memory on them. The ceiling is tested on the 64-bit KiB count, because
    // size_t may be narrower.
    if (key->limits.opsLimit < crypto_pwhash_OPSLIMIT_MIN || key->limits.opsLimit > MOST_OPS ||
        key->limits.memLimit < crypto_pwhash_MEMLIMIT_MIN || memKiB > MOST_MEM_KIB) {
        why = "key limits out of range";
        return std::nullopt;
    }
    std::memcpy(key->salt.data(), bytes.data() + SALT_AT, SALT_BYTES);
    if (!key->Derive(password)) {
        why = "out of memory deriving the key";
        return std::nullopt;
    }
    const std::size_t sealedBytes = bytes.size() - HEADER_BYTES;
    std::vector<unsigned char> plain(sealedBytes - TAG_BYTES);
    unsigned long long plainBytes = 0;
    // The whole header goes in as additional data, exactly as Save passed it; a single changed bit
    // in it or in the ciphertext makes this fail.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainBytes, nullptr, Bytes(bytes, HEADER_BYTES), sealedBytes,
            Bytes(bytes), HEADER_BYTES, Bytes(bytes, NONCE_AT), key->bytes) != 0) {
        why = "does not verify (changed, cut short, or sealed under another password)";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    try {
        auto j = nlohmann::json::parse(plain.begin(), plain.begin() + plainBytes);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) {
            // One value of another type rejects the whole file, unlike a bad value in Settings.
            if (!v.is_string()) throw std::runtime_error("a value that is not a string");
            values[k] = v.get<std::string>();
        }
    } catch (const std::exception& e) {
        // Verified but unreadable: written by something else under our password.
        why = std::string("verified but unreadable: ") + e.what();
        sodium_memzero(plain.data(), plain.size());
        return std::nullopt;
    }
    // The decrypted text is wiped on both ways out, so it does not linger in freed memory.
    sodium_memzero(plain.data(), plain.size());
    key->passwordId = PasswordId(password);
    key_ = std::move(key);
    return values;
}

void PrefStore::SetAside(const std::string& path, const std::string& why) {
    const std::string aside = KeepAsideDated(path);
    engine::Log("PrefStore: " + path + " " + why + "; " +
                (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside));
}

bool PrefStore::Save() {
    // With no folder, or before the first Get or Set, there is nothing to write, and that counts
    // as success.
    if (folder_.empty() || !open_) return true;
    if (!key_) {
        engine::Log("PrefStore: not saved: no key");
        return false;
    }
    std::string sealed(MAGIC, sizeof MAGIC);
    sealed.push_back(static_cast<char>(VERSION));
    sealed.push_back(0);
    PutU32(sealed, static_cast<std::uint32_t>(key_->limits.opsLimit));
    // Stored in whole KiB: 12 MiB goes in as 12288, and Unseal multiplies by 1024 to get the same
    // limit back.
    PutU32(sealed, static_cast<std::uint32_t>(key_->limits.memLimit / 1024));
    sealed.append(reinterpret_cast<const char*>(key_->salt.data()), SALT_BYTES);
    std::array<unsigned char, NONCE_BYTES> nonce{};
    // The key stays the same from save to save, so the nonce must be new each time: two texts
    // under one key and nonce would give away their difference.
    randombytes_buf(nonce.data(), nonce.size());
    sealed.append(reinterpret_cast<const char*>(nonce.data()), NONCE_BYTES);

    // Started as an object so that an empty map is written as {} and not as null, which Unseal
    // would refuse.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    std::string plain = j.dump();
    std::vector<unsigned char> cipher(plain.size() + TAG_BYTES);
    unsigned long long cipherBytes = 0;
    // At this point `sealed` holds just the header and serves as the additional data. The
    // ciphertext is appended afterwards; doing so earlier would break the match with Unseal.
    crypto_aead_xchacha20poly1305_ietf_encrypt(cipher.data(), &cipherBytes, Bytes(plain),
                                               plain.size(), Bytes(sealed), sealed.size(), nullptr,
                                               nonce.data(), key_->bytes);
    sodium_memzero(plain.data(), plain.size());
    sealed.append(reinterpret_cast<const char*>(cipher.data()), cipherBytes);

    std::string error;
    // The file about to be replaced is the last good save; it stays as the backup, written
    // (atomically) before the new file takes its place.
    if (!lastGood_.empty() && !WriteFileAtomically(BackupPath(), lastGood_, &error))
        engine::Log("PrefStore: backup not written: " + error);
    // A backup that could not be written does not stop the save. If this write fails, lastGood_
    // stays, and the next try backs up the same bytes.
    if (!WriteFileAtomically(Path(), sealed, &error)) {
        engine::Log("PrefStore: not saved: " + error);
        return false;
    }
    // After saves A and B the main file holds B and the backup A; a third save writes B to the
    // backup first.
    lastGood_ = std::move(sealed);
    return true;
}

// ---------------------------------------------------------------- values

std::string FormatNumber(double value) {
    char buf[64];
    // to_chars ignores the locale, and the shortest form of a double fits easily in 64 characters.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // from_chars stops at the first character it cannot use, so "42.5x" is caught by `end`. It
    // also accepts "inf" and "nan", which isfinite turns away. `out` keeps its value on failure.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string LocalIsoDateTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    // strftime gives the offset as +hhmm; the extended form of the rest wants +hh:mm.
    std::string s = buf;
    // "+0100" has its colon put in two places before the end, giving "+01:00"; text without an
    // offset is left alone.
    if (s.size() >= 5 && (s[s.size() - 5] == '+' || s[s.size() - 5] == '-'))
        s.insert(s.size() - 2, ":");
    return s;
}

}  // namespace platform
