// The regulatory run of the three stores over the record files a split of the dump builder's
// scenarios leaves: every register the feeders hand the recording fan-out, by generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mf/mf_feed_texts.h"
#include "mf/mf_reader.h"
#include "mf/mf_store.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"
#include "support/recording_mf_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;
constexpr BGen kGenerations[] = {BGen::Default, BGen::Gen3, BGen::Gen4};

const char* GenName(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

// Day numbers from 2000-01-01.
constexpr uint32_t kFeb1 = 31, kFeb2 = 32, kFeb3 = 33, kFeb4 = 34;

stMfIdentification Ident() {
  stMfIdentification r;
  r.sSerial = "KO0123456789";
  r.ucAdditional = 1;
  r.sModel = "FS-2100";
  r.sType = "ECF-IF";
  r.sBrand = "NORVA";
  return r;
}

stMfUser User(const std::string& sCnpj, const std::string& sIe = "123.456.789") {
  stMfUser u;
  u.sCnpj = sCnpj;
  u.sIe = sIe;
  u.gtWord = "ABCDEFGHIJ";
  return u;
}

// Generation 4 stores a type letter with each rate, here 'S' for a service and 't' for goods,
// while the older two get a zero there. Rates are in hundredths of a percent, so 1800 is 18%.
stMfRate Rate(BGen eGen, bool bService, int iHundredths, uint64_t llAmount) {
  stMfRate r;
  r.bService = bService;
  r.ucType = eGen == BGen::Gen4 ? (bService ? 'S' : 't') : 0;
  r.iHundredths = iHundredths;
  r.llAmount = llAmount;
  return r;
}

// Mask bits of the fixed totalisers, by generation.
struct stBits {
  int iF1, iI1, iN1, iFS1, iIS1, iNS1, iCanT, iCanS, iAT, iAS, iDT, iDS, iOpnf;
};
// Generation 4 keeps three bits for each of the first six kinds, so F1, I1 and N1 sit at 0, 3 and
// 6 with F2 and F3 in between. The older generations have one bit for each and lie closer
// together. A test that takes its bits from here can run one scenario through all three layouts.
stBits Bits(BGen eGen) {
  if (eGen == BGen::Gen4) return {0, 3, 6, 9, 12, 15, 18, 19, 24, 25, 21, 22, 28};
  return {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 9, 10, 15};
}

// The COO is ten times the CRZ so that the two cannot be mistaken for each other in an expected
// call. It is written in two bytes, which hold up to 0x3FFF, so the CRZ given here must not pass
// 1,638.
stMfReduction Reduction(uint32_t uCrz, uint64_t llGross) {
  stMfReduction r;
  r.uCrz = uCrz;
  r.uCoo = 10 * uCrz;
  r.iCooWidth = 2;
  r.uCro = 1;
  r.llGross = llGross;
  return r;
}

// Mask bit and amount have to be set together, because the mask tells which totals the payload
// carries. An amount of 0 given here is still announced as present.
void SetTotal(stMfReduction& r, int iBit, uint64_t llAmount) {
  r.uMask |= 1u << iBit;
  r.totals[static_cast<size_t>(iBit)] = llAmount;
}

class MfFeedersTest : public ::testing::Test {
 protected:
  MfFeedersTest() : m_scope(&m_fs) { m_fs.MakeFolders(Folder()); }

  std::string Folder() const { return m_fs.Root() + "/mf"; }

  // Splits the dump and runs the generation's reader on the recording fan-out; its result.
  int Run(const CMfScenario& s, std::optional<std::pair<int32_t, int32_t>> range = {},
          const std::string& sDumpName = "dump.bin") {
    // Goes the whole way from bytes to registers: write the dump, split it into record files, set
    // the range if there is one, then run the store over those files. The range has to be set
    // before the run that uses it, and without one no reduction is of interest. The result starts
    // at -1, so a run that returned nothing could not pass for a success.
    m_fs.Write(Folder() + "/" + sDumpName, s.Dump());
    const std::string sDump = "\\mf\\" + sDumpName;
    int iResult = -1;
    if (s.Generation() == BGen::Default) {
      CMfReader reader;
      EXPECT_EQ(reader.iSplit(sDump, "\\mf\\"), 0);
      if (range) reader.iSetRange(range->first, range->second);
      iResult = reader.iRun(&m_fan, "\\mf\\");
    } else if (s.Generation() == BGen::Gen3) {
      CMfReader3 reader;
      EXPECT_EQ(reader.iSplit(sDump, "\\mf\\"), 0);
      if (range) reader.iSetRange(range->first, range->second);
      iResult = reader.iRun(&m_fan, "\\mf\\");
    } else {
      CMfReader4 reader;
      EXPECT_EQ(reader.iSplit(sDump, "\\mf\\"), 0);
      if (range) reader.iSetRange(range->first, range->second);
      // Generation 4 is also handed the path of the dump, since its counters register carries a
      // date and time that come from the dump's name.
      iResult = reader.iRun(&m_fan, "\\mf\\", sDump);
    }
    return iResult;
  }

  // The calls of one operation, in order.
  std::vector<std::string> Calls(const std::string& sName) const {
    std::vector<std::string> out;
    for (const std::string& s : m_fan.Calls()) {
      // The bracket belongs to the search: without it "CtpE09" would also find the calls of
      // "CtpE09Ext", and tests that expect one of them to be absent would fail.
      if (s.rfind(sName + "(", 0) == 0) out.push_back(s);
    }
    return out;
  }

  CFakeFs m_fs;
  CScopedEnv m_scope;
  CRecordingMfFanOut m_fan{CRecordingMfFanOut::kCheck};
};

// One user registration with its GT and one reduction of three rates after it.
CMfScenario OneUserOneReduction(BGen eGen, uint64_t llDs = 0) {
  CMfScenario s(eGen);
  s.Add(Ident(), kFeb1, 3600).Add(stMfVersion{0, 1, 2, 3}, kFeb1, 3601);
  s.Add(User("12.345.678/0001-90"), kFeb1, 7200).Add(stMfGt{500}, kFeb1, 7200);
  stMfReduction r = Reduction(1, 12345);
  r.rates = {Rate(eGen, false, 1800, 100), Rate(eGen, true, 500, 20), Rate(eGen, false, 700, 30)};
  SetTotal(r, Bits(eGen).iDS, llDs);
  SetTotal(r, Bits(eGen).iF1, 7);
  s.Add(r, kFeb2, 80000).Marker();
  return s;
}

TEST_F(MfFeedersTest, OneUserAndOneReductionInTheFeedersOrder) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    ASSERT_EQ(Run(OneUserOneReduction(eGen)), 0);
    const bool bGen4 = eGen == BGen::Gen4;
    // The operations in the run's order, each once here (E13 and R03 by totaliser).
    std::vector<std::string> names;
    // Neighbouring calls of the same name collapse into one entry, so the many totaliser calls
    // count once. An operation that came back after a different one would be listed again and
    // break the comparison.
    for (const std::string& c : m_fan.Calls()) {
      const std::string sName = c.substr(0, c.find('('));
      if (sName != "SetMfSerialNumber" && (names.empty() || names.back() != sName)) names.push_back(sName);
    }
    std::vector<std::string> expected = {"CtpSetEcfIdentification", "CtpSetTaxpayer", "CtpSetUserNumber"};
    if (!bGen4) expected.push_back("CtpE04");
    expected.push_back("CtpE05");
    if (!bGen4) expected.push_back("CtpE07");  // a lone version: none in generation 4
    if (bGen4) expected.push_back("CtpE11");
    for (const char* sz : {"CtpStoreReduction", "CtpTrackPeriod", "CtpStoreTotaliser", "PafSetEcfIdentification",
                           "PafStoreReduction", "PafStoreTotaliser"}) {
      expected.push_back(sz);
    }
    EXPECT_EQ(names, expected);

    // Day 31 counted from 2000-01-01 is 2000-02-01, and 7,200 seconds are 02:00:00. The CNPJ is
    // cut down to its digits, and the IE too, with blanks up to 14 places. The grand total is the
    // gross of the reduction, 12345, filled with zeros to 18 digits.
    EXPECT_EQ(Calls("CtpSetTaxpayer"),
              std::vector<std::string>{"CtpSetTaxpayer({\"KO0123456789\", 1, \"FS-2100\", \"12345678000190\", "
                                       "\"123456789     \", \"\", \"\", \"20000201\", \"020000\", \"000001\", "
                                       "\"000000000000012345\", \"01\"})"});
    EXPECT_EQ(Calls("CtpSetUserNumber"), std::vector<std::string>{"CtpSetUserNumber(\"01\")"});
    // The first version byte is left out, so 0, 1, 2, 3 reads "010203", and 3,601 seconds are
    // 01:00:01. This register ends in "MF", where the PAF one just below has the IE as it was
    // typed, points included.
    EXPECT_EQ(Calls("CtpSetEcfIdentification"),
              std::vector<std::string>{"CtpSetEcfIdentification({\"KO0123456789\", 1, \"ECF-IF\", \"NORVA\", "
                                       "\"FS-2100\", \"010203\", \"20000201\", \"010001\", \"000\", "
                                       "\"12345678000190\", \"MF\"})"});
    EXPECT_EQ(Calls("PafSetEcfIdentification"),
              std::vector<std::string>{"PafSetEcfIdentification({\"KO0123456789\", 1, \"ECF-IF\", \"NORVA\", "
                                       "\"FS-2100\", \"010203\", \"20000201\", \"010001\", \"000\", "
                                       "\"12345678000190\", \"123.456.789\"})"});
    // The CTP register of generation 4 has a COO of nine digits and a movement date, which here is
    // day 0 and therefore 2000-01-01. The older generations have six digits and eight blanks
    // instead. The PAF register uses the short form for all three. The 80,000 seconds of the
    // reduction are 22:13:20.
    const std::string sCoo = bGen4 ? "000000010" : "000010";
    const std::string sMovement = bGen4 ? "20000101" : "        ";
    EXPECT_EQ(Calls("CtpStoreReduction"),
              std::vector<std::string>{"CtpStoreReduction(32, 1, {\"KO0123456789\", 1, \"FS-2100\", \"01\", \"000001\", \"" +
                                       sCoo + "\", \"000001\", \"" + sMovement +
                                       "\", \"20000202\", \"221320\", \"00000000012345\", 'N'})"});
    EXPECT_EQ(Calls("PafStoreReduction"),
              std::vector<std::string>{"PafStoreReduction(32, 1, {\"KO0123456789\", 1, \"FS-2100\", \"01\", \"000001\", "
                                       "\"000010\", \"000001\", \"        \", \"20000202\", \"221320\", "
                                       "\"00000000012345\", 'N'})"});
    EXPECT_EQ(Calls("CtpTrackPeriod"), std::vector<std::string>{"CtpTrackPeriod(32, \"20000202\", 1)"});
    EXPECT_TRUE(Calls("Sin60A").empty()) << "no reduction of interest";
    // The run deletes the record files.
    for (const std::string& sFile : m_fs.Files(Folder())) EXPECT_EQ(sFile.find(".tmp"), std::string::npos) << sFile;
  }
}

