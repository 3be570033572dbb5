// A bounded map that forgets what was used longest ago. The text painter keeps rendered strings
// and their layouts in these, so a text that changes every frame (a timer) cannot grow memory.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

template <class V>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The value under `key`, marked as just used; null when it is not kept.
    V* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }
    // Keeps `value` under `key` (replacing one there), dropping the oldest past the capacity.
    V& Put(const std::string& key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.emplace_front(key, std::move(value));
        index_[key] = order_.begin();
        while (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return order_.front().second;
    }
    void Clear() {
        index_.clear();
        order_.clear();
    }
    std::size_t Size() const { return order_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::list<std::pair<std::string, V>> order_;  // newest first
    std::unordered_map<std::string, typename std::list<std::pair<std::string, V>>::iterator> index_;
};

}  // namespace engine
