// Translation between the caller's single-byte text (page 1, Latin-1 based) and the printer's
// code page 850 (page 3), one byte for one byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

enum : uint16_t {
  kCodePageCaller = 1,
  kCodePagePrinter = 3,
};

class CCodePage {
 public:
  // From the caller's page to the printer's.
  CCodePage();

  // Stores the direction and rebuilds the map; an id other than 1 or 3 keeps that side's
  // previous table. Returns the last source byte handled (255).
  int iSetPages(uint16_t wFromPage, uint16_t wToPage);
  // Exchanges the direction; twice gives back the first one.
  int iSwapDirection();

  // Translates a zero-terminated text in place (a buffer the library owns, never the caller's
  // input) and returns the number of bytes translated. Never writes a zero into the text.
  int iConvert(char* szText) const;
  // Copies szSource into szDest (cut to nDestSize - 1 bytes, always terminated) and translates
  // the copy; returns the number of bytes translated.
  int iConvertCopy(const char* szSource, char* szDest, size_t nDestSize) const;

  uint8_t ConvertByte(uint8_t bSource) const { return static_cast<uint8_t>(m_awMap[bSource]); }
  uint16_t FromPage() const { return m_wFromPage; }
  uint16_t ToPage() const { return m_wToPage; }

 protected:
  uint16_t m_wFromPage = kCodePageCaller;
  uint16_t m_wToPage = kCodePagePrinter;
  uint16_t m_awMap[256] = {};
  const uint8_t* m_pFromTable = nullptr;
  const uint8_t* m_pToTable = nullptr;
};

}  // namespace norvane
