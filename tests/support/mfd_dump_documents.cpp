// Documents of the detail-tape dump builder: stamps, readings, day opening, interventions,
// events, credit vouchers, reports and cancellations, each in its generation's form.
#include <algorithm>
#include <cstdlib>

#include "support/mfd_dump_internal.h"

namespace norvane::test {

using namespace mfd_internal;

namespace mfd_internal {

// Writes a document's template and start stamp. Default generation: templates 8 and 11 carry
// date and long time; the others flags, [date], short time (template + 20 with a date).
void WriteStart(CMfdDumpBuilder& b, bool bGen3, int iDoc, const stMfdStamp& s, int iMovement,
                       uint8_t ucFlags) {
  if (bGen3) {
    b.Template(static_cast<uint16_t>(iDoc)).Le(ucFlags, 1).Le(static_cast<uint16_t>(s.iDay), 2)
        .Le(static_cast<uint32_t>(s.iSeconds), 4);
    return;
  }
  if (iDoc == kDocAbertura || iDoc == kDocSaidaIntervencao) {
    b.Template(static_cast<uint16_t>(iDoc)).Le(static_cast<uint16_t>(s.iDay), 2)
        .Le(static_cast<uint32_t>(s.iSeconds), 4);
    return;
  }
  const bool bExplicit = NeedsExplicit(s, iMovement);
  Bytes time = MfdShortTime(s.iSeconds, ucFlags);
  if (bExplicit) {
    b.Template(static_cast<uint16_t>(iDoc + 20)).Le(ucFlags, 1).Le(static_cast<uint16_t>(s.iDay), 2).Raw(time);
  } else {
    ucFlags = static_cast<uint8_t>(ucFlags | ((s.iDay - iMovement) << 5));
    b.Template(static_cast<uint16_t>(iDoc)).Le(ucFlags, 1).Raw(time);
  }
}

// End template and stamp; values (12 bytes) follow the date (default: before the time).
void WriteEnd(CMfdDumpBuilder& b, bool bGen3, int iDoc, const stMfdStamp& e, int iMovement,
                     uint8_t ucFlags, const Bytes& values) {
  if (bGen3) {
    b.Template(static_cast<uint16_t>(kEndBase + iDoc)).Le(ucFlags, 1).Le(static_cast<uint16_t>(e.iDay), 2)
        .Le(static_cast<uint32_t>(e.iSeconds), 4).Raw(values);
    return;
  }
  Bytes time = MfdShortTime(e.iSeconds, ucFlags);
  if (NeedsExplicit(e, iMovement)) {
    b.Template(static_cast<uint16_t>(kEndExplicitBase + iDoc)).Le(ucFlags, 1)
        .Le(static_cast<uint16_t>(e.iDay), 2);
  } else {
    ucFlags = static_cast<uint8_t>(ucFlags | ((e.iDay - iMovement) << 5));
    b.Template(static_cast<uint16_t>(kEndBase + iDoc)).Le(ucFlags, 1);
  }
  b.Raw(values).Raw(time);
}

}  // namespace mfd_internal

static Bytes ValuesBytes(const stReadingValues& v) {
  return MfdLe(v.uOperating, 4) + MfdLe(v.uEmitting, 4) + MfdLe(v.usNotIssued, 2) + MfdLe(v.usReductionsLeft, 2);
}

void CMfdDumpBuilder::EndStamp(int iDoc, const stMfdStamp& e, uint8_t ucExtraFlags) {
  WriteEnd(*this, Gen3(), iDoc, e, m_iMovementDay, ucExtraFlags, Bytes());
}

void CMfdDumpBuilder::ReadingEnd(int iDoc, const stMfdStamp& e, const stReadingValues& v) {
  WriteEnd(*this, Gen3(), iDoc, e, m_iMovementDay, 0, ValuesBytes(v));
}

// --- Readings, day opening, interventions ---

CMfdDumpBuilder& CMfdDumpBuilder::DayOpening(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  m_iMovementDay = start.iDay;
  NewDocument(kDocAbertura, start);
  WriteStart(*this, Gen3(), kDocAbertura, start, m_iMovementDay, 0);
  ConfigurationBlock();
  ReadingEnd(kDocAbertura, end, v);
  StepHeader(0);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::InterventionEntry(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  NewDocument(kDocEntradaIntervencao, start);
  if (!Gen3()) {
    WriteStart(*this, false, kDocEntradaIntervencao, start, m_iMovementDay, 0);
    m_iMovementDay = start.iDay;
    Template(kOperator).Text(m_config.sOperator);
    Template(kMemory).Le(m_config.ucMemoryByte, 1);
  } else {
    WriteStart(*this, true, kDocEntradaIntervencao, start, m_iMovementDay, 0);
    ConfigurationBlock();
  }
  ReadingEnd(kDocEntradaIntervencao, end, v);
  StepHeader(0);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::InterventionExit(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  if (!Gen3()) m_iMovementDay = start.iDay;
  NewDocument(kDocSaidaIntervencao, start);
  WriteStart(*this, Gen3(), kDocSaidaIntervencao, start, m_iMovementDay, 0);
  ConfigurationBlock();
  ReadingEnd(kDocSaidaIntervencao, end, v);
  StepHeader(0);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::LeituraX(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  NewDocument(kDocLeituraX, start);
  WriteStart(*this, Gen3(), kDocLeituraX, start, m_iMovementDay, 0);
  ConfigurationBlock();
  ReadingEnd(kDocLeituraX, end, v);
  StepHeader(0);
  DayReading(kDocLeituraX);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::ReducaoZ(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  NewDocument(kDocReducaoZ, start);
  WriteStart(*this, Gen3(), kDocReducaoZ, start, m_iMovementDay, 0);
  if (Gen3() && m_cLayout == '3') {
    // Dumps of this layout carry the reduction's head only.
  } else {
    if (Gen3()) ConfigurationBlock(true);
    Template(kOperator).Text(m_config.sOperator);
    Template(kMemory).Le(m_config.ucMemoryByte, 1);
    ReadingEnd(kDocReducaoZ, end, v);
  }
  StepHeader(5);
  if (Gen3()) Step(m_counters.iCrz, kCooLimit);
  m_doc.counters = m_counters;
  DayReading(kDocReducaoZ);
  ClearDay();
  m_counters.iFirstCoo = m_counters.iCoo + 1;
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::LeituraMemoriaFiscal(stMfdStamp start, stMfdStamp end) {
  NewDocument(kDocLeituraMf, start);
  WriteStart(*this, Gen3(), kDocLeituraMf, start, m_iMovementDay, 0);
  Template(kOperator).Text(m_config.sOperator);
  EndStamp(kDocLeituraMf, end);
  StepHeader(8);
  CloseDocument(end);
  return *this;
}

// --- Events ---

CMfdDumpBuilder& CMfdDumpBuilder::PowerFailure(int iDay, int iSeconds, int iLeadIn) {
  if (m_bInDoc) CouponHeaderIfDue();
  Template(kPowerFail);
  if (iLeadIn == 1) Template(kPowerFail);
  if (iLeadIn == 2) Le(1, 2).Template(kPowerFail);
  if (iLeadIn == 3) Le(0, 2).Template(kPowerFail);
  Le(static_cast<uint16_t>(iDay), 2).Le(static_cast<uint32_t>(iSeconds), 4).Le(0, 1);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::HardwareBlock(uint8_t ucCause, uint32_t uCode, std::string_view sText4,
                                                uint32_t uValue) {
  if (m_bInDoc) CouponHeaderIfDue();
  Bytes text(sText4.substr(0, 4));
  text.resize(4, '\0');
  Template(kHardware).Le(ucCause, 1).Le(uCode, 4).Raw(text).Le(uValue, 4);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::Recovery(uint8_t ucState) {
  if (m_bInDoc) CouponHeaderIfDue();
  Template(kRecovery).Le(ucState, 1);
  return *this;
}

// --- Credit or debit vouchers ---

// Default generation: a voucher whose head date and time do not follow the newest one read is
// taken for one already read and skipped, unless it is of head kind 1 (a copy) and the first
// of that kind at that very instant. Generation 3 reads every voucher.
bool CMfdDumpBuilder::VoucherRead(const stMfdStamp& head, int iHeadKind) {
  if (Gen3()) return true;
  const std::pair<int, int> at{head.iDay, head.iSeconds}, last{m_iLastVoucherDay, m_iLastVoucherSeconds};
  if (at > last) {
    m_iLastVoucherDay = head.iDay;
    m_iLastVoucherSeconds = head.iSeconds;
    m_bSameTimeCopy = false;
    return true;
  }
  if (at == last && iHeadKind == 1 && !m_bSameTimeCopy) {
    m_bSameTimeCopy = true;
    return true;
  }
  return false;
}

CMfdDumpBuilder& CMfdDumpBuilder::CreditVoucher(stMfdStamp start, stMfdStamp end, int iLinked, int iInstalments,
                                                const std::vector<std::string>& lines, int iCopies) {
  return WriteCreditVoucher(start, end, iLinked, iInstalments, lines, iCopies, false);
}

CMfdDumpBuilder& CMfdDumpBuilder::CreditVoucherAgain(stMfdStamp start, stMfdStamp end, int iLinked,
                                                     int iInstalments, const std::vector<std::string>& lines) {
  return WriteCreditVoucher(start, end, iLinked, iInstalments, lines, 0, Gen3());
}

CMfdDumpBuilder& CMfdDumpBuilder::WriteCreditVoucher(stMfdStamp start, stMfdStamp end, int iLinked,
                                                     int iInstalments, const std::vector<std::string>& lines,
                                                     int iCopies, bool bAgain) {
  NewDocument(kDocCredito, start);
  WriteStart(*this, Gen3(), kDocCredito, start, m_iMovementDay, 0);
  if (Gen3()) Le(bAgain ? 2 : 0, 1);  // voucher kind: 2 a new voucher for the same payment
  Le(static_cast<uint16_t>(iLinked), 2).Le(static_cast<uint8_t>(iInstalments), 1);
  if (Gen3()) Le(0, 4);
  m_doc.bSkipped = !VoucherRead(start, 0);
  if (!m_doc.bSkipped) StepHeader(4);
  if (iLinked >= 1 && iLinked <= static_cast<int>(m_lastLinkedList.size())) {
    const stLedgerPayment& p = m_lastLinkedList[iLinked - 1];
    m_doc.payments.push_back(p);
    // An entry a payment reversal took away has no means (0).
    if (p.iMeans >= 1 && p.iMeans <= 20 && !m_doc.bSkipped) m_voucherCoos[p.iMeans - 1].push_back(m_counters.iCoo);
  }
  // A new voucher for the same payment prints the lines kept from the vouchers before it again,
  // then its own, and keeps them all.
  if (bAgain) m_doc.textLines = m_voucherLines;
  for (const auto& l : lines) WriteTextLine(l, 0);  // no blank line before the text
  m_voucherLines = m_doc.textLines;
  EndStamp(kDocCredito, end);
  for (int i = 0; i < iCopies; ++i) {
    if (!Gen3()) VoucherRead(start, 1);  // a copy of head kind 1 at the voucher's own time
    if (Gen3()) {
      Template(kCopy).Le(0, 1).Le(static_cast<uint16_t>(start.iDay), 2).Le(static_cast<uint32_t>(start.iSeconds), 4)
          .Le(static_cast<uint16_t>(end.iDay), 2).Le(static_cast<uint32_t>(end.iSeconds), 4).Le(3, 1);
    } else {
      // Same dates and times as the voucher: four bytes skipped.
      Template(kCopy).Le(1, 1).Le(0, 4);
    }
  }
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CreditVoucherReversal(stMfdStamp start, stMfdStamp end, int iLinked, int iDistance) {
  NewDocument(kDocCredito, start);
  WriteStart(*this, Gen3(), kDocCredito, start, m_iMovementDay, Gen3() ? 0 : 4);
  if (Gen3()) Le(1, 1);
  Le(static_cast<uint16_t>(iLinked), 2).Le(1, 1);
  const int iReversedCoo = m_counters.iCoo + 1 - iDistance;
  if (Gen3()) Le(static_cast<uint32_t>(iReversedCoo), 4);
  else Le(static_cast<uint16_t>(iDistance), 2);
  m_doc.bSkipped = !VoucherRead(start, 4);
  m_voucherLines.clear();
  if (!m_doc.bSkipped) StepHeader(4);
  m_doc.iCancelOperation = 4;
  EndStamp(kDocCredito, end);
  CloseDocument(end);
  return *this;
}

// --- Text lines ---

void CMfdDumpBuilder::WriteTextLine(std::string_view sText, int iCount) {
  Template(kTextLine);
  if (iCount >= 0) Le(static_cast<uint8_t>(iCount), 1);
  if (!Gen3()) {
    Text(sText);
    m_doc.textLines.emplace_back(sText);
    return;
  }
  // The text around each short-text reference is converted; the reference goes as given.
  Bytes line;
  size_t i = 0;
  while (i < sText.size()) {
    const size_t r = sText.find('\x1E', i);
    line += MfdCp850(sText.substr(i, r == std::string_view::npos ? std::string_view::npos : r - i));
    if (r == std::string_view::npos) break;
    line += Bytes(sText.substr(r, 3));
    i = r + 3;
  }
  Raw(line).Le(0, 1);
  m_doc.textLines.push_back(ExpandShortTexts(line.substr(0, line.find('\0'))));
}

// The line as the generation 3 reader gives it: each reference (0x1E and a 2-byte key, a key
// byte past the line's end being its NUL) replaced by the first short text of its key, or
// removed; an inserted text is not scanned again; a reference that ends the line drops a
// carriage return that then ends it.
std::string CMfdDumpBuilder::ExpandShortTexts(Bytes sLine) const {
  const bool bLoaded = m_cLayout != '3' && !m_bTablesNeedEvent;
  size_t i = 0;
  while ((i = sLine.find('\x1E', i)) != Bytes::npos) {
    auto keyByte = [&](size_t k) { return k < sLine.size() ? static_cast<uint8_t>(sLine[k]) : 0; };
    const int iKey = keyByte(i + 1) | (keyByte(i + 2) << 8);
    Bytes sShort;
    bool bFound = false;
    for (const auto& e : m_shortTexts) {
      if (!bLoaded || bFound || e.usKey != iKey) continue;
      bFound = true;
      sShort = e.sText.substr(0, std::min(e.sText.find('\0'), size_t{57}));
      if (sShort.size() == 57) sShort.resize(56);  // the reader keeps 56 of 57 characters
      if (sShort.size() > 2 && sShort.ends_with("\r\r")) sShort.pop_back();
    }
    Bytes sNew = sLine.substr(0, i) + sShort;
    if (i + 3 < sLine.size()) {
      sLine = sNew + sLine.substr(i + 3);
      i += sShort.size();
    } else {
      if (!sNew.empty() && sNew.back() == '\r') sNew.pop_back();
      sLine = sNew;
      break;
    }
  }
  return MfdWin1252(sLine);
}

// --- Relatório Gerencial ---

CMfdDumpBuilder& CMfdDumpBuilder::Gerencial(stMfdStamp start, stMfdStamp end, int iReport,
                                            const std::vector<std::string>& lines, stProgramming prog) {
  NewDocument(kDocGerencial, start);
  WriteStart(*this, Gen3(), kDocGerencial, start, m_iMovementDay, 0);
  Le(static_cast<uint8_t>(iReport), 1);
  // The report's own counter when the number names a table entry; the default generation's
  // counter block slot follows |r - 1| mod 20 whatever the number. The report printed last
  // gives the current CER.
  const bool bInTable = iReport >= 1 && iReport <= 20;
  if (bInTable) {
    int& iCount = m_totals.reportCounts[iReport - 1];
    iCount = iCount + 1 > kUseLimit ? 1 : iCount + 1;
    if (Gen3()) m_counters.iCer = iCount;
  }
  if (!Gen3()) {
    int& iCer = m_counters.reportCer[std::abs(iReport - 1) % 20];
    m_counters.iCer = ++iCer;
  }
  StepHeader(3);
  m_doc.iReport = iReport;
  if (prog.usTemplate != 0) {
    Template(prog.usTemplate);
    const size_t n = static_cast<size_t>(std::clamp(prog.iNumber, 1, 20) - 1);
    auto grow = [n](auto& v, auto fill) { if (v.size() <= n) v.resize(n + 1, fill); };
    switch (prog.usTemplate) {
      case 1723:
        Le(prog.iValue ? 1 : 0, 1).Le(static_cast<uint8_t>(prog.iNumber), 1).Text(prog.sName);
        grow(m_config.means, std::string());
        grow(m_config.meansLinked, false);
        m_config.means[n] = prog.sName;
        m_config.meansLinked[n] = prog.iValue != 0;
        m_totals.means[n] = 0;
        break;
      case 1724: {
        const bool bIcms = prog.iNumber == 1;
        Le(bIcms ? 1 : 0, 1).Le(static_cast<uint16_t>(prog.iValue), 2);
        int k = 0;
        for (int i = 0; i < 20; ++i) if (!m_rates[i].sCode.empty() && m_rates[i].sCode[0] == (bIcms ? 'T' : 'S')) ++k;
        for (int i = 0; i < 20; ++i) {
          if (!m_rates[i].sCode.empty()) continue;
          m_rates[i].sCode = std::string(1, bIcms ? 'T' : 'S') + static_cast<char>('a' + k);
          m_rates[i].iRate = prog.iValue;
          m_config.rates.push_back({static_cast<char>(bIcms ? 'a' + k : 'A' + k), prog.iValue});
          break;
        }
        break;
      }
      case 1725:
        Le(prog.iValue, 1);
        m_config.bDaylightSaving = prog.iValue != 0;
        break;
      case 1727:
        Le(0, 1).Le(static_cast<uint8_t>(prog.iNumber), 1).Text(prog.sName);
        grow(m_config.totalizers, std::string());
        grow(m_config.totalizerKinds, 0);
        m_config.totalizers[n] = prog.sName;
        m_totals.totalizers[n] = 0;
        m_totals.totalizerUses[n] = 0;
        break;
      case 1883:
        Text(prog.sName);
        m_config.sOperator = prog.sName;
        m_doc.sOperator = prog.sName;
        break;
      case 1901:
        if (Gen3()) Le(static_cast<uint8_t>(prog.iValue), 1);
        break;
      case 1729:
        Le(static_cast<uint8_t>(prog.iNumber), 1).Text(prog.sName);
        grow(m_config.reports, std::string());
        m_config.reports[n] = prog.sName;
        m_totals.reportCounts[n] = 0;
        break;
      default: break;
    }
  }
  for (const auto& l : lines) WriteTextLine(l, 1);
  EndStamp(kDocGerencial, end);
  CloseDocument(end);
  return *this;
}

// --- Cancellations and payment reversals ---

CMfdDumpBuilder& CMfdDumpBuilder::CancelLastCupom(stMfdStamp start, stMfdStamp end) {
  NewDocument(kDocCancelamento, start);
  WriteStart(*this, Gen3(), kDocCancelamento, start, m_iMovementDay, 0x00);
  StepHeader(6);
  m_doc.iCancelOperation = 0;
  EndStamp(kDocCancelamento, end);
  ReverseRates();
  stLedgerTotals& t = m_totals;
  for (size_t i = 0; i < m_lastPayList.size() && i < static_cast<size_t>(kReversedPayments); ++i)
    t.means[m_lastPayList[i].iMeans - 1] -= m_lastPayList[i].llAmount;
  t.llChange -= m_llLastChange;
  ClearDocumentRates();
  if (m_bKeepLedger) {
    for (auto& d : m_ledger.documents) {
      if (d.iKind == kDocCupom && d.counters.iCoo == m_iLastDocCoo) {
        d.bCancelled = true;
        for (auto& it : d.items) it.bCancelled = true;
      }
    }
  }
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelLastNaoFiscal(stMfdStamp start, stMfdStamp end) {
  NewDocument(kDocCancelamento, start);
  WriteStart(*this, Gen3(), kDocCancelamento, start, m_iMovementDay, 0x08);
  StepHeader(7);
  m_doc.iCancelOperation = 8;
  EndStamp(kDocCancelamento, end);
  stLedgerTotals& t = m_totals;
  for (size_t i = 1; i < m_lastSlots.size(); ++i) {
    const stSlot& s = m_lastSlots[i];
    t.llNfCancellations += s.llNet + s.llDisc + s.llShareDisc;
    t.llNfDiscounts -= s.llDisc + s.llShareDisc;
    t.llNfSurcharges -= s.llSurch + s.llShareSurch;
    t.totalizers[s.iTotalizer] -= s.llNet;
  }
  for (size_t i = 0; i < m_lastPayList.size() && i < static_cast<size_t>(kReversedPayments); ++i)
    t.means[m_lastPayList[i].iMeans - 1] -= m_lastPayList[i].llAmount;
  t.llChange -= m_llLastChange;
  ClearDocumentRates();
  if (m_bKeepLedger) {
    for (auto& d : m_ledger.documents) if (d.iKind == kDocNaoFiscal && d.counters.iCoo == m_iLastDocCoo) d.bCancelled = true;
  }
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::PaymentReversal(stMfdStamp start, stMfdStamp end, int iFrom, int iTo, int64_t llAmount) {
  NewDocument(kDocCancelamento, start);
  WriteStart(*this, Gen3(), kDocCancelamento, start, m_iMovementDay, 0x18);
  // A template the reader does not check, then source and target means.
  Template(1866).Le(static_cast<uint8_t>(iFrom), 1).Le(static_cast<uint8_t>(iTo), 1);
  int64_t a = llAmount;
  if (a >= 0) {
    const int w = std::min(BytesFor(static_cast<uint64_t>(a)), 6);
    Template(static_cast<uint16_t>(kNfItem + w - 1)).Le(0, 1).Le(static_cast<uint64_t>(a), w);
  } else {
    a = 0;
    for (auto& p : m_lastPayList) if (p.iMeans == iFrom) { a += p.llAmount; p.iMeans = iTo; }
  }
  StepHeader(7);
  m_counters.iNcn = m_counters.iNcn <= 1 ? 0 : m_counters.iNcn - 1;
  m_doc.counters = m_counters;
  m_doc.iCancelOperation = 24;
  m_doc.payments = {{iFrom, a}, {iTo, a}};
  EndStamp(kDocCancelamento, end);
  if (iFrom >= 1 && iFrom <= 20 && iTo >= 1 && iTo <= 20) {
    m_totals.means[iFrom - 1] -= a;
    m_totals.means[iTo - 1] += a;
    if (llAmount >= 0) {
      int iS = -1, iT = -1;
      for (size_t i = 0; i < m_lastPayList.size(); ++i) {
        if (iS < 0 && m_lastPayList[i].iMeans == iFrom) iS = static_cast<int>(i);
        if (iT < 0 && m_lastPayList[i].iMeans == iTo) iT = static_cast<int>(i);
      }
      if (iT < 0) {
        // The place after the last paid entry becomes the target's entry.
        size_t nAfter = 0;
        for (size_t i = 0; i < m_lastPayList.size(); ++i) if (m_lastPayList[i].llAmount != 0) nAfter = i + 1;
        if (nAfter < m_lastPayList.size()) m_lastPayList[nAfter] = {iTo, 0};
        else m_lastPayList.push_back({iTo, 0});
        iT = static_cast<int>(nAfter);
      }
      if (iS >= 0) { m_lastPayList[iS].llAmount -= a; m_lastPayList[iT].llAmount += a; }
    }
    // The linked payments follow the means' linked-voucher marks: the first entry of the source
    // with this amount moves to the target, or leaves the list's means (0) when the target is
    // not linked; a linked target alone gets a new entry.
    auto linked = [&](int iMeans) {
      const size_t m = static_cast<size_t>(iMeans - 1);
      return m < m_config.meansLinked.size() && m_config.meansLinked[m];
    };
    auto firstOfSource = [&]() -> stLedgerPayment* {
      for (auto& p : m_lastLinkedList) if (p.iMeans == iFrom && p.llAmount == a) return &p;
      return nullptr;
    };
    if (linked(iFrom) && linked(iTo)) {
      if (stLedgerPayment* p = firstOfSource()) p->iMeans = iTo;
    } else if (linked(iTo)) {
      if (static_cast<int>(m_lastLinkedList.size()) < kReversedPayments) m_lastLinkedList.push_back({iTo, a});
    } else if (linked(iFrom)) {
      if (stLedgerPayment* p = firstOfSource()) *p = {0, 0};
    }
  }
  CloseDocument(end);
  return *this;
}

}  // namespace norvane::test
