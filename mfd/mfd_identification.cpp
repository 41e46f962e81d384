// The ECF identification (template 12) and the user identification (template 13) of both
// generations: who the printer and its owner are, as every later record carries it. A malformed
// one leaves the cursor where its fields end; one holding a value no printer writes (a time past
// the day's last second, a stamp that is no end template) answers 1, which the loop reads past but
// never takes as the data's last record.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kMfdSerialTextMax = 39;   // characters of the MFD serial text before its letter
constexpr int kLongStampFrom = 1169;    // stamp templates from here carry 5 bytes, below 3
constexpr int kLongStampBytes = 5;
constexpr int kShortStampBytes = 3;
constexpr int kSerialCompared = 18;     // characters compared with the fiscal memory's serial
constexpr int kMfSerialArea = 21;       // the fan-out's serial with its terminator
constexpr int kMfSerialMax = 20;
constexpr int kUserNumberFromVersion = 170;  // versions above it (or 0) carry the user number
constexpr int kResyncPositions = 10;
constexpr int kFirstDocument = 1;
constexpr int kLastDocument = 30;
// End templates, 1148 + N and 1168 + N: the stamps of an ECF identification are among them.
constexpr uint32_t kStampFirst = 1149;
constexpr uint32_t kStampLast = 1181;
constexpr uint32_t kUserEndShort = 1148 + 13;
constexpr uint32_t kUserEndLong = 1168 + 13;
constexpr const char* kUserRecord = "identifica\xE7\xE3o do usu\xE1rio";

// A word the template loop may end on: zeros, "KO" or erased memory.
bool bEndWord(uint32_t dwWord) { return dwWord == 0 || dwWord == kMfdTemplateKO || dwWord == kMfdTemplateErased; }

// A stamp template of the default generation and the bytes its form carries; answers the template.
uint32_t dwSkipStamp(CMfdCursor& cursor) {
  const uint32_t dwStamp = cursor.dwReadLe(2);
  cursor.Skip(dwStamp >= kLongStampFrom ? kLongStampBytes : kShortStampBytes);
  return dwStamp;
}

bool bStampTemplate(uint32_t dwStamp) { return dwStamp >= kStampFirst && dwStamp <= kStampLast; }

// The MFD serial text and its letter, as one text.
void ReadMfdSerial(CMfdCursor& cursor, stMfdIdentification& ident) {
  char szText[kMfdSerialTextMax + 1];
  cursor.nReadText(szText, sizeof szText);
  const size_t n = strnlen(szText, sizeof szText);
  std::memcpy(ident.szMfdSerial, szText, n);
  ident.szMfdSerial[n] = static_cast<char>(cursor.bReadByte());
  ident.szMfdSerial[n + 1] = 0;
  static_assert(kMfdSerialTextMax + 2 <= kMfdMfdSerialSlot);
}

// The serial number, model, brand and ECF type; false when one is longer than its field.
bool bReadTexts(CMfdCursor& cursor, stMfdIdentification& ident) {
  bool bFit = true;
  for (auto* pSlot : {&ident.szSerial, &ident.szModel, &ident.szBrand, &ident.szEcfType}) {
    bFit = bMfdTextFits(cursor.nReadText(*pSlot, sizeof *pSlot), sizeof *pSlot - 1) && bFit;
  }
  return bFit;
}

// False when the installation time is no time of day.
bool bReadVersion(CMfdCursor& cursor, stMfdIdentification& ident) {
  for (uint8_t& bDigit : ident.abVersion) bDigit = cursor.bReadByte();
  ident.iInstallDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const uint32_t dwSeconds = cursor.dwReadLe(4);
  ident.iInstallSeconds = static_cast<int32_t>(dwSeconds);
  return bMfdFieldIn(eMfdField::kTimeOfDay, dwSeconds);
}

// A serial number of two other characters followed by the first 18 of the fiscal memory's is
// that serial number written by an older firmware: the fiscal memory's one is taken.
void ReplaceSerial(char (&szSerial)[kMfdIdentSlot], const char* szMfSerial) {
  const size_t n = strnlen(szSerial, sizeof szSerial);
  if (n < 3 || szSerial[0] == 'K' || szSerial[0] == 'O' || szMfSerial == nullptr) return;
  size_t nMf = strnlen(szMfSerial, kMfSerialArea);
  if (nMf > kMfSerialMax) nMf = kMfSerialMax;
  const std::string_view sTail(szSerial + 2, n - 2 < kSerialCompared ? n - 2 : kSerialCompared);
  const std::string_view sMf(szMfSerial, nMf < kSerialCompared ? nMf : kSerialCompared);
  if (sTail == sMf) SetSlot(szSerial, std::string_view(szMfSerial, nMf));
}

}  // namespace

int CMfdParserCore::iTakeIdentification(bool bSound, bool& bTaken, const stMfdIdentification& ident,
                                         int32_t iMovementDate, const char* szRecord) {
  if (!bSound) {
    // Its fields shifted or hold what no printer writes: nothing of it is taken.
    LibraryLogf("MFD: %s com campo fora do que a impressora grava; %s", szRecord,
                bTaken ? "valem os dados da anterior" : "sem uma anterior inteira");
    m_bNoFallBack = !bTaken;
    return 1;
  }
  m_ident = ident;
  m_iMovementDate = iMovementDate;
  bTaken = true;
  return 0;
}

