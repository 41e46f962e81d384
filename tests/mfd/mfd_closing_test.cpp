// The closing records of a detail-tape run (the ECF identification for the Ato COTEPE and
// PAF-ECF files, the taxpayer with the grand total) and the day-trailer check of a cached day file,
// of either of the segmented cache's forms.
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
namespace NORVANE_UNITY_ID {

// Checks how a detail-tape run ends, at two levels. CParserUnderTest opens the parser core without
// a reader around it, so a test can plant counters and identification fields by hand and call the
// trailer check or the two emitting methods directly. MfdClosingRunTest instead builds a dump with
// CMfdDumpBuilder, writes it into the fake environment and lets the generation's reader run over
// it. At both levels the output goes to a CRecordingMfdFanOut, which keeps calls as text; where
// the records matter, Line looks them up by name or the last call is compared.
class CParserUnderTest : public CMfdParserCore {
 public:
  CParserUnderTest(IMfdFanOut* pFanOut, bool bGen3)
      : CMfdParserCore(pFanOut, bGen3 ? MfdGeneration3() : MfdDefaultGeneration()) {
    // These tests call the core's methods with no iRun before them, so the code pages and loop
    // state are set here.
    iSetPages(kCodePagePrinter, kCodePageCaller);
    SetLoopDefaults();
  }
  using CMfdParserCore::m_bTableLayout;
};

// The opening parenthesis keeps a longer name that begins with sName from matching. The first
// match wins, so the recorder must hold no older call of that name. With no match the result is
// "", in which the callers' find gives npos and the expectation fails.
std::string Line(const CRecordingMfdFanOut& fanOut, const std::string& sName) {
  for (const std::string& sCall : fanOut.Calls()) {
    if (sCall.rfind(sName + "(", 0) == 0) return sCall;
  }
  return "";
}

// The parser's COO and grand total stay fixed while the trailer varies. Blanks before a number are
// accepted, but the markers must match exactly, and a letter, an inner blank, a sign or a number
// without digits fails the check.
TEST(MfdDayTrailerTest, TrailerFieldsAgainstTheParsersCooAndGrandTotal) {
  CRecordingMfdFanOut fanOut;
  CParserUnderTest parser(&fanOut, false);
  parser.SetCounter(eMfdCounter::kCoo, 123);
  parser.Identification().llGrandTotal = 987654321;
  // The offsets below follow this layout: GT at 0, the grand total's 18 characters at 2, COUNTERS
  // at 20 (2 + 18) and the COO's 6 characters at 28 (20 + 8).
  const Bytes right = MfdDayTrailer(987654321, 123, "777");
  struct stCase {
    const char* szName;
    Bytes trailer;
    bool bMatch;
  };
  // Overwrites as many bytes as it is given, so the trailer keeps its length and the later fields
  // their offsets: at 28, three blanks and 123 replace 000123. It edits a copy, which leaves the
  // matching trailer intact for the next case.
  auto with = [&](size_t nAt, std::string_view bytes) {
    Bytes b = right;
    b.replace(nAt, bytes.size(), bytes);
    return b;
  };
  const stCase kCases[] = {
      {"matching, COO 000123", right, true},
      {"COO with leading blanks", with(28, "   123"), true},
      {"grand total with leading blanks", with(2, "         987654321"), true},
      {"grand total one cent off", MfdDayTrailer(987654322, 123, "777"), false},
      {"another COO", MfdDayTrailer(987654321, 124, "777"), false},
      {"gt in lower case", with(0, "gt"), false},
      {"COUNTERS misspelt", with(20, "COUNTERZ"), false},
      {"a letter in the COO", with(28, "00012A"), false},
      {"a blank inside the COO", with(28, "00 123"), false},
      {"a blank COO", with(28, "      "), false},
      {"a sign in the grand total", with(2, "-00000000987654321"), false},
  };
  for (const stCase& c : kCases) {
    // The check receives a pointer and no length, so a trailer of the wrong size has to end the
    // test before the call.
    ASSERT_EQ(c.trailer.size(), static_cast<size_t>(CMfdParserCore::kDayTrailerSize));
    EXPECT_EQ(parser.bCheckDayTrailer(reinterpret_cast<const uint8_t*>(c.trailer.data())), c.bMatch) << c.szName;
  }
}

class MfdClosingRunTest : public ::testing::Test {
 protected:
  MfdClosingRunTest() { MakeFolders(m_env.Host("\\dumps")); }
  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump, int* piResult = nullptr) {
    // The tests call Run in loops; calls left over from an earlier run would be the ones Line
    // finds first.
    m_fanOut = CRecordingMfdFanOut(CRecordingMfdFanOut::kCheck);
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    stMfdRunStatus status;
    const int iResult = eGen == eMfdGeneration::Default ? CMfdReader::iRun(&m_fanOut, "\\dumps\\mfd.bin", 1, &status)
                                                        : CMfdReader3::iRun(&m_fanOut, "\\dumps\\mfd.bin", 1, &status);
    if (piResult) *piResult = iResult;
    return status;
  }
  CFakeEnv m_env;
  // Declared after m_env because it takes that object's address: members are built in order and
  // destroyed in reverse, so the environment outlives the scope.
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut{CRecordingMfdFanOut::kCheck};
};