TEST_F(MfFeedersTest, IssqnFlagTestsTheWholeDiscount) {
  // 256 and 512 have a low byte of zero, so a flag worked out from one byte of the amount would
  // answer 'N' for them. The whole amount has to be tested.
  const struct {
    uint64_t llDs;
    char cFlag;
  } kCases[] = {{0, 'N'}, {1, 'S'}, {256, 'S'}, {512, 'S'}};
  for (BGen eGen : kGenerations) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(GenName(eGen)) + " DS " + std::to_string(c.llDs));
      m_fan.Clear();
      ASSERT_EQ(Run(OneUserOneReduction(eGen, c.llDs)), 0);
      for (const char* szOp : {"CtpStoreReduction", "PafStoreReduction"}) {
        const auto calls = Calls(szOp);
        ASSERT_EQ(calls.size(), 1u);
        // The last seven characters are the flag with its comma, blank, quotes and closing
        // brackets, so the check does not depend on the fields before it.
        EXPECT_EQ(calls[0].substr(calls[0].size() - 7), std::string(", '") + c.cFlag + "'})");
      }
    }
  }
}

TEST_F(MfFeedersTest, CnpjOfFourteenDigits) {
  // Everything but digits is dropped, a short number is filled with zeros on the left, and a long
  // one keeps its last 14 digits, so "1234567890123456" loses its leading 12. A text without
  // digits gives 14 zeros, not an empty field.
  const struct {
    const char* szText;
    const char* szCnpj;
  } kCases[] = {{"12.345.678/0001-90", "12345678000190"}, {"123456789", "00000123456789"},
                {"no digits", "00000000000000"},          {"", "00000000000000"},
                {"1234567890123456", "34567890123456"},   {"9-8 7", "00000000000987"}};
  for (BGen eGen : kGenerations) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(GenName(eGen)) + " " + c.szText);
      m_fan.Clear();
      CMfScenario s(eGen);
      // The tape identification is here to bring about a CtpE08 call, so that all five registers
      // carrying the CNPJ can be compared.
      s.Add(Ident(), kFeb1).Add(User(c.szText), kFeb1, 10).Add(stMfTapeIdentification{"DEV1", 0}, kFeb1, 20).Marker();
      ASSERT_EQ(Run(s), 0);
      const std::string sQuoted = std::string("\"") + c.szCnpj + "\"";
      for (const char* szOp : {"CtpSetEcfIdentification", "CtpSetTaxpayer", "CtpE05", "CtpE08", "PafSetEcfIdentification"}) {
        const auto calls = Calls(szOp);
        ASSERT_EQ(calls.size(), 1u) << szOp;
        EXPECT_NE(calls[0].find(sQuoted), std::string::npos) << calls[0];
      }
    }
  }
}

