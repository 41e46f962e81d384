// A table sized for the largest memory (one row per possible reduction), allocated zeroed by the
// system: its pages are filled in only where a row is first written, so a run pays for the
// reductions it meets rather than the capacity, and building a generator stays cheap.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace norvane {

struct stZeroedTableFree {
  void operator()(void* p) const { std::free(p); }
};

template <class T>
using ZeroedTable = std::unique_ptr<T[], stZeroedTableFree>;

// Rows start as a value-initialised T would: all zero. Throws std::bad_alloc as new would.
template <class T>
ZeroedTable<T> MakeZeroedTable(size_t nRows) {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                "zero bytes must be a row's initial state");
  void* p = std::calloc(nRows == 0 ? 1 : nRows, sizeof(T));
  if (p == nullptr) throw std::bad_alloc();
  return ZeroedTable<T>(static_cast<T*>(p));
}

}  // namespace norvane
