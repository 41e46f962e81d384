// The ECF and user identification and the configuration block of both generations, read from
// builder dumps and from hand-written sub-templates, checked against what was written.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd_cursor.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;

// What the loop sets before a block is read: the header version and the table layout.
class CParserUnderTest : public CMfdParserCore {
 public:
  CParserUnderTest(IMfdFanOut* pFanOut, bool bGen3)
      : CMfdParserCore(pFanOut, bGen3 ? MfdGeneration3() : MfdDefaultGeneration()) {
    iSetPages(kCodePagePrinter, kCodePageCaller);
  }
  using CMfdParserCore::m_bTableLayout;
  using CMfdParserCore::m_iHeaderVersion;
};

class MfdIdentificationTest : public ::testing::Test {
 protected:
  MfdIdentificationTest() { MakeFolders(m_env.Host("\\dumps")); }

  // A whole run over the dump; the parser is kept for its members.
  template <class Parser>
  std::unique_ptr<Parser> Run(const Bytes& dump, stMfdRunStatus* pStatus = nullptr) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    auto pParser = std::make_unique<Parser>(&m_fanOut);
    stMfdRunStatus status = pParser->ParseFile("\\dumps\\mfd.bin", 1);
    if (pStatus) *pStatus = status;
    return pParser;
  }

  // A configuration block read on its own: its answer, and the file offset the cursor was left at.
  int ReadBlock(CParserUnderTest& parser, const Bytes& bytes, int64_t* pllLeftAt = nullptr) {
    WriteFileBytes(m_env.Host("\\dumps\\block.bin"), bytes);
    std::unique_ptr<CRawFile> pFile = Env()->OpenFile(HostPath("\\dumps\\block.bin"), kOpenRead);
    EXPECT_NE(pFile, nullptr);
    CMfdCursor cursor(*pFile);
    const int iResult = parser.iParseConfiguration(cursor);
    if (pllLeftAt) *pllLeftAt = cursor.FileOffset(cursor.Cursor());
    return iResult;
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut{CRecordingMfdFanOut::kCheck};
};

TEST_F(MfdIdentificationTest, EcfAndUserIdentificationOfBothGenerations) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "gen3");
    stMfdConfig config;
    config.sSerial = "KO000000000000000042";
    config.sMfdSerial = "MFD0099";
    config.cMfdLetter = 'B';
    config.version = {1, 8, 3};
    config.sCnpj = "11.222.333/0001-81";
    config.sIe = "123.456";
    config.sIm = "IM9";
    config.sGtWord = "QWERTYUIOP";
    config.iQuantityDecimals = 2;
    config.iPriceDecimals = 3;
    config.usUserNumber = 42;
    CMfdDumpBuilder b(eGen, config);
    if (eGen == eMfdGeneration::Default) b.FileHeader('M', 2, 'D'); else b.Gen3Header('4');
    b.EcfIdentification({4000, 36000}).UserIdentification({4010, 37000}).EndKO();
    stMfdRunStatus status;
    auto pParser = eGen == eMfdGeneration::Default ? std::unique_ptr<CMfdParserCore>(Run<CMfdParser>(b.Data(), &status))
                                                   : std::unique_ptr<CMfdParserCore>(Run<CMfdParser3>(b.Data(), &status));
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
    const stMfdIdentification& id = pParser->Identification();
    EXPECT_STREQ(id.szSerial, "KO000000000000000042");
    EXPECT_STREQ(id.szMfdSerial, "MFD0099B");
    EXPECT_STREQ(id.szModel, config.sModel.c_str());
    EXPECT_STREQ(id.szBrand, "KORVA");
    EXPECT_STREQ(id.szEcfType, "ECF-IF");
    EXPECT_EQ(id.abVersion[0], 1);
    EXPECT_EQ(id.abVersion[1], 8);
    EXPECT_EQ(id.abVersion[2], 3);
    EXPECT_EQ(id.iIdentDay, 4000);
    EXPECT_EQ(id.iIdentSeconds, 36000);
    EXPECT_EQ(id.iInstallDay, 4000);
    EXPECT_EQ(id.iInstallSeconds, 36000);
    EXPECT_EQ(id.iUserDay, 4010);
    EXPECT_EQ(id.iUserSeconds, 37000);
    EXPECT_STREQ(id.szCnpj, "11.222.333/0001-81");
    EXPECT_STREQ(id.szIe, "123.456");
    EXPECT_STREQ(id.szIm, "IM9");
    EXPECT_STREQ(id.szGtWord, "QWERTYUIOP");
    EXPECT_EQ(id.iQuantityDecimals, 2);
    EXPECT_EQ(id.iPriceDecimals, 3);
    EXPECT_EQ(pParser->iMovementDate(), 4010);
    if (eGen == eMfdGeneration::Default) {
      EXPECT_STREQ(id.szUserNumber, "000042");
    } else {
      EXPECT_EQ(id.iUserNumber, 42);
    }
  }
}

