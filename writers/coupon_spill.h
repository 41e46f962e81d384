// Where the coupon list keeps the coupons it no longer holds in memory: blocks of bytes by
// sequence number in a working file, with a table of their places in a second one. Both files
// are removed from their folder as soon as they are created, so none is left behind whatever
// way the run ends; their space goes when they are closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace norvane {

class CCouponSpill {
 public:
  CCouponSpill() = default;
  ~CCouponSpill() { Close(); }
  CCouponSpill(const CCouponSpill&) = delete;
  CCouponSpill& operator=(const CCouponSpill&) = delete;

  // Creates the two files "<base>.coupons" and "<base>.places" (host paths); false when either
  // cannot be created (then nothing is open).
  bool bOpen(const std::string& sHostBase);
  bool IsOpen() const { return m_pBlocks != nullptr; }
  // Keeps the block of coupon iSeq, replacing an earlier one; false when it could not be written.
  bool bWrite(int32_t iSeq, std::string_view sBlock);
  // The block of coupon iSeq; false when none was kept or it cannot be read back whole.
  bool bRead(int32_t iSeq, std::string& sBlock);
  void Close();

 private:
  std::unique_ptr<CRawFile> m_pBlocks;
  std::unique_ptr<CRawFile> m_pPlaces;
  int64_t m_llEnd = 0;  // where the next block goes
};

// The bytes of a block with every run of zero bytes packed; coupons are mostly empty fields.
std::string ZeroRunPack(std::string_view sRaw);
// The inverse, for a block whose unpacked size is nRaw; false when sPacked is not such a block.
bool bZeroRunUnpack(std::string_view sPacked, size_t nRaw, std::string& sRaw);

}  // namespace norvane