TEST_F(MfFeedersTest, WithoutRecordsTheClearedBuffersGiveZeros) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    // The dump has neither an identification nor a user. Text fields then come out empty and
    // numeric ones as zeros, and the date becomes 20000101, since day 0 is the first day of the
    // count. The user number is "00".
    s.Add(stMfTapeIdentification{"DEV1", 0}, kFeb1, 20).Marker();
    ASSERT_EQ(Run(s), 0);
    EXPECT_EQ(Calls("CtpSetEcfIdentification"),
              std::vector<std::string>{"CtpSetEcfIdentification({\"\", 0, \"\", \"\", \"\", \"000000\", \"20000101\", "
                                       "\"000000\", \"000\", \"00000000000000\", \"MF\"})"});
    EXPECT_EQ(Calls("CtpE08"),
              std::vector<std::string>{"CtpE08(\"\", 0, \"\", \"00000000000000\", \"DEV1\")"});
    EXPECT_EQ(Calls("CtpSetUserNumber"), std::vector<std::string>{"CtpSetUserNumber(\"00\")"});
  }
}

TEST_F(MfFeedersTest, SoftwareVersionsHoldTheFirst) {
  const struct {
    BGen eGen;
    int nRecords;
    std::vector<std::string> versions;
  } kCases[] = {
      {BGen::Default, 1, {"010000"}},
      {BGen::Default, 2, {"010000", "010000", "020000"}},
      {BGen::Default, 3, {"010000", "010000", "020000", "030000"}},
      {BGen::Gen3, 2, {"010000", "010000", "020000"}},
      {BGen::Gen4, 1, {}},
      {BGen::Gen4, 2, {"010000", "020000"}},
      {BGen::Gen4, 3, {"010000", "020000", "030000"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(GenName(c.eGen)) + " " + std::to_string(c.nRecords));
    m_fan.Clear();
    CMfScenario s(c.eGen);
    s.Add(Ident(), kFeb1);
    for (int i = 1; i <= c.nRecords; ++i) s.Add(stMfVersion{0, static_cast<uint8_t>(i), 0, 0}, kFeb1 + i);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    std::vector<std::string> versions;
    // The text searched for is 12 characters long and ends at the opening quote of the version, so
    // the six digits start right behind it.
    for (const std::string& call : Calls("CtpE07")) versions.push_back(call.substr(call.find("\"FS-2100\", \"") + 12, 6));
    EXPECT_EQ(versions, c.versions);
    // The held copy lives in the pass: a second run starts again.
    if (c.nRecords == 2) {
      // Had the held version outlived the run, the second one would start with it already in place
      // and give a different number of calls.
      const size_t n = Calls("CtpE07").size();
      m_fan.Clear();
      ASSERT_EQ(Run(s), 0);
      EXPECT_EQ(Calls("CtpE07").size(), n);
    }
  }
}

TEST_F(MfFeedersTest, UsersOfCurrenciesAndDevices) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    // Symbols and devices choose their user differently. A currency takes the last user registered
    // up to its own moment, the same second included, and the first user if none came before. A
    // device takes the next user to be registered, and the last one when nobody follows. A device
    // name that was seen before gives no second call.
    s.Add(Ident(), kFeb1);
    s.Add(stMfCurrency{0, "R$"}, kFeb1, 5);           // before the first user
    s.Add(User("11111111000111"), kFeb1, 10);
    s.Add(stMfCurrency{0, "US$"}, kFeb2, 5);          // between the two
    s.Add(stMfTapeIdentification{"DEV1", 0}, kFeb2, 6);  // takes the next user
    s.Add(User("22222222000122"), kFeb3, 10);
    s.Add(stMfCurrency{0, "E"}, kFeb3, 10);           // same moment: the second
    s.Add(stMfTapeIdentification{"DEV2", 0}, kFeb4, 1);  // after the last
    s.Add(stMfTapeIdentification{"DEV1", 0}, kFeb4, 2);  // seen before
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    std::vector<std::string> e06, e08;
    for (const auto& c : Calls("CtpE06")) e06.push_back(c.substr(c.find("\"FS-2100\", ") + 11));
    for (const auto& c : Calls("CtpE08")) e08.push_back(c.substr(c.find("\"FS-2100\", ") + 11));
    EXPECT_EQ(e06, (std::vector<std::string>{"\"11111111000111\", \"20000201\", \"000005\", \"R$\")",
                                             "\"11111111000111\", \"20000202\", \"000005\", \"US$\")",
                                             "\"22222222000122\", \"20000203\", \"000010\", \"E\")"}));
    EXPECT_EQ(e08, (std::vector<std::string>{"\"22222222000122\", \"DEV1\")", "\"22222222000122\", \"DEV2\")"}));
  }
}