TEST_F(MfdIdentificationTest, SerialReplacedOnlyByTheFiscalMemorysOwn) {
  const std::string sMf = "BR0123456789012345AB";
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    std::string sMfSerial, sDumpSerial, sExpected;
  };
  const stCase kCases[] = {
      {"two other characters and the first 18", eMfdGeneration::Default, sMf, "XY" + sMf.substr(0, 18), sMf},
      {"begins with K", eMfdGeneration::Default, sMf, "KY" + sMf.substr(0, 18), "KY" + sMf.substr(0, 18)},
      {"begins with O", eMfdGeneration::Default, sMf, "OY" + sMf.substr(0, 18), "OY" + sMf.substr(0, 18)},
      {"one character differs", eMfdGeneration::Default, sMf, "XY" + sMf.substr(0, 17) + "Z",
       "XY" + sMf.substr(0, 17) + "Z"},
      {"no fiscal-memory serial", eMfdGeneration::Default, "", "XYZ", "XYZ"},
      {"two characters", eMfdGeneration::Default, "", "XY", "XY"},
      {"generation 3 never", eMfdGeneration::Gen3, sMf, "XY" + sMf.substr(0, 18), "XY" + sMf.substr(0, 18)},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_fanOut.m_sSerial = c.sMfSerial;
    stMfdConfig config;
    config.sSerial = c.sDumpSerial;
    CMfdDumpBuilder b(c.eGen, config);
    b.EcfIdentification({100, 100}).EndKO();
    if (c.eGen == eMfdGeneration::Default) {
      EXPECT_EQ(Run<CMfdParser>(b.Data())->Identification().szSerial, c.sExpected);
    } else {
      EXPECT_EQ(Run<CMfdParser3>(b.Data())->Identification().szSerial, c.sExpected);
    }
  }
}

TEST_F(MfdIdentificationTest, UserNumberByVersionAndTheSearchForTheNextDocument) {
  struct stCase {
    std::array<int, 3> version;
    const char* szUserNumber;
  };
  for (const stCase& c : {stCase{{1, 7, 0}, ""}, stCase{{1, 7, 1}, "000042"}, stCase{{0, 0, 0}, "000042"}}) {
    SCOPED_TRACE(std::to_string(c.version[0]) + std::to_string(c.version[1]) + std::to_string(c.version[2]));
    stMfdConfig config;
    config.version = c.version;
    config.usUserNumber = 42;
    // Three stray bytes, then template 28: found by the search, and unknown to the loop.
    CMfdDumpBuilder b(eMfdGeneration::Default, config);
    b.EcfIdentification({100, 100}).UserIdentification({100, 200});
    const uint64_t qwStray = b.Size();
    b.Raw("\x7F\x7F\x7F").Template(28);
    stMfdRunStatus status;
    auto pParser = Run<CMfdParser>(b.Data(), &status);
    EXPECT_STREQ(pParser->Identification().szUserNumber, c.szUserNumber);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(qwStray + 3));
  }
  // Ten positions at most: a document eleven bytes on is not found; the loop reads the tenth.
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.EcfIdentification({100, 100}).UserIdentification({100, 200});
  const uint64_t qwStray = b.Size();
  b.Raw(Bytes(10, '\x7F')).Template(8);
  stMfdRunStatus status;
  Run<CMfdParser>(b.Data(), &status);
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, static_cast<int64_t>(qwStray + 9));
}

