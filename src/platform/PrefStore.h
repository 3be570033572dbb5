// The protected preference store: string values kept on the device under a password (the free
// run's longest runs live here). One file in the user's data folder, sealed with libsodium: a key
// is derived from the password with Argon2id and a random salt kept in the file, and the values
// are encrypted and authenticated with XChaCha20-Poly1305 under a fresh nonce at every save. An
// edited, cut short or foreign file (or one sealed under another password) fails to open: it is
// logged with its path, moved aside under a dated name, and the store goes on with the backup of
// the previous good save if that one opens, else empty. Nothing is ever deleted.
//
// A save is atomic (see AtomicFile.h): the previous good file is first kept as "<file>.bak",
// then the new one replaces the file; a crash at any moment leaves the last completed save.
//
// The password is never logged and never kept: only the derived key is, in guarded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/World.h"

namespace platform {

// How hard the key derivation works. The default, Phone(), is three passes over 12 MiB (one of
// the Argon2id settings OWASP recommends): a few tens of milliseconds paid when the free run
// first reads its records. libsodium's "interactive" limits ask for 64 MiB at once, more than
// the whole game needs otherwise. Tests pass the minimum.
struct KeyLimits {
    std::uint64_t opsLimit;
    std::size_t memLimit;  // bytes
    static KeyLimits Phone();
    static KeyLimits Interactive();
    static KeyLimits Minimum();
    bool operator==(const KeyLimits&) const = default;
};

class PrefStore {
public:
    static constexpr const char* FILE_NAME = "prefs.sealed";

    // `folder` is the user's data folder; an empty folder keeps the values in memory only
    // (headless tools and tests), so nothing is written.
    explicit PrefStore(std::string folder, KeyLimits limits = KeyLimits::Phone());
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The value under `key`, or "" when it holds nothing. The first call with a password opens
    // the file under it; a call with another password opens the file afresh under that one.
    std::string Get(const std::string& key, const std::string& password);
    void Set(const std::string& key, const std::string& value, const std::string& password);
    // Writes the values to the device. False (and logged) when the file could not be written;
    // the values stay in memory and the last good file stays on the disk.
    bool Save();

    std::string Path() const;
    std::string BackupPath() const;
    bool Persistent() const { return !folder_.empty(); }

private:
    struct Key;
    void Open(const std::string& password);
    // Opens one sealed file: the values, or nothing with the reason in `why`.
    std::optional<std::map<std::string, std::string>> Unseal(const std::string& bytes,
                                                             const std::string& password,
                                                             std::string& why);
    void SetAside(const std::string& path, const std::string& why);
    // Derives a new key under this store's limits, with a new salt, for the saves to come.
    void Rekey(const std::string& password);

    std::string folder_;
    KeyLimits limits_;
    bool open_ = false;
    std::unique_ptr<Key> key_;  // the derived key and its salt, once opened
    std::map<std::string, std::string> values_;
    std::string lastGood_;  // the sealed bytes of the file the values came from or last went to
};

// The store the running game uses: the app adds one to its world with the user's data folder.
// A world without one (tools, most tests) gets an in-memory store from whoever needs it.
class PrefStoreService : public engine::System {
public:
    explicit PrefStoreService(std::string folder, KeyLimits limits = KeyLimits::Phone())
        : store(std::move(folder), limits) {}
    PrefStore store;
};

// Numbers as the store keeps them: the shortest text that reads back to the same double on any
// device, whatever its language ("42.5", never "42,5").
std::string FormatNumber(double value);
// Reads what FormatNumber wrote; false for anything else (empty, words, trailing bytes).
bool ParseNumber(const std::string& text, double& out);
// A moment as the store's date keys keep it: local ISO 8601 with the offset,
// "2026-12-24T04:17:34+01:00".
std::string LocalIsoDateTime(std::time_t when);

}  // namespace platform