TEST_F(MfdClosingRunTest, CachedDayFileCheckedAgainstItsTrailer) {
  struct stCase {
    const char* szName;
    // 0 zeros and the right trailer, 1 a wrong COO, 2 "KO" instead of the zeros, 3 a cut trailer,
    // 4 the bytes of sTrailer (for the COO 122 and the grand total 0 of the day)
    int iEnd;
    bool bMatch;
    Bytes sTrailer;
    // A trailer cut short would begin before the zero word, over the day's last bytes: no part
    // of the file there, so the run stops at that word.
    eMfdRunResult eRefusal = eMfdRunResult::kDayTrailerMismatch;
  };
  // Each spoilt trailer starts from the matching one and changes a single field, so that field
  // alone is the reason for the refusal.
  Bytes lowerGt = MfdDayTrailer(0, 122);
  lowerGt.replace(0, 2, "gt");
  Bytes letterCoo = MfdDayTrailer(0, 122);
  letterCoo.replace(28, 6, "00012X");
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    for (const stCase& c : {stCase{"matching", 0, true, ""}, stCase{"another COO", 1, false, ""},
                            stCase{"ended by KO", 2, false, ""},
                            stCase{"cut 100 bytes into its trailer", 3, false, "", eMfdRunResult::kUnreadableTemplate},
                            stCase{"COO 000122 written by hand", 4, true, MfdDayTrailer(0, 122)},
                            stCase{"grand total one cent off", 4, false, MfdDayTrailer(1, 122)},
                            stCase{"gt", 4, false, lowerGt}, stCase{"a letter in the COO", 4, false, letterCoo}}) {
      SCOPED_TRACE(std::string(c.szName) + (eGen == eMfdGeneration::Gen3 ? " gen3" : " default"));
      CMfdDumpBuilder b(eGen);
      if (eGen == eMfdGeneration::Default) b.FileHeader('S', 2, 'D'); else b.Gen3CacheHeader('4');
      stLedgerCounters counters;
      counters.iCoo = 121;
      counters.iCrz = 1;  // the reduction open: none made yet
      b.SetCounters(counters);
      b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
      // The hand-written trailers carry COO 122. If the documents did not bring the builder from
      // 121 to 122, the matching case would be refused and the others would be refused for a
      // different reason.
      ASSERT_EQ(b.Counters().iCoo, 122);
      if (c.iEnd == 2) b.EndKO(); else b.EndZeros();
      // Outside case 4 the builder writes the trailer itself; the argument is false for iEnd 1,
      // which asks for the wrong COO.
      if (c.iEnd == 4) b.Raw(c.sTrailer); else b.DayTrailer(c.iEnd != 1);
      Bytes dump = b.Data();
      // Takes off the whole trailer and gives back its first 100 bytes. Counting kDayTrailerSize
      // back from the new end then lands kDayTrailerSize - 100 bytes before the place where the
      // trailer really begins.
      if (c.iEnd == 3) dump.resize(dump.size() - CMfdParserCore::kDayTrailerSize + 100);
      int iResult = 0;
      const stMfdRunStatus status = Run(eGen, dump, &iResult);
      EXPECT_EQ(status.eResult, c.bMatch ? eMfdRunResult::kCompleted : c.eRefusal);
      EXPECT_EQ(iResult, c.bMatch ? 0 : 1);
      // The last call tells the outcome apart: an accepted day ends with the payments flushed, a
      // refused one with SetDeleteOnClose, whichever of the two refusals it was.
      EXPECT_EQ(m_fanOut.Calls().back(), c.bMatch ? "PafFlushPayments()" : "SetDeleteOnClose()");
    }
  }
}

