// How the detail-tape parsers open and close every document: the counters each kind steps, the
// header and footer records with their blocks, and the memory notice, seen through the
// recording fan-out in its checking mode.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "mirror/mirror_blocks.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using E = eMfdCounter;

// The arguments of a recorded call (none of the texts used here holds a comma).
std::vector<std::string> Args(const std::string& sCall) {
  // Takes what lies between the first parenthesis and the last character: "F(1, 2)" gives "1" and
  // "2". One leading space is dropped from an argument; quotes stay, so text is compared with its
  // quotes.
  std::vector<std::string> args;
  const size_t nOpen = sCall.find('(');
  std::stringstream in(sCall.substr(nOpen + 1, sCall.size() - nOpen - 2));
  std::string sArg;
  while (std::getline(in, sArg, ',')) args.push_back(sArg[0] == ' ' ? sArg.substr(1) : sArg);
  return args;
}

// The same without the block numbers, which differ between a record and its XML twin.
std::vector<std::string> ValueArgs(const std::string& sCall) {
  std::vector<std::string> args = Args(sCall);
  for (std::string& sArg : args) {
    // Only the number goes. The mark stays in its place, so a block that is missing or in another
    // position still shows as a difference.
    if (sArg[0] == '#') sArg = "#";
  }
  return args;
}

// Both parsers are returned as their common base, which lets one test body serve both generations.
// The caller owns the parser, while the fan-out stays the test's and must outlive it.
std::unique_ptr<CMfdParserCore> MakeParser(bool bGen3, IMfdFanOut* pFanOut) {
  if (bGen3) return std::make_unique<CMfdParser3>(pFanOut);
  return std::make_unique<CMfdParser>(pFanOut);
}

// Every named counter a distinct value, so a step shows on the counter it touches only.
void SetDistinctCounters(CMfdParserCore& parser) {
  // Slot 0 gets 100, slot 1 gets 200 and so on. The gaps are far wider than a step, so a value
  // that moved by one still tells which counter it belongs to.
  for (int i = 0; i < static_cast<int>(E::kCount); ++i) parser.SetCounter(static_cast<E>(i), 100 * (i + 1));
}

// A counter at or above its limit goes to 1, not to 0. The INT32_MAX case also requires that the
// limit is tested before adding, since the addition would overflow.
TEST(MfdDocuments, StepCounterWrapsPastItsLimit) {
  const struct {
    int32_t iFrom, iLimit, iTo;
  } kCases[] = {{999999, 999999, 1}, {999998, 999999, 999999}, {9999, 9999, 1}, {3001, 3001, 1},
                {3000, 3001, 3001}, {INT32_MAX, 999999, 1},     {0, 999999, 1}};
  for (const auto& c : kCases) {
    int32_t iCounter = c.iFrom;
    CMfdParserCore::StepCounter(iCounter, c.iLimit);
    EXPECT_EQ(iCounter, c.iTo) << c.iFrom;
  }
  int32_t iCoo = 1234567;
  // Keeps the lower six digits: 1234567 loses its leading million.
  CMfdParserCore::ReduceCounter(iCoo);
  EXPECT_EQ(iCoo, 234567);
}

