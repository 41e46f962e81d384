// The operations every document handler opens and closes its document with: the counters each
// document kind steps, the header and footer records with their blocks, the document code and
// the coded grand total, and the memory notice.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "mirror/mirror_blocks.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// A limit is the highest value a counter reaches: StepCounter puts the one after it back to 1.
// 999999 also keeps the COO within the six digits that the document code prints for it.
constexpr int32_t kCooLimit = 999999;
constexpr int32_t kCdcLimit = 9999;
constexpr int32_t kCrzLimit = 3001;  // reductions 1 to 3,001, then 1 again
constexpr int32_t kReduceModulus = 1000000;
constexpr int kReductionKind = 5;
constexpr int32_t kMemoryNoticeBit = 8;
constexpr int32_t kRangeAll = 999999;
constexpr int32_t kRangeKindCoo = 2;
constexpr size_t kCodeArea = 108;

// One counter to step, with the value it wraps after.
struct stStep {
  eMfdCounter eCounter;
  int32_t iLimit;
  bool bDefaultOnly;  // generation 3's Z handler sets its CRZ itself
};

// What a document of each kind steps after the COO.
struct stKindSteps {
  int iKind;
  bool bRecordLastCoo;
  // Says how many entries of aSteps are in use; the loop in StepDocumentCounters stops there and
  // never reads the zeroed rest.
  int nSteps;
  stStep aSteps[2];
};

// Kind 0 has no row, so such a document steps the COO alone. Kind 8 steps nothing more either, but
// its row still has the COO recorded as the last document's.
constexpr stKindSteps kKindSteps[] = {
    {1, true, 1, {{eMfdCounter::kCcf, kCooLimit, false}}},
    {2, true, 1, {{eMfdCounter::kGnf, kCooLimit, false}}},
    {3, false, 2, {{eMfdCounter::kGnf, kCooLimit, false}, {eMfdCounter::kGrg, kCooLimit, false}}},
    {4, false, 2, {{eMfdCounter::kGnf, kCooLimit, false}, {eMfdCounter::kCdc, kCdcLimit, false}}},
    {5, false, 1, {{eMfdCounter::kCrz, kCrzLimit, true}}},
    {6, false, 1, {{eMfdCounter::kCfc, kCooLimit, false}}},
    {7, true, 2, {{eMfdCounter::kNcn, kCooLimit, false}, {eMfdCounter::kGnf, kCooLimit, false}}},
    {8, true, 0, {}},
};

// Document bit of kinds 0 to 8.
constexpr int32_t kDocumentBits[] = {8, 1, 64, 16, 32, 2, 1, 128, 4};

// The length is bounded by N because a full slot may have no terminator. The view points into the
// slot and must not outlive it.
template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

template <size_t N, size_t M>
void CopySlot(char (&acTo)[N], const char (&acFrom)[M]) {
  SetSlot(acTo, SlotView(acFrom));
}

}  // namespace

// The sum is taken in 64 bits so that a counter already at the int32_t maximum cannot overflow. A
// value at or above the limit goes to 1, not 0: with a limit of 9999, 9998 gives 9999 and 9999
// gives 1.
void CMfdParserCore::StepCounter(int32_t& iCounter, int32_t iLimit) {
  const int64_t llNext = static_cast<int64_t>(iCounter) + 1;
  iCounter = llNext > iLimit ? 1 : static_cast<int32_t>(llNext);
}

// Keeps the last six digits, so 1234567 becomes 234567. Unlike StepCounter, it turns 1000000 into
// 0.
void CMfdParserCore::ReduceCounter(int32_t& iCounter) { iCounter %= kReduceModulus; }

void CMfdParserCore::StepDocumentCounters(int iKind) {
  const stMfdCounterLayout& layout = m_generation.data.counters;
  auto slot = [&](eMfdCounter e) -> int32_t* {
    // A negative position means this generation's layout has no such counter; the kind's step is
    // then skipped.
    const int iAt = layout.aiPosition[static_cast<int>(e)];
    return iAt < 0 ? nullptr : &m_counters.ai[iAt];
  };
  // The COO's slot is used without a null check, so every layout must give it a position. It is
  // stepped first because the record of the last document's COO below must hold this document's
  // number, not the one before.
  StepCounter(*slot(eMfdCounter::kCoo), kCooLimit);
  for (const stKindSteps& row : kKindSteps) {
    if (row.iKind != iKind) continue;
    for (int i = 0; i < row.nSteps; ++i) {
      const stStep& step = row.aSteps[i];
      if (step.bDefaultOnly && m_generation.data.bGeneration3) continue;
      if (int32_t* piCounter = slot(step.eCounter)) StepCounter(*piCounter, step.iLimit);
    }
    if (row.bRecordLastCoo) SetCounter(eMfdCounter::kLastDocumentCoo, iCounter(eMfdCounter::kCoo));
  }
}

