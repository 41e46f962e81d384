// The generation 4 dump builder's frame: writing into memory or a file, raw insertion, the
// header forms, the ends of the stream, the day trailer, the text tables and the information
// block. Every width here is typed from the format.
#include "support/mfd4_dump_builder.h"
#include "support/mfd4_dump_coupon_internal.h"

#include <cstring>

namespace norvane::test {

namespace {

constexpr const char* kMarkerZE = "ZEB-B";
constexpr const char* kMarkerSF = "SF";
const Bytes kPair("\xFF\xFF", 2);

// Gaps the events between documents fill: a recovery is 3 bytes, a power failure 9, 11 with a
// repeated template before it and 13 with the value 1 and the template.
constexpr uint64_t kRecoveryBytes = 3, kPowerFailure2Bytes = 11, kPowerFailure1Bytes = 13;

}  // namespace

// The widths add up to 107 bytes before the type digit (5+8+6+20+19+8+3+7+7+4+4+8+8), so the digit
// lands at offset 107 and the header is 108 bytes long.
Bytes Mfd4HeaderBytes(std::string_view sMarker, std::string_view sSerial, std::string_view sModel,
                      int iFirstCoo, int iLastCoo, char cTypeDigit) {
  // Cuts a longer text and pads a shorter one with spaces, so no value can shift the fields behind
  // it.
  auto field = [](std::string_view s, size_t n) {
    std::string out(s.substr(0, n));
    out.resize(n, ' ');
    return out;
  };
  char first[16], last[16];
  // The remainder keeps a COO of eight digits within its seven: 12345678 is written as 2345678.
  std::snprintf(first, sizeof first, "%07d", iFirstCoo % 10000000);
  std::snprintf(last, sizeof last, "%07d", iLastCoo % 10000000);
  Bytes s = field(sMarker, 5) + field("01.00.00", 8) + field("000001", 6) + field(sSerial, 20) +
            field(sModel, 19) + field("20240101", 8) + field("001", 3) + first + last +
            field("0000", 4) + field("0000", 4) + field("20240101", 8) + field("20240101", 8);
  s.push_back(cTypeDigit);
  return s;
}

// --- Frame ---

CMfd4DumpBuilder::CMfd4DumpBuilder(stMfd4Config config)
    : m_config(std::move(config)), m_pCoupon(std::make_unique<stCouponWork>()) {}

// Defined here, where stCouponWork is complete; the public header only declares it, and unique_ptr
// needs the whole type to delete it.
CMfd4DumpBuilder::~CMfd4DumpBuilder() = default;

CMfd4DumpBuilder::CMfd4DumpBuilder(const std::string& sPath, stMfd4Config config)
    : CMfd4DumpBuilder(std::move(config)) {
  m_sink.Open(sPath);
}

bool CMfd4DumpBuilder::Finish() { return m_sink.Finish(); }

void CMfd4DumpBuilder::Put(std::string_view bytes) { m_sink.Put(bytes); }

CMfd4DumpBuilder& CMfd4DumpBuilder::Raw(std::string_view bytes) { Put(bytes); return *this; }
CMfd4DumpBuilder& CMfd4DumpBuilder::Template(uint16_t usTemplate) { Put(MfdLe(usTemplate, 2)); return *this; }
CMfd4DumpBuilder& CMfd4DumpBuilder::Le(uint64_t llValue, int iBytes) { Put(MfdLe(llValue, iBytes)); return *this; }
CMfd4DumpBuilder& CMfd4DumpBuilder::Text(std::string_view sWin1252) { Put(MfdText(sWin1252)); return *this; }

// Only the sink's bytes change: the ledger, counters and totals still describe what was first
// written.
CMfd4DumpBuilder& CMfd4DumpBuilder::Override(uint64_t llOffset, std::string_view bytes) {
  m_sink.Override(llOffset, bytes);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::PadTo(uint64_t llOffset, char cByte) {
  // The sizes are unsigned, so the comparison must come before the subtraction, or an offset
  // already passed would wrap to a huge count.
  if (llOffset > Size()) Put(Bytes(llOffset - Size(), cByte));
  return *this;
}

// The remainder of the gap by 3 picks the lead, since 11 leaves 2 and 13 leaves 1. A gap of 14
// takes the 11-byte power failure and one recovery; a gap of 10 would need 13 bytes and is refused
// before anything is written.
bool CMfd4DumpBuilder::EventsTo(uint64_t llOffset, stMfd4Stamp stamp) {
  if (llOffset < Size()) return false;
  uint64_t llGap = llOffset - Size();
  const uint64_t llLead = llGap % kRecoveryBytes == 0   ? 0
                          : llGap % kRecoveryBytes == 2 ? kPowerFailure2Bytes
                                                        : kPowerFailure1Bytes;
  if (llGap < llLead) return false;
  if (llLead == kPowerFailure2Bytes) PowerFailure(stamp, 1);
  if (llLead == kPowerFailure1Bytes) PowerFailure(stamp, 2);
  // What is left is a multiple of 3, so the unsigned count ends exactly at 0.
  for (llGap -= llLead; llGap > 0; llGap -= kRecoveryBytes) Recovery(1);
  return true;
}

// --- File forms ---

CMfd4DumpBuilder& CMfd4DumpBuilder::Header(char cTypeDigit, int iFirstCoo, int iLastCoo) {
  // TextTablesType() answers from this digit, so the header comes before any record whose form
  // depends on it; until then '4' holds.
  m_cTypeDigit = cTypeDigit;
  Put(Mfd4HeaderBytes(kMarkerZE, m_config.sSerial, m_config.sModel, iFirstCoo, iLastCoo, cTypeDigit));
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::DayFileHeader(char cTypeDigit) {
  Bytes s = Mfd4HeaderBytes(kMarkerZE, m_config.sSerial, m_config.sModel, 0, 0, cTypeDigit);
  // Two bytes replace two, so "ZEB-B" becomes "SFB-B" and every later offset stays.
  s.replace(0, 2, kMarkerSF);
  m_cTypeDigit = cTypeDigit;
  Put(s);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::BlockingNotice(uint8_t ucCode) {
  // Opened before the template goes out, because the record's offset is that of its template.
  OpenRecord(kMfd4Blocking, kKind4None, {m_iMovementDay, 0});
  Template(kMfd4Blocking).Le(ucCode, 1);
  if (stMfd4LedgerRecord* p = Current()) p->ucByte = ucCode;
  CloseRecord({m_iMovementDay, 0});
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::DayTrailer(bool bRight) {
  // The wrong COO wraps as a six-digit counter: 999998 gives 999999, and 999999 gives 1.
  const int iCoo = bRight ? m_counters.iCoo : m_counters.iCoo % 999999 + 1;
  const stMfd4LedgerCounters& k = m_counters;
  char others[128];
  std::snprintf(others, sizeof others, "%06d%06d%06d%06d%06d%06d%06d%06d%06d%06d", k.iCrz, k.iCro, k.iGnf,
                k.iCcf, k.iGrg, k.iCfd, k.iCdc, k.iNcn, k.iCfc, k.iCfCancellations);
  Put(MfdDayTrailer(m_totals.llGt, iCoo, others));
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::TextTables(const std::vector<stMfd4TextEntry>& longTable,
                                               const std::vector<stMfd4TextEntry>& shortTable,
                                               const stMfd4TableForm& form) {
  Bytes sFiller = kPair + form.sFillerTail.substr(0, 2);
  // A tail shorter than two bytes is filled with zeros, so a filler is 4 bytes whatever the form
  // gives.
  sFiller.resize(4, '\0');
  // Each entry counts its key, text and terminator; a filler does not count.
  auto table = [&](const std::vector<stMfd4TextEntry>& entries, int32_t& iCount) {
    Bytes s;
    iCount = 0;
    for (const stMfd4TextEntry& e : entries) {
      s += MfdLe(e.usKey, 2);
      if (e.bFiller) s += sFiller;
      s += e.sText + Bytes(1, '\0');
      // The text "ABC" counts 2 + 3 + 1 = 6, also when a filler makes the entry 10 bytes long.
      iCount += static_cast<int32_t>(2 + e.sText.size() + 1);
    }
    return s;
  };
  stMfd4TablesLedger t;
  t.llLongMarker = Size();
  if (form.bLongMarker) Put(kPair);
  t.llLongStart = Size();
  Put(table(longTable, t.iLongLength));
  // A forced length goes into the ledger as well as the file, so the ledger then no longer gives
  // the size of the entries.
  if (form.longLength) t.iLongLength = *form.longLength;
  t.llLongLengthAt = Size();
  Put(MfdLe(static_cast<uint32_t>(t.iLongLength), 4));
  t.llSeparator = Size();
  Put(kPair);
  t.llShortStart = Size();
  Put(table(shortTable, t.iShortLength));
  if (form.shortLength) t.iShortLength = *form.shortLength;
  t.llShortLengthAt = Size();
  Put(MfdLe(static_cast<uint32_t>(t.iShortLength), 4));
  // Replaces the whole tables ledger, including an information block's offset, so InfoBlock
  // belongs after this call.
  m_ledger.tables = t;
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::InfoBlock(std::string_view sInner) {
  if (m_ledger.tables) m_ledger.tables->llInfoBlock = Size();
  Put(std::string(kMfd4InfoTag) + std::string(sInner) + "</InformacoesSobreArquivo>");
  return *this;
}

}  // namespace norvane::test