// Starts from distinct counters, steps them once for one document kind and checks both what moved
// and that nothing else did. Kinds without an entry of their own, such as -1, still advance the
// COO.
TEST(MfdDocuments, EachKindStepsItsCounters) {
  struct stCase {
    bool bGen3;
    int iKind;
    std::vector<E> stepped;  // each gains one besides the COO
    bool bRecordsLast;
  } const kCases[] = {
      {false, 0, {}, false},
      {false, 1, {E::kCcf}, true},
      {false, 2, {E::kGnf}, true},
      {false, 3, {E::kGnf, E::kGrg}, false},
      {false, 4, {E::kGnf, E::kCdc}, false},
      {false, 5, {E::kCrz}, false},
      {false, 6, {E::kCfc}, false},
      {false, 7, {E::kNcn, E::kGnf}, true},
      {false, 8, {}, true},
      {false, 9, {}, false},
      {false, -1, {}, false},
      {true, 1, {E::kCcf}, true},
      {true, 4, {E::kGnf, E::kCdc}, false},
      {true, 5, {}, false},  // generation 3's Z handler sets the CRZ itself
      {true, 7, {E::kNcn, E::kGnf}, true},
      {true, 8, {}, true},
  };
  for (const stCase& c : kCases) {
    CRecordingMfdFanOut fanOut;
    auto pParser = MakeParser(c.bGen3, &fanOut);
    SetDistinctCounters(*pParser);
    // A copy, not a reference, so the state from before the step is still there for the slot count
    // at the end.
    const stMfdCounters before = pParser->Counters();
    pParser->StepDocumentCounters(c.iKind);
    for (int i = 0; i < static_cast<int>(E::kCount); ++i) {
      const E e = static_cast<E>(i);
      int32_t iExpected = 100 * (i + 1);
      if (e == E::kCoo) iExpected += 1;
      for (E stepped : c.stepped) iExpected += stepped == e ? 1 : 0;
      // The last document's COO is recorded after the step. If the COO stood at 100 times its
      // position, this slot must hold that value plus one.
      if (e == E::kLastDocumentCoo && c.bRecordsLast) iExpected = 100 * (static_cast<int>(E::kCoo) + 1) + 1;
      // In generation 3 these two counters read 0 even though SetDistinctCounters wrote to them,
      // so the expected value is replaced and not stepped.
      if (e == E::kLayoutDigit && c.bGen3) iExpected = 0;
      if (e == E::kReportCer && c.bGen3) iExpected = 0;
      EXPECT_EQ(pParser->iCounter(e), iExpected) << "kind " << c.iKind << " gen3 " << c.bGen3 << " counter " << i;
    }
    // Nothing else of the block moves.
    int iChanged = 0;
    for (int i = 0; i < kMfdCounterSlots; ++i) iChanged += pParser->Counters().ai[i] != before.ai[i];
    // One change for the COO, one per stepped counter and one if the last COO is recorded. The
    // loop covers all slots, including those without a name in the enumeration, which the checks
    // above cannot see.
    EXPECT_EQ(iChanged, 1 + static_cast<int>(c.stepped.size()) + (c.bRecordsLast ? 1 : 0));
  }
}

// The limits belong to the counters and not to the document: a single step of kind 4 wraps the COO
// past 999999 and the CDC past 9999.
TEST(MfdDocuments, LimitsOfTheStepsByKind) {
  CRecordingMfdFanOut fanOut;
  CMfdParser parser(&fanOut);
  parser.SetCounter(E::kCoo, 999999);
  parser.SetCounter(E::kCdc, 9999);
  parser.StepDocumentCounters(4);
  EXPECT_EQ(parser.iCounter(E::kCoo), 1);
  EXPECT_EQ(parser.iCounter(E::kCdc), 1);
  // Starting one below the limit shows both sides of it: 3000 goes to 3001, which is still valid,
  // and the next step goes to 1.
  parser.SetCounter(E::kCrz, 3000);
  parser.StepDocumentCounters(5);
  EXPECT_EQ(parser.iCounter(E::kCrz), 3001);
  parser.StepDocumentCounters(5);
  EXPECT_EQ(parser.iCounter(E::kCrz), 1);
}

// Sets up one parser per generation, with the parameter true for generation 3, and fills its state
// directly instead of reading a dump. Tests then call the emit methods and look at the recorded
// calls and blocks.
class MfdHeaderTest : public ::testing::TestWithParam<bool> {
 protected:
  MfdHeaderTest() : m_fanOut(CRecordingMfdFanOut::kCheck), m_pParser(MakeParser(GetParam(), &m_fanOut)) {
    stMfdCompanyTexts& company = m_pParser->CompanyTexts();
    SetSlot(company.aszLine[0], "PADARIA BOM PAO LTDA");
    SetSlot(company.szEcfNumber, "002");
    SetSlot(company.aszFurther[0], "0042");
    SetSlot(company.szOperator, "MARIA");
    stMfdIdentification& ident = m_pParser->Identification();
    SetSlot(ident.szCnpj, "12.345.678/0001-95");
    SetSlot(ident.szIe, "110.042.490.114");
    SetSlot(ident.szModel, "MODELO X");
    SetSlot(ident.szBrand, "MARCA");
    SetSlot(ident.szEcfType, "ECF-IF");
    SetSlot(ident.szSerial, "XABC1234567891654321");
    SetSlot(ident.szGtWord, "PQRSTUVWXY");
    ident.llGrandTotal = 123;
    ident.abVersion[0] = 1;
    ident.abVersion[1] = 2;
    ident.abVersion[2] = 3;
    stMfdDocumentState& document = m_pParser->DocumentState();
    SetSlot(document.aszConsumer[0], "123.456.789-09");
    SetSlot(document.aszConsumer[1], "JOAO DA SILVA");
    m_pParser->SetMovementDate(8830);
    // A header steps the counters before it is sent, so the first document of a test carries COO
    // 41. A test that emits only a trailer still sees 40.
    m_pParser->SetCounter(E::kCoo, 40);
    m_pParser->SetCounter(E::kCrz, 7);
  }
  bool bGen3() const { return GetParam(); }
  // The header's three blocks and the footer's two are the last ones kept.
  const std::string& Call(size_t n) { return m_fanOut.Calls().at(n); }

