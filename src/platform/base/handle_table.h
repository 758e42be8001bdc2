// A table of owned objects behind opaque handles. A handle carries a slot and
// a generation, so a stale or forged handle finds nothing instead of another
// object: the platform's calls then fail cleanly, as they do there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <typename Object>
class HandleTable {
 public:
  // The tag keeps handles of different tables apart (bits 28..31).
  explicit HandleTable(unsigned tag) : tag_(tag & 0xF) {}

  template <typename Handle>
  Handle Add(std::unique_ptr<Object> object) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    ++live_;
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(Encode(index, slot.generation)));
  }

  template <typename Handle>
  Object* Find(Handle handle) const {
    const Slot* slot = SlotOf(reinterpret_cast<std::uintptr_t>(handle));
    return slot ? slot->object.get() : nullptr;
  }

  // Takes the object out of the table; the handle is dead from now on.
  template <typename Handle>
  std::unique_ptr<Object> Remove(Handle handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    Slot* slot = const_cast<Slot*>(SlotOf(value));
    if (!slot) return nullptr;
    std::unique_ptr<Object> object = std::move(slot->object);
    slot->generation = (slot->generation + 1) & kGenerationMask;
    free_.push_back(static_cast<std::uint32_t>(value & kIndexMask) - 1);
    --live_;
    return object;
  }

  std::size_t LiveCount() const { return live_; }

  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (const Slot& slot : slots_)
      if (slot.object) fn(*slot.object);
  }

 private:
  static constexpr std::uint32_t kIndexMask = 0xFFFFF;
  static constexpr std::uint32_t kGenerationMask = 0xFF;

  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
  };

  std::uint32_t Encode(std::uint32_t index, std::uint32_t generation) const {
    return (tag_ << 28) | (generation << 20) | (index + 1);
  }

  const Slot* SlotOf(std::uintptr_t value) const {
    if (value == 0 || value > 0xFFFFFFFFu) return nullptr;
    if ((value >> 28) != tag_) return nullptr;
    std::uint32_t index = static_cast<std::uint32_t>(value & kIndexMask);
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& slot = slots_[index - 1];
    if (!slot.object || slot.generation != ((value >> 20) & kGenerationMask)) return nullptr;
    return &slot;
  }

  std::uint32_t tag_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace platform
