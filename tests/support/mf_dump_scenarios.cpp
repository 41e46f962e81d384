// The maximal and the seeded random fiscal-memory scenarios of the dump builder.
#include <algorithm>
#include <random>

#include "support/mf_dump_builder.h"

namespace norvane::test {

namespace {

constexpr int kMaximalBlocks = 4000;
constexpr int kMaximalUsers = 10;

int MaxRates(eMfGeneration eGen) { return eGen == eMfGeneration::Gen4 ? 91 : 20; }

// The smallest counted-number width that holds a value.
int WidthOf(uint32_t uValue) {
  // Zero gets one byte, not width 0, which would restrict the byte after it. Two bits of the first
  // byte hold the width, so 63 takes one byte, 64 two and 16384 three; callers must stay below 1
  // << 22.
  if (uValue == 0) return 1;
  if (uValue < (1u << 6)) return 1;
  if (uValue < (1u << 14)) return 2;
  return 3;
}

// Derives the values from the CRZ, the user and the index without any randomness, so neighbouring
// records differ in a predictable way.
stMfReduction MaximalReduction(eMfGeneration eGen, uint32_t uCrz, uint32_t uUser, int iRates) {
  stMfReduction r;
  r.uCrz = uCrz;
  r.iCrzWidth = WidthOf(uCrz);
  r.uCoo = 100 + 53 * uCrz;
  r.iCooWidth = WidthOf(r.uCoo);
  r.uCro = uUser + 1;
  // Every second reduction of generation 4 uses width 0, its three-byte form; in the older layouts
  // a width 0 would constrain the next field.
  r.iCroWidth = eGen == eMfGeneration::Gen4 && uCrz % 2 == 0 ? 0 : WidthOf(r.uCro);
  for (size_t i = 0; i < r.numbers.size(); ++i) {
    r.numbers[i] = uCrz * 7 + static_cast<uint32_t>(i);
    r.numberWidths[i] = i % 2 == 0 ? 0 : WidthOf(r.numbers[i]);
  }
  r.llGross = 1000000ull * uCrz + 99;
  r.bFlag = uCrz % 3 == 0;
  static const int kLengths[] = {0, 1, 3, 4, 5, 6};
  for (int i = 0; i < iRates; ++i) {
    stMfRate rate;
    rate.ucType = static_cast<uint8_t>('A' + i % 26);
    rate.bService = i % 4 == 3;
    rate.iHundredths = 100 * (i + 1) + static_cast<int>(uCrz % 100);
    rate.llAmount = 12345ull * (i + 1) + uCrz;
    // Length 1 becomes 0, as the amounts start above 12345 and a one-byte amount holds five bits.
    // Three bytes hold 21 bits, enough for the largest here, 12345 * 94 plus the CRZ.
    rate.iAmountBytes = kLengths[(i + uCrz) % 6] == 1 ? 0 : kLengths[(i + uCrz) % 6];
    r.rates.push_back(rate);
  }
  r.uMask = eGen == eMfGeneration::Gen4 ? 0xFFFFFFFFu : 0xFFFFu;
  for (int iBit = 0; iBit < 32; ++iBit) {
    r.totals[iBit] = 1000ull * (iBit + 1) + uCrz;
    r.totalBytes[iBit] = static_cast<uint8_t>(iBit % 3 == 0 ? 6 : 0);
  }
  r.uMovementDay = static_cast<uint16_t>(9000 + uCrz);
  r.uPresence = static_cast<uint16_t>(0xF000 | (uCrz & 0x0FFF));
  return r;
}

stMfUser User(eMfGeneration eGen, int iUser) {
  stMfUser u;
  u.sCnpj = "1234567800019" + std::to_string(iUser);
  u.sIe = "IE" + std::to_string(1000 + iUser);
  u.sIm = "IM" + std::to_string(2000 + iUser);
  // Six letters and four digits fill the ten bytes of the field exactly.
  u.gtWord = "GTWORD" + std::to_string(1000 + iUser);
  u.ucDecimals = static_cast<uint8_t>(iUser % 2 == 0 ? 0x32 : 0x23);
  u.ucFlag = static_cast<uint8_t>(iUser % 2 == 0 ? 0x80 : 1);
  if (eGen == eMfGeneration::Gen4) {
    u.sText4 = "S" + std::to_string(iUser);
    u.sText5 = "T" + std::to_string(iUser);
    u.ucExtra = static_cast<uint8_t>(iUser);
  }
  return u;
}

}  // namespace

CMfScenario MfMaximalScenario(eMfGeneration eGen) {
  stMfIdentification identity;
  identity.sSerial = "BE050875600000012345";
  identity.sModel = "MODELO FISCAL";
  identity.sType = "ECF-IF";
  identity.sBrand = "MARCA";
  return MfMaximalScenario(eGen, identity);
}

CMfScenario MfMaximalScenario(eMfGeneration eGen, const stMfIdentification& identity) {
  const bool b4 = eGen == eMfGeneration::Gen4;
  CMfScenario s(eGen);
  uint32_t uDay = 9000;
  uint32_t uTime = 3600;
  auto add = [&](const MfRecord& r) {
    // The clock wraps at midnight without moving the day, so a later block of the same day can
    // have an earlier time. uDay is captured by reference and advances in the reduction loop
    // below.
    s.Add(r, uDay, uTime);
    uTime = (uTime + 97) % 86400;
  };
  stMfIdentification id;
  // A step of 7 does not repeat within 256 bytes, so all 119 differ and a shifted read is visible.
  for (int i = 0; i < 119; ++i) id.fixed.push_back(static_cast<char>(i * 7 + 1));
  id.sSerial = identity.sSerial;
  id.ucAdditional = 1;
  id.sModel = identity.sModel;
  id.sType = identity.sType;
  id.sBrand = identity.sBrand;
  add(id);
  add(stMfVersion{1, 1, 10, 3});
  add(stMfCurrency{1, "R$"});
  add(stMfTapeIdentification{"MFD0000000001", 0x40});
  if (eGen == eMfGeneration::Default) add(stMfArea33{1234, 2, 5, 1});
  if (eGen != eMfGeneration::Default) {
    add(stMfDecimals{3});
    add(stMfMunicipal{"IM-MUNICIPAL"});
  }
  if (b4) {
    add(stMfReplaceAttempt{1, 77});
    stMfCounters c{11, 22, 33, 44, 55, 66, 77, 88, 99, 111, 122, 133, "123456789012"};
    add(c);
  }
  // Must match the add calls in the loop: user, two tapes, restart and stMfGt make five, the
  // technical restart six. Otherwise the total misses kMaximalBlocks.
  const int iPerUser = b4 ? 6 : 5;  // the blocks of a user before its reductions
  // The reductions fill what the other blocks leave: with five blocks already added in the default
  // generation, 4000 - 5 - 50 - 1 = 3944.
  const int iReductions = kMaximalBlocks - static_cast<int>(s.Ledger().size()) -
                          kMaximalUsers * iPerUser - 1;  // the area-36 block
  uint32_t uCrz = 1;
  for (int iUser = 0; iUser < kMaximalUsers; ++iUser) {
    add(User(eGen, iUser));
    add(stMfTapeInUse{static_cast<uint32_t>(iUser + 1), 1, 100u * iUser, 100u * iUser + 99,
                      "1234567800019" + std::to_string(iUser)});
    add(stMfTapeInUse{static_cast<uint32_t>(iUser + 2), 0, 0, 0, ""});
    stMfRestart restart{false, 1, static_cast<uint8_t>(iUser % 2), static_cast<uint32_t>(iUser + 2)};
    // The older layouts reject a restart with any of these three set, so they stay zero there.
    if (b4) {
      restart.uCoo = 5000u + iUser;
      restart.uCrz = uCrz;
      restart.cType = iUser % 2 ? 'F' : 'R';
    }
    add(restart);
    add(stMfGt{123456789012ull * (iUser + 1)});
    if (b4) {
      // Copied after the generation 4 fields are set, so the two differ only in bTechnical and
      // through it in their area, 48 instead of 27.
      stMfRestart technical = restart;
      technical.bTechnical = true;
      add(technical);
    }
    // Arrives after 1974 reductions in the default generation, so both COO forms can occur: CRZ
    // 1975 to 1999 lie below the limit, 2000 and up reach it.
    if (iUser == kMaximalUsers / 2) add(stMfCooLimit{MfLe(2000, 2)});
    // The first users take the remainder: 3944 over ten users gives four of them 395 and six 394.
    const int iCount = iReductions / kMaximalUsers + (iUser < iReductions % kMaximalUsers ? 1 : 0);
    for (int i = 0; i < iCount; ++i, ++uCrz) {
      const int iRates = MaxRates(eGen) + (uCrz % 50 == 0 ? 3 : 0);
      add(MaximalReduction(eGen, uCrz, static_cast<uint32_t>(iUser), iRates));
      if (i % 2 == 1) ++uDay;
    }
  }
  s.Marker();
  return s;
}

// --- Random ---

namespace {

// Draws by modulo straight from std::mt19937_64, whose sequence the standard fixes, so a seed's
// values do not depend on a library's distributions. Adding, removing or reordering a draw changes
// what is drawn after it. Below needs an n other than 0.
class CRandom {
 public:
  explicit CRandom(uint64_t llSeed) : m_engine(llSeed) {}
  uint64_t Below(uint64_t n) { return m_engine() % n; }
  bool Chance(int iPercent) { return static_cast<int>(Below(100)) < iPercent; }
  uint8_t Byte() { return static_cast<uint8_t>(m_engine()); }
  Bytes ByteString(size_t n) {
    Bytes s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(Byte()));
    return s;
  }
  std::string Text(size_t nMax) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ./-$";
    // One text in ten ignores nMax and has 22 to 51 characters.
    const size_t n = Chance(10) ? 22 + Below(30) : Below(nMax + 1);
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(kChars[Below(sizeof kChars - 1)]);
    return s;
  }
  // A counted number of a random width; bWideZero: width 0 is the three-byte form.
  void Counted(uint32_t& uValue, int& iWidth, bool bWideZero) {
    iWidth = static_cast<int>(Below(4));
    // Two bits of each number go to its width: 6, 14 or 22 remain for one, two or three bytes. A
    // plain width 0 can only mean the value 0.
    const int iBits = iWidth == 0 ? (bWideZero ? 22 : 0) : 8 * iWidth - 2;
    uValue = iBits == 0 ? 0 : static_cast<uint32_t>(Below(uint64_t{1} << iBits));
    if (Chance(50) && iBits > 0) {  // near the COO limits
      uValue = static_cast<uint32_t>(Below(std::min<uint64_t>(700, uint64_t{1} << iBits)));
    }
  }
  void Amount(uint64_t& llValue, int& iBytes) {
    static const int kLengths[] = {1, 3, 4, 5, 6};
    iBytes = kLengths[Below(5)];
    // Gives 5, 21, 29, 37 and 47 bits for 1, 3, 4, 5 and 6 bytes.
    const int iBits = iBytes == 6 ? 47 : 8 * iBytes - 3;
    llValue = Below(uint64_t{1} << iBits);
  }