int CMfdParserCore::iParseEcfIdentification(CMfdCursor& cursor, int /*iTemplate*/) {
  // Read into a copy: the record's values are taken only when it is whole.
  stMfdIdentification ident = m_ident;
  int32_t iMovementDate = m_iMovementDate;
  bool bSound;
  if (m_generation.data.bGeneration3) {
    ident.iIdentDay = static_cast<int32_t>(cursor.dwReadLe(2));
    const uint32_t dwSeconds = cursor.dwReadLe(4);
    ident.iIdentSeconds = static_cast<int32_t>(dwSeconds);
    ReadMfdSerial(cursor, ident);
    bSound = bReadTexts(cursor, ident);
    const bool bInstallSound = bReadVersion(cursor, ident);
    bSound = bSound && bMfdFieldIn(eMfdField::kTimeOfDay, dwSeconds) && bInstallSound;
  } else {
    ReadMfdSerial(cursor, ident);
    bSound = bStampTemplate(dwSkipStamp(cursor));
    ident.iIdentDay = static_cast<int32_t>(cursor.dwReadLe(2));
    const uint32_t dwSeconds = cursor.dwReadLe(4);
    ident.iIdentSeconds = static_cast<int32_t>(dwSeconds);
    bSound = bMfdFieldIn(eMfdField::kTimeOfDay, dwSeconds) && bSound;
    iMovementDate = ident.iIdentDay;
    bSound = bReadTexts(cursor, ident) && bSound;
    ReplaceSerial(ident.szSerial, m_pFanOut->MfSerialNumber());
    bSound = bReadVersion(cursor, ident) && bSound;
    bSound = bStampTemplate(dwSkipStamp(cursor)) && bSound;
    bSound = bStampTemplate(dwSkipStamp(cursor)) && bSound;
  }
  return iTakeIdentification(bSound, m_bEcfIdentTaken, ident, iMovementDate, "identifica\xE7\xE3o do ECF");
}

int CMfdParserCore::iParseUserIdentification(CMfdCursor& cursor, int /*iTemplate*/) {
  stMfdIdentification ident = m_ident;
  ident.iUserDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const uint32_t dwSeconds = cursor.dwReadLe(4);
  ident.iUserSeconds = static_cast<int32_t>(dwSeconds);
  bool bSound = bMfdFieldIn(eMfdField::kTimeOfDay, dwSeconds);
  for (auto* pSlot : {&ident.szCnpj, &ident.szIe, &ident.szIm}) {
    bSound = bMfdTextFits(cursor.nReadText(*pSlot, sizeof *pSlot), sizeof *pSlot - 1) && bSound;
  }
  bSound = bMfdTextFits(cursor.nReadText(ident.szGtWord, sizeof ident.szGtWord), sizeof ident.szGtWord - 1) && bSound;
  const uint8_t bQuantityDecimals = cursor.bReadByte();
  const uint8_t bPriceDecimals = cursor.bReadByte();
  ident.iQuantityDecimals = bQuantityDecimals;
  ident.iPriceDecimals = bPriceDecimals;
  bSound = bSound && bMfdFieldIn(eMfdField::kDecimals, bQuantityDecimals) &&
           bMfdFieldIn(eMfdField::kDecimals, bPriceDecimals);
  if (m_generation.data.bGeneration3) {
    ident.iUserNumber = static_cast<int32_t>(cursor.dwReadLe(2));
    const int iAnswer = iTakeIdentification(bSound, m_bUserIdentTaken, ident, ident.iUserDay, kUserRecord);
    if (iAnswer == 0) m_accounts.llPriceScale = llPowerOfTen(m_ident.iPriceDecimals);
    return iAnswer;
  }
  const int iVersion = 100 * ident.abVersion[0] + 10 * ident.abVersion[1] + ident.abVersion[2];
  if (iVersion > kUserNumberFromVersion || iVersion == 0) {
    std::snprintf(ident.szUserNumber, sizeof ident.szUserNumber, "%6.6d", static_cast<int>(cursor.dwReadLe(2)));
  } else {
    ident.szUserNumber[0] = 0;
  }
  // The record's own end template, in either of its forms.
  const uint32_t dwEnd = dwSkipStamp(cursor);
  bSound = bSound && (dwEnd == kUserEndShort || dwEnd == kUserEndLong);
  const int iAnswer = iTakeIdentification(bSound, m_bUserIdentTaken, ident, ident.iUserDay, kUserRecord);
  if (iAnswer == 0) m_accounts.llPriceScale = llPowerOfTen(m_ident.iPriceDecimals);
  // Some firmwares leave bytes before the next document: look for one a few bytes on.
  const int64_t llFrom = cursor.Cursor();
  bool bGap = false;
  for (int i = 0; i < kResyncPositions; ++i) {
    // A look ahead, not a field: bytes it sees past the end of the data cut nothing.
    uint8_t abWord[2];
    cursor.CopyAhead(llFrom + i, abWord, sizeof abWord);
    const uint32_t dwTemplate = abWord[0] | static_cast<uint32_t>(abWord[1]) << 8;
    if (dwTemplate >= kFirstDocument && dwTemplate <= kLastDocument) {
      cursor.SetCursor(llFrom + i);
      return iAnswer;
    }
    // The look stops at the end of the data too, or the jump below would step over it; only
    // behind zeros, though: other bytes there are the tail's own that a cut record took.
    if (!bGap && bEndWord(dwTemplate) && bDataEndsAt(cursor.FileOffset(llFrom + i))) {
      cursor.SetCursor(llFrom + i);
      return iAnswer;
    }
    bGap = bGap || abWord[0] != 0;
  }
  cursor.SetCursor(llFrom + kResyncPositions - 1);
  return iAnswer;
}

}  // namespace norvane