// The segmented cache's later form is the printer's own generation 3 dump; closed, its day trailer
// follows the end pattern, its 404 zeros and two more. That trailer is checked as an "SF" file's:
// a COO or grand total the documents do not give refuses the day; bytes without the trailer's
// markers, or an EAD line behind it, are no trailer, and the run stops where the data end.
TEST_F(MfdClosingRunTest, LaterFormDayFileCheckedAgainstItsTrailer) {
  // The length is passed because the pattern contains NULs; without it the string would end after
  // its first two bytes. With the zeros the closing is 12 + 404 + 2 = 418 bytes.
  const Bytes kClosing = Bytes("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12) + Bytes(404 + 2, '\0');
  Bytes lowerGt = MfdDayTrailer(0, 122);
  lowerGt.replace(0, 2, "gt");
  // Three letters and 16 times 16 hexadecimal digits make 259 characters, placed behind a trailer
  // that would match on its own.
  Bytes ead = "EAD";
  for (int i = 0; i < 16; ++i) ead += "0123456789ABCDEF";
  const struct {
    const char* szName;
    Bytes sTail;  // behind the closing
    eMfdRunResult eResult;
  } kCases[] = {
      {"matching", MfdDayTrailer(0, 122), eMfdRunResult::kCompleted},
      {"another COO", MfdDayTrailer(0, 123), eMfdRunResult::kDayTrailerMismatch},
      {"grand total one cent off", MfdDayTrailer(1, 122), eMfdRunResult::kDayTrailerMismatch},
      {"gt", lowerGt, eMfdRunResult::kUnreadableTemplate},
      {"signed", MfdDayTrailer(0, 122) + ead, eMfdRunResult::kUnreadableTemplate},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header('2');
    stLedgerCounters counters;
    counters.iCoo = 121;
    counters.iCrz = 1;  // the reduction open: none made yet
    b.SetCounters(counters);
    b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
    ASSERT_EQ(b.Counters().iCoo, 122);
    const size_t nEnd = b.Size();
    int iResult = 0;
    const stMfdRunStatus status = Run(eMfdGeneration::Gen3, b.Data() + kClosing + c.sTail, &iResult);
    EXPECT_EQ(status.eResult, c.eResult);
    EXPECT_EQ(iResult, c.eResult == eMfdRunResult::kCompleted ? 0 : 1);
    if (c.eResult == eMfdRunResult::kUnreadableTemplate) {
      // The offset reported is the first byte of the closing, not the tail 418 bytes further on:
      // without an accepted trailer the closing does not count as read.
      EXPECT_EQ(status.llOffset, static_cast<int64_t>(nEnd));
    }
    if (c.eResult == eMfdRunResult::kDayTrailerMismatch) {
      EXPECT_EQ(m_fanOut.Calls().back(), "SetDeleteOnClose()");
    }
  }
}

TEST_F(MfdClosingRunTest, IdentificationRecordsOfTheLastIdentificationRead) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.sSerial = "KO000000000000000777";
    // The punctuation shows how the two numbers are treated: the records carry this one as 14 bare
    // digits, but the IE below exactly as given.
    config.sCnpj = "11.222.333/0001-81";
    config.sIe = "110.042.490.114";
    config.version = {1, 8, 3};
    config.usUserNumber = 9;
    config.company = {"PADARIA", "RUA A", "AV. S\xC3O JO\xC3O", "BAIRRO"};
    config.sEcfNumber = "004";
    // The records print this letter as its character code, 66.
    config.cAdditionalMf = 'B';
    CMfdDumpBuilder b(eGen, config);
    if (bGen3) b.Gen3Header('3'); else b.FileHeader('M', 2, 'D');
    // Days count from 1 January 2000, so 4000, 4001 and 4002 print as 20101214, 20101215 and
    // 20101216; the seconds 3661 and 7322 print as 010101 and 020202. Distinct values reveal which
    // document a record took its date from.
    b.EcfIdentification({4000, 3661}).UserIdentification({4001, 7322}).DayOpening({4002, 28800}, {4002, 28860});
    b.EndKO();
    if (bGen3) b.TextTables({}, {}, true);
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    // Generation 3 takes the installation of 1877 (the day opening's day) always; the default one
    // only for another version.
    const std::string sInstall = bGen3 ? "\"20101216\", \"000000\"" : "\"20101214\", \"010101\"";
    EXPECT_EQ(Line(m_fanOut, "CtpSetEcfIdentification"),
              "CtpSetEcfIdentification({\"KO000000000000000777\", 66, \"ECF-IF\", \"KORVA\", \"RQ-P59 KX\", "
              "\"010803\", " + sInstall + ", \"004\", \"11222333000181\", " + (bGen3 ? "\"RZ \"})" : "\"MFD\"})"));
    // Equal to the record above up to the CNPJ; the last field is the IE instead of the source.
    EXPECT_EQ(Line(m_fanOut, "PafSetEcfIdentification"),
              "PafSetEcfIdentification({\"KO000000000000000777\", 66, \"ECF-IF\", \"KORVA\", \"RQ-P59 KX\", "
              "\"010803\", " + sInstall + ", \"004\", \"11222333000181\", \"110.042.490.114\"})");
    // The address: lines 3 and 4 in Windows-1252, 120 characters in each generation's widths.
    const std::string sLine3 = "AV. S\\xC3O JO\\xC3O";  // as the recording prints it
    // Counted in bytes of the address, not of the recorded text: each \xC3 is one byte but prints
    // as four characters, so sLine3.size() is 18 and padding by it would come out six blanks
    // short.
    const size_t nLine3 = 12;
    const std::string sAddress = bGen3 ? sLine3 + std::string(56 - nLine3, ' ') + "BAIRRO" + std::string(50 + 8, ' ')
                                       : sLine3 + std::string(40 - nLine3, ' ') + "BAIRRO" + std::string(34 + 40, ' ');
    // The date and time are those of the user identification (4001, 7322), and the user number 9
    // is widened to six digits.
    EXPECT_EQ(Line(m_fanOut, "CtpSetTaxpayer"),
              "CtpSetTaxpayer({\"KO000000000000000777\", 66, \"RQ-P59 KX\", \"11222333000181\", \"110.042.490.114\", "
              "\"PADARIA\", \"" + sAddress + "\", \"20101215\", \"020202\", \"000009\", \"000000000000000000\", \"\"})");
  }
}

