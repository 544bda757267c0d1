// A list that grows at its end and never moves what it holds. Its items
// lie in chunks of 2^kChunkBits, each allocated once with all its items
// value-initialized, so that a long list takes few allocations, an item
// is found by its number with a shift, and a reference to an item stays
// valid until the list is cleared. It is moved, not copied.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T, size_t kChunkBits>
class ChunkedList {
 public:
  static constexpr size_t kPerChunk = size_t{1} << kChunkBits;

  ChunkedList() = default;
  ChunkedList(ChunkedList&&) noexcept = default;
  ChunkedList& operator=(ChunkedList&&) noexcept = default;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T& operator[](size_t n) {
    return chunks_[n >> kChunkBits][n & (kPerChunk - 1)];
  }
  const T& operator[](size_t n) const {
    return chunks_[n >> kChunkBits][n & (kPerChunk - 1)];
  }
  T& back() { return (*this)[count_ - 1]; }
  const T& back() const { return (*this)[count_ - 1]; }

  // A new last item: value-initialized, or made from the arguments.
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if ((count_ >> kChunkBits) == chunks_.size())
      chunks_.push_back(std::make_unique<T[]>(kPerChunk));
    T& item = (*this)[count_++];
    if constexpr (sizeof...(Args) > 0) item = T{std::forward<Args>(args)...};
    return item;
  }
  void push_back(const T& item) { emplace_back(item); }
  void clear() {
    chunks_.clear();
    count_ = 0;
  }

  template <typename List, typename Item>
  struct Iterator {
    List* list;
    size_t n;
    Item& operator*() const { return (*list)[n]; }
    Item* operator->() const { return &(*list)[n]; }
    Iterator& operator++() {
      ++n;
      return *this;
    }
    bool operator==(const Iterator& o) const { return n == o.n; }
  };
  using iterator = Iterator<ChunkedList, T>;
  using const_iterator = Iterator<const ChunkedList, const T>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t count_ = 0;
};