// A value no printer writes fails the record, which is still read whole: in the middle of a dump
// the loop reads past it, but the data cannot end behind it. Each field's last value a printer
// writes ends the data as before.
TEST_F(MfdIdentificationTest, ARecordHoldingAValueNoPrinterWritesIsReadPastButNeverEndsTheData) {
  using Edit = std::function<void(Bytes&)>;
  // A little-endian field of the record, from its start or (negative) from its end.
  const auto put = [](std::ptrdiff_t nAt, int iBytes, uint32_t dwValue) -> Edit {
    return [=](Bytes& record) {
      const size_t n = nAt < 0 ? record.size() - static_cast<size_t>(-nAt) : static_cast<size_t>(nAt);
      for (int i = 0; i < iBytes; ++i) record[n + i] = static_cast<char>(dwValue >> (8 * i));
    };
  };
  // A stamp's long form carries two bytes more than the short one.
  const auto longStamp = [](std::ptrdiff_t nFromEnd, uint16_t usStamp) -> Edit {
    return [=](Bytes& record) {
      const size_t n = record.size() - static_cast<size_t>(nFromEnd);
      record[n] = static_cast<char>(usStamp & 0xFF);
      record[n + 1] = static_cast<char>(usStamp >> 8);
      record.insert(n + 2, Bytes(2, '\0'));
    };
  };
  const stMfdConfig kConfig;
  // The default generation's ECF identification: the MFD serial and its letter, then a stamp,
  // the day and the time; it ends with the installation day and time and two stamps.
  const std::ptrdiff_t nFirstStamp = static_cast<std::ptrdiff_t>(2 + kConfig.sMfdSerial.size() + 2);
  const std::ptrdiff_t nEcfTime = nFirstStamp + 7;
  struct stCase {
    const char* szName;
    bool bGen3;
    bool bUser;  // the user identification, else the ECF identification
    Edit edit;
    bool bEndsTheData;
  };
  const stCase kCases[] = {
      {"default ECF: time at the day's last second", false, false, put(nEcfTime, 4, 86399), true},
      {"default ECF: time past it", false, false, put(nEcfTime, 4, 86400), false},
      {"default ECF: installation time past it", false, false, put(-14, 4, 86400), false},
      {"default ECF: first stamp 1149", false, false, put(nFirstStamp, 2, 1149), true},
      {"default ECF: first stamp 1148", false, false, put(nFirstStamp, 2, 1148), false},
      {"default ECF: second stamp 1168", false, false, put(-10, 2, 1168), true},
      {"default ECF: last stamp 1181, long form", false, false, longStamp(5, 1181), true},
      {"default ECF: last stamp 1182, long form", false, false, longStamp(5, 1182), false},
      {"default ECF: last stamp of zeros", false, false, put(-5, 2, 0), false},
      {"default user: time at the day's last second", false, true, put(4, 4, 86399), true},
      {"default user: time past it", false, true, put(4, 4, 86400), false},
      {"default user: its end template's long form 1181", false, true, longStamp(5, 1181), true},
      {"default user: the ECF identification's end template 1160", false, true, put(-5, 2, 1160), false},
      {"default user: the long form of the next, 1182", false, true, longStamp(5, 1182), false},
      {"generation 3 ECF: time at the day's last second", true, false, put(4, 4, 86399), true},
      {"generation 3 ECF: time past it", true, false, put(4, 4, 86400), false},
      {"generation 3 ECF: installation time at the day's last second", true, false, put(-4, 4, 86399), true},
      {"generation 3 ECF: installation time of erased memory", true, false, put(-4, 4, 0xFFFFFFFF), false},
      {"generation 3 user: time at the day's last second", true, true, put(4, 4, 86399), true},
      {"generation 3 user: time past it", true, true, put(4, 4, 86400), false},
  };
  // The record alone at the end of the data; in the middle of the dump with no whole record of
  // its kind before it; and behind such a record.
  enum eForm { kAlone, kFirstOfItsKind, kBehindAWholeOne };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    for (const eForm eAt : {kAlone, kFirstOfItsKind, kBehindAWholeOne}) {
      SCOPED_TRACE(static_cast<int>(eAt));
      const bool bNext = eAt != kAlone;
      CMfdDumpBuilder b(c.bGen3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
      if (c.bGen3) {
        b.Gen3Header('4');
      } else {
        b.FileHeader('M', 2, 'D');
      }
      if (c.bUser) b.EcfIdentification({4000, 100});
      if (eAt == kBehindAWholeOne) {
        if (c.bUser) {
          b.UserIdentification({3999, 60});
        } else {
          b.EcfIdentification({3999, 50});
        }
      }
      const size_t nStart = b.Size();
      if (c.bUser) {
        b.UserIdentification({4000, 200});
      } else {
        b.EcfIdentification({4000, 100});
      }
      const size_t nEnd = b.Size();
      if (bNext) b.UserIdentification({4001, 40000});
      b.EndKO();
      Bytes record = b.Data().substr(nStart, nEnd - nStart);
      c.edit(record);
      const Bytes dump = b.Data().substr(0, nStart) + record + b.Data().substr(nEnd);
      stMfdRunStatus status;
      std::unique_ptr<CMfdParserCore> pParser;
      if (c.bGen3) {
        pParser = Run<CMfdParser3>(dump, &status);
      } else {
        pParser = Run<CMfdParser>(dump, &status);
      }
      const stMfdIdentification& id = pParser->Identification();
      if (eAt == kAlone) {
        EXPECT_EQ(status.eResult == eMfdRunResult::kCompleted, c.bEndsTheData);
      } else if (c.bEndsTheData || eAt == kBehindAWholeOne) {
        // In the middle of the dump the loop reads on behind the record, to the next one; a
        // failed record gives nothing, the whole one before it stands.
        EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
        EXPECT_EQ(id.iUserSeconds, 40000);
        if (!c.bUser && !c.bEndsTheData) {
          EXPECT_EQ(id.iIdentSeconds, 50);
        }
      } else {
        // Nothing sound stands in its place: the run stops at it.
        EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      }
    }
  }
}