int32_t CMfdParserCore::iDocumentBit(int iKind) {
  // Kinds 1 and 6 share bit 1, so the bit alone does not tell them apart. A kind outside 0 to 8
  // gives 0.
  return iKind >= 0 && iKind < static_cast<int>(std::size(kDocumentBits)) ? kDocumentBits[iKind] : 0;
}

int32_t CMfdParserCore::iDocumentNumber(int iKind) const {
  if (m_bCarriesCoo) return iCounter(eMfdCounter::kCoo);
  const int32_t iCrz = iCounter(eMfdCounter::kCrz);
  // In the default generation the reduction's own header has already stepped the CRZ, so one is
  // taken off: when it goes from 41 to 42, the reduction is numbered 41, like the documents before
  // it.
  return iKind == kReductionKind ? iCrz - 1 : iCrz;
}

void CMfdParserCore::FormatCodedGt(char* szOut) {
  // The leading :: reaches the free function, which this method's name would otherwise hide. A
  // failure is logged once per parser, and the caller goes on to use szOut either way.
  if (!::norvane::FormatCodedGt(m_ident.llGrandTotal, m_ident.szGtWord, szOut) && !m_bGtLogged) {
    m_bGtLogged = true;
    LibraryLogOddity("MFD: grande total %lld n\xE3o pode ser codificado com palavra de codifica\xE7\xE3o de %zu "
                "caracteres; gravado como ?",
                static_cast<long long>(m_ident.llGrandTotal), strnlen(m_ident.szGtWord, sizeof m_ident.szGtWord));
  }
}

namespace {

// Fills what both identification types have in common; iIdLineMode exists only in the second and
// is set by the caller.
template <typename tId>
void FillIdentification(tId& id, const stMfdCompanyTexts& company, const stMfdIdentification& ident,
                        IMfdFanOut& fanOut) {
  for (int i = 0; i < kMfdCompanyLines; ++i) CopySlot(id.szCompanyLine[i], company.aszLine[i]);
  CopySlot(id.szCnpj, ident.szCnpj);
  CopySlot(id.szIe, ident.szIe);
  CopySlot(id.szIm, ident.szIm);
  CopySlot(id.szEcfNumber, company.szEcfNumber);
  CopySlot(id.szStoreNumber, company.aszFurther[0]);
  int32_t iStart = 0, iEnd = 0, iKind = 0;
  fanOut.iGetRange(iStart, iEnd, iKind);
  // Only a range given in COOs narrows the limits; with another kind the block says 1 to 999999.
  id.iFirstCoo = iKind == kRangeKindCoo ? iStart : 1;
  id.iLastCoo = iKind == kRangeKindCoo ? iEnd : kRangeAll;
}

void FillConsumer(stMirrorConsumer& consumer, const stMfdDocumentState& document) {
  CopySlot(consumer.szConsumerId, document.aszConsumer[0]);
  CopySlot(consumer.szConsumerName, document.aszConsumer[1]);
  CopySlot(consumer.szConsumerAddress, document.aszConsumer[2]);
  CopySlot(consumer.szConsumerAddress2, document.aszConsumer[3]);
}

// The blocks' counters are the first slots of the parser's block, in the same order.
template <typename tCounters>
tCounters CountersBlock(const stMfdCounters& counters) {
  // The type's size decides how many leading counters are copied. The assertion checks size only,
  // so reordering fields or slots would still compile and put values under the wrong counters.
  static_assert(sizeof(tCounters) % sizeof(int32_t) == 0 && sizeof(tCounters) <= sizeof counters.ai);
  tCounters block;
  std::memcpy(&block, counters.ai, sizeof block);
  return block;
}

}  // namespace

