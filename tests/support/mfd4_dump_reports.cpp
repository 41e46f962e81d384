// The generation 4 documents that sell nothing: the X reading (template 5), the Redução Z (3)
// in its whole and its short form, the Relatório Gerencial (7) with its programming lines and
// text, and the printed Leitura da Memória Fiscal (4). Every width and template number here is
// typed from the format.
#include <algorithm>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {

namespace {

constexpr int kReportCountLimit = 9999, kCounterLimit = 999999;
constexpr int kProgrammableRates = 60;

void Step(int& iCounter, int iLimit) { iCounter = iCounter >= iLimit ? 1 : iCounter + 1; }

// A 1-based number as an index of a table of n entries, or -1.
int Index(int iNumber, int n) { return iNumber >= 1 && iNumber <= n ? iNumber - 1 : -1; }

template <typename T>
void SetAt(std::vector<T>& v, size_t i, const T& value) {
  if (v.size() <= i) v.resize(i + 1);
  v[i] = value;
}

}  // namespace

CMfd4DumpBuilder& CMfd4DumpBuilder::XReading(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v,
                                             uint8_t ucFlags, uint8_t ucEndFlags) {
  OpenRecord(5, kKind4Reading, start);
  Template(5);
  WriteStart(ucFlags, start);
  ConfigurationBlock(false);
  WriteEnd(5, ucEndFlags, end);
  Le(v.uOperating, 4).Le(v.uEmitting, 4).Le(v.usNotIssued, 2).Le(v.usReductionsLeft, 2).Le(v.usMemoryLeft, 2);
  StepDocumentCounters(kKind4Reading);
  if (stMfd4LedgerRecord* p = Current()) {
    p->values = v;
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
    p->reportTotals = m_totals;
  }
  CloseRecord(end);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::ReductionZ(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v,
                                               uint8_t ucFlags, uint8_t ucEndFlags) {
  OpenRecord(3, kKind4ReducaoZ, start);
  Template(3);
  WriteStart(ucFlags, start);
  ++m_counters.iCrz;  // the block inside counts this reduction among those made
  if (!TextTablesType()) {
    ConfigurationBlock(false);
    WriteEnd(3, ucEndFlags, end);
    Le(v.uOperating, 4).Le(v.uEmitting, 4).Le(v.usNotIssued, 2).Le(v.usReductionsLeft, 2).Le(v.usMemoryLeft, 2);
  }
  StepDocumentCounters(kKind4ReducaoZ);
  if (stMfd4LedgerRecord* p = Current()) {
    p->values = v;
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
    if (!TextTablesType()) p->reportTotals = m_totals;
  }
  CloseRecord(end);
  // The next day starts from zero, at the document after this one.
  const int64_t llGt = m_totals.llGt;
  m_totals = stMfd4Totals{};
  m_totals.llGt = llGt;
  m_counters.iFirstCoo = m_counters.iCoo;
  Step(m_counters.iFirstCoo, kCounterLimit);
  m_counters.iCdc = 0;
  m_counters.iCfc = 0;
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::Gerencial(stMfd4Stamp start, stMfd4Stamp end, const stMfd4Gerencial& report) {
  stMfd4Config& c = m_config;
  OpenRecord(7, kKind4Gerencial, start);
  Template(7);
  WriteStart(report.ucFlags, start);
  Le(static_cast<uint8_t>(report.iReport), 1);
  StepDocumentCounters(kKind4Gerencial);
  const int iReport = Index(report.iReport, kMfd4Reports);
  int iCount = 0;
  if (iReport >= 0) {
    Step(m_totals.reportCounts[static_cast<size_t>(iReport)], kReportCountLimit);
    iCount = m_counters.iCer = m_totals.reportCounts[static_cast<size_t>(iReport)];
  }

  for (const stMfd4Programming& line : report.programming) {
    Template(line.usTemplate);
    switch (line.usTemplate) {
      case 1723: {
        Le(line.ucByte, 1).Le(line.ucNumber, 1).Text(line.sName);
        const int i = Index(line.ucNumber, kMfd4PaymentMeans);
        if (i < 0) break;
        SetAt(c.means, static_cast<size_t>(i), line.sName);
        SetAt(c.meansLinked, static_cast<size_t>(i), line.ucByte == 1);
        m_totals.means[static_cast<size_t>(i)] = 0;
        break;
      }
      case 1724: {
        Le(line.ucByte, 1).Le(line.usValue, 2);
        // The printer names the rate by the count of its kind; an ISSQN rate keeps an upper-case
        // letter here, so that the blocks behind it still give it as an ISSQN rate.
        const bool bIcms = line.ucByte == 1;
        auto isIcms = [](char ch) { return static_cast<uint8_t>(ch) >= 97 && static_cast<uint8_t>(ch) <= 126; };
        int j = 0;
        size_t iFree = kProgrammableRates;
        for (size_t i = 0; i < kProgrammableRates; ++i) {
          const char ch = i < c.rates.size() ? c.rates[i].cSymbol : '\0';
          if (ch != '\0' && isIcms(ch) == bIcms) ++j;
          if (ch == '\0' && iFree == kProgrammableRates) iFree = i;
        }
        if (iFree == kProgrammableRates) break;
        SetAt(c.rates, iFree, stMfd4Rate{static_cast<char>((bIcms ? 'a' : 'A') + j), line.usValue});
        m_totals.rates[iFree] = 0;
        TaxTableLoaded(kMfd4SubRates);  // the day's next coupons sell on it at once
        break;
      }
      case 1725: Le(line.ucByte, 1); c.ucDocFlag = line.ucByte; break;
      case 1727: {
        Le(line.ucByte, 1).Le(line.ucNumber, 1).Text(line.sName);
        const int i = Index(line.ucNumber, kMfd4Totalizers);
        if (i < 0) break;
        SetAt(c.totalizers, static_cast<size_t>(i), line.sName);
        SetAt(c.totalizerKinds, static_cast<size_t>(i), line.ucByte & 3);
        m_totals.totalizerCounts[static_cast<size_t>(i)] = 0;
        m_totals.totalizers[static_cast<size_t>(i)] = 0;
        break;
      }
      case 1729: {
        Le(line.ucNumber, 1).Text(line.sName);
        const int i = Index(line.ucNumber, kMfd4Reports);
        if (i < 0) break;
        SetAt(c.reports, static_cast<size_t>(i), line.sName);
        m_totals.reportCounts[static_cast<size_t>(i)] = 0;
        break;
      }
      case 1883: Text(line.sName); c.sOperator = line.sName; break;
      case 1901: Le(line.ucByte, 1); break;
      case 1964: Le(line.usValue, 2); break;
      default: break;  // a sub-template the report does not know: its template alone
    }
  }
  for (const stMfd4TextLine& line : report.lines) {
    if (line.usTemplate == 0) {
      Raw(line.sRaw);
    } else {
      Template(line.usTemplate).Le(line.ucCount, 1).Raw(line.sText + Bytes(1, '\0'));
    }
  }
  WriteEnd(7, report.ucEndFlags, end);
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
    p->iReport = report.iReport;
    p->iReportCount = iCount;
  }
  CloseRecord(end);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::FiscalMemoryReading(stMfd4Stamp start, stMfd4Stamp end, uint8_t ucFlags,
                                                        std::string_view sBody, uint8_t ucEndFlags) {
  OpenRecord(4, kKind4LeituraMf, start);
  Template(4);
  WriteStart(ucFlags, start);
  Raw(sBody);
  WriteEnd(4, ucEndFlags, end);
  StepDocumentCounters(kKind4LeituraMf);
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
  }
  CloseRecord(end);
  return *this;
}

}  // namespace norvane::test
