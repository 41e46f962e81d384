// The payload writer of each area and generation: the block payload a printer writes for a
// logical record, typed from the payload layouts of the record files.
#include "support/mf_dump_builder.h"

namespace norvane::test {

namespace {

void Require(bool bOk, const char* szWhat) {
  if (!bOk) throw std::invalid_argument(szWhat);
}

// Pads on the right with zero bytes; a longer value throws instead of being cut.
Bytes Fixed(const Bytes& b, size_t nBytes) {
  Require(b.size() <= nBytes, "fixed field too long");
  return b + Bytes(nBytes - b.size(), '\0');
}

// A counted number of width 0 takes no bytes: the reader finds n = 0 in the top two bits of the
// byte that follows, which the next field then reads. So whatever follows it must begin with a
// byte whose top two bits are clear, or the payload must end there.
class CPayload {
 public:
  // In generation 4's reduction width 0 is the three-byte form.
  void Counted(uint32_t uValue, int iWidth, bool bWideZero = false) {
    if (iWidth == 0 && bWideZero) {
      m_s += MfCountedNumberWide(uValue);
      return;
    }
    // The byte that has to be clear is not known yet, so its position is kept and checked in Done.
    if (iWidth == 0) m_peeks.push_back(m_s.size());
    m_s += MfCountedNumber(uValue, iWidth);
  }
  void Add(std::string_view bytes) { m_s.append(bytes); }
  Bytes Done() const {
    for (size_t n : m_peeks) {
      // A position equal to the length means nothing follows, which is allowed. Otherwise a byte
      // of 0x3F passes and 0x40 throws.
      Require(n == m_s.size() || (static_cast<uint8_t>(m_s[n]) & 0xC0) == 0,
              "a counted number of width 0 followed by a byte with its top bits set");
    }
    return m_s;
  }

 private:
  Bytes m_s;
  std::vector<size_t> m_peeks;
};

// The mask bits whose totalizers a reduction reads, in the order it reads them.
const std::vector<int>& TotalOrder(eMfGeneration eGen) {
  // Bits 12 to 14 come before 9 to 11 in the two-byte mask.
  static const std::vector<int> kShort = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 9, 10, 11, 15};
  // Bits 24 to 26 come before 21 to 23, and 27, 30 and 31 are left out: a mask may set them, but
  // no amount is written for them. A full mask therefore writes 29 amounts.
  static const std::vector<int> kLong = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26,
                                         21, 22, 23, 28, 29};
  return eGen == eMfGeneration::Gen4 ? kLong : kShort;
}

Bytes Reduction(eMfGeneration eGen, const stMfReduction& r, bool bWholeCoo) {
  const bool b4 = eGen == eMfGeneration::Gen4;
  CPayload p;
  // No wide form here even in generation 4: a CRZ of width 0 takes no bytes and obliges the COO to
  // begin with clear top bits.
  p.Counted(r.uCrz, r.iCrzWidth);
  if (bWholeCoo) {
    // A whole COO has no count in its top bits and ignores iCooWidth.
    p.Add(MfBe(r.uCoo, 3));
  } else {
    p.Counted(r.uCoo, r.iCooWidth, b4);
  }
  p.Counted(r.uCro, r.iCroWidth, b4);
  if (b4) {
    for (size_t i = 0; i < r.numbers.size(); ++i) p.Counted(r.numbers[i], r.numberWidths[i], true);
  }
  p.Add(MfPackedAmount(r.llGross, r.iGrossBytes));
  Require(r.rates.size() <= 0x7F, "at most 127 rate entries");
  // Count and flag share the byte, hence the limit of 127: 20 rates with the flag give 0x94.
  p.Add(Bytes(1, static_cast<char>(r.rates.size() | (r.bFlag ? 0x80 : 0))));
  for (const stMfRate& rate : r.rates) {
    if (b4) p.Add(Bytes(1, static_cast<char>(rate.ucType)));
    p.Add(MfTaxCode(rate.bService, rate.iHundredths) +
          MfPackedAmount(rate.llAmount, rate.iAmountBytes));
  }
  Require(b4 || r.uMask <= 0xFFFF, "a 16-bit mask");
  p.Add(MfLe(r.uMask, b4 ? 4 : 2));
  for (int iBit : TotalOrder(eGen)) {
    // Only set bits take space, so a reader must walk the same order to know which amount is
    // which.
    if (r.uMask & (1u << iBit)) p.Add(MfPackedAmount(r.totals[iBit], r.totalBytes[iBit]));
  }
  if (b4) p.Add(MfLe(r.uMovementDay, 2) + MfLe(r.uPresence, 2));
  return p.Done();
}

