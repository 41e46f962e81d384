// The generation 4 records between documents: the ECF and user identifications, the
// configuration block with every sub-template, the configuration record between documents, the
// intervention reports and the events. Every width and template number here is typed from the
// format.
#include <algorithm>
#include <cstring>

#include "support/mfd4_dump_builder.h"
#include "support/mfd4_dump_coupon_internal.h"

namespace norvane::test {

// The rates stand before the day totals and the rate totals, so the table has its symbols by the
// time TaxTableLoaded is called for the amounts. SubTemplate also writes kMfd4SubIm, which is not
// in this list, so a block carries it only when the configuration names it.
const std::vector<uint16_t> kMfd4BlockSubTemplates = {
    kMfd4SubVersion,      kMfd4SubSoftware,     kMfd4SubAdditionalMf,  kMfd4SubGt,
    kMfd4SubCounters,     kMfd4SubRates,        kMfd4SubMeans,         kMfd4SubDocFlag,
    kMfd4SubTotalizers,   kMfd4SubReports,      kMfd4SubOwner,         kMfd4SubOperator,
    kMfd4SubDocOption,    kMfd4Sub1897,         kMfd4SubMemory,        kMfd4SubHeaderOption,
    kMfd4SubDayTotals,    kMfd4SubMeansAmounts, kMfd4SubTotalizerAmounts, kMfd4SubReportCounts,
    kMfd4SubDecimals,     kMfd4SubMovement,     kMfd4SubSeparatedText, kMfd4SubDocValue,
    kMfd4SubOptions,      kMfd4SubFailedSwaps,  kMfd4SubRateTotals,    kMfd4SubUser,
    kMfd4Sub2147};

namespace {

constexpr int64_t kGtSplit = 100000000000000LL;  // 10^14: the grand total's high part counts this
constexpr int kCooModulus = 1000000;
// The accented letters are given as single Latin-1 bytes, so the titles do not depend on the
// encoding of the source.
constexpr const char* kTitleEntry = "ENTRADA DE INTERVEN\xC7\xC3O";
// The literal is split because a hex escape takes every hex digit that follows, and the D and A
// would otherwise become part of it.
constexpr const char* kTitleExit = "SA\xCD" "DA DE INTERVEN\xC7\xC3O";

// A name beyond the end of the list reads as empty, which lets a short configuration still fill a
// table of fixed length.
std::string At(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); }

}  // namespace

// --- Identification ---