 private:
  std::mt19937_64 m_engine;
};

stMfReduction RandomReduction(eMfGeneration eGen, CRandom& rnd) {
  const bool b4 = eGen == eMfGeneration::Gen4;
  stMfReduction r;
  r.iCrzWidth = static_cast<int>(rnd.Below(3));  // CRZ near the COO limits
  r.uCrz = r.iCrzWidth == 0 ? 0 : static_cast<uint32_t>(rnd.Below(r.iCrzWidth == 1 ? 64 : 700));
  rnd.Counted(r.uCoo, r.iCooWidth, b4);
  rnd.Counted(r.uCro, r.iCroWidth, b4);
  if (b4) {
    for (size_t i = 0; i < r.numbers.size(); ++i) rnd.Counted(r.numbers[i], r.numberWidths[i], true);
  }
  rnd.Amount(r.llGross, r.iGrossBytes);
  r.bFlag = rnd.Chance(50);
  const int iRates = static_cast<int>(rnd.Below(MaxRates(eGen) + 4));
  for (int i = 0; i < iRates; ++i) {
    stMfRate rate;
    rate.ucType = rnd.Byte();
    rate.bService = rnd.Chance(30);
    rate.iHundredths = static_cast<int>(rnd.Below(1 << 14));
    rnd.Amount(rate.llAmount, rate.iAmountBytes);
    r.rates.push_back(rate);
  }
  r.uMask = static_cast<uint32_t>(rnd.Below(uint64_t{1} << (b4 ? 32 : 16)));
  if (rnd.Chance(20)) r.uMask = 0;
  for (int iBit = 0; iBit < 32; ++iBit) {
    int iBytes = 0;
    rnd.Amount(r.totals[iBit], iBytes);
    r.totalBytes[iBit] = static_cast<uint8_t>(iBytes);
  }
  // What follows a width 0 must begin with a byte whose top two bits are clear.
  if (r.iCrzWidth == 0 && !b4) r.iCooWidth = 0, r.uCoo = 0;
  if (r.iCrzWidth == 0 && b4) r.iCooWidth = 0;  // the three-byte form, top bits clear
  // The tests run in payload order because each can trigger the next: outside generation 4 a CRZ
  // of width 0 forces the COO to 0, that the CRO, and that the form of the gross.
  if (r.iCooWidth == 0 && !b4) r.iCroWidth = 0, r.uCro = 0;
  if (r.iCroWidth == 0 && !b4) {
    // The gross has no width 0 to fall back on, so it takes the three-byte form, cut to the 21
    // bits that Amount allows for it.
    r.iGrossBytes = 3;
    r.llGross %= uint64_t{1} << 21;
  }
  r.uMovementDay = static_cast<uint16_t>(rnd.Below(65536));
  r.uPresence = static_cast<uint16_t>(rnd.Below(65536));
  return r;
}