TEST_F(MfFeedersTest, UsersAndGtAtEachChange) {
  for (BGen eGen : {BGen::Default, BGen::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1);
    s.Add(User("11111111000111", "1.2"), kFeb1, 10).Add(stMfGt{100}, kFeb1, 10);
    s.Add(User("22222222000122", "3-4"), kFeb2, 20).Add(stMfGt{200}, kFeb2, 20);
    // This GT comes without a new user. The third call therefore has number "03" and the new
    // total, but the date, time and texts of the second user, not the GT's own day 33.
    s.Add(stMfGt{300}, kFeb3, 30).Marker();
    ASSERT_EQ(Run(s), 0);
    const std::string sHead = "CtpE04(\"KO0123456789\", 1, \"FS-2100\", ";
    EXPECT_EQ(Calls("CtpE04"),
              (std::vector<std::string>{
                  sHead + "\"01\", \"20000201\", \"000010\", \"11111111000111\", \"12\", \"000001\", \"000000000000000100\")",
                  sHead + "\"02\", \"20000202\", \"000020\", \"22222222000122\", \"34\", \"000001\", \"000000000000000200\")",
                  sHead + "\"03\", \"20000202\", \"000020\", \"22222222000122\", \"34\", \"000001\", \"000000000000000300\")"}));
    // E02: the newest user, the second, and no reduction of user 2.
    EXPECT_EQ(Calls("CtpSetUserNumber"), std::vector<std::string>{"CtpSetUserNumber(\"02\")"});
  }
}

// The totaliser names and values of one operation, "name=value".
std::vector<std::string> Totalisers(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    const size_t nName = c.find("\", \"") + 4;
    // The name is the second quoted argument and the value runs from the third to the closing
    // quote and bracket, which are the last two of the six characters subtracted.
    const size_t nValue = c.find("\", \"", nName);
    std::string sValue = c.substr(nValue + 4, c.size() - nValue - 6);
    // Strips the leading zeros but leaves one digit, so "000100" becomes "100" and a value made of
    // zeros becomes "0". For the latter the search finds nothing, and the limit of length minus
    // one takes over.
    sValue.erase(0, std::min(sValue.find_first_not_of('0'), sValue.size() - 1));
    out.push_back(c.substr(nName, nValue - nName) + "=" + sValue);
  }
  return out;
}