// One byte lost from an identification's day or time shifts the texts behind it (the serial
// "KO000..." read as "O000...", the CNPJ without its first digit): the record fails and gives
// nothing, the files keep the last whole record's values.
TEST_F(MfdIdentificationTest, AnIdentificationThatLostAByteGivesNothing) {
  for (const bool bGen3 : {false, true}) {
    for (const bool bUser : {false, true}) {
      SCOPED_TRACE(std::string(bGen3 ? "gen3 " : "default ") + (bUser ? "user" : "ECF"));
      CMfdDumpBuilder b(bGen3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
      if (bGen3) {
        b.Gen3Header('4');
      } else {
        b.FileHeader('M', 2, 'D');
      }
      b.EcfIdentification({4000, 100}).UserIdentification({4000, 200});
      const size_t nStart = b.Size();
      if (bUser) {
        b.UserIdentification({4001, 300});
      } else {
        b.EcfIdentification({4001, 300});
      }
      const size_t nEnd = b.Size();
      // Behind it a record of the other kind, which leaves this one's fields alone.
      if (bUser) {
        b.EcfIdentification({4002, 500});
      } else {
        b.UserIdentification({4002, 40000});
      }
      b.EndKO();
      const Bytes whole = b.Data();
      auto pWhole = bGen3 ? std::unique_ptr<CMfdParserCore>(Run<CMfdParser3>(whole, nullptr))
                          : std::unique_ptr<CMfdParserCore>(Run<CMfdParser>(whole, nullptr));
      // The time's low byte: two bytes behind the template for the user identification and for
      // generation 3's ECF identification, behind the MFD serial and the stamp in the default one.
      const stMfdConfig kConfig;
      const size_t nTime = bUser || bGen3 ? nStart + 4 : nStart + 2 + kConfig.sMfdSerial.size() + 2 + 5 + 2;
      ASSERT_LT(nTime, nEnd);
      const Bytes dump = whole.substr(0, nTime) + whole.substr(nTime + 1);
      stMfdRunStatus status;
      auto pParser = bGen3 ? std::unique_ptr<CMfdParserCore>(Run<CMfdParser3>(dump, &status))
                           : std::unique_ptr<CMfdParserCore>(Run<CMfdParser>(dump, &status));
      ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
      const stMfdIdentification& id = pParser->Identification();
      EXPECT_STREQ(id.szSerial, pWhole->Identification().szSerial);
      EXPECT_STREQ(id.szCnpj, pWhole->Identification().szCnpj);
      EXPECT_STREQ(id.szModel, pWhole->Identification().szModel);
      // The earlier whole record's stamp, not the damaged one's.
      EXPECT_EQ(bUser ? id.iUserSeconds : id.iIdentSeconds, bUser ? 200 : 100);
    }
  }
}

// ---- The configuration block ----

TEST_F(MfdIdentificationTest, BuilderBlocksOfBothGenerations) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    m_fanOut = CRecordingMfdFanOut(CRecordingMfdFanOut::kCheck);
    stMfdConfig config;
    config.means = {"Dinheiro", "Cart\xE3o", "Cheque"};
    config.meansLinked = {false, true, true};
    config.totalizers = {"Sangria", "Suprimento"};
    config.totalizerKinds = {3, 1};
    config.reports = {"Geral", "Confer\xEAncia"};
    config.company = {"PADARIA S\xC3O JO\xC3O", "RUA A 1", "CENTRO", "CIDADE"};
    config.sEcfNumber = "007";
    config.sStoreNumber = "12";
    config.sThirdText = "T3";
    config.sOperator = "CAIXA ANT\xD4NIO";
    config.bDaylightSaving = true;
    config.ucMemoryByte = 0x02;
    config.bIssDiscount = true;
    config.sIm = "IM77";
    config.rates = {{'a', 1800}, {'B', 500}};
    CMfdDumpBuilder b(eGen, config);
    b.FileHeader('M', 1, 'D');  // version 1: the default counters carry no layout digit
    const uint64_t qwBlock = b.Size();
    stLedgerCounters counters;
    counters.iCoo = 41;
    counters.iCrz = 6;
    counters.iCro = 2;
    counters.iGnf = 9;
    counters.iCcf = 30;
    counters.iGrg = 4;
    counters.iCfd = 1;
    b.SetCounters(counters);
    b.ConfigurationBlock();
    const uint64_t qwEnd = b.Size();
    b.Template(1156);
    CParserUnderTest parser(&m_fanOut, bGen3);
    parser.m_iHeaderVersion = 1;
    int64_t llLeftAt = 0;
    ASSERT_EQ(ReadBlock(parser, b.Data().substr(qwBlock), &llLeftAt), 0);
    EXPECT_EQ(llLeftAt, static_cast<int64_t>(qwEnd - qwBlock));  // on the end template

    const stMfdNameTables& names = parser.Names();
    EXPECT_STREQ(names.aPayment[1].szName, "Cart\xE3o");  // back from code page 850
    EXPECT_STREQ(names.aPayment[2].szName, "Cheque");
    EXPECT_EQ(names.aPayment[0].bLinked, 0);
    EXPECT_EQ(names.aPayment[1].bLinked, 1);
    EXPECT_EQ(names.aPayment[2].bLinked, 1);
    EXPECT_EQ(names.aPayment[3].bLinked, 0);
    EXPECT_STREQ(names.aPayment[3].szName, "");
    EXPECT_STREQ(names.aNonFiscal[1].szName, "Suprimento");
    EXPECT_EQ(names.aNonFiscal[0].iKind, 3);
    EXPECT_EQ(names.aNonFiscal[1].iKind, 1);
    EXPECT_STREQ(names.aReport[1].szName, "Confer\xEAncia");
    const stMfdAccounts& accounts = parser.Accounts();
    EXPECT_STREQ(accounts.aTax[0].szCode, "Ta");
    EXPECT_EQ(accounts.aTax[0].iRate, 1800);
    EXPECT_STREQ(accounts.aTax[1].szCode, "Sb");
    EXPECT_EQ(accounts.aTax[1].iRate, 500);
    EXPECT_STREQ(accounts.aTax[2].szCode, "");
    EXPECT_STREQ(accounts.aTax[25].szCode, "NS1");
    EXPECT_EQ(accounts.bIssqnDiscountAllowed, 1);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCoo), 41);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCrz), 6);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCro), 2);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kGnf), 9);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCcf), 30);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kGrg), 4);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCfd), 1);
    const stMfdCompanyTexts& company = parser.Company();
    // Company lines are translated in generation 3 only; the operator likewise.
    EXPECT_EQ(std::string(company.aszLine[0]), bGen3 ? config.company[0] : MfdCp850(config.company[0]));
    EXPECT_STREQ(company.aszLine[3], "CIDADE");
    EXPECT_STREQ(company.szEcfNumber, "007");
    EXPECT_STREQ(company.aszFurther[0], "12");
    EXPECT_STREQ(company.aszFurther[1], bGen3 ? "T3" : "");
    EXPECT_EQ(std::string(company.szOperator), bGen3 ? config.sOperator : MfdCp850(config.sOperator));
    EXPECT_EQ(parser.DocumentState().bDaylight, 1);
    EXPECT_EQ(parser.DocumentState().bMemoryNotice, 1);
    EXPECT_STREQ(parser.Identification().szMfdSerial, "MFD0000000001");
    EXPECT_EQ(parser.Identification().abVersion[1], 7);
    // The end of the block: the company and the SPED ECF record (the ECF number, or in
    // generation 3 the second text, as a number).
    const Calls expected =
        bGen3 ? Calls{"SinSetCompany(\"\", \"007\", \"\", \"\")", "SpedC400(0, 6, \"\", \"\", 12)"}
              : Calls{"SpedC400(0, 6, \"\", \"\", 7)"};
    EXPECT_EQ(m_fanOut.Calls(), expected);
    if (bGen3) {
      EXPECT_STREQ(parser.Identification().szIm, "IM77");
      EXPECT_EQ(parser.iMovementDate(), 0);
    }
  }
}

