// The fixture of the Comprovante Não-Fiscal tests: builder dumps run through a parser whose
// tables are the builder's default configuration, into a recording fan-out that also keeps the
// voucher's regulatory records whole.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/regulatory_records.h"

namespace norvane::test {

using Calls = std::vector<std::string>;
using D = eMfdDayTotal;

// Keeps the voucher's regulatory records whole, besides their lines.
class CVoucherCapture : public CRecordingMfdFanOut {
 public:
  using CRecordingMfdFanOut::CRecordingMfdFanOut;
  void CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) override {
    CRecordingMfdFanOut::CtpStageVoucher(iDay, iCrz, voucher);
    vouchers.push_back(voucher);
  }
  void CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) override {
    CRecordingMfdFanOut::CtpStageVoucherItem(iDay, iCrz, item);
    items.push_back(item);
  }
  void CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override {
    CRecordingMfdFanOut::CtpStagePayment(iDay, iCrz, payment);
    payments.push_back(payment);
  }
  void CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override {
    CRecordingMfdFanOut::CtpOtherDocument(iDay, iCrz, document);
    others.push_back(document);
  }
  std::vector<stCtpCouponRecord> vouchers;
  std::vector<stCtpVoucherItemRecord> items;
  std::vector<stCtpPaymentRecord> payments;
  std::vector<stCtpOtherDocRecord> others;
};

inline constexpr int kDay = 2;  // the stamps carry the movement date (0) plus a day offset

class MfdVoucherTest : public ::testing::Test {
 protected:
  MfdVoucherTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  // Runs the dump through a parser whose tables are the builder's default configuration.
  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump, CRecordingMfdFanOut::eMode eMode = CRecordingMfdFanOut::kCheck) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_fanOut = std::make_unique<CVoucherCapture>(eMode, eGen == eMfdGeneration::Default ? 1000 : 1001);
    if (eGen == eMfdGeneration::Default) {
      m_pParser = std::make_unique<CMfdParser>(m_fanOut.get());
    } else {
      m_pParser = std::make_unique<CMfdParser3>(m_fanOut.get());
    }
    const stMfdConfig config;
    stMfdNameTables& names = m_pParser->NameTables();
    for (size_t i = 0; i < config.totalizers.size(); ++i) SetSlot(names.aNonFiscal[i].szName, config.totalizers[i]);
    for (size_t i = 0; i < config.means.size(); ++i) {
      SetSlot(names.aPayment[i].szName, config.means[i]);
      names.aPayment[i].bLinked = config.meansLinked[i] ? 1 : 0;
    }
    SetSlot(m_pParser->Identification().szSerial, config.sSerial);
    SetSlot(m_pParser->Identification().szModel, config.sModel);
    return m_pParser->ParseFile("\\dumps\\mfd.bin", 1);
  }

  // The calls whose line begins with one of the names, in order.
  Calls Only(std::initializer_list<const char*> names) const {
    Calls out;
    for (const std::string& s : m_fanOut->Calls()) {
      for (const char* szName : names) {
        if (s.rfind(std::string(szName) + "(", 0) == 0) out.push_back(s);
      }
    }
    return out;
  }
  size_t Count(const char* szName) const { return Only({szName}).size(); }
  // The E16 lines of vouchers.
  std::vector<stCtpOtherDocRecord> Cn() const {
    std::vector<stCtpOtherDocRecord> out;
    for (const stCtpOtherDocRecord& r : m_fanOut->others) {
      if (std::string(r.szDenomination) == "CN") out.push_back(r);
    }
    return out;
  }
  // A call of that name whose line ends with the given arguments.
  bool bHasCall(const char* szName, const std::string& sTail) const {
    for (const std::string& s : Only({szName})) {
      if (s.size() >= sTail.size() && s.compare(s.size() - sTail.size(), sTail.size(), sTail) == 0) return true;
    }
    return false;
  }

  const stMfdNonFiscalTotaliser& Totaliser(int iNumber) const {
    return m_pParser->Names().aNonFiscal[iNumber - 1];
  }
  int64_t Day(eMfdDayTotal eTotal) const { return m_pParser->llDayTotal(eTotal); }

  // The day's non-fiscal bookings equal the ledger's.
  void ExpectDayAsLedger(const stLedgerTotals& t) const {
    EXPECT_EQ(Day(D::kNonFiscalDiscount), t.llNfDiscounts);
    EXPECT_EQ(Day(D::kNonFiscalSurcharge), t.llNfSurcharges);
    EXPECT_EQ(Day(D::kNonFiscalCancel), t.llNfCancellations);
    EXPECT_EQ(Day(D::kChange), t.llChange);
    for (int i = 0; i < kMfdNonFiscalTotalisers; ++i) {
      SCOPED_TRACE("totalizer " + std::to_string(i + 1));
      EXPECT_EQ(m_pParser->Names().aNonFiscal[i].llAmount, t.totalizers[static_cast<size_t>(i)]);
      EXPECT_EQ(m_pParser->Names().aNonFiscal[i].iCount, t.totalizerUses[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < kMfdPaymentMeans; ++i) {
      SCOPED_TRACE("means " + std::to_string(i + 1));
      EXPECT_EQ(m_pParser->Names().aPayment[i].llAmount, t.means[static_cast<size_t>(i)]);
    }
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CVoucherCapture> m_fanOut;
  std::unique_ptr<CMfdParserCore> m_pParser;
};

inline constexpr eMfdGeneration kBoth[] = {eMfdGeneration::Default, eMfdGeneration::Gen3};
inline const char* GenName(eMfdGeneration eGen) { return eGen == eMfdGeneration::Default ? "default" : "generation 3"; }

inline const stLedgerDocument& FirstVoucher(const stMfdLedger& ledger) {
  for (const stLedgerDocument& d : ledger.documents) {
    if (d.iKind == kDocNaoFiscal) return d;
  }
  static const stLedgerDocument kNone;
  return kNone;
}

// A generation 3 dump starts with its header; layout "4" keeps the voucher's E19.
inline void Head(CMfdDumpBuilder& b) {
  if (b.Generation() == eMfdGeneration::Gen3) b.Gen3Header('4');
}

}  // namespace norvane::test