  // Declared before the parser because the parser is constructed with its address. Members are
  // destroyed in reverse order, so the recorder also outlives the parser.
  CRecordingMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParserCore> m_pParser;
};

// A reduction's records carry the CRZ minus one, while an X reading after it carries the CRZ as it
// stands.
TEST_P(MfdHeaderTest, ReductionCarriesItsOwnCrzAndAnXReadingTheCurrentOne) {
  m_pParser->EmitDocumentHeader(5, 8830, 3600, "");
  m_pParser->EmitDocumentTrailer(5, 8830, 3600, 8830, 3700, 0);
  m_pParser->EmitDocumentHeader(0, 8830, 3800, "LEITURA");
  // The default header steps the CRZ from 7 to 8, so the reduction shows 7 and the X reading 8.
  // Generation 3 leaves it at 7 here, so they show 6 and 7.
  const int32_t iCrzAfterZ = bGen3() ? 7 : 8;
  ASSERT_EQ(m_fanOut.Calls().size(), 6u);
  const std::vector<std::string> zHeader = Args(Call(0));
  EXPECT_EQ(zHeader[0], "8830");
  EXPECT_EQ(zHeader[1], std::to_string(iCrzAfterZ - 1));
  EXPECT_EQ(zHeader[2], "2");
  EXPECT_EQ(zHeader[3], "5");
  EXPECT_EQ(ValueArgs(Call(1)), ValueArgs(Call(0))) << "the XML twin gets the same arguments";
  EXPECT_EQ(Args(Call(2))[1], std::to_string(iCrzAfterZ - 1));
  EXPECT_EQ(Args(Call(4))[1], std::to_string(iCrzAfterZ));
  EXPECT_EQ(Args(Call(4))[2], "8");
  EXPECT_EQ(Args(Call(4)).back(), "\"LEITURA\"");

  // With the COO chosen every record carries the COO, the reduction's too.
  m_pParser->SetCarriesCoo(true);
  m_pParser->EmitDocumentHeader(5, 8830, 3600, "");
  // Three headers have stepped the COO from 40 to 43; the trailer in between did not. No minus one
  // applies once the COO is chosen.
  EXPECT_EQ(Args(Call(6))[1], "43");
}

// The range kind is changed between two identical headers. Kind 2 passes the range 30 to 90 on to
// the blocks; kind 1 replaces it with the full span from 1 to 999999.
TEST_P(MfdHeaderTest, HeaderBlocks) {
  m_fanOut.iRangeKind = 2;
  m_fanOut.iRangeStart = 30;
  m_fanOut.iRangeEnd = 90;
  m_pParser->EmitDocumentHeader(1, 8830, 3600, "", 5);
  m_fanOut.iRangeKind = 1;
  m_pParser->EmitDocumentHeader(1, 8830, 3600, "", 5);
  // Two headers, each sent as a mirror record and an XML twin with three blocks apiece, make
  // twelve. Blocks 0 to 5 therefore belong to the first header, and 6 opens the second.
  ASSERT_EQ(m_fanOut.BlockCount(), 12u);
  // A generic lambda, because the identification blocks of the two generations are different types
  // that share these field names.
  auto check = [&](const auto& id, int32_t iFirst, int32_t iLast) {
    EXPECT_STREQ(id.szCompanyLine[0], "PADARIA BOM PAO LTDA");
    EXPECT_STREQ(id.szCnpj, "12.345.678/0001-95");
    EXPECT_STREQ(id.szIe, "110.042.490.114");
    EXPECT_STREQ(id.szEcfNumber, "002");
    EXPECT_STREQ(id.szStoreNumber, "0042");
    EXPECT_EQ(id.iFirstCoo, iFirst);
    EXPECT_EQ(id.iLastCoo, iLast);
  };
  if (bGen3()) {
    check(m_fanOut.Block<stMirrorDocIdB>(0), 30, 90);
    check(m_fanOut.Block<stMirrorDocIdB>(6), 1, 999999);
    EXPECT_EQ(m_fanOut.Block<stMirrorDocIdB>(0).iIdLineMode, 5);
    const stMirrorCountersBC& counters = m_fanOut.Block<stMirrorCountersBC>(2);
    // The header's own step is already in the block: the COO went from 40 to 41 and the CCF from 0
    // to 1.
    EXPECT_EQ(counters.iCoo, 41);
    EXPECT_EQ(counters.iCcf, 1);
  } else {
    check(m_fanOut.Block<stMirrorDocIdA>(0), 30, 90);
    check(m_fanOut.Block<stMirrorDocIdA>(6), 1, 999999);
    const stMirrorCountersA& counters = m_fanOut.Block<stMirrorCountersA>(2);
    EXPECT_EQ(counters.iCoo, 41);
    EXPECT_EQ(counters.iCcf, 1);
    EXPECT_EQ(counters.iCrz, 7);
  }
}