// The CNPJ is reduced to its digits and brought to 14 from the left, either by adding zeros or by
// dropping digits: 9912345678000195 loses its leading 99.
TEST(MfdClosingRecordsTest, CnpjDigitsUserNumberAndSource) {
  struct stCase {
    const char* szName;
    bool bGen3;
    bool bTableLayout;
    const char* szCnpj;
    const char* szUserNumber;  // default generation
    int32_t iUserNumber;       // generation 3
    const char* szCnpjDigits;
    const char* szCro;
    const char* szSource;
  };
  // With an empty szUserNumber the default generation falls back on the CRO counter, set to 7
  // below, hence 000007. Generation 3 prints iUserNumber although the same counter is set.
  const stCase kCases[] = {
      {"punctuated CNPJ", false, false, "12.345.678/0001-95", "000042", 0, "12345678000195", "000042", "MFD"},
      {"eleven digits", false, false, "12345678901", "", 0, "00012345678901", "000007", "MFD"},
      {"more than 14 digits keep the last", false, false, "9912345678000195", "", 0, "12345678000195", "000007",
       "MFD"},
      {"no digits", false, false, "ABC", "", 0, "00000000000000", "000007", "MFD"},
      {"generation 3", true, false, "12345678000195", "", 5, "12345678000195", "000005", "MFD"},
      {"generation 3, table layout 3", true, true, "12345678000195", "", 5, "12345678000195", "000005", "RZ "},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck);
    CParserUnderTest parser(&fanOut, c.bGen3);
    parser.m_bTableLayout = c.bTableLayout;
    SetSlot(parser.Identification().szCnpj, c.szCnpj);
    SetSlot(parser.Identification().szUserNumber, c.szUserNumber);
    parser.Identification().iUserNumber = c.iUserNumber;
    parser.SetCounter(eMfdCounter::kCro, 7);
    parser.EmitCotepeIdentification();
    parser.EmitOwnerAndGt();
    const std::string sIdent = Line(fanOut, "CtpSetEcfIdentification");
    // The closing brackets in the searched text tie the match to the end of the record, so the
    // CNPJ and the source must be its last two fields.
    EXPECT_NE(sIdent.find("\"" + std::string(c.szCnpjDigits) + "\", \"" + c.szSource + "\"})"), std::string::npos)
        << sIdent;
    const std::string sTaxpayer = Line(fanOut, "CtpSetTaxpayer");
    EXPECT_NE(sTaxpayer.find("\"" + std::string(c.szCnpjDigits) + "\""), std::string::npos) << sTaxpayer;
    EXPECT_NE(sTaxpayer.find("\"" + std::string(c.szCro) + "\", \"000000000000000000\", \"\"})"), std::string::npos)
        << sTaxpayer;
  }
}

TEST(MfdClosingRecordsTest, GrandTotalKeepsItsEighteenDigits) {
  CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck);
  CParserUnderTest parser(&fanOut, false);
  // INT64_MAX is 9223372036854775807, 19 digits; the field keeps the last 18, so the leading 9
  // drops out.
  for (const auto& [llTotal, szText] : {std::pair<int64_t, const char*>{999999999999999999, "999999999999999999"},
                                        std::pair<int64_t, const char*>{INT64_MAX, "223372036854775807"}}) {
    parser.Identification().llGrandTotal = llTotal;
    // Assigning in place keeps the address the parser was given and clears the first total's
    // record, which Line would otherwise return again.
    fanOut = CRecordingMfdFanOut(CRecordingMfdFanOut::kCheck);
    parser.EmitOwnerAndGt();
    EXPECT_NE(Line(fanOut, "CtpSetTaxpayer").find(std::string("\"") + szText + "\", \"\"})"), std::string::npos)
        << Line(fanOut, "CtpSetTaxpayer");
  }
}

}  // namespace
}  // namespace norvane::test