TEST_F(MfdIdentificationTest, DefaultCountersTakeTheirWidthFromTheirFirstByte) {
  struct stCase {
    const char* szName;
    int iHeaderVersion;
    Bytes counters;
    int32_t iLayout, iCoo, iCrz, iCro, iGnf, iCcf, iGrg, iCfd;
  };
  const stCase kCases[] = {
      // 0x83 0x01 is a two-byte 769; 0x40 a one-byte 0; top bits 00 a one-byte counter.
      {"version 1", 1, Bytes("\x83\x01\x40\x05\xC1\x00\x02\x41\x42\x43", 10), 1, 768, 1, 5, 65538, 1, 2, 3},
      {"layout digit 0: a fixed three-byte COO", 2, Bytes("0\x0F\x42\x3F\x41\x41\x41\x41\x41\x41", 10), 0, 999998,
       2, 1, 1, 1, 1, 1},
      {"layout digit 2", 2, Bytes("2\xC0\x00\x07\x40\x40\x40\x40\x40\x40", 10), 2, 6, 1, 0, 0, 0, 0, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CParserUnderTest parser(&m_fanOut, false);
    parser.m_iHeaderVersion = c.iHeaderVersion;
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.Template(1862).Raw(c.counters).Template(1156);
    int64_t llLeftAt = 0;
    ASSERT_EQ(ReadBlock(parser, b.Data(), &llLeftAt), 0);
    EXPECT_EQ(llLeftAt, 2 + static_cast<int64_t>(c.counters.size()));
    EXPECT_EQ(parser.iCounter(eMfdCounter::kLayoutDigit), c.iLayout);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCoo), c.iCoo);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCrz), c.iCrz);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCro), c.iCro);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kGnf), c.iGnf);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCcf), c.iCcf);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kGrg), c.iGrg);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCfd), c.iCfd);
  }
  // A counter past six digits or a layout byte that is no digit is none a printer writes (FF FF
  // put behind the template read the COO as 4,194,240): the block fails and gives nothing.
  const std::pair<int, Bytes> kOutside[] = {
      {2, Bytes("\xFF\xFF\x00\x40\x40\x40\x40\x40\x40\x40", 10)},  // layout byte FF
      {1, Bytes("\xFF\xFF\xC0\x40\x40\x40\x40\x40\x40", 9)},        // a COO of 4,194,240
      {2, Bytes("0\x0F\x42\x40\x40\x40\x40\x40\x40\x40", 10)},     // a fixed COO of 1,000,000
      {1, Bytes("\x41\xCF\x42\x40\x40\x40\x40\x40\x40", 9)},       // a CRZ of 1,000,000
  };
  for (const auto& [iVersion, counters] : kOutside) {
    CParserUnderTest parser(&m_fanOut, false);
    parser.m_iHeaderVersion = iVersion;
    parser.SetCounter(eMfdCounter::kCoo, 41);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.Template(1862).Raw(counters).Template(1156);
    EXPECT_EQ(ReadBlock(parser, b.Data()), 1) << counters.size();
    EXPECT_EQ(parser.iCounter(eMfdCounter::kCoo), 41);
  }
}