// The consumer can be printed above or below the document. The trailer's last argument decides
// about the footer, and the mark in the document state decides about the generation 3 header.
TEST_P(MfdHeaderTest, ConsumerInTheHeaderOrTheFooter) {
  m_pParser->DocumentState().bConsumerInHeader = 0;
  m_pParser->EmitDocumentHeader(1, 8830, 3600, "");
  m_pParser->EmitDocumentTrailer(1, 8830, 3600, 8830, 3700, 1);
  m_pParser->EmitDocumentTrailer(1, 8830, 3600, 8830, 3700, 0);
  const stMirrorConsumer& header = m_fanOut.Block<stMirrorConsumer>(1);
  // Generation 3 keeps the consumer out of the header unless its mark says so.
  EXPECT_STREQ(header.szConsumerId, bGen3() ? "" : "123.456.789-09");
  const stMirrorConsumer zero{};
  if (bGen3()) {
    // The whole block must be zero, not just its first text empty, so nothing of the consumer
    // remains in the other fields.
    EXPECT_EQ(std::memcmp(&header, &zero, sizeof zero), 0);
  }
  // A header leaves six blocks and a trailer four. The consumer blocks are thus 1 for the first
  // header, 7 and 11 for the two trailers and 15 for the second header.
  EXPECT_STREQ(m_fanOut.Block<stMirrorConsumer>(7).szConsumerName, "JOAO DA SILVA");
  EXPECT_EQ(std::memcmp(&m_fanOut.Block<stMirrorConsumer>(11), &zero, sizeof zero), 0);

  m_pParser->DocumentState().bConsumerInHeader = 1;
  m_pParser->EmitDocumentHeader(1, 8830, 3600, "");
  EXPECT_STREQ(m_fanOut.Block<stMirrorConsumer>(15).szConsumerName, "JOAO DA SILVA");
}

TEST_P(MfdHeaderTest, FooterIdentificationCodesAndGrandTotal) {
  m_pParser->EmitDocumentHeader(1, 8830, 3600, "");
  m_pParser->EmitDocumentTrailer(1, 8830, 3600, 8830, 3700, 0);
  ASSERT_EQ(m_fanOut.Calls().size(), 4u);
  const stMirrorFooterId& footer = m_fanOut.Block<stMirrorFooterId>(6);
  EXPECT_STREQ(footer.szModel, "MODELO X");
  EXPECT_STREQ(footer.szBrand, "MARCA");
  EXPECT_STREQ(footer.szEcfType, "ECF-IF");
  EXPECT_STREQ(footer.szEcfNumber, "002");
  EXPECT_STREQ(footer.szStoreNumber, "0042");
  EXPECT_STREQ(footer.szSerial, "XABC1234567891654321");
  // Folds the three version parts 1, 2 and 3 into a single number, so swapped parts would show as
  // well.
  EXPECT_EQ(footer.cVersionMajor * 100 + footer.cVersionMinor * 10 + footer.cVersionRelease, 123);

  const std::vector<std::string> args = Args(Call(2));
  ASSERT_EQ(args.size(), 12u);
  EXPECT_EQ(args[1], "7");  // the CRZ, by the counter choice
  EXPECT_EQ(args[6], "8830");
  EXPECT_EQ(args[7], "3700");
  EXPECT_EQ(args[9], "\"MARIA\"");
  // The word assigns one letter to each digit, P for 0 up to Y for 9. The total 123 is padded with
  // zeros to eighteen digits, which gives fifteen P and then QRS.
  EXPECT_EQ(args[11], "\"PPPPPPPPPPPPPPPQRS\"");
  EXPECT_EQ(ValueArgs(Call(3)), ValueArgs(Call(2)));

  char szDate[kMfdDateTextSize];
  FormatDate(8830, szDate);
  char szCode[108];
  // The expected code is rebuilt from its base text. Generation 3 pads the CNPJ to 20 characters
  // and adds the COO and the date; the default generation does not pad and adds the start time,
  // 3600 seconds being 01:00:00. Both are then encoded in place.
  if (bGen3()) {
    std::snprintf(szCode, sizeof szCode, "%20.20s%06d%s", "12.345.678/0001-95", 41, szDate);
    BuildDocumentCode3(szCode, sizeof szCode, 0, "XABC1234567891654321", 0);
  } else {
    std::snprintf(szCode, sizeof szCode, "12.345.678/0001-95%06d%s01:00:00", 41, szDate);
    BuildDocumentCode(szCode, sizeof szCode, kMfdCodeAlphabet);
  }
  EXPECT_EQ(args[10], "\"" + std::string(szCode) + "\"");
}