TEST_F(MfFeedersTest, TotalisersOfEachGeneration) {
  // The names stand in alphabetical order, which is the order of the calls, not that of the mask
  // bits. The list has twelve; OPNF is the thirteenth and is added below, because its amount
  // depends on the generation.
  const std::vector<std::string> kFixed13 = {"AS=6", "AT=5", "Can-S=4", "Can-T=3", "DS=2", "DT=1", "F1=10",
                                             "FS1=40", "I1=20", "IS1=50", "N1=30", "NS1=60"};
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    const bool bGen4 = eGen == BGen::Gen4;
    const stBits b = Bits(eGen);
    stMfReduction r = Reduction(7, 999);
    r.rates = {Rate(eGen, false, 1800, 100), Rate(eGen, true, 500, 20), Rate(eGen, false, 700, 30)};
    for (auto [iBit, llAmount] : {std::pair{b.iDT, 1}, {b.iDS, 2}, {b.iCanT, 3}, {b.iCanS, 4}, {b.iAT, 5},
                                  {b.iAS, 6}, {b.iF1, 10}, {b.iI1, 20}, {b.iN1, 30}, {b.iFS1, 40},
                                  {b.iIS1, 50}, {b.iNS1, 60}, {b.iOpnf, 70}}) {
      SetTotal(r, iBit, static_cast<uint64_t>(llAmount));
    }
    if (bGen4) {
      SetTotal(r, 1, 11);    // F2, flagged
      SetTotal(r, 2, 12);    // F3, not flagged: neither stored nor summed
      SetTotal(r, 17, 62);   // NS3, flagged
      SetTotal(r, 16, 61);   // NS2, not flagged
      SetTotal(r, 29, 700);  // the second non-fiscal amount
      // Bit 0 of the presence word stands for F2 and bit 11 for NS3. F3 and NS2 have amounts in
      // the mask but no flag here, so 12 and 61 must appear in no call and in no sum.
      r.uPresence = 1u << 0 | 1u << 11;
    }
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1).Add(r, kFeb2).Marker();
    ASSERT_EQ(Run(s, std::make_pair(int32_t{kFeb2}, int32_t{7})), 0);

    // Goods rates are numbered among themselves: the 7% rate is "02" although a service rate
    // stands between it and the first. The service rate is "21" in the older generations and "01"
    // in generation 4.
    std::vector<std::string> e13 = {"01T1800=100", bGen4 ? "01S0500=20" : "21S0500=20", "02T0700=30"};
    if (!bGen4) {
      e13.insert(e13.end(), kFixed13.begin(), kFixed13.end());
      e13.push_back("OPNF=70");
    } else {
      for (const char* sz : {"AS=6", "AT=5", "Can-S=4", "Can-T=3", "DS=2", "DT=1", "F1=10", "F2=11", "FS1=40",
                             "I1=20", "IS1=50", "N1=30", "NS1=60", "NS3=62", "OPNF=770"}) {
        e13.push_back(sz);
      }
    }
    EXPECT_EQ(Totalisers(Calls("CtpStoreTotaliser")), e13);
    // The PAF totalisers number each rate "00" and are the same list for all generations. F2 and
    // NS3 are left out, and OPNF stays at 70, while the CTP side of generation 4 adds the second
    // amount and reports 770.
    std::vector<std::string> r03 = {"00T1800=100", "00S0500=20", "00T0700=30"};
    r03.insert(r03.end(), kFixed13.begin(), kFixed13.end());
    r03.push_back("OPNF=70");
    EXPECT_EQ(Totalisers(Calls("PafStoreTotaliser")), r03);
    for (const std::string& c : Calls("CtpStoreTotaliser")) EXPECT_EQ(c.rfind("CtpStoreTotaliser(\"000007\", ", 0), 0u);

    // 60A: the goods rates, then the sums of what was stored.
    const std::string sF = bGen4 ? "21" : "10";
    const std::string sIss = bGen4 ? "232" : "170";  // the service rate, FS1, IS1, NS1 (and NS3)
    EXPECT_EQ(Calls("Sin60A"), (std::vector<std::string>{
                                   "Sin60A(32, 7, \"1800\", 100)", "Sin60A(32, 7, \"0700\", 30)",
                                   "Sin60A(32, 7, \"F\", " + sF + ")", "Sin60A(32, 7, \"I\", 20)",
                                   "Sin60A(32, 7, \"N\", 30)", "Sin60A(32, 7, \"ISS\", " + sIss + ")",
                                   "Sin60A(32, 7, \"CANC\", 7)", "Sin60A(32, 7, \"DESC\", 3)"}));
  }
}

TEST_F(MfFeedersTest, SintegraOnlyForTheReductionOfInterest) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1);
    for (uint32_t uCrz : {1u, 2u, 3u}) {
      stMfReduction r = Reduction(uCrz, 1000);
      r.rates = {Rate(eGen, false, 1200, 100 * uCrz)};
      SetTotal(r, Bits(eGen).iF1, uCrz);
      s.Add(r, kFeb1 + uCrz);
    }
    s.Marker();
    m_fan.Clear();
    // The reduction is picked by its CRZ alone. Its own day is 33, yet the calls carry the 500 of
    // the range, so the given day is passed on and not compared. With CRZ 2 the rate is 200 and F
    // is 2.
    ASSERT_EQ(Run(s, std::make_pair(int32_t{500}, int32_t{2})), 0);
    EXPECT_EQ(Calls("Sin60A"),
              (std::vector<std::string>{"Sin60A(500, 2, \"1200\", 200)", "Sin60A(500, 2, \"F\", 2)",
                                        "Sin60A(500, 2, \"I\", 0)", "Sin60A(500, 2, \"N\", 0)",
                                        "Sin60A(500, 2, \"ISS\", 0)", "Sin60A(500, 2, \"CANC\", 0)",
                                        "Sin60A(500, 2, \"DESC\", 0)"}));
    m_fan.Clear();
    // No reduction has CRZ 9, so the sums are not sent either, not even as zeros.
    ASSERT_EQ(Run(s, std::make_pair(int32_t{500}, int32_t{9})), 0);
    EXPECT_TRUE(Calls("Sin60A").empty());
    m_fan.Clear();
    ASSERT_EQ(Run(s), 0);
    EXPECT_TRUE(Calls("Sin60A").empty());
    EXPECT_EQ(Calls("CtpStoreReduction").size(), 3u);
  }
}

