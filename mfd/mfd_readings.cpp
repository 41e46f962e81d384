// The Leitura X (template 5), the Redução Z (3) and the printed Leitura da Memória Fiscal (4) of
// both generations. The X reading reports the day's accounts without closing anything; the Z
// reduction turns them into the reduction's regulatory records, sends the day's last coupon's
// items, and starts the accounts again; the fiscal-memory reading only records that it was
// printed.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kReadingKind = 0;
constexpr int kReductionKind = 5;
constexpr int kFiscalMemoryKind = 8;
constexpr int kDocReduction = 3;
constexpr int kDocFiscalMemory = 4;
constexpr int kDocReading = 5;
constexpr int kExplicitDateOffset = 20;  // templates 21 to 30 carry the start date
constexpr int kEndWithDate = 1168;       // end template 1168 + N carries the end date
constexpr int kEndWithoutDate = 1148;    // and 1148 + N does not
constexpr int kOperatorField = 1883;
constexpr int kMemoryField = 1900;
constexpr uint8_t kMemoryNearFull = 0x02;
constexpr uint8_t kAfternoonBit = 0x80;
constexpr int32_t kHalfDay = 43200;
constexpr int32_t kDaySeconds = 86400;
constexpr uint32_t kOperatingMax = 359999;  // 99:59:59
constexpr int32_t kReadingBit = 8;
constexpr int32_t kReductionBit = 2;
constexpr int kUntaxedIcms = 20;   // F1, I1, N1
constexpr int kUntaxedIssqn = 23;  // FS1, IS1, NS1
constexpr int kUntaxed = 3;

// Widths of the fields the reduction's records print their texts in.
constexpr size_t kSerialText = 20;
constexpr size_t kModelText = 20;
constexpr size_t kCrzText = 6;
constexpr size_t kTotaliserNameText = 15;
constexpr size_t kValueText = 13;
constexpr size_t kSintegraCodeText = 4;
constexpr size_t kSpedCodeText = 7;

int32_t iDayOffset(uint8_t bFlags) { return (bFlags >> 5) & 3; }

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

// A text formed with bounded formatting and cut to the width of its field, as the writers cut it.
template <size_t N>
struct stFieldText {
  char sz[N + 1] = {};
  template <typename... tArgs>
  explicit stFieldText(const char* szFormat, tArgs... args) {
    char acWide[64];
    std::snprintf(acWide, sizeof acWide, szFormat, args...);
    SetSlot(sz, std::string_view(acWide));
  }
  explicit stFieldText(std::string_view sText) { SetSlot(sz, sText); }
};

struct stStamp {
  int32_t iDay = 0;
  int32_t iSeconds = 0;
};

// The four values that end an X reading and a Z reduction.
struct stReadingValues {
  int32_t iOperating = 0;
  int32_t iEmitting = 0;
  int32_t iNotIssued = 0;
  int32_t iReductionsLeft = 0;
};

}  // namespace

// One reading document at the cursor.
class CMfdReadingReader {
 public:
  CMfdReadingReader(CMfdParserCore& parser, CMfdCursor& cursor, int iTemplate)
      : m_p(parser), m_c(cursor), m_iTemplate(iTemplate), m_bGen3(parser.m_generation.data.bGeneration3) {}

  int iLeituraX();
  int iReducaoZ();
  int iLeituraMemoriaFiscal();

 private:
  void ReadHead();
  // The end template, its flags and the end date; the time too when bWithTime.
  uint8_t ReadEndStamp(int iDocument, bool bWithTime);
  // The end of an X reading or a Z reduction: its stamp and the reading values.
  void ReadReadingEnd(int iDocument);
  // The optional operator text (and, when bMemory, the memory byte) before the end template.
  void ReadOptionalFields(bool bMemory);
  void ClearConsumer() { std::memset(m_p.m_document.aszConsumer, 0, sizeof m_p.m_document.aszConsumer); }
  stCtpOtherDocRecord OtherDocument(const char* szType) const;
  void SendOtherDocument(const char* szType);

  // The reduction's records, by step.
  void SendReductionTotalisers();
  template <typename tTotals>
  void SendReductionReport(tTotals& totals, int32_t iCrz);
  void SendReductionRecords();
  void SendRateTotals(int32_t iCrz);
  int iTableLayoutReduction();

  CMfdParserCore& m_p;
  CMfdCursor& m_c;
  const int m_iTemplate;
  const bool m_bGen3;
  stStamp m_start;
  stStamp m_end;
  stReadingValues m_values;
  bool m_bEndUnknown = false;
};