// std::visit picks the overload by the record's type, so a type added to MfRecord needs an
// overload here and in stAreaOf, or the build fails.
struct stPayloadWriter {
  eMfGeneration eGen;
  bool bWholeCoo;

  Bytes operator()(const stMfIdentification& r) const {
    return Fixed(r.fixed, 119) + MfText(r.sSerial) + Bytes(1, static_cast<char>(r.ucAdditional)) +
           MfText(r.sModel) + MfText(r.sType) + MfText(r.sBrand);
  }
  Bytes operator()(const stMfVersion& r) const {
    return Bytes{static_cast<char>(r.ucFlag), static_cast<char>(r.ucMajor),
                 static_cast<char>(r.ucMinor), static_cast<char>(r.ucBuild)};
  }
  Bytes operator()(const stMfTapeInUse& r) const {
    return MfLe(r.uCfd, 4) + Bytes(1, static_cast<char>(r.ucFlag)) + MfLe(r.uFirstCoo, 4) +
           MfLe(r.uLastCoo, 4) + MfText(r.sCnpj);
  }
  Bytes operator()(const stMfRestart& r) const {
    Bytes s{static_cast<char>(r.ucFlag), static_cast<char>(r.ucDataLoss)};
    if (eGen != eMfGeneration::Gen4) {
      // Four bytes in all here against fifteen in generation 4. A value that this layout has no
      // place for throws, so a test cannot expect back what was never written.
      Require(r.uCro <= 0xFFFF && r.uCoo == 0 && r.uCrz == 0 && r.cType == 0,
              "the default and generation 3 restarts carry a two-byte CRO only");
      return s + MfLe(r.uCro, 2);
    }
    return s + MfLe(r.uCro, 4) + MfLe(r.uCoo, 4) + MfLe(r.uCrz, 4) + Bytes(1, r.cType);
  }
  Bytes operator()(const stMfUser& r) const {
    Bytes s = MfText(r.sCnpj) + MfText(r.sIe) + MfText(r.sIm);
    if (eGen == eMfGeneration::Gen4) {
      return s + MfText(r.sText4) + MfText(r.sText5) + Fixed(r.gtWord, 10) +
             Bytes{static_cast<char>(r.ucExtra), static_cast<char>(r.ucDecimals),
                   static_cast<char>(r.ucFlag)};
    }
    // ForImage empties these fields before a generation 4 user is written in this layout.
    Require(r.sText4.empty() && r.sText5.empty() && r.ucExtra == 0, "generation 4 fields");
    return s + Fixed(r.gtWord, 10) +
           Bytes{static_cast<char>(r.ucDecimals), static_cast<char>(r.ucFlag)};
  }
  Bytes operator()(const stMfReduction& r) const { return Reduction(eGen, r, bWholeCoo); }
  Bytes operator()(const stMfGt& r) const { return MfLe(r.llGt, 8); }
  Bytes operator()(const stMfCurrency& r) const {
    return Bytes(1, static_cast<char>(r.ucFlag)) + MfText(r.sSymbol);
  }
  Bytes operator()(const stMfTapeIdentification& r) const {
    return MfText(r.sSerial) + Bytes(1, static_cast<char>(r.ucState));
  }
  Bytes operator()(const stMfArea33& r) const {
    CPayload p;
    // If the first has width 0, the second must have it too, as any other width sets the top bits
    // of its first byte; the payload is then empty.
    p.Counted(r.uFirst, r.iFirstWidth);
    p.Counted(r.uSecond, r.iSecondWidth);
    return p.Done();
  }
  // Taken as it is, so a limit can be empty, short or longer than four bytes.
  Bytes operator()(const stMfCooLimit& r) const { return r.payload; }
  Bytes operator()(const stMfDecimals& r) const { return Bytes(1, static_cast<char>(r.ucBits)); }
  Bytes operator()(const stMfMunicipal& r) const { return MfText(r.sIm); }
  Bytes operator()(const stMfReplaceAttempt& r) const {
    return Bytes(1, static_cast<char>(r.ucFlag)) + MfLe(r.uCro, 4);
  }
  Bytes operator()(const stMfCounters& r) const {
    // The fields are 32 bits wide but these pieces have only two bytes, or three for uCfd. The
    // four written with four bytes need no check.
    Require(r.uCro <= 0xFFFF && r.uCrz <= 0xFFFF && r.uCfd <= 0xFFFFFF && r.uPiece19 <= 0xFFFF &&
                r.uPiece25 <= 0xFFFF && r.uPiece27 <= 0xFFFF && r.uCancelled <= 0xFFFF &&
                r.uAttempts <= 0xFFFF,
            "a counter wider than its piece");
    return MfLe(r.uGnf, 4) + MfLe(r.uCro, 2) + MfLe(r.uCoo, 4) + MfLe(r.uCrz, 2) +
           MfLe(r.uCcf, 4) + MfLe(r.uCfd, 3) + MfLe(r.uPiece19, 2) + MfLe(r.uGrg, 4) +
           MfLe(r.uPiece25, 2) + MfLe(r.uPiece27, 2) + MfLe(r.uCancelled, 2) +
           MfLe(r.uAttempts, 2) + MfText(r.sGt);
  }
  Bytes operator()(const stMfOther& r) const { return r.payload; }
};