// In generation 3 the kind decides which amount enters the code: the coupon total for 1 and 6, the
// voucher total for 2, none for 5. Kinds 3 and 0 send the base text as it is. The default code is
// the same for all six.
TEST_P(MfdHeaderTest, DocumentCodeByKind) {
  m_pParser->DocumentState().llCouponTotal = 1500;
  m_pParser->DocumentState().llVoucherTotal = 2500;
  m_pParser->DocumentState().bDaylight = 1;
  char szDate[kMfdDateTextSize];
  FormatDate(8830, szDate);
  char szBase[108];
  // No header is emitted in this test, so the COO stays at 40.
  std::snprintf(szBase, sizeof szBase, "%20.20s%06d%s", "12.345.678/0001-95", 40, szDate);
  const struct {
    int iKind;
    int64_t llAmount;
    int bNoAmount;
    bool bBaseKept;
  } kCases[] = {{1, 1500, 0, false}, {6, 1500, 0, false}, {2, 2500, 0, false},
                {5, 0, 1, false},    {3, 0, 0, true},     {0, 0, 0, true}};
  for (const auto& c : kCases) {
    m_pParser->EmitDocumentTrailer(c.iKind, 8830, 3600, 8830, 3700, 0);
    // The last call is the trailer's XML twin; argument 10 is the document code.
    const std::string sCode = Args(m_fanOut.Calls().back())[10];
    char szExpected[108];
    if (!bGen3()) {
      // Daylight saving time puts a V behind the time. Only the default generation's base has a
      // time, so the mark does not appear in the other one.
      std::snprintf(szExpected, sizeof szExpected, "12.345.678/0001-95%06d%s01:00:00V", 40, szDate);
      BuildDocumentCode(szExpected, sizeof szExpected, kMfdCodeAlphabet);
      // A fixed character pins the encoding down, because the rest of the expected text comes from
      // the same function that the parser's result is measured against.
      EXPECT_EQ(szExpected[34], '6');
    } else {
      std::memcpy(szExpected, szBase, sizeof szBase);
      if (!c.bBaseKept) {
        BuildDocumentCode3(szExpected, sizeof szExpected, c.llAmount, "XABC1234567891654321", c.bNoAmount);
      }
    }
    EXPECT_EQ(sCode, "\"" + std::string(szExpected) + "\"") << c.iKind;
  }
}