void CMfdReadingReader::ReadHead() {
  const uint8_t bFlags = m_c.bReadByte();
  if (m_bGen3) {
    m_start.iDay = static_cast<int32_t>(m_c.dwReadLe(2));
    m_start.iSeconds = static_cast<int32_t>(m_c.dwReadLe(4));
    return;
  }
  m_start.iDay = m_iTemplate > kExplicitDateOffset ? static_cast<int32_t>(m_c.dwReadLe(2))
                                                   : m_p.m_iMovementDate + iDayOffset(bFlags);
  m_start.iSeconds = static_cast<int32_t>(m_c.dwReadLe(2)) + ((bFlags & kAfternoonBit) ? kHalfDay : 0);
}

uint8_t CMfdReadingReader::ReadEndStamp(int iDocument, bool bWithTime) {
  // Only its number tells whether a date follows; a word that is neither end template of the
  // document was cut into it (zeros behind read as a closing at the movement day's midnight).
  const int iEnd = static_cast<int>(m_c.dwReadLe(2));
  m_bEndUnknown = iEnd != kEndWithDate + iDocument && iEnd != kEndWithoutDate + iDocument;
  if (m_bEndUnknown) return 0;  // the run stops at the word
  uint8_t bFlags = m_c.bReadByte();
  if (m_bGen3) {
    m_end.iDay = static_cast<int32_t>(m_c.dwReadLe(2));
    m_end.iSeconds = static_cast<int32_t>(m_c.dwReadLe(4));
    return bFlags;
  }
  NormalizeEndFlags(bFlags);
  m_end.iDay = iEnd == kEndWithDate + iDocument ? static_cast<int32_t>(m_c.dwReadLe(2))
                                                 : m_p.m_iMovementDate + iDayOffset(bFlags);
  if (bWithTime) m_end.iSeconds = m_p.iEndShortTime(m_c, bFlags);
  return bFlags;
}

void CMfdReadingReader::ReadReadingEnd(int iDocument) {
  const uint8_t bFlags = ReadEndStamp(iDocument, false);
  if (m_bEndUnknown) return;
  const uint32_t dwOperating = m_c.dwReadLe(4);
  m_values.iOperating = static_cast<int32_t>(dwOperating > kOperatingMax ? kOperatingMax : dwOperating);
  m_values.iEmitting = static_cast<int32_t>(m_c.dwReadLe(4));
  m_values.iNotIssued = static_cast<int32_t>(m_c.dwReadLe(2));
  m_values.iReductionsLeft = static_cast<int32_t>(m_c.dwReadLe(2));
  if (!m_bGen3) m_end.iSeconds = m_p.iEndShortTime(m_c, bFlags);
}

void CMfdReadingReader::ReadOptionalFields(bool bMemory) {
  uint32_t dwField = 0;
  m_c.iGetLeInt(m_c.Cursor(), 2, dwField);
  if (dwField == kOperatorField) {
    m_c.Skip(2);
    char szOperator[kMfdOperatorMax + 1];
    m_c.nReadText(szOperator, sizeof szOperator);
    SetSlot(m_p.m_company.szOperator, std::string_view(szOperator));
    m_c.iGetLeInt(m_c.Cursor(), 2, dwField);
  }
  if (bMemory && dwField == kMemoryField) {
    m_c.Skip(2);
    if (m_c.bReadByte() & kMemoryNearFull) m_p.m_document.bMemoryNotice = 1;
  }
}

stCtpOtherDocRecord CMfdReadingReader::OtherDocument(const char* szType) const {
  char szDate[kMfdDateTextSize];
  char szTime[kMfdDateTextSize];
  FormatDateCompact(m_end.iDay, szDate);
  FormatTimeCompact(m_end.iSeconds, szTime);
  stCtpOtherDocRecord document{};
  SetSlot(document.szSerial, SlotView(m_p.m_ident.szSerial));
  document.bLetter = m_p.m_ident.bAdditionalMf;
  SetSlot(document.szModel, SlotView(m_p.m_ident.szModel));
  document.iCoo = m_p.iCounter(eMfdCounter::kCoo);
  SetSlot(document.szDenomination, szType);
  SetSlot(document.szDate, std::string_view(szDate));
  SetSlot(document.szTime, std::string_view(szTime));
  return document;
}

void CMfdReadingReader::SendOtherDocument(const char* szType) {
  const stCtpOtherDocRecord document = OtherDocument(szType);
  const int32_t iCrz = m_p.iCounter(eMfdCounter::kCrz);
  m_p.m_pFanOut->CtpOtherDocument(m_p.m_iMovementDate, iCrz, document);
  m_p.m_pFanOut->PafOtherDocument(m_p.m_iMovementDate, iCrz, document);
}