TEST_F(MfdIdentificationTest, Gen3CountersHaveFixedWidthsAndKeepTheDaysFirstDocument) {
  CParserUnderTest parser(&m_fanOut, true);
  parser.SetCounter(eMfdCounter::kFirstCoo, 77);
  parser.SetCounter(eMfdCounter::kLastDocumentCoo, 88);
  parser.SetCounter(eMfdCounter::kCurrentCer, 99);
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Template(1862).Le(999999, 3).Le(7, 3).Le(3, 2).Le(11, 3).Le(12, 3).Le(13, 3).Le(14, 3).Le(15, 2).Le(16, 2)
      .Le(17, 2).Template(1924);
  ASSERT_EQ(ReadBlock(parser, b.Data()), 0);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCoo), 999999);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCrz), 8);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCro), 3);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kGnf), 11);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCcf), 12);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kGrg), 13);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCfd), 14);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCdc), 15);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kNcn), 16);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCfc), 17);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kFirstCoo), 77);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kLastDocumentCoo), 0);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCurrentCer), 0);
  // A counter past six digits fails the block, which gives nothing.
  CParserUnderTest damaged(&m_fanOut, true);
  damaged.SetCounter(eMfdCounter::kCoo, 41);
  CMfdDumpBuilder d(eMfdGeneration::Gen3);
  d.Template(1862).Le(1000005, 3).Le(7, 3).Le(3, 2).Le(11, 3).Le(12, 3).Le(13, 3).Le(14, 3).Le(15, 2).Le(16, 2)
      .Le(17, 2).Template(1924);
  EXPECT_EQ(ReadBlock(damaged, d.Data()), 1);
  EXPECT_EQ(damaged.iCounter(eMfdCounter::kCoo), 41);
}

TEST_F(MfdIdentificationTest, EndTemplatesOfEachGeneration) {
  struct stCase {
    bool bGen3;
    uint16_t wTemplate;
    int iResult;
  };
  std::vector<stCase> cases = {{false, 1148, 1}, {false, 1181, 0}, {false, 1182, 1}, {false, 1924, 1},
                               {true, 1148, 1},  {true, 1163, 1},  {true, 1181, 1},  {true, 1924, 0}};
  for (uint16_t w = 1149; w <= 1162; ++w) cases.push_back({true, w, 0});
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.wTemplate) + (c.bGen3 ? " gen3" : " default"));
    m_fanOut = CRecordingMfdFanOut(CRecordingMfdFanOut::kCheck);
    CParserUnderTest parser(&m_fanOut, c.bGen3);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.Template(1897).Le(0, 1).Template(c.wTemplate).Template(1897);
    int64_t llLeftAt = 0;
    EXPECT_EQ(ReadBlock(parser, b.Data(), &llLeftAt), c.iResult);
    // Left on the end template, or just after the unknown one.
    EXPECT_EQ(llLeftAt, c.iResult == 0 ? 3 : 5);
    EXPECT_EQ(m_fanOut.Calls().empty(), c.iResult == 1);
  }
}

TEST_F(MfdIdentificationTest, TaxRateSymbolsAndTheirBounds) {
  // Default: letters a and B, then 21 more; the table keeps 20, the next sub-template is read.
  CParserUnderTest parser(&m_fanOut, false);
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.Template(1863).Raw("a").Le(1800, 2).Raw("B").Le(500, 2);
  for (int i = 0; i < 21; ++i) b.Raw("c").Le(static_cast<uint64_t>(i), 2);
  b.Le(0, 1).Template(1725).Le(1, 1).Template(1156);
  ASSERT_EQ(ReadBlock(parser, b.Data()), 0);
  const stMfdAccounts& accounts = parser.Accounts();
  EXPECT_STREQ(accounts.aTax[0].szCode, "Ta");
  EXPECT_STREQ(accounts.aTax[1].szCode, "Sb");
  EXPECT_STREQ(accounts.aTax[19].szCode, "Tc");
  EXPECT_EQ(accounts.aTax[19].iRate, 17);
  EXPECT_STREQ(accounts.aTax[20].szCode, "F1");
  EXPECT_EQ(parser.DocumentState().bDaylight, 1);

  // A list without its zero byte ends at the end of the data, and so does the block, which then
  // gives nothing: the table stays as it was.
  CParserUnderTest cut(&m_fanOut, false);
  EXPECT_EQ(ReadBlock(cut, Bytes("\x47\x07" "a\x08\x07", 5)), 1);
  EXPECT_STREQ(cut.Accounts().aTax[0].szCode, "");
  EXPECT_EQ(cut.Accounts().aTax[0].iRate, 0);

  // Generation 3: 18 letters, amounts kept only with the table layout clear, F1 to NS1 from 1919.
  for (bool bLayout : {false, true}) {
    SCOPED_TRACE(bLayout ? "layout 3" : "other layout");
    CParserUnderTest g3(&m_fanOut, true);
    g3.m_bTableLayout = bLayout;
    CMfdDumpBuilder g(eMfdGeneration::Gen3);
    g.Template(1863).Raw("b").Raw(Bytes(16, '\0')).Raw("Z").Le(0, 2);
    for (int i = 0; i < 18; ++i) g.Le(static_cast<uint64_t>(100 + i), 2);
    g.Le(0, 4);
    for (int i = 0; i < 18; ++i) g.Le(static_cast<uint64_t>(1000 + i), 6);
    g.Raw(Bytes(12, '\0')).Template(1919);
    for (int i = 0; i < 18; ++i) g.Le(static_cast<uint64_t>(50 + i), 6);
    g.Template(1924);
    ASSERT_EQ(ReadBlock(g3, g.Data()), 0);
    const stMfdAccounts& a = g3.Accounts();
    EXPECT_STREQ(a.aTax[0].szCode, "Tb");
    EXPECT_STREQ(a.aTax[1].szCode, "");
    EXPECT_STREQ(a.aTax[17].szCode, "Sz");
    EXPECT_EQ(a.aTax[17].iRate, 117);
    EXPECT_EQ(a.aTax[0].llTotal, bLayout ? 0 : 1000);
    EXPECT_EQ(a.aTax[17].llTotal, bLayout ? 0 : 1017);
    EXPECT_EQ(a.aTax[20].llTotal, bLayout ? 0 : 61);  // F1: the 12th day total
    EXPECT_EQ(a.aTax[25].llTotal, bLayout ? 0 : 66);  // NS1: the 17th
    EXPECT_EQ(a.allDay[17], 67);
    EXPECT_EQ(g3.llDayTotal(eMfdDayTotal::kChange), 67);
  }
}