struct stAreaOf {
  uint32_t operator()(const stMfIdentification&) const { return 23; }
  uint32_t operator()(const stMfVersion&) const { return 24; }
  uint32_t operator()(const stMfTapeInUse&) const { return 26; }
  // bTechnical is not in the payload; the area number alone tells the two kinds of restart apart.
  uint32_t operator()(const stMfRestart& r) const { return r.bTechnical ? 48 : 27; }
  uint32_t operator()(const stMfUser&) const { return 28; }
  uint32_t operator()(const stMfReduction&) const { return 29; }
  uint32_t operator()(const stMfGt&) const { return 30; }
  uint32_t operator()(const stMfCurrency&) const { return 31; }
  uint32_t operator()(const stMfTapeIdentification&) const { return 32; }
  uint32_t operator()(const stMfArea33&) const { return 33; }
  uint32_t operator()(const stMfCooLimit&) const { return 36; }
  uint32_t operator()(const stMfDecimals&) const { return 39; }
  uint32_t operator()(const stMfMunicipal&) const { return 40; }
  uint32_t operator()(const stMfReplaceAttempt&) const { return 47; }
  uint32_t operator()(const stMfCounters&) const { return 56; }
  // The record brings its own area, which may be one of the numbers above or exceed a byte.
  uint32_t operator()(const stMfOther& r) const { return r.uArea; }
};

}  // namespace

uint32_t MfArea(const MfRecord& record) { return std::visit(stAreaOf{}, record); }

// bWholeCoo affects reductions only; CMfImage works it out from the area-36 limits met before the
// record.
Bytes MfPayload(eMfGeneration eGen, const MfRecord& record, bool bWholeCoo) {
  return std::visit(stPayloadWriter{eGen, bWholeCoo}, record);
}

}  // namespace norvane::test
