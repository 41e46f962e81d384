// The frame of every generation 4 document: its header (which steps the counters of its kind)
// and trailer for the mirror, the coded grand total, the memory notices of a reading, the
// separated text, a document's value as Base64 or hexadecimal text and the rate text of a tax
// character.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd4_conversions.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// The header and the trailer each test this bit in their own flags byte, so the mark can differ
// between the two ends of one document.
constexpr uint8_t kFlagDocFlag = 0x02;
constexpr uint8_t kFlagBareIdLabels = 0x40;
constexpr int32_t kRangeKindCoo = 2;
constexpr int32_t kDefaultFirstNumber = 1;
constexpr int32_t kDefaultLastNumber = 999999;
constexpr int32_t kReadingBit = 8;
constexpr int32_t kFiscalMemoryNearFullAbove = 3441;  // reductions
constexpr int64_t kCodedGtLimit = 1000000000000000000;  // 10^18
constexpr int kDocumentValueBytes = 32;
constexpr int kHexValueBytes = 22;
constexpr int kCounterBlockSlots = 11;

}  // namespace

// The customer lines live in the parser between documents, and the document handlers call this
// before their header so that an earlier customer cannot be printed again. It leaves
// m_iCustomerFlag alone: a header built while that flag is 1 then copies empty lines.
void CMfdParser4::ClearCustomer() { std::memset(m_aszCustomer, 0, sizeof m_aszCustomer); }

// Gathers the identification, the customer and the counters into plain records and sends the same
// ones to the mirror and the XML. It is not a pure output call: it steps the counters of iKind and
// sets m_bDocFlag, so calling it twice for one document would number that document twice.
void CMfdParser4::EmitDocumentHeader(int iKind, int32_t iStartDay, int32_t iStartSeconds, const char* szTitle,
                                     int32_t iHeaderValue, uint8_t bFlags) {
  stMirrorDocIdC id{};
  const char* const aszLines[] = {m_owner.szOwnerName, m_owner.szTradeName, m_owner.szAddress1,
                                  m_owner.szAddress2, m_owner.szOwnerLine5};
  // The length is bounded by the line's own size because a line that fills its field need not have
  // a terminating zero.
  for (int i = 0; i < 5; ++i) {
    SetSlot(id.szCompanyLine[i], std::string_view(aszLines[i], strnlen(aszLines[i], stMfd4Owner::kLineSize)));
  }
  SetSlot(id.szCnpj, SlotText(m_user.szUserCnpj));
  SetSlot(id.szIe, SlotText(m_user.szUserIe));
  SetSlot(id.szIm, SlotText(m_user.szUserIm));
  SetSlot(id.szEcfNumber, SlotText(m_owner.szEcfNumber));
  SetSlot(id.szStoreNumber, SlotText(m_owner.szStoreNumber));
  int32_t iStart = 0, iEnd = 0, iRangeKind = 0;
  m_pFanOut->iGetRange(iStart, iEnd, iRangeKind);
  // The range's ends are COO numbers just when its kind says so. For another kind they count
  // something else, and the header shows 1 to 999999 instead.
  id.iFirstCoo = iRangeKind == kRangeKindCoo ? iStart : kDefaultFirstNumber;
  id.iLastCoo = iRangeKind == kRangeKindCoo ? iEnd : kDefaultLastNumber;
  id.iIdLineMode = iHeaderValue;

  stMirrorConsumerC consumer{};
  // Here the parser's own flag decides whether the customer is shown, while the trailer leaves
  // that to its caller.
  if (m_iCustomerFlag == 1) {
    SetSlot(consumer.szConsumerId, SlotText(m_aszCustomer[0]));
    SetSlot(consumer.szConsumerName, SlotText(m_aszCustomer[1]));
    SetSlot(consumer.szConsumerAddress, SlotText(m_aszCustomer[2]));
    SetSlot(consumer.szConsumerAddress2, SlotText(m_aszCustomer[3]));
  }
  // This has to come before the counter block is copied and before iRangeNumber. Otherwise the
  // header would show the numbers of the document before it.
  StepDocumentCounters(iKind);
  consumer.bBareIdLabels = (iKind == kMfd4KindReading || iKind == kMfd4KindMemoryReading) &&
                           m_szDocOption[0] == '\0' && (bFlags & kFlagBareIdLabels) != 0;
  m_bDocFlag = (bFlags & kFlagDocFlag) != 0;

  stMirrorCountersBC counters{};
  // The copy below takes the first 11 slots as they lie in memory. A field added to the record
  // without a matching slot stops the build here instead of shifting the counters that are
  // printed.
  static_assert(sizeof counters == kCounterBlockSlots * sizeof(int32_t), "the block is the first counter slots");
  std::memcpy(&counters, m_counters.ai, sizeof counters);
  // The counters were stepped first: a document carries its own COO.
  const int32_t iNumber = iRangeNumber(iKind == kMfd4KindReduction);
  const int32_t iBit = iDocumentBit(iKind);
  m_pFanOut->MirrorDocHeader(m_iMovementDate, iNumber, iBit, iKind, id, consumer, counters, iStartDay, iStartSeconds,
                             m_bDocFlag, szTitle);
  m_pFanOut->XmlDocHeader(m_iMovementDate, iNumber, iBit, iKind, id, consumer, counters, iStartDay, iStartSeconds,
                          m_bDocFlag, szTitle);
}

