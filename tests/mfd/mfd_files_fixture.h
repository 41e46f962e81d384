// The fixture of the end-to-end detail-tape runs: a builder day through the run of its generation
// into a real file generator on a temporary root, every file it makes read back by the
// regulatory file checker, and the ledger's documents looked up by what the files name them by.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {

using Out = CFiscalFileGenerator;
using regcheck::eKind;
using regcheck::stCheckResult;
using regcheck::stRecord;

// What a run selects, as a memory run sets its generator.
struct stFilesSelection {
  int32_t iCotepeType = 2;
  int32_t bExtended = 0;
  int32_t bPaf = 1;
  int32_t iMirrorMask = 0xFF;
  int32_t iXmlMask = 0x8000;       // every document kind
  int32_t iSintegraSped = 0x047F;  // Sintegra 0x7F, SPED profile 1024
  int32_t iStart = 0, iEnd = 13880, iKind = 0;
  uint8_t bFlag = 1;               // the records carry the COO
};

// The builder's day number of 2024-03-04 and a few seconds into it.
constexpr int kFilesDay = 8829;
inline stMfdStamp At(int iSeconds, int iDay = kFilesDay) { return {iDay, iSeconds, false}; }

// "YYYYMMDD" and "DDMMYYYY" of a day number.
inline std::string Ymd(int iDay) {
  int y, m, d;
  MfdCivilDate(iDay, y, m, d);
  char sz[16];
  std::snprintf(sz, sizeof sz, "%04d%02d%02d", y, m, d);
  return sz;
}
inline std::string Dmy(int iDay) {
  const std::string s = Ymd(iDay);
  return s.substr(6, 2) + s.substr(4, 2) + s.substr(0, 4);
}

// The start and the end of a dump of either generation.
inline void OpenDump(CMfdDumpBuilder& b, int iDay = kFilesDay) {
  if (b.Generation() == eMfdGeneration::Gen3) {
    b.Gen3Header('4');
  } else {
    b.FileHeader('M', 2, 'D', 2012024, 2012024);
  }
  b.EcfIdentification(At(100, iDay)).UserIdentification(At(110, iDay));
}
inline void CloseDump(CMfdDumpBuilder& b) {
  if (b.Generation() == eMfdGeneration::Gen3) {
    b.EndErased().KeyedTextTables(false);
  } else {
    b.EndKO();
  }
}

