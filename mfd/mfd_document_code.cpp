#include "mfd/mfd_document_code.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/text_routines.h"
#include "mfd/mfd_formats.h"

namespace norvane {

const char kMfdCodeAlphabet[21] = "7K3QX9MB4TWD2HRZ8PJC";

namespace {

constexpr int kBaseMax = 48;
constexpr int kDaylightAt = 34;
constexpr int kCheckAt = 35;

// One digit value per character position of the default base text; only 48 are reached.
constexpr uint8_t kPositionOffset[64] = {
    3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7, 9, 5,
    0, 2, 8, 8, 4, 1, 9, 7, 1, 6, 9, 3, 9, 9, 3, 7, 5, 1, 0, 5, 8, 2, 0, 9, 7, 4, 9, 4, 4, 5, 9, 2};

// Generation 3's key table, values 0 to 35.
constexpr int kKey[16] = {17, 4, 29, 11, 33, 8, 22, 1, 26, 14, 35, 6, 19, 31, 2, 24};

constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int64_t ModPositive(int64_t ll, int64_t llBy) {
  const int64_t llRest = ll % llBy;
  return llRest < 0 ? llRest + llBy : llRest;
}
int64_t Mod36(int64_t ll) { return ModPositive(ll, 36); }

char Base36(int64_t ll) { return kBase36[Mod36(ll)]; }

// A digit counts its value, any other byte its code minus 55 ("A" is 10).
int Value36(char c) {
  const int iCode = static_cast<unsigned char>(c);
  return iCode >= '0' && iCode <= '9' ? iCode - '0' : iCode - 55;
}

// The number written in the n characters at p (sign and leading digits, as atoi reads them);
// characters past a short text are zeros and read as nothing.
int64_t FieldValue(const char* p, int n) {
  char acField[16] = {};
  std::memcpy(acField, p, static_cast<size_t>(std::min(n, 15)));
  return std::strtoll(acField, nullptr, 10);
}

void CopyOut(char* szText, size_t nTextSize, const char* szCode) {
  if (nTextSize == 0) return;
  const size_t n = std::min(std::strlen(szCode), nTextSize - 1);
  std::memmove(szText, szCode, n);
  szText[n] = 0;
}

}  // namespace

void BuildDocumentCode(char* szText, size_t nTextSize, const char* szAlphabet) {
  char acWork[kBaseMax + 1] = {};
  const size_t nBase = strnlen(szText, std::min<size_t>(kBaseMax, nTextSize));
  int n = 0;
  for (size_t i = 0; i < nBase; ++i) {
    const char c = szText[i];
    if (c == 'v' || c == 'V') {
      acWork[n] = '+';
    } else if (c >= '0' && c <= '9') {
      acWork[n] = szAlphabet[(c - '0' + kPositionOffset[n]) % 10];
    } else {
      continue;
    }
    ++n;
  }
  // A shorter text still gets the mark and the check past its end, and ends where it did.
  acWork[kDaylightAt] = acWork[kDaylightAt] == '+' ? '6' : '2';
  uint8_t bSum = 0;
  for (int i = 0; i < kCheckAt; ++i) bSum = static_cast<uint8_t>(bSum + static_cast<uint8_t>(acWork[i]));
  acWork[kCheckAt] = szAlphabet[bSum % 16];
  acWork[kCheckAt + 1] = 0;
  CopyOut(szText, nTextSize, acWork);
}

void BuildDocumentCode3(char* szText, size_t nTextSize, int64_t llAmount, const char* szSerial, int bNoAmount) {
  // The base text at its fixed positions; positions past its end read as empty.
  char acBase[40] = {};
  std::memcpy(acBase, szText, strnlen(szText, std::min(sizeof acBase - 1, nTextSize)));
  const char* pCoo = acBase + 20;
  const int64_t llCoo = FieldValue(pCoo, 6);
  const int64_t llDay = FieldValue(acBase + 26, 2);
  const int64_t llMonth = FieldValue(acBase + 29, 2);
  const int64_t llYear = FieldValue(acBase + 32, 4);

  int64_t llCooDigits = 0;
  for (int i = 0; i < 6; ++i) {
    if (pCoo[i] >= '0' && pCoo[i] <= '9') llCooDigits += pCoo[i] - '0';
  }
  const int64_t llSeed = llCoo * 10 + llMonth + llCooDigits;
  char acMonthText[7];
  std::memcpy(acMonthText, pCoo, 6);
  acMonthText[6] = Base36(llMonth);

  // Working text: at most 20 + 2 + 20 + 19 characters.
  char acW[72] = {};
  int n = 0;
  for (int i = 0; i < 20; ++i) {
    if (acBase[i] >= '0' && acBase[i] <= '9') acW[n++] = acBase[i];
  }
  acW[n++] = Base36(llDay);
  acW[n++] = Base36(llYear - 2000);
  if (bNoAmount == 0) {
    n += std::snprintf(acW + n, sizeof acW - static_cast<size_t>(n), "%lld", static_cast<long long>(llAmount));
  }
  char acSerial[21] = {};
  if (szSerial) std::memcpy(acSerial, szSerial, strnlen(szSerial, 20));
  const char* pSerial = acSerial + 1;  // 19 characters from the second
  int nHead = static_cast<int>(strnlen(pSerial, 13));
  const int nHeadWhole = nHead;
  while (nHead > 0 && pSerial[nHead - 1] == '0') --nHead;
  std::memcpy(acW + n, pSerial, static_cast<size_t>(nHead));
  n += nHead;
  if (nHeadWhole == 13) {
    const size_t nTail = strnlen(pSerial + 13, 6);
    std::memcpy(acW + n, pSerial + 13, nTail);
    n += static_cast<int>(nTail);
  }

  char acM[72] = {};
  int64_t llSum = 0;
  for (int j = 0; j < n; ++j) {
    acM[j] = Base36(Value36(acW[j]) + kKey[ModPositive(j + llSeed, 16)]);
    llSum += static_cast<unsigned char>(acM[j]);
  }
  char acK[7];
  for (int j = 0; j < 7; ++j) acK[j] = Base36(Value36(acMonthText[j]) + kKey[ModPositive(j + llSum, 16)]);

  // acM is zeroed past its end, so the pieces of a short M read as empty.
  char acCode[128] = {};
  if (static_cast<unsigned char>(acK[5]) % 3 == 0) {
    std::snprintf(acCode, sizeof acCode, "%.1s%.2s%.1s%.2s%.1s%.5s%.1s%.1s%.1s%.1s%s%.1s", acK + 5, acM, acK + 3,
                  acM + 2, acK + 4, acM + 4, acK + 0, acM + 9, acK + 1, acK + 2, acM + 10, acK + 6);
  } else {
    std::snprintf(acCode, sizeof acCode, "%.1s%.1s%.1s%.3s%.1s%.2s%.1s%.4s%.1s%.1s%s%.1s", acK + 5, acM, acK + 2,
                  acM + 1, acK + 4, acM + 4, acK + 0, acM + 6, acK + 6, acK + 3, acM + 10, acK + 1);
  }
  size_t nCode = std::strlen(acCode);
  if (nCode < 56) {
    acCode[nCode] = Base36(ucCrc8(reinterpret_cast<const uint8_t*>(acCode), static_cast<uint16_t>(nCode)));
    acCode[++nCode] = 0;
  }
  for (size_t i = 0; i < nCode; ++i) {
    if (acCode[i] != 'L') acCode[i] = static_cast<char>(iToLower(static_cast<unsigned char>(acCode[i])));
  }
  CopyOut(szText, nTextSize, acCode);
}

}  // namespace norvane