// Fills the texts beyond what the blocks can hold and checks where each one is cut. A copy that
// trusted the source's length or terminator would run over its slot.
TEST_P(MfdHeaderTest, OverLongTextsArriveCut) {
  const std::string sLong(200, 'W');
  stMfdCompanyTexts& company = m_pParser->CompanyTexts();
  for (auto& line : company.aszLine) SetSlot(line, sLong);
  SetSlot(company.szEcfNumber, sLong);
  SetSlot(company.aszFurther[0], sLong);
  SetSlot(company.szOperator, sLong);
  stMfdIdentification& ident = m_pParser->Identification();
  // The loop works on plain pointers, where sizeof would give the size of a pointer, so the slot's
  // length has to be named.
  for (char* sz : {ident.szModel, ident.szBrand, ident.szEcfType, ident.szSerial}) {
    std::memset(sz, 'M', kMfdIdentSlot);  // not even terminated
  }
  std::memset(ident.szCnpj, '1', sizeof ident.szCnpj);
  for (auto& line : m_pParser->DocumentState().aszConsumer) SetSlot(line, sLong);
  // Without the mark, generation 3 would send an empty consumer in the header and the cuts below
  // would not be tested there.
  m_pParser->DocumentState().bConsumerInHeader = 1;
  // The checking fan-out aborts on a text without its terminator in the slot.
  m_pParser->EmitDocumentHeader(1, 8830, 3600, "");
  m_pParser->EmitDocumentTrailer(1, 8830, 3600, 8830, 3700, 1);
  // The company line is wider in generation 3, 56 characters against 40. The remaining widths
  // checked here are the same for both.
  const size_t nCompany = bGen3() ? 56 : 40;
  const char* szLine = bGen3() ? m_fanOut.Block<stMirrorDocIdB>(0).szCompanyLine[3]
                               : m_fanOut.Block<stMirrorDocIdA>(0).szCompanyLine[3];
  EXPECT_EQ(std::string(szLine), std::string(nCompany, 'W'));
  const stMirrorConsumer& consumer = m_fanOut.Block<stMirrorConsumer>(1);
  EXPECT_EQ(std::strlen(consumer.szConsumerId), 20u);
  EXPECT_EQ(std::strlen(consumer.szConsumerName), 30u);
  EXPECT_EQ(std::strlen(consumer.szConsumerAddress), 40u);
  // The second address line holds one character less than the first, so the two cannot share one
  // length.
  EXPECT_EQ(std::strlen(consumer.szConsumerAddress2), 39u);
  const stMirrorFooterId& footer = m_fanOut.Block<stMirrorFooterId>(6);
  EXPECT_EQ(std::string(footer.szModel), std::string(31, 'M'));
  EXPECT_EQ(std::string(footer.szSerial), std::string(31, 'M'));
  EXPECT_EQ(std::string(footer.szEcfNumber), "WWWW");
  EXPECT_EQ(Args(Call(2))[9], "\"" + std::string(21, 'W') + "\"");
  EXPECT_EQ(std::strlen(m_fanOut.Block<stMirrorConsumer>(7).szConsumerAddress2), 39u);
}

// The code has eighteen places. A negative total has no digits to code and 1000000000000000000 has
// nineteen, so both give eighteen question marks.
TEST_P(MfdHeaderTest, GrandTotalThatCannotBeCoded) {
  for (int64_t llGt : {int64_t{-1}, int64_t{1000000000000000000}}) {
    m_pParser->Identification().llGrandTotal = llGt;
    m_pParser->EmitDocumentTrailer(0, 8830, 3600, 8830, 3700, 0);
    EXPECT_EQ(Args(m_fanOut.Calls().back())[11], "\"??????????????????\"");
  }
  m_pParser->Identification().llGrandTotal = 5;
  // The total of 5 could be coded, but a word of three letters has none for that digit. The whole
  // field turns to question marks, not just the digits without a letter.
  SetSlot(m_pParser->Identification().szGtWord, "ABC");
  m_pParser->EmitDocumentTrailer(0, 8830, 3600, 8830, 3700, 0);
  EXPECT_EQ(Args(m_fanOut.Calls().back())[11], "\"??????????????????\"");
}

// The fourth argument is the near-full flag. At the limit itself it is still 0, and one reduction
// later it is 1: 2940 and 2941 in the default generation, 3441 and 3442 in generation 3.
TEST_P(MfdHeaderTest, MemoryNoticeTurnsNearFullPastTheGenerationsLimit) {
  const int32_t iLimit = bGen3() ? 3441 : 2940;
  m_pParser->DocumentState().bMemoryNotice = 1;
  for (int32_t iCrz : {iLimit, iLimit + 1}) {
    m_pParser->SetCounter(E::kCrz, iCrz);
    m_pParser->EmitMemoryNotice();
  }
  const std::vector<std::string> expected = {
      "MirrorMemoryLow(8830, " + std::to_string(iLimit) + ", 8, 0, 1)",
      "XmlMemoryLow(8830, " + std::to_string(iLimit) + ", 8, 0, 1)",
      "MirrorMemoryLow(8830, " + std::to_string(iLimit + 1) + ", 8, 1, 1)",
      "XmlMemoryLow(8830, " + std::to_string(iLimit + 1) + ", 8, 1, 1)"};
  EXPECT_EQ(m_fanOut.Calls(), expected);
}

// Bool() supplies false and true, so each TEST_P above runs once per generation.
INSTANTIATE_TEST_SUITE_P(BothGenerations, MfdHeaderTest, ::testing::Bool());

}  // namespace
}  // namespace norvane::test