TEST_F(MfFeedersTest, Generation4InterventionsInCroOrder) {
  const auto restart = [](bool bTechnical, uint32_t uCro, char cType) {
    stMfRestart r;
    r.bTechnical = bTechnical;
    r.uCro = uCro;
    r.uCoo = 100 + uCro;
    r.uCrz = 10 + uCro;
    r.cType = cType;
    return r;
  };
  const struct {
    const char* szName;
    std::vector<stMfRestart> records;
    std::vector<std::string> cros;
  } kCases[] = {
      {"48: 2, 1; 27: F 3, other 4",
       {restart(true, 2, 'T'), restart(true, 1, 'T'), restart(false, 3, 'F'), restart(false, 4, 'R')},
       {"000001", "000002", "000003"}},
      {"1 and 3 only", {restart(true, 1, 'T'), restart(true, 3, 'T')}, {"000001"}},
      {"CRO 0 ends the walk", {restart(true, 1, 'T'), restart(true, 0, 'T'), restart(true, 2, 'T')}, {"000001"}},
      {"999, 1000 and 5000", {restart(true, 1, 'T'), restart(true, 1000, 'T'), restart(true, 5000, 'T'),
                              restart(true, 2, 'T'), restart(true, 999, 'T')},
       {"000001", "000002"}},
      {"a later one replaces", {restart(true, 1, 'T'), restart(false, 1, 'F')}, {"000001"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_fan.Clear();
    CMfScenario s(BGen::Gen4);
    s.Add(Ident(), kFeb1);
    uint32_t uTime = 0;
    // The rising time gives each record its own moment, so the order in the dump is also the order
    // in time, which the case of the replaced record relies on.
    for (const stMfRestart& r : c.records) s.Add(r, kFeb2, ++uTime);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    std::vector<std::string> cros;
    for (const std::string& call : Calls("CtpE09Ext")) cros.push_back(call.substr(call.find("\"FS-2100\", \"") + 12, 6));
    EXPECT_EQ(cros, c.cros);
    EXPECT_TRUE(Calls("CtpE09").empty());
  }
  m_fan.Clear();
  CMfScenario s(BGen::Gen4);
  s.Add(Ident(), kFeb1).Add(restart(true, 1, 'T'), kFeb2, 3661).Add(restart(false, 1, 'F'), kFeb3, 7322).Marker();
  ASSERT_EQ(Run(s), 0);
  // Both records have CRO 1 and the later one wins with all its fields: day 33, 7,322 seconds as
  // 02:02:02 and type 'F'. The COO of 101 is written with nine digits and the CRZ of 11 with four.
  EXPECT_EQ(Calls("CtpE09Ext"), std::vector<std::string>{"CtpE09Ext(\"KO0123456789\", 1, \"FS-2100\", \"000001\", "
                                                         "\"20000203\", \"020202\", 'F', ' ', \"0011\", \"000000101\")"});
}

TEST_F(MfFeedersTest, InterventionsOfTheOlderGenerations) {
  for (BGen eGen : {BGen::Default, BGen::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    stMfRestart a, b;
    a.ucFlag = 1;
    a.ucDataLoss = 0;
    a.uCro = 2;
    b.ucFlag = 0;
    b.ucDataLoss = 1;
    b.uCro = 3;
    s.Add(Ident(), kFeb1).Add(a, kFeb2, 60).Add(b, kFeb3, 61).Marker();
    ASSERT_EQ(Run(s), 0);
    const auto calls = Calls("CtpE09");
    ASSERT_EQ(calls.size(), 2u);
    // The times are 60 and 61 seconds, which read as "000100" and "000101" in hours, minutes and
    // seconds; a plain count of seconds would read "000060".
    EXPECT_NE(calls[0].find("\"000002\", \"20000202\", \"000100\""), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find("\"000003\", \"20000203\", \"000101\""), std::string::npos) << calls[1];
    EXPECT_NE(calls[0].back(), calls[1].back() - 1);  // S or N from the indicator byte
  }
}

TEST_F(MfFeedersTest, Generation4CountersAndReplacementAttempts) {
  const struct {
    const char* szDumpName;
    const char* szDate;
    const char* szTime;
  } kCases[] = {{"\\mf\\MF_20240131_235959.MF", "20240131", "235959"},
                {"XX_20240131_235959.MF", "20240131", "235959"},  // 21 characters
                {"\\dumps\\caixa_principal01\\mf.bin", "", ""},
                {"XX_20240230_235959.MF", "", ""},
                {"MF-20240131-235959.MF", "", ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szDumpName);
    m_fan.Clear();
    CMfScenario s(BGen::Gen4);
    stMfCounters counters;
    counters.uCro = 3;
    counters.uCoo = 1234;
    counters.uCrz = 56;
    counters.uGnf = 7;
    counters.uCcf = 8;
    counters.uGrg = 9;
    counters.uCfd = 10;
    counters.sGt = "123456789";
    s.Add(Ident(), kFeb1).Add(counters, kFeb2);
    for (uint32_t u : {kFeb2, kFeb3, kFeb4}) s.Add(stMfReplaceAttempt{0, 1}, u);
    s.Marker();
    m_fs.Write(Folder() + "/dump.bin", s.Dump());
    ASSERT_EQ(CMfReader4().iSplit("\\mf\\dump.bin", "\\mf\\"), 0);
    // The split works on a fixed dump and the store is run directly, so the name being tested is
    // just an argument and no such file has to exist.
    CMfStore4 store(&m_fan);
    ASSERT_EQ(store.iRun("\\mf\\", c.szDumpName), 0);
    const auto e11 = Calls("CtpE11");
    ASSERT_EQ(e11.size(), 1u);
    EXPECT_NE(e11[0].find(std::string("\"000000000123456789\", \"") + c.szDate + "\", \"" + c.szTime + "\"})"),
              std::string::npos)
        << e11[0];
    // The number is a running count of the records and comes from their order, as the three
    // records differ in nothing but their day.
    EXPECT_EQ(Calls("CtpE22"), (std::vector<std::string>{
                                   "CtpE22(\"KO0123456789\", \"FS-2100\", \"0001\", \"20000202\")",
                                   "CtpE22(\"KO0123456789\", \"FS-2100\", \"0002\", \"20000203\")",
                                   "CtpE22(\"KO0123456789\", \"FS-2100\", \"0003\", \"20000204\")"}));
  }
}

TEST_F(MfFeedersTest, FolderWithoutTheFirstRecordFileFeedsNothing) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    // A reduction file alone must not start a run, as the run looks for mf01.tmp first. Without it
    // the result is 1, nothing reaches the fan-out, and the file found stays where it was, whereas
    // a completed run deletes the record files.
    m_fs.Write(Folder() + "/mf06.tmp", std::string(1256, '\0'));
    int iResult = -1;
    if (eGen == BGen::Default) iResult = CMfReader().iRun(&m_fan, "\\mf\\");
    if (eGen == BGen::Gen3) iResult = CMfReader3().iRun(&m_fan, "\\mf\\");
    if (eGen == BGen::Gen4) iResult = CMfReader4().iRun(&m_fan, "\\mf\\", "\\mf\\MF_20240131_235959.MF");
    EXPECT_EQ(iResult, 1);
    EXPECT_TRUE(m_fan.Calls().empty());
    EXPECT_EQ(m_fs.Files(Folder()), std::vector<std::string>{"mf06.tmp"});
  }
}

// A record of an area: the prefix (time, day) and bytes at offsets.
std::string RawRecord(size_t nSize, uint32_t uTime, uint16_t uDay, std::vector<std::pair<size_t, std::string>> at = {}) {
  std::string rec(nSize, '\0');
  rec.replace(0, 4, MfLe(uTime, 4));
  rec.replace(4, 2, MfLe(uDay, 2));
  for (const auto& [nAt, bytes] : at) rec.replace(nAt, bytes.size(), bytes);
  return rec;
}

TEST_F(MfFeedersTest, HostileRecordFiles) {
  // Record files as a damaged split may leave them, generation 4: 30,000 users and 30,000
  // currency symbols, reductions with k of 91, 127 and -1.
  constexpr int kUsers = 30000;
  std::string users, currencies, reductions;
  for (int i = 0; i < kUsers; ++i) {
    const std::string sCnpj = std::to_string(10000000 + i);
    // Users are one second apart, and 30,000 seconds fit in one day, so all of them fall on day
    // 100. The eight-digit CNPJ tells them apart in the calls.
    users += RawRecord(96, static_cast<uint32_t>(i % 86400), static_cast<uint16_t>(100 + i / 86400), {{6, sCnpj}});
    // Each symbol lies at its user's moment, so that user is in force; written newest first.
    const int j = kUsers - 1 - i;
    // Descending order means that each symbol needs an earlier user than the symbol before it, so
    // a search that just moves forward through the users would give wrong answers.
    currencies += RawRecord(12, static_cast<uint32_t>(j % 86400), static_cast<uint16_t>(100 + j / 86400), {{6, "S"}});
  }
  for (int8_t k : {int8_t{91}, int8_t{127}, int8_t{-1}}) {
    std::string rec = RawRecord(1256, 0, 200, {{8, MfLe(static_cast<uint32_t>(reductions.size() / 1256 + 1), 4)},
                                               {26, std::string(1, static_cast<char>(k))}});
    // All 91 slots are filled whatever k says, so the result depends on how k is treated and not
    // on the data. The three arrays lie end to end: types from 27, rates from 209 = 27 + 2 * 91,
    // amounts from 482 = 209 + 3 * 91.
    for (size_t i = 0; i < 91; ++i) {
      rec[27 + 2 * i] = 't';
      rec.replace(209 + 3 * i, 2, MfBe(1800, 2));
      rec.replace(482 + 6 * i, 6, MfLe(0xFFFFFFFFFFFF, 6));  // amounts at their largest
    }
    reductions += rec;
  }
  const std::string sFolder = Folder() + "/";
  // An empty file is enough to let the run begin; it is the presence of mf01.tmp that counts, not
  // its content.
  m_fs.Write(sFolder + "mf01.tmp", "");
  m_fs.Write(sFolder + "mf05.tmp", users);
  m_fs.Write(sFolder + "mf06.tmp", reductions);
  m_fs.Write(sFolder + "mf08.tmp", currencies);
  CMfStore4 store(&m_fan);
  store.iSetRange(200, 1);
  ASSERT_EQ(store.iRun("\\mf\\", ""), 0);

  const auto e06 = Calls("CtpE06");
  ASSERT_EQ(e06.size(), static_cast<size_t>(kUsers));
  for (int i : {0, 1, 12345, kUsers - 1}) {
    const int j = kUsers - 1 - i;  // the symbol's user
    // The first call belongs to user 29,999, whose number 10029999 is filled up to
    // "00000010029999". Calls thus follow the order of the symbols in the file, not that of the
    // users.
    EXPECT_NE(e06[static_cast<size_t>(i)].find("\"000000" + std::to_string(10000000 + j) + "\""), std::string::npos)
        << e06[static_cast<size_t>(i)];
  }
  // Every rate handed (91 at most) and the 13 fixed names of an unflagged reduction.
  std::map<std::string, int> perCrz;
  // The CRZ is cut out at offset 19, right behind the operation's name, the bracket and the quote.
  for (const std::string& c : Calls("CtpStoreTotaliser")) ++perCrz[c.substr(19, 6)];
  // A k of 127 is held to the 91 slots a record has, and a k of -1 counts as no rates at all,
  // which leaves the 13 fixed names.
  EXPECT_EQ(perCrz, (std::map<std::string, int>{{"000001", 91 + 13}, {"000002", 91 + 13}, {"000003", 13}}));
  // 60A of the first: 91 rates at the largest 6-byte amount each; the sums stay in range.
  const auto sin = Calls("Sin60A");
  // The 91 rates are followed by six sums: F, I, N, ISS, CANC and DESC. The largest amount is six
  // bytes of FF, 2^48 - 1.
  ASSERT_EQ(sin.size(), 91u + 6u);
  EXPECT_EQ(sin[0], "Sin60A(200, 1, \"1800\", 281474976710655)");
  // Two digits are the minimum, not a limit: the number of the last user comes out in full with
  // five.
  EXPECT_EQ(Calls("CtpSetUserNumber"), std::vector<std::string>{"CtpSetUserNumber(\"30000\")"});
}

TEST_F(MfFeedersTest, MaximalAndRandomDumpsKeepEveryOperationsContract) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    ASSERT_EQ(Run(MfMaximalScenario(eGen), std::make_pair(int32_t{0}, int32_t{1})), 0);
    EXPECT_FALSE(Calls("CtpStoreReduction").empty());
    // Both registers are fed from the same reductions, so neither may skip one that the other
    // stores, even with the fullest record.
    EXPECT_EQ(Calls("CtpStoreReduction").size(), Calls("PafStoreReduction").size());
    for (uint64_t llSeed = 1; llSeed <= 4; ++llSeed) {
      m_fan.Clear();
      const CMfScenario s = MfRandomScenario(eGen, llSeed, 300);
      m_fs.Write(Folder() + "/dump.bin", s.Dump());
      // A random dump may fail its split; the run then reads what the split left.
      CMfReader reader;
      reader.iSplit("\\mf\\dump.bin", "\\mf\\");
      if (eGen == BGen::Default) reader.iRun(&m_fan, "\\mf\\");
      if (eGen == BGen::Gen3) CMfReader3().iRun(&m_fan, "\\mf\\");
      if (eGen == BGen::Gen4) CMfReader4().iRun(&m_fan, "\\mf\\", "\\mf\\dump.bin");
    }
  }
}

