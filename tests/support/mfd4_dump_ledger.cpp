// The generation 4 builder's ledger and the frame every record is written in: where each record
// stands and what it carries, the counters a document steps, and a document's start and end.
#include "support/mfd4_dump_builder.h"
#include "support/mfd4_dump_coupon_internal.h"
#include "support/mfd4_dump_voucher_internal.h"

namespace norvane::test {

namespace {

constexpr int kCounterLimit = 999999, kCdcLimit = 9999;

void Step(int& iCounter, int iLimit) { iCounter = iCounter >= iLimit ? 1 : iCounter + 1; }

}  // namespace

void CMfd4DumpBuilder::OpenRecord(int iTemplate, int iKind, stMfd4Stamp start) {
  stCouponWork& w = Work();
  if (w.bOpen && m_bRecordOpen && !m_bNested) {
    // An event inside the coupon: a sub-template like any other, so the header goes out first;
    // the free-text lines held are sent before it and keep their count.
    CouponHeaderIfDue();
    for (std::string& sLine : w.c.freeText) sLine.clear();
    w.c.events.push_back(iTemplate);
    m_outer = m_open;
    m_bNested = true;
  } else if (m_pVoucher && m_pVoucher->bOpen && m_bRecordOpen && !m_bNested) {
    // An event inside a voucher: its header goes out first.
    VoucherHeaderIfDue();
    m_outer = m_open;
    m_bNested = true;
  }
  m_open = stMfd4LedgerRecord{};
  m_open.bInsideDocument = m_bNested;
  m_open.iTemplate = iTemplate;
  m_open.iKind = iKind;
  m_open.llOffset = Size();
  m_open.start = start;
  m_open.iMovementDay = m_iMovementDay;
  m_open.iCoo = m_counters.iCoo;
  m_open.iCrz = m_counters.iCrz;
  m_open.counters = m_counters;
  m_bRecordOpen = true;
}

void CMfd4DumpBuilder::AddSpan(eMfdSpan eKind, uint64_t llFrom, uint64_t llTo) {
  if (m_bKeepLedger) m_ledger.spans.push_back({eKind, llFrom, (llTo != 0 ? llTo : Size()) - llFrom});
}

void CMfd4DumpBuilder::CloseRecord(stMfd4Stamp end) {
  if (!m_bRecordOpen) return;
  m_bRecordOpen = false;
  m_open.end = end;
  m_open.llLength = Size() - m_open.llOffset;
  // The movement day and the CRZ as the record's own block left them.
  m_open.iMovementDay = m_iMovementDay;
  m_open.iCrz = m_counters.iCrz;
  if (m_bKeepLedger) m_ledger.records.push_back(m_open);
  if (m_bNested) {
    m_bNested = false;
    m_open = m_outer;
    m_bRecordOpen = true;
  }
}

void CMfd4DumpBuilder::StepDocumentCounters(int iKind) {
  stMfd4LedgerCounters& k = m_counters;
  Step(k.iCoo, kCounterLimit);
  switch (iKind) {
    case kKind4Cupom: k.iLastFiscalCoo = k.iCoo; Step(k.iCcf, kCounterLimit); break;
    case kKind4NaoFiscal: k.iLastFiscalCoo = k.iCoo; Step(k.iGnf, kCounterLimit); break;
    case kKind4Gerencial: Step(k.iGnf, kCounterLimit); Step(k.iGrg, kCounterLimit); break;
    case kKind4Credito: Step(k.iGnf, kCounterLimit); Step(k.iCdc, kCdcLimit); break;
    case kKind4CancelCupom: Step(k.iCfc, kCounterLimit); break;
    case kKind4CancelNaoFiscal: Step(k.iNcn, kCounterLimit); k.iLastFiscalCoo = k.iCoo; break;
    case kKind4LeituraMf: k.iLastFiscalCoo = k.iCoo; break;
    default: break;  // readings, reductions: the COO alone
  }
}

void CMfd4DumpBuilder::WriteStart(uint8_t ucFlags, stMfd4Stamp start) {
  Le(ucFlags, 1).Le(static_cast<uint16_t>(start.iDay), 2).Le(static_cast<uint32_t>(start.iSeconds), 4);
}

void CMfd4DumpBuilder::WriteEnd(int iTemplate, uint8_t ucFlags, stMfd4Stamp end, uint16_t usEnd) {
  Template(usEnd != 0 ? usEnd : static_cast<uint16_t>(kMfd4EndBase + iTemplate));
  Le(ucFlags, 1).Le(static_cast<uint16_t>(end.iDay), 2).Le(static_cast<uint32_t>(end.iSeconds), 4);
}

}  // namespace norvane::test
