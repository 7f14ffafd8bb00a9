#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace engine::sdl {

// 4 bytes a pixel: what a texture of the software renderer holds (a GPU's is alike).
inline std::size_t bytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// Textures by key, each with the painted frame it was last used in. An entry unused for
// `maxAge` frames goes; while the kept bytes pass the budget, the least recently used go first,
// never one of the current frame (a frame needs its textures, whatever they cost).
template <class Key>
class TextureCache {
  public:
    static constexpr long long kForever = std::numeric_limits<long long>::max();
    TextureCache(long long maxAge, std::size_t budget) : maxAge_(maxAge), budget_(budget) {}

    SDL_Texture* find(const Key& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    // The first entry from `from` up to and without `to` (marked used), or null; whether
    // there is one.
    SDL_Texture* findIn(const Key& from, const Key& to) {
        auto it = entries_.lower_bound(from);
        if (it == entries_.end() || !(it->first < to)) return nullptr;
        it->second.lastUsed = frame_;
        return it->second.texture.get();
    }
    bool anyIn(const Key& from, const Key& to) const {
        auto it = entries_.lower_bound(from);
        return it != entries_.end() && it->first < to;
    }
    SDL_Texture* put(const Key& key, Texture texture) {
        erase(key);
        Entry e{std::move(texture), 0, frame_};
        e.bytes = bytesOf(e.texture.get());
        bytes_ += e.bytes;
        return entries_.emplace(key, std::move(e)).first->second.texture.get();
    }
    // Drops what is too old, then the oldest while over budget.
    void endFrame() {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = frame_ - it->second.lastUsed > maxAge_ ? drop(it) : std::next(it);
        if (bytes_ > budget_) shrink();
        ++frame_;
    }
    template <class Pred>
    void eraseIf(Pred pred) {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = pred(it->first) ? drop(it) : std::next(it);
    }
    void clear() {
        for (auto& [key, e] : entries_) told(e);
        entries_.clear();
        bytes_ = 0;
    }
    // Called with each texture just before it is destroyed (keys made of texture pointers
    // elsewhere must go with it).
    void onDrop(std::function<void(SDL_Texture*)> f) { onDrop_ = std::move(f); }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    void setMaxAge(long long frames) { maxAge_ = frames; }
    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Texture texture;
        std::size_t bytes = 0;
        long long lastUsed = 0;
    };
    using It = typename std::map<Key, Entry>::iterator;
    It drop(It it) {
        bytes_ -= it->second.bytes;
        told(it->second);
        return entries_.erase(it);
    }
    void told(const Entry& e) {
        if (onDrop_) onDrop_(e.texture.get());
    }
    void erase(const Key& key) {
        if (auto it = entries_.find(key); it != entries_.end()) drop(it);
    }
    void shrink() {
        std::vector<It> old;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame_) old.push_back(it);
        std::sort(old.begin(), old.end(),
                  [](It a, It b) { return a->second.lastUsed < b->second.lastUsed; });
        for (std::size_t i = 0; i < old.size() && bytes_ > budget_; ++i) drop(old[i]);
    }

    long long maxAge_;
    std::size_t budget_;
    std::map<Key, Entry> entries_;
    std::size_t bytes_ = 0;
    long long frame_ = 0;
    std::function<void(SDL_Texture*)> onDrop_;
};

}  // namespace engine::sdl
