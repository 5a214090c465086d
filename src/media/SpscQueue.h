#pragma once
// A fixed-size lock-free queue for one producer thread and one consumer thread: how the UI
// thread hands voices to the audio thread and gets them back, without either ever waiting.

#include <array>
#include <atomic>
#include <cstddef>

namespace media {

template <typename T, std::size_t N>
class SpscQueue {
 public:
  // Producer: false when the queue is full (the value is not taken).
  bool push(const T& value) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % N;
    if (next == head_.load(std::memory_order_acquire)) return false;
    items_[tail] = value;
    tail_.store(next, std::memory_order_release);
    return true;
  }
  // Consumer: false when the queue is empty.
  bool pop(T& value) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    value = items_[head];
    head_.store((head + 1) % N, std::memory_order_release);
    return true;
  }
  bool empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
  }

 private:
  std::array<T, N> items_{};
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace media