// ---- Leitura X ----

int CMfdReadingReader::iLeituraX() {
  ClearConsumer();
  m_p.m_document.bMemoryNotice = 0;
  ReadHead();
  if (m_p.iParseConfiguration(m_c) != 0) return 1;
  ReadReadingEnd(kDocReading);
  if (m_bEndUnknown) return 1;
  m_p.EmitDocumentHeader(kReadingKind, m_start.iDay, m_start.iSeconds, "", m_bGen3 ? m_p.m_setup.iConfigured : 0);
  auto report = [&](auto& totals) {
    m_p.BuildReportTotals(totals, m_values.iNotIssued, m_values.iOperating, m_values.iEmitting,
                          m_values.iReductionsLeft);
    totals.bIssqnShown = m_p.m_ident.szIm[0] != 0 ? 1 : 0;
    const int32_t iNumber = m_p.iDocumentNumber(kReadingKind);
    m_p.m_pFanOut->MirrorReading(m_p.m_iMovementDate, iNumber, kReadingBit, totals);
    m_p.m_pFanOut->XmlReading(m_p.m_iMovementDate, iNumber, kReadingBit, totals);
  };
  if (m_bGen3) {
    stReportTotals3 totals;
    report(totals);
  } else {
    stReportTotals totals;
    report(totals);
  }
  m_p.EmitMemoryNotice();
  m_p.EmitDocumentTrailer(kReadingKind, m_start.iDay, m_start.iSeconds, m_end.iDay, m_end.iSeconds, 0);
  SendOtherDocument("LX");
  return 0;
}

// ---- Leitura da Memória Fiscal ----

int CMfdReadingReader::iLeituraMemoriaFiscal() {
  ClearConsumer();
  ReadHead();
  ReadOptionalFields(false);
  ReadEndStamp(kDocFiscalMemory, true);
  // The loop reads past a reading that fails, but the data cannot end behind it.
  if (m_bEndUnknown) return 1;
  m_p.EmitDocumentHeader(kFiscalMemoryKind, m_start.iDay, m_start.iSeconds, "",
                         m_bGen3 ? m_p.m_setup.iConfigured : 0);
  m_p.EmitDocumentTrailer(kFiscalMemoryKind, m_start.iDay, m_start.iSeconds, m_end.iDay, m_end.iSeconds, 0);
  SendOtherDocument("MF");
  // Its opening is a time of day; past the day's last second it was read from bytes not its own.
  return m_start.iSeconds >= kDaySeconds ? 1 : 0;
}

// ---- Redução Z ----

void CMfdReadingReader::SendReductionTotalisers() {
  // The CRZ before the reduction: the reduction's own number.
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iCrz = m_p.iCounter(eMfdCounter::kCrz);
  const stFieldText<kCrzText> crz("%06.6d", iCrz);
  const int32_t iDay = m_p.m_iMovementDate;
  const stMfdIdentification& ident = m_p.m_ident;
  const stFieldText<kSerialText> serial(SlotView(ident.szSerial));
  const stFieldText<kModelText> model(SlotView(ident.szModel));
  for (const stMfdNonFiscalTotaliser& totaliser : m_p.m_names.aNonFiscal) {
    if (totaliser.szName[0] == 0) continue;
    const stFieldText<kTotaliserNameText> name(SlotView(totaliser.szName));
    const stFieldText<kValueText> value("%013.13lld", static_cast<long long>(totaliser.llAmount));
    fan.CtpE17(iDay, iCrz, serial.sz, ident.bAdditionalMf, model.sz, crz.sz, name.sz, value.sz);
  }
  for (const stMfdPaymentMeans& means : m_p.m_names.aPayment) {
    if (means.szName[0] == 0) continue;
    const stFieldText<kTotaliserNameText> name(SlotView(means.szName));
    const stFieldText<kValueText> value("%013.13lld", static_cast<long long>(means.llAmount));
    fan.CtpE18(iDay, iCrz, serial.sz, ident.bAdditionalMf, model.sz, crz.sz, name.sz, value.sz);
  }
  const stFieldText<kValueText> change("%013.13lld",
                                       static_cast<long long>(m_p.llDayTotal(eMfdDayTotal::kChange)));
  fan.CtpE18(iDay, iCrz, serial.sz, ident.bAdditionalMf, model.sz, crz.sz, "TROCO", change.sz);
}