// Closes the document that EmitDocumentHeader opened. No counter is stepped here, so the COO is
// still the one the header carried. It also leaves its verdict on the end stamp in m_bLastEndSound
// for the code that called the handler.
void CMfdParser4::EmitDocumentTrailer(int iKind, int32_t iStartDay, int32_t iStartSeconds, int32_t iEndDay,
                                      int32_t iEndSeconds, bool bWithCustomer, uint8_t bFlags, bool bNoCodedTotal) {
  m_bLastEndSound =
      bMfdEndStampSound(iStartDay, iStartSeconds, iEndDay, iEndSeconds, iKind != kMfd4KindReduction);
  stMirrorFooterId footer{};
  SetSlot(footer.szModel, SlotText(m_ident.szModel));
  SetSlot(footer.szBrand, SlotText(m_ident.szBrand));
  SetSlot(footer.szEcfType, SlotText(m_ident.szEcfType));
  SetSlot(footer.szEcfNumber, SlotText(m_owner.szEcfNumber));
  SetSlot(footer.szStoreNumber, SlotText(m_owner.szStoreNumber));
  SetSlot(footer.szSerial, SlotText(m_ident.szEcfSerial));
  footer.cVersionMajor = static_cast<int8_t>(m_ident.abVersion[0]);
  footer.cVersionMinor = static_cast<int8_t>(m_ident.abVersion[1]);
  footer.cVersionRelease = static_cast<int8_t>(m_ident.abVersion[2]);

  stMirrorConsumerC consumer{};
  if (bWithCustomer) {
    SetSlot(consumer.szConsumerId, SlotText(m_aszCustomer[0]));
    SetSlot(consumer.szConsumerName, SlotText(m_aszCustomer[1]));
    SetSlot(consumer.szConsumerAddress, SlotText(m_aszCustomer[2]));
    SetSlot(consumer.szConsumerAddress2, SlotText(m_aszCustomer[3]));
  }
  char szCodedGt[kMfdCodedGtSize] = {};
  // The Base64 value is parser state, filled by iStoreBase64Value while the body was read. A
  // document without a coded total wipes it, so both texts go out empty.
  if (bNoCodedTotal) {
    std::memset(m_owner.szDocumentValueB64, 0, sizeof m_owner.szDocumentValueB64);
  } else {
    FormatCodedGt(szCodedGt);
  }
  m_bDocFlag = (bFlags & kFlagDocFlag) != 0;
  const int32_t iNumber = iRangeNumber(iKind == kMfd4KindReduction);
  const int32_t iBit = iDocumentBit(iKind);
  m_pFanOut->MirrorDocFooter(m_iMovementDate, iNumber, iBit, iKind, footer, consumer, iEndDay, iEndSeconds,
                             m_bDocFlag, m_owner.szOperator, m_owner.szDocumentValueB64, szCodedGt);
  m_pFanOut->XmlDocFooter(m_iMovementDate, iNumber, iBit, iKind, footer, consumer, iEndDay, iEndSeconds, m_bDocFlag,
                          m_owner.szOperator, m_owner.szDocumentValueB64, szCodedGt);
}