CMfd4DumpBuilder& CMfd4DumpBuilder::EcfIdentification(stMfd4Stamp stamp) {
  const stMfd4Config& c = m_config;
  OpenRecord(12, kKind4None, stamp);
  Template(12);
  // Taken after the template number, so the span covers the body alone.
  const uint64_t llBody = Size();
  Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
  Text(c.sVersionText).Raw(Bytes(1, c.cVersionChar));
  Text(c.sSerial).Text(c.sModel).Text(c.sBrand).Text(c.sType);
  for (int v : c.version) Le(static_cast<uint8_t>(v), 1);
  Le(static_cast<uint16_t>(c.install.iDay), 2).Le(static_cast<uint32_t>(c.install.iSeconds), 4);
  AddSpan(eMfdSpan::kEcfIdentification, llBody);
  CloseRecord(stamp);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::UserIdentification(stMfd4Stamp stamp) {
  const stMfd4Config& c = m_config;
  // Set before the record is opened, because OpenRecord copies the movement day into it.
  m_iMovementDay = stamp.iDay;
  OpenRecord(13, kKind4None, stamp);
  Template(13);
  const uint64_t llBody = Size();
  Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
  Text(c.sCnpj).Text(c.sIe).Text(c.sIm).Text(c.sText4).Text(c.sText5).Text(c.sGtWord);
  Le(static_cast<uint8_t>(c.iPriceDecimals), 1).Le(static_cast<uint8_t>(c.iQuantityDecimals), 1);
  Le(c.usUserNumber, 2);
  AddSpan(eMfdSpan::kUserIdentification, llBody);
  CloseRecord(stamp);
  // InterventionReport reads this to leave out the title of an entry report that follows.
  m_bAfterUserIdent = true;
  return *this;
}

// --- Configuration block ---

CMfd4DumpBuilder& CMfd4DumpBuilder::GrandTotalParts(uint16_t usHigh, uint64_t llLow) {
  return Template(kMfd4SubGt).Le(usHigh, 2).Le(llLow, 8);
}

// Writes the template number and then the body that goes with it. The bodies have no length field,
// so their order and widths have to stay exactly as the reader expects. Writing the counters also
// resets two of the builder's own.
CMfd4DumpBuilder& CMfd4DumpBuilder::SubTemplate(uint16_t usSub, bool bBetweenDocuments) {
  const stMfd4Config& c = m_config;
  stMfd4Totals& t = m_totals;
  // Four sub-templates ask for this: the means, totalizer and rate amounts and the report counts.
  // Without it they go out as a bare template number, while the day totals are written in either
  // case.
  const bool bTotals = !TextTablesType();  // a type '3' dump carries no accumulated amounts
  auto texts = [&](const std::vector<std::string>& names, int iCount) {
    // Exactly iCount texts go out: missing names become empty texts and surplus ones are dropped.
    for (int i = 0; i < iCount; ++i) Text(At(names, static_cast<size_t>(i)));
  };
  auto amounts = [&](const auto& values) {
    for (int64_t v : values) Le(static_cast<uint64_t>(v), 6);
  };
  if (usSub == kMfd4SubGt) {
    // The early return is needed because GrandTotalParts writes the template itself. A grand total
    // of 250000000000123 is split into 2 and 50000000000123.
    return GrandTotalParts(static_cast<uint16_t>(t.llGt / kGtSplit), static_cast<uint64_t>(t.llGt % kGtSplit));
  }
  // Taken before the template number, so the counters' span includes it, unlike the spans of the
  // identifications.
  const uint64_t llSub = Size();
  Template(usSub);
  switch (usSub) {
    case kMfd4SubMeans: {
      // Entries 1 to 19, most significant bit first; entry 0 (cash) has no bit.
      uint8_t flags[3] = {0, 0, 0};
      for (size_t i = 1; i < kMfd4PaymentMeans && i < c.meansLinked.size(); ++i) {
        // Entry 1 is bit 0x80 of the first byte, entry 8 its bit 0x01, entry 9 starts the second
        // byte, and entry 19 is bit 0x20 of the third.
        if (c.meansLinked[i]) flags[(i - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((i - 1) % 8));
      }
      Raw(Bytes(reinterpret_cast<const char*>(flags), 3));
      texts(c.means, kMfd4PaymentMeans);
      break;
    }
    case kMfd4SubDocFlag: Le(c.ucDocFlag, 1); break;
    case kMfd4SubTotalizers: {
      // Two bits per totalizer, totalizer 0 in the top pair of the first byte.
      uint8_t kinds[8] = {};
      // Totalizer 5 goes into the second byte, shifted left by 4. The mask keeps a kind above 3
      // from spilling into its neighbour's bits.
      for (size_t i = 0; i < kMfd4Totalizers && i < c.totalizerKinds.size(); ++i)
        kinds[i / 4] |= static_cast<uint8_t>((c.totalizerKinds[i] & 3) << (6 - 2 * (i % 4)));
      Raw(Bytes(reinterpret_cast<const char*>(kinds), 8));
      texts(c.totalizers, kMfd4Totalizers);
      break;
    }
    case kMfd4SubReports: texts(c.reports, kMfd4Reports); break;
    case kMfd4SubCounters: {
      // The COO of the document that carries the block (six digits: 999999 is followed by 1), and
      // the reductions made.
      const stMfd4LedgerCounters& k = m_counters;
      // The block is written before StepDocumentCounters runs, so the coming number is worked out
      // here by the same wrap as in Step.
      const int iCoo = k.iCoo >= 999999 ? 1 : k.iCoo + 1;
      const std::pair<int, int> fields[] = {{iCoo, 3},       {k.iCrz - 1, 3}, {k.iCro, 2},
                                            {k.iGnf, 3},     {k.iCcf, 3},     {k.iGrg, 3},
                                            {k.iCfCancellations, 2}, {k.iCfd, 3}, {k.iCdc, 2},
                                            {k.iNcn, 2},     {k.iCfc, 2},     {k.iFailedSwaps, 2}};
      // The second number of each pair is its width in bytes.
      for (auto [v, n] : fields) Le(static_cast<uint32_t>(v), n);
      // What the reader keeps of them: the last fiscal COO and the report count start again.
      m_counters.iLastFiscalCoo = 0;
      m_counters.iCer = 0;
      AddSpan(eMfdSpan::kCounters, llSub);
      break;
    }
    case kMfd4SubRates: {
      Bytes symbols(kMfd4Rates, '\0'), rates;
      // All symbols come first and then all rates, so two buffers are filled side by side.
      // Positions without a configured rate get a zero symbol and a zero rate.
      for (size_t i = 0; i < kMfd4Rates; ++i) {
        if (i < c.rates.size()) symbols[i] = c.rates[i].cSymbol;
        rates += MfdLe(i < c.rates.size() ? c.rates[i].usRate : 0, 2);
      }
      Raw(symbols).Raw(rates);
      break;
    }
    case kMfd4SubVersion:
      for (int v : c.version) Le(static_cast<uint8_t>(v), 1);
      Le(static_cast<uint16_t>(c.install.iDay), 2).Le(static_cast<uint32_t>(c.install.iSeconds), 4);
      break;
    case kMfd4SubDocOption: {
      Bytes field(c.sDocOption.substr(0, 3));
      // At most three characters are kept and the field is filled up to four bytes, so the last
      // byte is zero whatever the option's length.
      field.resize(4, '\0');
      Raw(field);
      break;
    }
    // Here the version character is part of the text, whereas EcfIdentification writes it as a raw
    // byte behind the text.
    case kMfd4SubSoftware: Text(c.sVersionText + c.cVersionChar); break;
    case kMfd4SubOwner:
      for (const std::string& line : c.owner) Text(line);
      Le(c.bIssDiscount ? 1 : 0, 1);
      // Only the record between documents has these extra bytes, a zero and one byte for each
      // option; inside a document they would shift the three texts that follow.
      if (bBetweenDocuments) {
        Le(0, 1);
        for (bool b : c.options) Le(b ? 1 : 0, 1);
      }
      Text(c.sEcfNumber).Text(c.sStoreNumber).Text(c.sOwnerText3);
      break;
    case kMfd4SubOperator: Text(c.sOperator); break;
    case kMfd4SubAdditionalMf: Le(c.ucMfAdditional, 1); break;
    case kMfd4Sub1897: Le(c.uc1897, 1); break;
    case kMfd4SubMemory: Le(c.ucMemory, 1); break;
    case kMfd4SubHeaderOption: Le(c.ucHeaderOption, 1); break;
    case kMfd4SubDayTotals: amounts(t.day); break;
    case kMfd4SubMeansAmounts:
      if (bTotals) amounts(t.means);
      break;
    case kMfd4SubTotalizerAmounts:
      if (bTotals) {
        for (int n : t.totalizerCounts) Le(static_cast<uint32_t>(n), 2);
        amounts(t.totalizers);
      }
      break;
    case kMfd4SubReportCounts:
      if (bTotals) for (int n : t.reportCounts) Le(static_cast<uint32_t>(n), 2);
      break;
    case kMfd4SubDecimals:
      // Three quantity decimals with rounding and two price decimals give 1 + 4 = 5.
      Le((c.iQuantityDecimals == 3 ? 1 : 0) | (c.iPriceDecimals == 3 ? 2 : 0) | (c.bRounding ? 4 : 0), 1);
      break;
    case kMfd4SubIm: Text(c.sIm); break;
    // Only the day is known to the builder, so the seconds are written as zero.
    case kMfd4SubMovement: Le(static_cast<uint16_t>(m_iMovementDay), 2).Le(0, 4); break;
    case kMfd4SubSeparatedText: Text(c.sSeparatedText); break;
    case kMfd4SubDocValue: Raw(Bytes(reinterpret_cast<const char*>(c.docValue.data()), c.docValue.size())); break;
    case kMfd4SubOptions: {
      uint16_t usBits = 0;
      for (int i = 0; i < kMfd4Options; ++i) {
        // Options 0 to 5 take bits 0 to 5 and option 6 starts at bit 8, so bits 6 and 7 stay
        // clear.
        if (c.options[static_cast<size_t>(i)]) usBits |= static_cast<uint16_t>(i < 6 ? 1 << i : 1 << (i - 6 + 8));
      }
      Le(usBits, 2);
      break;
    }
    case kMfd4SubFailedSwaps: Le(c.usFailedSwaps, 2); break;
    case kMfd4SubRateTotals:
      if (bTotals) amounts(t.rates);
      break;
    case kMfd4SubUser: Text(c.sCnpj).Text(c.sIe).Text(c.sIm).Text(c.sText4).Text(c.sText5); break;
    case kMfd4Sub2147: Le(c.uc2147, 1); break;
    default: break;  // a sub-template the block does not know: its template alone
  }
  // The reader names its tax-rate table and loads its running totals from these.
  if (usSub == kMfd4SubRates || usSub == kMfd4SubDayTotals || usSub == kMfd4SubRateTotals) TaxTableLoaded(usSub);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::ConfigurationBlock(bool bBetweenDocuments) {
  // The configuration decides which sub-templates go out and in what order; one that is named
  // twice is written twice.
  for (uint16_t usSub : m_config.subTemplates) SubTemplate(usSub, bBetweenDocuments);
  // The counter follows only after the whole block is out, so a counters sub-template in the same
  // block still carries the earlier number of failed swaps.
  if (std::find(m_config.subTemplates.begin(), m_config.subTemplates.end(), kMfd4SubFailedSwaps) !=
      m_config.subTemplates.end())
    m_counters.iFailedSwaps = m_config.usFailedSwaps;
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::ConfigurationEvent(uint16_t usEnd) {
  // The record has no stamp of its own in the dump, so the ledger gets second 0 of the movement
  // day as both start and end.
  const stMfd4Stamp day{m_iMovementDay, 0};
  OpenRecord(kMfd4ConfigEvent, kKind4None, day);
  Template(kMfd4ConfigEvent);
  const uint64_t llBlock = Size();
  ConfigurationBlock(true);
  AddSpan(eMfdSpan::kConfigurationRecord, llBlock);
  Template(usEnd);
  // The record takes the COO after the one its counters carry, without a wrap; counters that
  // were read take it from their value as the reader reduces it.
  const bool bCounters = std::find(m_config.subTemplates.begin(), m_config.subTemplates.end(),
                                   kMfd4SubCounters) != m_config.subTemplates.end();
  // From 999999 the record becomes 1000000 and not 1. The next document's Step then goes back to
  // 1, and a following configuration record with counters also gets 0 + 1 = 1 through the modulus.
  m_counters.iCoo = (bCounters ? m_counters.iCoo % kCooModulus : m_counters.iCoo) + 1;
  // OpenRecord copied the counters before this step, so the record is brought up to date before
  // CloseRecord files it.
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
  }
  CloseRecord(day);
  return *this;
}

// Writes an entry (10) or exit (11) report: start, configuration block, end, then the reading
// values. The restart counter has to step before the record is opened, so that both the record's
// snapshot and the block carry the new value.
CMfd4DumpBuilder& CMfd4DumpBuilder::InterventionReport(int iTemplate, stMfd4Stamp start, stMfd4Stamp end,
                                                       const stMfd4ReadingValues& v, uint8_t ucFlags,
                                                       uint8_t ucEndFlags, uint16_t usEnd) {
  // The restart counter steps at the entry of a dump that carries text tables.
  if (iTemplate == 10 && TextTablesType()) ++m_counters.iCro;
  OpenRecord(iTemplate, kKind4Reading, start);
  Template(static_cast<uint16_t>(iTemplate));
  WriteStart(ucFlags, start);
  ConfigurationBlock(false);
  WriteEnd(iTemplate, ucEndFlags, end, usEnd);
  Le(v.uOperating, 4).Le(v.uEmitting, 4).Le(v.usNotIssued, 2).Le(v.usReductionsLeft, 2).Le(v.usMemoryLeft, 2);
  // Stepped only after the block, because the counters sub-template already adds one to the COO;
  // stepping first would put the written number one too high.
  StepDocumentCounters(kKind4Reading);
  if (stMfd4LedgerRecord* p = Current()) {
    p->values = v;
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
    // An entry report right after a user identification is printed without its title.
    p->sTitle = iTemplate == 11 ? kTitleExit : m_bAfterUserIdent ? "" : kTitleEntry;
  }
  // Cleared only after the title has been chosen, so just the first entry report after a user
  // identification goes without one. An exit report clears the flag too, and an entry report after
  // it has its title again.
  if (iTemplate == 10) m_bAfterUserIdent = false;
  CloseRecord(end);
  if (iTemplate == 11) m_bAfterUserIdent = false;
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::InterventionEntry(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v,
                                                      uint8_t ucFlags, uint8_t ucEndFlags, uint16_t usEnd) {
  return InterventionReport(10, start, end, v, ucFlags, ucEndFlags, usEnd);
}

CMfd4DumpBuilder& CMfd4DumpBuilder::InterventionExit(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v,
                                                     uint8_t ucFlags, uint8_t ucEndFlags, uint16_t usEnd) {
  return InterventionReport(11, start, end, v, ucFlags, ucEndFlags, usEnd);
}

// --- Events ---

CMfd4DumpBuilder& CMfd4DumpBuilder::PowerFailure(stMfd4Stamp stamp, int iLeadIn, uint8_t ucSkipped) {
  // Opened before any byte is written: inside a coupon or voucher, OpenRecord first sends out the
  // header that is due and only then takes the offset, and CloseRecord later returns to the outer
  // record.
  OpenRecord(kMfd4PowerFailure, kKind4None, stamp);
  Template(kMfd4PowerFailure);
  // Lead-in 1 writes the event's template twice in a row, and 2 puts template 1 between the two.
  // With any other value it stands once.
  if (iLeadIn == 1) Template(kMfd4PowerFailure);
  if (iLeadIn == 2) Template(1).Template(kMfd4PowerFailure);
  Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4).Le(ucSkipped, 1);
  CloseRecord(stamp);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::HardwareBlock(uint32_t uCause, uint32_t uValue, std::string_view sCode4,
                                                  uint32_t uStatus) {
  Bytes code(sCode4.substr(0, 4));
  // The code always fills four bytes: AB is followed by two zeros, and a longer code has been cut
  // above.
  code.resize(4, '\0');
  OpenRecord(kMfd4HardwareBlock, kKind4None, {m_iMovementDay, 0});
  Template(kMfd4HardwareBlock).Le(uCause, 4).Le(uValue, 4).Raw(code).Le(uStatus, 4);
  if (stMfd4LedgerRecord* p = Current()) {
    p->uCause = uCause;
    p->uValue = uValue;
    // The ledger keeps the code without its padding. When all four bytes are used there is no zero
    // to find, and the minimum turns the failed search into the full length.
    p->sCode = code.substr(0, std::min(code.find('\0'), code.size()));
    p->uStatus = uStatus;
  }
  CloseRecord({m_iMovementDay, 0});
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::Recovery(uint8_t ucByte) {
  OpenRecord(kMfd4Recovery, kKind4None, {m_iMovementDay, 0});
  Template(kMfd4Recovery).Le(ucByte, 1);
  // The byte is noted while the record is still open, since CloseRecord copies the record into the
  // ledger.
  if (stMfd4LedgerRecord* p = Current()) p->ucByte = ucByte;
  CloseRecord({m_iMovementDay, 0});
  return *this;
}

}  // namespace norvane::test
