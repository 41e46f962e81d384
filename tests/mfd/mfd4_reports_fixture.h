// The generation 4 readings, reductions and managerial reports on the builder's dumps: a dump
// opened with the identification records, the documents written by the test, then run through
// the parser into the checking recording fan-out.
#pragma once

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "mfd4_fixture.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test::mfd4 {

constexpr int kDay = 8767;  // 2024-01-02
inline stMfd4Stamp At(int iSeconds) { return {kDay, iSeconds}; }

// The records every run ends with, by name.
const Calls kClosingNames = {"CtpSetEcfIdentification", "CtpSetTaxpayer",  "CtpFlushCouponExt", "CtpFlushItems",
                             "CtpFlushVoucher",         "CtpFlushVoucherItems", "CtpFlushPayments", "SpedC460",
                             "PafSetEcfIdentification", "PafFlushCoupon",  "PafFlushItems",     "PafFlushPayments"};

// Texts as the recorder prints them inside quotes (\xNN outside printable ASCII).
inline std::string Escaped(const std::string& sText) {
  std::string out;
  for (unsigned char c : sText) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char sz[8];
      std::snprintf(sz, sizeof sz, "\\x%02X", c);
      out += sz;
    }
  }
  return out;
}
inline Calls Escaped(const Calls& texts) {
  Calls out;
  for (const std::string& s : texts) out.push_back(Escaped(s));
  return out;
}

inline Calls Then(Calls calls, const Calls& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

class Mfd4ReportsFixture : public Mfd4Fixture {
 protected:
  // A new dump: its header and the identification records.
  CMfd4DumpBuilder& Begin(char cType = '4', stMfd4Config config = {}) {
    m_pBuilder = std::make_unique<CMfd4DumpBuilder>(std::move(config));
    m_pBuilder->Header(cType).EcfIdentification(At(100)).UserIdentification(At(110));
    return *m_pBuilder;
  }
  CMfd4DumpBuilder& B() { return *m_pBuilder; }
  // Ends the dump ("KO", or the text tables of a type '3' dump) and runs it.
  stMfdRunStatus RunBuilt(int iFlag = 1) {
    if (m_pBuilder->TextTablesType()) {
      m_pBuilder->EndErased().TextTables({}, {{1, "CURTO"}});
    } else {
      m_pBuilder->EndKO();
    }
    return Run(m_pBuilder->Data(), iFlag);
  }
  // The last ledger record of a template.
  const stMfd4LedgerRecord& Last(int iTemplate) const {
    const auto& records = m_pBuilder->Ledger().records;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (it->iTemplate == iTemplate) return *it;
    }
    throw std::logic_error("no such record");
  }
  // The names of the calls after the identification records' (none) up to the closing ones.
  Calls DocumentNames() const {
    Calls names = Names(AllCalls());
    names.resize(names.size() - kClosingNames.size());
    return names;
  }
  // The texts of the mirror's text lines, in order.
  Calls MirrorTexts() const {
    Calls out;
    for (const std::string& sCall : CallsOf("MirrorTextBlock")) {
      const size_t nStart = sCall.find('"');
      out.push_back(sCall.substr(nStart + 1, sCall.rfind('"') - nStart - 1));
    }
    return out;
  }

  std::unique_ptr<CMfd4DumpBuilder> m_pBuilder;
};

}  // namespace norvane::test::mfd4