// The fiscal memory mark follows from the CRZ: 3441 reductions still give 0, and 3442 give 1. The
// other mark is m_bMfdNearFull, which the handler of a reading clears before it reads the body, so
// that it speaks of the present document.
void CMfdParser4::EmitMemoryNotice() {
  const int32_t iNumber = iRangeNumber();
  const int32_t iFiscalNearFull = m_counters.ai[kTotalsCrzBC] > kFiscalMemoryNearFullAbove ? 1 : 0;
  m_pFanOut->MirrorMemoryLow(m_iMovementDate, iNumber, kReadingBit, iFiscalNearFull, m_bMfdNearFull);
  m_pFanOut->XmlMemoryLow(m_iMovementDate, iNumber, kReadingBit, iFiscalNearFull, m_bMfdNearFull);
}

void CMfdParser4::EmitSeparatedText(int32_t iDate, int32_t iNumber, int32_t iBit, const char* szText) {
  m_pFanOut->MirrorSeparatedTextC(iDate, iNumber, iBit, szText);
}

// Writes the grand total as 18 letters, one for each decimal digit, padded on the left with the
// letter for 0. A total of 1234 gives fourteen zero letters, then the letters for 1, 2, 3 and 4.
// szOut needs room for the digits and a terminator.
void CMfdParser4::FormatCodedGt(char* szOut) {
  const int64_t llTotal = m_accounts.llGrandTotal;
  // A negative total would give negative remainders and index in front of the coding word, and
  // 10^18 already needs a nineteenth digit. Both print as question marks, and the log line is
  // written once per parser, however many documents follow.
  if (llTotal < 0 || llTotal >= kCodedGtLimit) {
    std::memset(szOut, '?', kMfdCodedGtDigits);
    szOut[kMfdCodedGtDigits] = '\0';
    if (!m_bGtLogged) {
      m_bGtLogged = true;
      LibraryLogLine("MFD: o grande total n\xE3o cabe em seus 18 d\xEDgitos codificados; gravado como \"?\"");
    }
    return;
  }
  // Digits the word has no letter for are its zero bytes: the text ends at the first of them.
  int64_t llRest = llTotal;
  for (int i = kMfdCodedGtDigits - 1; i >= 0; --i) {
    szOut[i] = m_user.szGtCodingWord[llRest % 10];
    llRest /= 10;
  }
  szOut[kMfdCodedGtDigits] = '\0';
}

// Encodes the 32 bytes at the cursor, which is 44 characters of Base64, and leaves the cursor
// where it was. The caller must skip the 32 bytes itself.
int CMfdParser4::iStoreBase64Value(CMfdCursor& cursor) {
  uint8_t abValue[kDocumentValueBytes];
  cursor.CopyOut(cursor.Cursor(), abValue, sizeof abValue);
  std::memset(m_owner.szDocumentValueB64, 0, sizeof m_owner.szDocumentValueB64);
  EncodeBase64(m_owner.szDocumentValueB64, abValue, sizeof abValue);
  return 0;
}

// Turns 22 bytes into 44 hexadecimal digits. The old text is wiped first, so a null pointer leaves
// an empty value behind along with the result 1.
int CMfdParser4::iStoreHexValue(const uint8_t* pBytes) {
  std::memset(m_szValueHex, 0, sizeof m_szValueHex);
  if (pBytes == nullptr) return 1;
  FormatHex(m_szValueHex, pBytes, kHexValueBytes);
  return 0;
}

// Finds the programmed rate a single tax character stands for. Free slots are passed over, not
// taken as the table's end. A rate of 1850 prints as "18.50". When nothing matches, szOut and
// *piNext keep their old contents.
bool CMfdParser4::bFormatTaxRate(char cSymbol, char* szOut, size_t nOutSize, int* piNext) const {
  if (szOut == nullptr || nOutSize == 0) return false;
  for (int i = 0; i < kMfd4ProgrammableRates; ++i) {
    const stMfd4TaxRate& rate = m_accounts.aTax[i];
    if (rate.szSymbol[0] == '\0') continue;
    char c = rate.szSymbol[1];
    // The case of the character tells the two kinds of tax apart: an S entry is compared by its
    // upper-case letter, so 'b' finds the entry "Tb" and 'B' finds "Sb".
    if (rate.szSymbol[0] == 'S') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c != cSymbol) continue;
    std::snprintf(szOut, nOutSize, "%d.%02d", rate.iRate / 100, rate.iRate % 100);
    // This is the index behind the match, not the match itself.
    if (piNext != nullptr) *piNext = i + 1;
    return true;
  }
  return false;
}

}  // namespace norvane