TEST_F(MfdIdentificationTest, ReportCountsFollowOnlyWhenTheirTemplateDoes) {
  for (bool bCounts : {true, false}) {
    SCOPED_TRACE(bCounts ? "with 1994" : "without");
    CParserUnderTest parser(&m_fanOut, false);
    parser.NameTables().aReport[0].iCount = 5;
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.Template(1728).Le(2, 1).Text("Geral").Text("Z");
    if (bCounts) {
      b.Template(1994);
      for (int i = 0; i < 20; ++i) b.Raw(i == 1 ? "0123" : i == 2 ? "12x4" : "0000");
    }
    b.Template(1725).Le(1, 1).Template(1156);
    ASSERT_EQ(ReadBlock(parser, b.Data()), 0);
    EXPECT_STREQ(parser.Names().aReport[1].szName, "Z");
    EXPECT_EQ(parser.Names().aReport[0].iCount, bCounts ? 0 : 5);  // counts survive the names
    EXPECT_EQ(parser.Names().aReport[1].iCount, bCounts ? 123 : 0);
    EXPECT_EQ(parser.Names().aReport[2].iCount, bCounts ? 12 : 0);
    EXPECT_EQ(parser.iCounter(eMfdCounter::kReportCer), 0);
    EXPECT_EQ(parser.Counters().ai[13], bCounts ? 123 : 0);  // the second report's CER
    EXPECT_EQ(parser.DocumentState().bDaylight, 1);
  }
}

TEST_F(MfdIdentificationTest, CountsPastTheTablesAreReadAndDropped) {
  CParserUnderTest parser(&m_fanOut, false);
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.Template(1722).Le(25, 1).Raw(Bytes(20, '1'));
  for (int i = 0; i < 25; ++i) b.Text("M" + std::to_string(i));
  b.Template(1726).Le(255, 1).Raw(Bytes(5, '\xFF'));
  for (int i = 0; i < 255; ++i) b.Text("N" + std::to_string(i));
  b.Template(1728).Le(21, 1);
  for (int i = 0; i < 21; ++i) b.Text("R" + std::to_string(i));
  b.Template(1725).Le(7, 1).Template(1156);
  ASSERT_EQ(ReadBlock(parser, b.Data()), 0);
  EXPECT_STREQ(parser.Names().aPayment[19].szName, "M19");
  EXPECT_EQ(parser.Names().aPayment[19].bLinked, 1);
  EXPECT_STREQ(parser.Names().aNonFiscal[19].szName, "N19");
  EXPECT_EQ(parser.Names().aNonFiscal[19].iKind, 3);
  EXPECT_STREQ(parser.Names().aReport[19].szName, "R19");
  EXPECT_EQ(parser.DocumentState().bDaylight, 1);  // the sub-template after them was read
}

TEST_F(MfdIdentificationTest, Gen3OnlySubTemplates) {
  CParserUnderTest parser(&m_fanOut, true);
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Template(1901).Le(2, 1).Template(1947).Le(0x05, 1).Template(1948).Text("M\xDA""N").Template(1949).Le(4321, 2)
      .Le(999, 4).Template(2147).Le(0xFE, 1).Template(1725).Le(2, 1);
  b.Template(1920);
  for (int i = 0; i < 20; ++i) b.Le(static_cast<uint64_t>(i + 1), 6);
  b.Template(1921);
  for (int i = 0; i < 20; ++i) b.Le(static_cast<uint64_t>(i + 2), 2);
  for (int i = 0; i < 20; ++i) b.Le(static_cast<uint64_t>(i + 3), 6);
  b.Template(1922);
  for (int i = 0; i < 20; ++i) b.Le(static_cast<uint64_t>(i + 4), 2);
  b.Template(1924);
  ASSERT_EQ(ReadBlock(parser, b.Data()), 0);
  EXPECT_EQ(parser.Setup().iConfigured, 2);
  EXPECT_EQ(parser.Identification().iPriceDecimals, 3);
  EXPECT_EQ(parser.Identification().iQuantityDecimals, 2);
  EXPECT_EQ(parser.Setup().iItemCalculation, 1);
  EXPECT_EQ(parser.Accounts().llPriceScale, 1000);
  EXPECT_STREQ(parser.Identification().szIm, "M\xDA""N");  // translated
  EXPECT_EQ(parser.Accounts().bIssqnDiscountAllowed, 1);
  EXPECT_EQ(parser.iMovementDate(), 4321);
  EXPECT_EQ(parser.Setup().iTrailerByte, -2);
  EXPECT_EQ(parser.DocumentState().bDaylight, 0);  // only 1 sets it in generation 3
  EXPECT_EQ(parser.Names().aPayment[19].llAmount, 20);
  EXPECT_EQ(parser.Names().aNonFiscal[0].iCount, 2);
  EXPECT_EQ(parser.Names().aNonFiscal[19].llAmount, 22);
  EXPECT_EQ(parser.Names().aReport[19].iCount, 23);

  // The same sub-templates are unknown to the default generation.
  for (uint16_t w : {1901, 1919, 1920, 1921, 1922, 1947, 1948, 1949, 2147}) {
    CParserUnderTest def(&m_fanOut, false);
    CMfdDumpBuilder d(eMfdGeneration::Default);
    d.Template(w).Raw(Bytes(300, '\0')).Template(1156);
    EXPECT_EQ(ReadBlock(def, d.Data()), 1) << w;
  }
}