// Steps the counters, so it must run exactly once per document, before the trailer that reads
// them. The two branches differ in the identification and counter types handed to the fan-out; in
// each, the mirror and the XML get the same values.
void CMfdParserCore::EmitDocumentHeader(int iKind, int32_t iStartDay, int32_t iStartSeconds, const char* szTitle,
                                        int32_t iConfigured) {
  const char* szText = szTitle ? szTitle : "";
  stMirrorConsumer consumer{};
  const int32_t iDaylight = m_document.bDaylight;
  if (!m_generation.data.bGeneration3) {
    stMirrorDocIdA id{};
    FillIdentification(id, m_company, m_ident, *m_pFanOut);
    FillConsumer(consumer, m_document);
    // Must come before the counter block is copied and the number taken, or both would show the
    // previous document's values.
    StepDocumentCounters(iKind);
    const stMirrorCountersA counters = CountersBlock<stMirrorCountersA>(m_counters);
    const int32_t iNumber = iDocumentNumber(iKind);
    const int32_t iBit = iDocumentBit(iKind);
    m_pFanOut->MirrorDocHeader(m_iMovementDate, iNumber, iBit, iKind, id, consumer, counters, iStartDay,
                               iStartSeconds, iDaylight, szText);
    m_pFanOut->XmlDocHeader(m_iMovementDate, iNumber, iBit, iKind, id, consumer, counters, iStartDay,
                            iStartSeconds, iDaylight, szText);
    return;
  }
  stMirrorDocIdB id{};
  FillIdentification(id, m_company, m_ident, *m_pFanOut);
  id.iIdLineMode = iConfigured;
  // Here the consumer goes out blank unless the document carries it in its header; the default
  // generation fills it regardless.
  if (m_document.bConsumerInHeader == 1) FillConsumer(consumer, m_document);
  StepDocumentCounters(iKind);
  const stMirrorCountersBC counters = CountersBlock<stMirrorCountersBC>(m_counters);
  const int32_t iNumber = iDocumentNumber(iKind);
  const int32_t iBit = iDocumentBit(iKind);
  m_pFanOut->MirrorDocHeader(m_iMovementDate, iNumber, iBit, iKind, id, consumer, counters, iStartDay,
                             iStartSeconds, iDaylight, szText);
  m_pFanOut->XmlDocHeader(m_iMovementDate, iNumber, iBit, iKind, id, consumer, counters, iStartDay, iStartSeconds,
                          iDaylight, szText);
}

// The two bytes count seconds within a half day, and the top flag bit adds the other half: 3600
// with the bit set gives 46800, or 13:00:00. A count of 43200 or more is still returned, but it is
// remembered so that the trailer marks the stamp unsound.
int32_t CMfdParserCore::iEndShortTime(CMfdCursor& cursor, uint8_t bFlags) {
  constexpr uint32_t kHalfDay = 43200;
  constexpr uint8_t kAfternoon = 0x80;
  const uint32_t dwSeconds = cursor.dwReadLe(2);
  if (dwSeconds >= kHalfDay) m_bEndTimeOver = true;
  return static_cast<int32_t>(dwSeconds + ((bFlags & kAfternoon) ? kHalfDay : 0));
}