TEST(MfFeedTextsTest, DecimalGrandTotalAndBoundedFields) {
  const struct {
    const char* szText;
    int64_t llValue;
  } kCases[] = {{"123456789", 123456789}, {"  42", 42},       {"-17", -17},
                {"12ab34", 12},          {"", 0},            {"99999999999999999999", INT64_MAX},
                {"-99999999999999999999", -INT64_MAX}};
  for (const auto& c : kCases) EXPECT_EQ(MfDecimalText(c.szText), c.llValue) << c.szText;
  // A field without terminator stops at its width; a field past the record's end is empty.
  const std::string rec = "abcdefgh";
  EXPECT_EQ(MfFieldText(rec, 2, 3), "cde");
  EXPECT_EQ(MfFieldText(rec, 6, 20), "gh");
  EXPECT_EQ(MfFieldText(rec, 9, 20), "");
  // One byte is left at offset 7, and the three missing ones count as zero, so the answer is 'h'
  // itself.
  EXPECT_EQ(MfLeAt(rec, 7, 4), uint64_t{'h'});
  // The IE keeps its first 14 digits, unlike the CNPJ, which keeps its last 14. Passing true fills
  // a shorter one with blanks on the right.
  EXPECT_EQ(MfIeDigits("1234567890123456", true), "12345678901234");
  EXPECT_EQ(MfIeDigits("12.3", true), "123           ");
  // The version bytes are read as signed, so 0x80 is -128. Three of them would take twelve
  // characters, and the text is cut after ten.
  EXPECT_EQ(MfVersionText(std::string(7, '\0') + "\x80\x80\x80", 7), "-128-128-1");
}

}  // namespace
}  // namespace norvane::test