TEST_F(MfdIdentificationTest, GrandTotalIsFormedPastSixtyFourBits) {
  struct stCase {
    uint64_t qwHigh, qwLow;
    int64_t llExpected;
  };
  for (const stCase& c : {stCase{3, 5, 300000000000005LL}, stCase{0xFFFF, ~0ULL, INT64_MAX},
                          stCase{0, ~0ULL, INT64_MAX}, stCase{0xFFFF, 2669872036854775806ULL, INT64_MAX - 1},
                          stCase{0xFFFF, 2669872036854775808ULL, INT64_MAX}}) {
    CParserUnderTest parser(&m_fanOut, false);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.Template(1861).Le(c.qwHigh, 2).Le(c.qwLow, 8).Template(1156);
    ASSERT_EQ(ReadBlock(parser, b.Data()), 0);
    EXPECT_EQ(parser.Identification().llGrandTotal, c.llExpected) << c.qwHigh;
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The configuration's texts are cut to their members; an identification's text longer than its
// field fails the record, which gives nothing (the builder's own identification stands).
TEST_F(MfdIdentificationTest, FiveThousandByteTextsAreCutToTheirMembers) {
  const std::string sLong(5000, 'X');
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    m_fanOut = CRecordingMfdFanOut(CRecordingMfdFanOut::kCheck);
    stMfdConfig config;
    config.sMfdSerial = sLong;
    config.means = {sLong, sLong};
    config.totalizers = {sLong};
    config.reports = {sLong};
    config.company = {sLong, sLong, sLong, sLong};
    config.sEcfNumber = config.sStoreNumber = config.sThirdText = config.sOperator = sLong;
    config.bIssDiscount = true;
    CMfdDumpBuilder b(eGen, config);
    if (bGen3) b.Gen3Header('4'); else b.FileHeader('M', 2, 'D');
    b.EcfIdentification({100, 100});
    if (!bGen3) {
      // A serial of 5,000 characters too (the builder writes 20 at most).
      b.Template(12).Text(sLong).Raw("L").Template(1160).Le(0, 3).Le(100, 2).Le(100, 4).Text(sLong);
      b.Text(sLong).Text(sLong).Text(sLong).Le(1, 1).Le(7, 1).Le(1, 1).Le(100, 2).Le(100, 4);
      b.Template(1160).Le(0, 3).Template(1160).Le(0, 3);
    }
    b.UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
    if (!bGen3) b.InterventionEntry({101, 30000}, {101, 30100});
    b.EndKO();
    stMfdRunStatus status;
    auto pParser = bGen3 ? std::unique_ptr<CMfdParserCore>(Run<CMfdParser3>(b.Data(), &status))
                         : std::unique_ptr<CMfdParserCore>(Run<CMfdParser>(b.Data(), &status));
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
    const stMfdIdentification& id = pParser->Identification();
    EXPECT_EQ(std::string(id.szSerial), stMfdConfig{}.sSerial);
    EXPECT_EQ(std::string(id.szModel), stMfdConfig{}.sModel);
    EXPECT_EQ(std::string(id.szMfdSerial), std::string(40, 'X'));  // 1880 replaces text and letter
    EXPECT_EQ(std::string(pParser->Names().aPayment[1].szName), std::string(31, 'X'));
    EXPECT_EQ(std::string(pParser->Names().aReport[0].szName), std::string(31, 'X'));
    const stMfdCompanyTexts& company = pParser->Company();
    EXPECT_EQ(std::string(company.aszLine[3]), std::string(bGen3 ? 56 : 47, 'X'));
    EXPECT_EQ(std::string(company.szEcfNumber), std::string(47, 'X'));
    EXPECT_EQ(std::string(company.aszFurther[bGen3 ? 1 : 0]), std::string(47, 'X'));
    EXPECT_EQ(std::string(company.szOperator), std::string(21, 'X'));
    // Every record went out whole: the checking fan-out holds each text to its field.
    size_t nReadings = 0;
    for (const std::string& sCall : m_fanOut.Calls()) nReadings += sCall.rfind("MirrorReading(", 0) == 0;
    EXPECT_EQ(nReadings, bGen3 ? 1u : 2u);
  }
}

}  // namespace
}  // namespace norvane::test