template <typename tTotals>
void CMfdReadingReader::SendReductionReport(tTotals& totals, int32_t iCrz) {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  m_p.BuildReportTotals(totals, m_values.iNotIssued, m_values.iOperating, m_values.iEmitting,
                        m_values.iReductionsLeft);
  totals.iMovementDate = m_p.m_iMovementDate;
  totals.bIssqnShown = m_p.m_ident.szIm[0] != 0 ? 1 : 0;
  const int32_t iNumber = m_p.iDocumentNumber(kReductionKind);
  fan.MirrorReduction(m_p.m_iMovementDate, iNumber, kReductionBit, totals);
  fan.XmlReduction(m_p.m_iMovementDate, iNumber, kReductionBit, totals);
  m_p.EmitMemoryNotice();
  m_p.EmitDocumentTrailer(kReductionKind, m_start.iDay, m_start.iSeconds, m_end.iDay, m_end.iSeconds, 0);

  const int32_t iDay = m_p.m_iMovementDate;
  stCtpOtherDocRecord document = OtherDocument("RZ");
  document.iCrz = iCrz;
  fan.CtpOtherDocument(iDay, iCrz, document);
  document.iCrz = 0;
  fan.PafOtherDocument(iDay, iCrz, document);

  char szMovement[kMfdDateTextSize];
  FormatDateCompact(iDay, szMovement);
  const stFieldText<kCrzText> crz("%06d", iCrz);
  fan.CtpStoreEmptyReduction(iDay, iCrz, crz.sz, szMovement);
  fan.PafStoreEmptyReduction(iDay, iCrz, crz.sz, szMovement);
  fan.Sin60M(iDay, m_p.iCounter(eMfdCounter::kFirstCoo), m_p.iCounter(eMfdCounter::kCoo), iCrz,
             m_p.iCounter(eMfdCounter::kCro), m_p.llDayTotal(eMfdDayTotal::kGrossSales), m_p.m_ident.llGrandTotal);
  SendRateTotals(iCrz);

  // The day's last coupon's items, under the reduction that closes their day.
  m_p.SendItemRecords(iCrz, iCrz);
  m_p.m_coupon.ClearItems();
  fan.Sin60D();
  fan.Sin60I();
  fan.SinReset60I();

  const stMfdCounterLayout& layout = m_p.m_generation.data.counters;
  auto recorded = [&](eMfdCounter e) { return totals.aiCounters[layout.aiPosition[static_cast<int>(e)]]; };
  fan.SpedC460(iDay, iCrz);
  fan.SpedC405(iDay, recorded(eMfdCounter::kCro), recorded(eMfdCounter::kCrz), recorded(eMfdCounter::kCoo),
               totals.llGrandTotal, totals.llGrossSales);
  fan.SpedC410(iDay, iCrz);
  fan.SpedC420(iDay, iCrz);
  fan.SpedC425(iDay, iCrz);
  fan.SpedC490(iDay, iCrz);
}