void CMfdParserCore::EmitDocumentTrailer(int iKind, int32_t iStartDay, int32_t iStartSeconds, int32_t iEndDay,
                                         int32_t iEndSeconds, int bWithConsumer) {
  constexpr int kReductionKind = 5;
  m_bLastEndSound = !m_bEndTimeOver &&
                    bMfdEndStampSound(iStartDay, iStartSeconds, iEndDay, iEndSeconds, iKind != kReductionKind);
  // Cleared once used, so that one document's bad end time does not condemn the next one's.
  m_bEndTimeOver = false;
  stMirrorFooterId footer{};
  CopySlot(footer.szModel, m_ident.szModel);
  CopySlot(footer.szBrand, m_ident.szBrand);
  CopySlot(footer.szEcfType, m_ident.szEcfType);
  CopySlot(footer.szEcfNumber, m_company.szEcfNumber);
  CopySlot(footer.szStoreNumber, m_company.aszFurther[0]);
  CopySlot(footer.szSerial, m_ident.szSerial);
  footer.cVersionMajor = static_cast<int8_t>(m_ident.abVersion[0]);
  footer.cVersionMinor = static_cast<int8_t>(m_ident.abVersion[1]);
  footer.cVersionRelease = static_cast<int8_t>(m_ident.abVersion[2]);

  stMirrorConsumer consumer{};
  if (bWithConsumer != 0) FillConsumer(consumer, m_document);

  char szCodedGt[kMfdCodedGtSize];
  FormatCodedGt(szCodedGt);
  char szDate[kMfdDateTextSize];
  char szTime[kMfdDateTextSize];
  // The document code is built from the start stamp; the end stamp goes only to the footer
  // records.
  FormatDate(iStartDay, szDate);
  FormatTime(iStartSeconds, szTime);

  const std::string_view sCnpj = SlotView(m_ident.szCnpj);
  const int iCnpj = static_cast<int>(sCnpj.size());
  const int32_t iCoo = iCounter(eMfdCounter::kCoo);
  char szCode[kCodeArea] = {};
  if (!m_generation.data.bGeneration3) {
    // The CNPJ view need not be terminated, hence the explicit length. The COO is padded with
    // zeros, 42 becoming 000042, and a V follows the time under daylight saving.
    std::snprintf(szCode, sizeof szCode, "%.*s%06d%s%s%s", iCnpj, sCnpj.data(), iCoo, szDate, szTime,
                  m_document.bDaylight == 1 ? "V" : "");
    ::norvane::BuildDocumentCode(szCode, sizeof szCode, kMfdCodeAlphabet);
  } else {
    // The CNPJ is cut or padded on the left to 20 characters, so the COO starts at offset 20
    // whatever its length: 14 characters get six blanks before them.
    std::snprintf(szCode, sizeof szCode, "%20.*s%06d%s", iCnpj < 20 ? iCnpj : 20, sCnpj.data(), iCoo, szDate);
    const char* szSerial = m_ident.szSerial;
    char szSerialText[kMfdIdentSlot];
    std::memcpy(szSerialText, szSerial, sizeof szSerialText);
    // Ends the copy even when the serial fills its slot; the last character is lost in that case.
    szSerialText[kMfdIdentSlot - 1] = 0;
    switch (iKind) {
      case 1:
      case 6:
        BuildDocumentCode3(szCode, sizeof szCode, m_document.llCouponTotal, szSerialText, 0);
        break;
      case 2:
        BuildDocumentCode3(szCode, sizeof szCode, m_document.llVoucherTotal, szSerialText, 0);
        break;
      case kReductionKind:
        BuildDocumentCode3(szCode, sizeof szCode, 0, szSerialText, 1);
        break;
      default:
        break;  // the base text stays
    }
  }

  // Read without stepping, so the footer carries the header's number as long as the counters have
  // not changed in between.
  const int32_t iNumber = iDocumentNumber(iKind);
  const int32_t iBit = iDocumentBit(iKind);
  const int32_t iDaylight = m_document.bDaylight;
  char szOperator[kMfdOperatorMax + 1];
  SetSlot(szOperator, SlotView(m_company.szOperator));
  m_pFanOut->MirrorDocFooter(m_iMovementDate, iNumber, iBit, iKind, footer, consumer, iEndDay, iEndSeconds,
                             iDaylight, szOperator, szCode, szCodedGt);
  m_pFanOut->XmlDocFooter(m_iMovementDate, iNumber, iBit, iKind, footer, consumer, iEndDay, iEndSeconds, iDaylight,
                          szOperator, szCode, szCodedGt);
}

// Steps no counter: the notice takes the current COO or CRZ as its number, without the one
// iDocumentNumber takes off for a reduction. Near full means strictly above the generation's
// threshold; a CRZ equal to it still gives 0.
void CMfdParserCore::EmitMemoryNotice() {
  const int32_t iNearFull = iCounter(eMfdCounter::kCrz) > m_generation.data.iNearFullCrz ? 1 : 0;
  const int32_t iNumber = m_bCarriesCoo ? iCounter(eMfdCounter::kCoo) : iCounter(eMfdCounter::kCrz);
  m_pFanOut->MirrorMemoryLow(m_iMovementDate, iNumber, kMemoryNoticeBit, iNearFull, m_document.bMemoryNotice);
  m_pFanOut->XmlMemoryLow(m_iMovementDate, iNumber, kMemoryNoticeBit, iNearFull, m_document.bMemoryNotice);
}

}  // namespace norvane