// The whole day of the end-to-end runs (between OpenDump and CloseDump): a day opening, coupons with every item form, item and
// subtotal adjustments and their cancellations, item cancellations, a coupon cancelled while
// open and one cancelled afterwards, credit vouchers with a copy and a reversal, non-fiscal
// vouchers (one cancelled), a management report with a programming report, a payment reversal,
// device events, an X reading and the Z.
// bReversal false leaves the payment reversal out (a generation 3 dump of table layout "3"
// carries none the reader can take).
inline void WriteFilesDay(CMfdDumpBuilder& b, int iDay = kFilesDay, bool bReversal = true) {
  auto item = [](const char* szTax, int64_t llPrice, int64_t llQuantity, const char* szCode, eCodeForm eForm) {
    stMfdItem it;
    it.sTax = szTax;
    it.llUnitPrice = llPrice;
    it.llQuantity = llQuantity;
    it.sCode = szCode;
    it.eForm = eForm;
    it.sDescription = std::string("PRODUTO ") + szTax;
    return it;
  };
  b.DayOpening(At(28800, iDay), At(28801, iDay));

  // Every item form: implied whole units, a quantity field, a wide price, the three code forms,
  // a unit, ICMS, ISSQN and the untaxed codes; adjustments of items and of the subtotal, and
  // cancellations of each.
  b.BeginCupom(At(29000, iDay)).Consumer({"12345678909", "JOS\xC9 DE TAL", "RUA B 2", ""});
  stMfdItem bread = item("Ta", 250, 2000, "1001", eCodeForm::Plain);
  bread.sDescription = "P\xC3O DE A\xC7\xDA" "CAR";  // Windows-1252, written in code page 850
  b.Item(bread).ItemAdjustment(false, false, 50);
  stMfdItem kg = item("Tb", 1999, 1500, "7891000100103", eCodeForm::Packed789);
  kg.sUnit = "KG";
  kg.bForceQuantityField = true;
  b.Item(kg).ItemAdjustment(true, true, 1000).CancelItemAdjustment(true);
  stMfdItem wide = item("Sc", 1234567, 1000, "20002", eCodeForm::Packed);
  wide.iPriceBytes = 5;
  b.Item(wide).ItemAdjustment(true, false, 300);
  b.Item(item("F1", 300, 3000, "F1", eCodeForm::Plain)).Item(item("I1", 120, 1000, "I1", eCodeForm::Plain));
  b.Item(item("N1", 80, 1000, "N1", eCodeForm::Plain)).Item(item("Ta", 700, 1000, "1002", eCodeForm::Plain));
  b.CancelItem(6, 1).CancelItemPart(4, 1000);
  b.SubtotalAdjustment(false, false, 100).CancelSubtotalAdjustment(false).SubtotalAdjustment(true, true, 200);
  const int64_t llFirst = b.Subtotal();
  b.Payment(1, 1000).Payment(3, llFirst - 1000 + 500).EndCupom(At(29100, iDay));
  // The card payment's credit voucher with a copy, a second one and the reversal of the first.
  b.CreditVoucher(At(29200, iDay), At(29210, iDay), 1, 1, {"CARTAO 1234", "VIA LOJA"}, 1);
  b.CreditVoucherReversal(At(29300, iDay), At(29310, iDay), 1, 1);

  // A coupon cancelled while open, and one cancelled by the next document.
  b.BeginCupom(At(29400, iDay)).Item(item("Tb", 500, 1000, "3003", eCodeForm::Plain)).Payment(1, 500);
  b.CancelCupom().EndCupom(At(29410, iDay));
  b.BeginCupom(At(29500, iDay)).Item(item("Ta", 990, 2000, "1001", eCodeForm::Plain));
  b.SubtotalAdjustment(false, true, 1000).Payment(2, b.Subtotal()).EndCupom(At(29510, iDay));
  b.CancelLastCupom(At(29600, iDay), At(29610, iDay));

  // Non-fiscal vouchers: one with adjustments and a cancelled item, one cancelled afterwards.
  b.BeginNaoFiscal(At(30000, iDay)).NfItem(3, 1000).NfItemAdjustment(false, false, 100).NfItem(2, 500);
  b.NfItem(1, 200).NfCancelItem(3).SubtotalAdjustment(true, false, 50).Payment(1, b.Subtotal());
  b.TextLine("RECIBO N\xBA 1 - OBRIGADO").EndNaoFiscal(At(30100, iDay));
  b.BeginNaoFiscal(At(30200, iDay)).NfItem(2, 700).Payment(1, 700).EndNaoFiscal(At(30210, iDay));
  b.CancelLastNaoFiscal(At(30300, iDay), At(30310, iDay));

  // A coupon paid in cash whose payment moves partly to a cheque; a device event inside it.
  b.BeginCupom(At(30400, iDay)).Item(item("Tb", 4000, 1000, "4004", eCodeForm::Plain));
  b.PowerFailure(iDay, 30405).Recovery(0).Payment(1, 4500).EndCupom(At(30410, iDay));
  if (bReversal) b.PaymentReversal(At(30500, iDay), At(30510, iDay), 1, 2, 1500);

  b.Gerencial(At(31000, iDay), At(31010, iDay), 1, {"RELATORIO DE TESTE", "SEGUNDA LINHA \xC0 VISTA"}, {1723, "Vale", 4, 0});
  b.LeituraX(At(32000, iDay), At(32010, iDay));
  b.ReducaoZ(At(33000, iDay), At(33010, iDay));
}

// A dump of one whole day.
inline Bytes FilesDayDump(CMfdDumpBuilder& b) {
  OpenDump(b);
  WriteFilesDay(b);
  CloseDump(b);
  return b.Data();
}

class MfdFilesTest : public ::testing::Test {
 protected:
  static constexpr const char* kPrefix = "\\out\\run";
  static constexpr const char* kDump = "\\dumps\\mfd.bin";

  MfdFilesTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    for (const char* sz : {"\\dumps", "\\out", "\\tmp", "\\log"}) MakeFolders(m_env.Host(sz));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bLogMode);
  }
  ~MfdFilesTest() override { SetLibraryLog(nullptr, nullptr); }

  // Runs the dump through its generation's reader into a generator of the selection; returns
  // the run's answer and keeps its status and the close's answer.
  int Run(eMfdGeneration eGen, const Bytes& dump, const stFilesSelection& selection = {}) {
    return Run(eGen == eMfdGeneration::Gen3 ? 3 : 2, dump, selection);
  }
  // iGeneration: 2 (default), 3 or 4.
  int Run(int iGeneration, const Bytes& dump, const stFilesSelection& selection = {}) {
    WriteFileBytes(m_env.Host(kDump), dump);
    Out g(iGeneration);
    g.iSetRange(selection.iStart, selection.iEnd, selection.iKind);
    g.iSetCotepeType(selection.iCotepeType);
    g.CtpSetExtendedLayout(selection.bExtended);
    g.iSetMirrorMask(selection.iMirrorMask);
    g.iSetXmlMask(selection.iXmlMask);
    g.iSetSintegraSpedMask(selection.iSintegraSped);
    g.iSetPafEnabled(selection.bPaf);
    EXPECT_EQ(g.iOpenOutputs(kPrefix, "\\tmp\\"), 0);
    g.SinSetHeader({"EMPRESA TESTE LTDA", "RUA A", "1", "", "CENTRO", "CIDADE", "SP", "01001000", "", "1133334444",
                    "CONTATO", "", ""});
    g.SpedSetConfig(5102, 165, 760, 0, "SP");
    const int iAnswer = iGeneration == 4   ? CMfdReader4::iRun(&g, kDump, selection.bFlag, &m_status)
                        : iGeneration == 3 ? CMfdReader3::iRun(&g, kDump, selection.bFlag, &m_status)
                                           : CMfdReader::iRun(&g, kDump, selection.bFlag, &m_status);
    m_iCloseAnswer = g.iCloseOutputs(kPrefix, "", "");
    return iAnswer;
  }

  std::string Path(Out::eOutput output) const { return m_env.Host(Out::OutputName(kPrefix, output)); }
  bool bExists(Out::eOutput output) const { return Env()->Exists(Path(output)); }
  std::string Read(Out::eOutput output) const { return ReadFileBytes(Path(output)); }
  // The file read back by the checker, which must find nothing wrong with it.
  stCheckResult Check(Out::eOutput output) const {
    static const eKind kKinds[Out::kOutputs] = {eKind::kCotepe, eKind::kPaf, eKind::kCotepe,
                                                eKind::kXml,    eKind::kSintegra, eKind::kSped};
    EXPECT_NE(output, Out::kOutMirror) << "the mirror is not a register file";
    regcheck::stOptions options;
    options.sFileName = Out::OutputName(kPrefix, output);
    stCheckResult r = regcheck::CheckFile(kKinds[output], Path(output), options);
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    return r;
  }
  // Files left in the output and temporary folders.
  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> names;
    for (const char* sz : {"\\out", "\\tmp"}) {
      std::vector<stFolderEntry> entries;
      Env()->ListFolder(m_env.Host(sz), entries);
      for (const stFolderEntry& e : entries) names.push_back(std::string(sz) + "\\" + e.sName);
    }
    return names;
  }
  std::string LogText() const { return ReadFileBytes(m_env.Host(m_log.DayFilePath())); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  stMfdRunStatus m_status;
  int m_iCloseAnswer = -1;

 private:
  CLogFile m_log;
  uint8_t m_bLogMode = 1;
};

// The documents of the ledger that the files carry, by kind (skipped vouchers left out).
inline std::vector<const stLedgerDocument*> LedgerDocs(const CMfdDumpBuilder& b, int iKind) {
  std::vector<const stLedgerDocument*> docs;
  for (const stLedgerDocument& d : b.Ledger().documents) {
    if (d.iKind == iKind && !d.bSkipped) docs.push_back(&d);
  }
  return docs;
}
// The ledger document with that COO, or null.
inline const stLedgerDocument* LedgerByCoo(const CMfdDumpBuilder& b, int iCoo) {
  for (const stLedgerDocument& d : b.Ledger().documents) {
    if (d.counters.iCoo == iCoo && !d.bSkipped && d.iKind != kDocEcfId && d.iKind != kDocUserId) return &d;
  }
  return nullptr;
}

}  // namespace norvane::test