void CMfdReadingReader::SendRateTotals(int32_t iCrz) {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  const stTaxRateEntry* aTax = m_p.m_accounts.aTax;
  int32_t iIcms = 1;
  int32_t iIssqn = 1;
  int64_t llIssSum = 0;
  for (int i = 0; i < kMfdProgrammedRates && aTax[i].szCode[0] != 0; ++i) {
    const stTaxRateEntry& rate = aTax[i];
    if (rate.szCode[0] == 'T') {
      const stFieldText<kSintegraCodeText> sintegra("%04.4d", iMfdRateCode(rate.iRate));
      fan.Sin60A(iDay, iCrz, sintegra.sz, rate.llTotal);
      const stFieldText<kSpedCodeText> sped(m_bGen3 ? "%02dT%04d" : "%02dT%04.4d", iIcms, iMfdRateCode(rate.iRate));
      fan.SpedAddTotaliser(sped.sz, rate.llTotal, iIcms, 0);
      ++iIcms;
    } else if (rate.szCode[0] == 'S') {
      const stFieldText<kSpedCodeText> sped("%02dS%04.4d", iIssqn, iMfdRateCode(rate.iRate));
      fan.SpedAddTotaliser(sped.sz, rate.llTotal, iIssqn, 0);
      ++iIssqn;
      m_p.Add(llIssSum, rate.llTotal);
    }
  }
  static constexpr const char* kUntaxedSintegra[kUntaxed] = {"F", "I", "N"};
  for (int i = 0; i < kUntaxed; ++i) fan.Sin60A(iDay, iCrz, kUntaxedSintegra[i], aTax[kUntaxedIcms + i].llTotal);
  for (int i = kUntaxedIcms; i < kMfdTaxRates; ++i) fan.SpedAddTotaliser(aTax[i].szCode, aTax[i].llTotal, 0, 0);
  for (int i = 0; i < kUntaxed; ++i) m_p.Add(llIssSum, aTax[kUntaxedIssqn + i].llTotal);
  fan.Sin60A(iDay, iCrz, "ISS", llIssSum);

  using D = eMfdDayTotal;
  const int64_t llCanT = m_p.llDayTotal(D::kIcmsCancel);
  const int64_t llCanS = m_p.llDayTotal(D::kIssqnCancel);
  const int64_t llDt = m_p.llDayTotal(D::kIcmsDiscount);
  const int64_t llDs = m_p.llDayTotal(D::kIssqnDiscount);
  fan.Sin60A(iDay, iCrz, "CANC", m_p.llSaturated(static_cast<__int128>(llCanT) + llCanS));
  fan.SpedAddTotaliser("Can-S", llCanS, 0, 0);
  fan.SpedAddTotaliser("Can-T", llCanT, 0, 0);
  fan.Sin60A(iDay, iCrz, "DESC", m_p.llSaturated(static_cast<__int128>(llDt) + llDs));
  fan.SpedAddTotaliser("DS", llDs, 0, 0);
  fan.SpedAddTotaliser("DT", llDt, 0, 0);
  fan.SpedAddTotaliser("AS", m_p.llDayTotal(D::kIssqnSurcharge), 0, 0);
  fan.SpedAddTotaliser("AT", m_p.llDayTotal(D::kIcmsSurcharge), 0, 0);
}

int CMfdReadingReader::iTableLayoutReduction() {
  // A file of table layout "3" carries only the reduction's head.
  m_p.StepDocumentCounters(kReductionKind);
  const int32_t iCrz = m_p.iCounter(eMfdCounter::kCrz);
  stCtpOtherDocRecord document = OtherDocument("RZ");
  document.iCrz = iCrz;
  SetSlot(document.szDate, "        ");
  SetSlot(document.szTime, "      ");
  m_p.m_pFanOut->CtpOtherDocument(m_p.m_iMovementDate, iCrz, document);
  return 0;
}

int CMfdReadingReader::iReducaoZ() {
  ClearConsumer();
  const int32_t iCrzBefore = m_p.iCounter(eMfdCounter::kCrz);
  const bool bTableLayout = m_bGen3 && m_p.m_bTableLayout;
  if (!bTableLayout) SendReductionTotalisers();
  m_p.m_document.bMemoryNotice = 0;
  ReadHead();
  if (bTableLayout) return iTableLayoutReduction();
  if (m_bGen3 && m_p.iParseConfiguration(m_c) != 0) return 1;
  ReadOptionalFields(true);
  ReadReadingEnd(kDocReduction);
  if (m_bEndUnknown) return 1;
  m_p.EmitDocumentHeader(kReductionKind, m_start.iDay, m_start.iSeconds, "", m_bGen3 ? m_p.m_setup.iConfigured : 0);
  // The reduction's own number: the configuration block loaded the next one (generation 3), or
  // the header stepped the counter past it (the default generation, where the step from 3,001
  // to 1 would make CRZ - 1 read 0, so the number is the one it had before).
  const int32_t iCrz = m_bGen3 ? m_p.iCounter(eMfdCounter::kCrz) - 1 : iCrzBefore;
  if (m_bGen3) {
    stReportTotals3 totals;
    SendReductionReport(totals, iCrz);
  } else {
    stReportTotals totals;
    SendReductionReport(totals, iCrz);
  }
  m_p.ClearTotalizers();
  m_p.SetCounter(eMfdCounter::kFirstCoo, m_p.iCounter(eMfdCounter::kCoo) + 1);
  return 0;
}

int CMfdParserCore::iParseLeituraX(CMfdCursor& cursor, int iTemplate) {
  return CMfdReadingReader(*this, cursor, iTemplate).iLeituraX();
}

int CMfdParserCore::iParseReducaoZ(CMfdCursor& cursor, int iTemplate) {
  return CMfdReadingReader(*this, cursor, iTemplate).iReducaoZ();
}

int CMfdParserCore::iParseLeituraMemoriaFiscal(CMfdCursor& cursor, int iTemplate) {
  return CMfdReadingReader(*this, cursor, iTemplate).iLeituraMemoriaFiscal();
}

}  // namespace norvane