MfRecord RandomRecord(eMfGeneration eGen, CRandom& rnd) {
  const bool b4 = eGen == eMfGeneration::Gen4;
  switch (rnd.Below(17)) {
    case 0: {
      stMfIdentification r;
      r.fixed = rnd.ByteString(rnd.Below(120));
      r.sSerial = rnd.Text(20);
      r.ucAdditional = rnd.Byte();
      r.sModel = rnd.Text(20);
      r.sType = rnd.Text(20);
      r.sBrand = rnd.Text(20);
      return r;
    }
    // Braces evaluate left to right, so the order of the draws is fixed; function arguments would
    // leave it open.
    case 1: return stMfVersion{rnd.Byte(), rnd.Byte(), rnd.Byte(), rnd.Byte()};
    case 2:
      return stMfTapeInUse{static_cast<uint32_t>(rnd.Below(1ull << 32)), rnd.Byte(),
                           static_cast<uint32_t>(rnd.Below(1000000)),
                           static_cast<uint32_t>(rnd.Below(1000000)), rnd.Text(20)};
    case 3: {
      stMfRestart r;
      r.bTechnical = b4 && rnd.Chance(30);
      r.ucFlag = rnd.Byte();
      r.ucDataLoss = rnd.Byte();
      r.uCro = static_cast<uint32_t>(rnd.Below(b4 ? 1ull << 32 : 1ull << 16));
      if (b4) {
        r.uCoo = static_cast<uint32_t>(rnd.Below(1ull << 32));
        r.uCrz = static_cast<uint32_t>(rnd.Below(1ull << 32));
        r.cType = static_cast<char>(rnd.Byte());
      }
      return r;
    }
    case 4: {
      stMfUser r;
      r.sCnpj = rnd.Text(20);
      r.sIe = rnd.Text(20);
      r.sIm = rnd.Text(20);
      r.gtWord = rnd.ByteString(10);
      r.ucDecimals = rnd.Byte();
      r.ucFlag = rnd.Byte();
      if (b4) {
        r.sText4 = rnd.Text(3);
        r.sText5 = rnd.Text(4);
        r.ucExtra = rnd.Byte();
      }
      return r;
    }
    case 5:
    case 6:
    case 7: return RandomReduction(eGen, rnd);
    case 8: return stMfGt{rnd.Below(~0ull)};
    case 9: return stMfCurrency{rnd.Byte(), rnd.Text(6)};
    case 10: return stMfTapeIdentification{rnd.Text(22), rnd.Byte()};
    case 11: {
      stMfArea33 r;
      rnd.Counted(r.uFirst, r.iFirstWidth, false);
      rnd.Counted(r.uSecond, r.iSecondWidth, false);
      if (r.iFirstWidth == 0) r.iSecondWidth = 0, r.uSecond = 0;
      return r;
    }
    case 12: {
      // Limits around the CRZ values; now and then none, a negative one or a long payload.
      stMfCooLimit r;
      // Kind 0 leaves the payload empty, which CMfImage takes as limit 0; kind 1 gives -1; kind 2
      // has five to nine bytes, of which the first four count. The rest lie below 700, where
      // RandomReduction keeps its CRZ.
      const uint64_t llKind = rnd.Below(10);
      if (llKind == 0) return r;
      if (llKind == 1) r.payload = MfLe(0xFFFFFFFF, 4);
      else if (llKind == 2) r.payload = rnd.ByteString(5 + rnd.Below(5));
      else r.payload = MfLe(rnd.Below(700), 2);
      return r;
    }
    case 13: return stMfDecimals{rnd.Byte()};
    case 14: return stMfMunicipal{rnd.Text(25)};
    case 15:
      if (rnd.Chance(50)) {
        return stMfReplaceAttempt{rnd.Byte(), static_cast<uint32_t>(rnd.Below(1ull << 32))};
      } else {
        stMfCounters c;
        for (uint32_t* p : {&c.uGnf, &c.uCoo, &c.uCcf, &c.uGrg}) {
          *p = static_cast<uint32_t>(rnd.Below(1ull << 32));
        }
        for (uint32_t* p : {&c.uCro, &c.uCrz, &c.uPiece19, &c.uPiece25, &c.uPiece27,
                            &c.uCancelled, &c.uAttempts}) {
          *p = static_cast<uint32_t>(rnd.Below(1 << 16));
        }
        c.uCfd = static_cast<uint32_t>(rnd.Below(1 << 24));
        c.sGt = rnd.Text(22);
        return c;
      }
    default: {
      // Areas without a record, the other generation's end marker among them.
      static const uint32_t kOthers[] = {25, 34, 35, 37, 38, 41, 42, 0, 1000, 0xFF};
      stMfOther r;
      // One in ten takes a number wider than a byte, which like 1000 and 0xFF has no place in a
      // chip image's directory.
      r.uArea = rnd.Chance(10) ? (b4 ? 0x4D4D4F4Bu : 0x666E493Cu) : kOthers[rnd.Below(10)];
      r.payload = rnd.ByteString(rnd.Below(20));
      return r;
    }
  }
}

}  // namespace

