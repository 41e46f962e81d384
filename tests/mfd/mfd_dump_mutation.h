// Seeded damage to builder dumps for the mutation tests: bytes flipped, the dump cut, a piece
// repeated in place, or the head of one dump spliced onto the tail of another.
#pragma once

#include <algorithm>
#include <random>

#include "support/mfd_dump_builder.h"

namespace norvane::test {

inline Bytes MutateDump(std::mt19937& random, const Bytes& a, const Bytes& b) {
  Bytes out = a;
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  switch (random() % 4) {
    case 0:  // flip a few bytes
      for (int i = 0; i < 4 && !out.empty(); ++i) out[pick(out.size())] ^= static_cast<char>(1 + random() % 255);
      break;
    case 1:  // cut
      out.resize(pick(out.size() + 1));
      break;
    case 2: {  // repeat a piece in place
      size_t nAt = pick(out.size());
      size_t nLen = std::min<size_t>(out.size() - nAt, 1 + pick(64));
      out.insert(nAt, out.substr(nAt, nLen));
      break;
    }
    default: {  // splice the head of one dump onto the tail of another
      size_t nCut = pick(out.size() + 1);
      out = out.substr(0, nCut) + b.substr(pick(b.size() + 1));
      break;
    }
  }
  return out;
}

}  // namespace norvane::test