CMfScenario MfRandomScenario(eMfGeneration eGen, uint64_t llSeed, int iBlocks) {
  CRandom rnd(llSeed);
  const bool bHeader = eGen == eMfGeneration::Default || !rnd.Chance(15);
  CMfScenario s(eGen, bHeader);
  if (eGen == eMfGeneration::Gen4 && !bHeader) {
    // Byte 107 of a generation 4 dump "6" marks a chip image: a first block of zeros keeps a
    // headerless stream from holding it by chance.
    s.Add(stMfOther{25, Bytes(100, '\0')});
  }
  for (int i = 0; i < iBlocks; ++i) {
    const MfRecord record = RandomRecord(eGen, rnd);
    // About one day and one time in twenty span all 32 bits. Such a time can use the bits an
    // escaped entry needs for flags, and CMfImage then keeps the entry plain.
    const uint32_t uDay = static_cast<uint32_t>(rnd.Below(rnd.Chance(5) ? 1ull << 32 : 12000));
    const uint32_t uTime = static_cast<uint32_t>(rnd.Below(rnd.Chance(5) ? 1ull << 32 : 86400));
    if (rnd.Chance(5)) {
      s.AddEmpty(record, uDay, uTime);
    } else {
      s.Add(record, uDay, uTime);
    }
  }
  // Half of the draws end the dump in the marker, one fifth of those with 1 to 40 stray bytes
  // after it; three in ten cut into the last block, if there is one, and two in ten simply stop
  // after it.
  const uint64_t llEnd = rnd.Below(10);
  if (llEnd < 5) {
    s.Marker();
    if (llEnd == 0) s.Raw(rnd.ByteString(1 + rnd.Below(40)));
  } else if (llEnd < 8 && iBlocks > 0) {
    // No marker was written, so the last block runs to the end of the dump. The argument lies
    // between 1 and nLast - 1, so the block is neither left whole nor removed.
    const size_t nLast = s.Dump().size() - s.Ledger().back().nOffset;
    s.CutLastBlock(1 + rnd.Below(nLast - 1));
  }
  return s;
}

}  // namespace norvane::test
