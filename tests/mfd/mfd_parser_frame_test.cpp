// The frame of the detail-tape parsers on builder dumps: headers, end markers, the dispatch
// table, unreadable templates and the closing sequence, seen through the recording fan-out.
#include "mfd/mfd_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/report_totals.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;

// The closing sequence with its identification records named only (their fields are checked
// by the closing records' own tests).
const Calls kClosing = {"CtpSetEcfIdentification", "CtpSetTaxpayer", "CtpFlushCoupon()", "CtpFlushItems()",
                        "CtpFlushVoucher()", "CtpFlushVoucherItems()", "CtpFlushPayments()", "SpedC460(0, 1)",
                        "PafSetEcfIdentification", "PafFlushCoupon()", "PafFlushItems()", "PafFlushPayments()"};

// The calls, the records of the identification by their names.
Calls Named(const Calls& calls) {
  // Cuts a recorded call at its first "(" to get its name; a call recorded without one is its own
  // name. The three identification records lose their arguments, while the rest keep theirs, so
  // "SpedC460(0, 1)" is still compared with its numbers.
  Calls named;
  for (const std::string& sCall : calls) {
    const std::string sName = sCall.substr(0, sCall.find('('));
    const bool bRecord = sName == "CtpSetEcfIdentification" || sName == "CtpSetTaxpayer" ||
                         sName == "PafSetEcfIdentification";
    named.push_back(bRecord ? sName : sCall);
  }
  return named;
}

// Takes the first list by value, so a braced list or the result of another Then can be passed and
// the caller's own list is left as it was.
Calls Then(Calls first, const Calls& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// Runs the readers inside a fake environment with a fixed clock and a \dumps folder. Calls gather
// in m_fanOut and files stay in m_env for the whole test, so a test with several runs resets the
// recorder between them and deletes a report that must not be seen again.
class MfdParserFrameTest : public ::testing::Test {
 protected:
  MfdParserFrameTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  // Stores the dump under one fixed name, replacing the one before, and reads it with the reader
  // of its generation. The recorder is not cleared here: a second Run in a test adds its calls to
  // the first one's unless the test assigns a new recorder.
  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump, int* piResult = nullptr) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    stMfdRunStatus status;
    int iResult = eGen == eMfdGeneration::Default ? CMfdReader::iRun(&m_fanOut, "\\dumps\\mfd.bin", 1, &status)
                                                  : CMfdReader3::iRun(&m_fanOut, "\\dumps\\mfd.bin", 1, &status);
    if (piResult) *piResult = iResult;
    // The reader's plain result must agree with its detailed status: 0 for a completed run and 1
    // for every other outcome. Each test that goes through Run checks this along the way.
    EXPECT_EQ(iResult, status.eResult == eMfdRunResult::kCompleted ? 0 : 1);
    return status;
  }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  CFakeEnv m_env;
  // Declared after m_env because it takes its address: the environment must exist before the scope
  // opens and must still be there when the scope is destroyed, which happens in the reverse order.
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut;
};

// An empty file holds no end word: it is no whole dump, but the outputs still get their closing.
TEST_F(MfdParserFrameTest, EmptyFileSendsOnlyTheClosingSequence) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    m_fanOut = CRecordingMfdFanOut();
    stMfdRunStatus status = Run(eGen, "");
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    // Offset 0 is where the reading stopped, as nothing stands in front of it. The file did open,
    // which is why this is an unreadable template and not kNotOpened.
    EXPECT_EQ(status.llOffset, 0);
    EXPECT_EQ(Named(m_fanOut.Calls()), kClosing);
  }
}

// Unlike an empty file, a dump that cannot be opened sends nothing at all, not even the closing
// sequence, and leaves no report text.
TEST_F(MfdParserFrameTest, UnopenableDumpSendsNothing) {
  stMfdRunStatus status;
  // Calls the readers directly, since Run would first write the dump and so make it openable. One
  // generation gets a path with no file behind it, the other an empty path.
  EXPECT_EQ(CMfdReader::iRun(&m_fanOut, "\\dumps\\missing.bin", 1, &status), 1);
  EXPECT_EQ(status.eResult, eMfdRunResult::kNotOpened);
  EXPECT_EQ(CMfdReader3::iRun(&m_fanOut, "", 0, &status), 1);
  EXPECT_EQ(status.eResult, eMfdRunResult::kNotOpened);
  EXPECT_TRUE(m_fanOut.Calls().empty());
  EXPECT_EQ(Report(), "");
}

// Each header is followed at once by a template the reader cannot read, so the offset where the
// run stops is the offset where the header was taken to end.
TEST_F(MfdParserFrameTest, HeadersPutTheFirstTemplateWhereTheirRangeEnds) {
  struct stCase {
    char cPrefix;
    int iVersion;
    char cRange;
    int64_t llFirstTemplate;
  };
  // The range letter and the version set the length together. A 'C' range has its first COO at
  // offset 9: two COOs of six digits end at 9 + 6 + 6 = 21, two of seven digits at 9 + 7 + 7 = 23.
  // A 'D' range ends at 26.
  for (stCase c : {stCase{'M', 0, 'D', 26}, stCase{'M', 1, 'R', 16}, stCase{'M', 1, 'C', 21},
                   stCase{'M', 2, 'C', 23}, stCase{'S', 2, 'C', 23}, stCase{'M', 0, 'C', 21}}) {
    SCOPED_TRACE(std::string(1, c.cPrefix) + " " + std::to_string(c.iVersion) + " " + c.cRange);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader(c.cPrefix, c.iVersion, c.cRange, 1, 2).Template(28);  // 28 is never a document
    // Checks the builder against the table first: a template takes two bytes, so the header must
    // fill what lies before them. A wrong length in the builder then fails here and is not
    // mistaken for a parser error.
    ASSERT_EQ(b.Size(), static_cast<uint64_t>(c.llFirstTemplate) + 2);
    stMfdRunStatus status = Run(eMfdGeneration::Default, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, c.llFirstTemplate);
    EXPECT_EQ(status.wTemplate, 28);
  }
}

TEST_F(MfdParserFrameTest, HeaderlessStreamIsReadFromItsFirstByte) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.Template(28);
  stMfdRunStatus status = Run(eMfdGeneration::Default, b.Data());
  // With no header marker in front, the first two bytes are themselves looked up as a template, so
  // the run stops at offset 0 and skips nothing.
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 0);
}

TEST_F(MfdParserFrameTest, UnknownRangeLetterReadsOnAfterTheMarker) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('M', 2, 'X');  // "MFD002X": the next template is "D0" at offset 2
  stMfdRunStatus status = Run(eMfdGeneration::Default, b.Data());
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 2);
  // Templates are read low byte first: 'D' is 0x44 and '0' is 0x30, which gives 0x3044.
  EXPECT_EQ(status.wTemplate, 'D' | ('0' << 8));
}

// Each marker is tried twice on the same dump: with zeros behind it the run completes, and with a
// template behind those zeros it is refused. The closing sequence goes out both times.
TEST_F(MfdParserFrameTest, EndMarkersEndTheStreamAsCompleted) {
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    bool bKO;
  };
  for (stCase c : {stCase{"default KO", eMfdGeneration::Default, true},
                   stCase{"gen3 KO", eMfdGeneration::Gen3, true},
                   stCase{"gen3 erased", eMfdGeneration::Gen3, false}}) {
    SCOPED_TRACE(c.szName);
    m_fanOut = CRecordingMfdFanOut();
    CMfdDumpBuilder b(c.eGen);
    if (c.eGen == eMfdGeneration::Default) {
      b.FileHeader('M', 2, 'D');
    } else {
      b.Gen3Header('4');
    }
    // The marker's own offset is kept because a refused dump is reported there, at the marker, and
    // not at the template found 30 zero bytes further on.
    const uint64_t qwAt = b.Size();
    if (c.bKO) {
      b.EndKO();
    } else {
      b.EndErased();
    }
    b.Raw(Bytes(30, '\0'));  // never read: the stream ended before it
    EXPECT_EQ(Run(c.eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Named(m_fanOut.Calls()), kClosing);
    // A completed run writes no report text. This holds on the later passes just because the
    // report of the refused run is deleted at the end of each pass.
    EXPECT_EQ(Report(), "");
    // A template behind the marker is data the marker cut off.
    m_fanOut = CRecordingMfdFanOut();
    // Appends to the builder that already holds the header, the marker and the 30 zeros, so this
    // second dump differs from the first by its last two bytes alone.
    b.Template(28);
    const stMfdRunStatus status = Run(c.eGen, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(qwAt));
    EXPECT_EQ(Named(m_fanOut.Calls()), kClosing);
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
  }
}

TEST_F(MfdParserFrameTest, SfHeaderSuspendsTheOutputFirst) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  // Here the stream runs through to its day trailer, so the output is suspended at the header but
  // SetDeleteOnClose is not called. The second half of the test has no trailer and expects that
  // call after the closing sequence.
  b.FileHeader('S', 2, 'C').EndZeros().DayTrailer();
  EXPECT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Named(m_fanOut.Calls()), Then({"SuspendOutput()"}, kClosing));

  m_fanOut = CRecordingMfdFanOut();
  CMfdDumpBuilder g(eMfdGeneration::Gen3);
  g.Gen3CacheHeader('3').Template(28);  // templates start at 108
  stMfdRunStatus status = Run(eMfdGeneration::Gen3, g.Data());
  EXPECT_EQ(status.llOffset, 108);
  // The loop stopped short of any day trailer: the outputs go when they are closed.
  EXPECT_EQ(Named(m_fanOut.Calls()), Then(Then({"SuspendOutput()"}, kClosing), {"SetDeleteOnClose()"}));
}

TEST_F(MfdParserFrameTest, TemplatesOfTheOtherGenerationStopTheRunWithAReport) {
  struct stCase {
    eMfdGeneration eGen;
    uint16_t wTemplate;
  };
  // 28 has no row in either generation. The QV header, 1923 and 1902 have rows in generation 3
  // alone, and the MF header and 21 in the default one alone; each is therefore fed to the
  // generation that lacks it.
  for (stCase c : {stCase{eMfdGeneration::Default, 28}, stCase{eMfdGeneration::Default, kMfdTemplateQV},
                   stCase{eMfdGeneration::Default, 1923}, stCase{eMfdGeneration::Default, 1902},
                   stCase{eMfdGeneration::Default, 0xFFFF}, stCase{eMfdGeneration::Gen3, kMfdTemplateMF},
                   stCase{eMfdGeneration::Gen3, 21}}) {
    SCOPED_TRACE(c.wTemplate);
    m_fanOut = CRecordingMfdFanOut();
    CMfdDumpBuilder b(c.eGen);
    if (c.eGen == eMfdGeneration::Default) {
      b.FileHeader('M', 2, 'R');
    } else {
      b.Gen3Header('4');
    }
    const uint64_t qwAt = b.Size();
    // The 28 behind the tested template catches a reader that skips what it does not know: it
    // would stop two bytes later and fail the offset check, even in the case where the tested
    // template is 28 too.
    b.Template(c.wTemplate).Template(28).EndKO();
    stMfdRunStatus status = Run(c.eGen, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(qwAt));
    EXPECT_EQ(status.wTemplate, c.wTemplate);
    EXPECT_EQ(Named(m_fanOut.Calls()), kClosing);  // what was read still reaches the outputs
    char szTemplate[32];
    // The report shows the template as four upper-case hexadecimal digits and ends the line with
    // CR LF: 28 appears as 0x001C and 1923 as 0x0783.
    std::snprintf(szTemplate, sizeof szTemplate, "Template:0x%04X\r\n", c.wTemplate);
    EXPECT_NE(Report().find(szTemplate), std::string::npos);
  }
}

TEST_F(MfdParserFrameTest, Gen3HeaderReadsTheLayoutByte) {
  for (char cLayout : {'3', '4'}) {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header(cLayout).EndKO();
    // Layout '3' keeps its texts in tables behind the end word, so the dump needs them, here
    // without entries, to be whole. Layout '4' ends at the marker.
    if (cLayout == '3') b.TextTables({}, {}, true);
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
    // Uses the parser itself and not the reader, because the layout flag and bCarriesCoo are asked
    // of the parser after the run. Neither layout here is a range dump, type digit '2', so no COO
    // is carried.
    CMfdParser3 parser(&m_fanOut);
    EXPECT_EQ(parser.ParseFile("\\dumps\\mfd.bin", 0).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(parser.bTableLayout(), cLayout == '3');
    EXPECT_FALSE(parser.bCarriesCoo());
  }
}

TEST_F(MfdParserFrameTest, Gen3HeaderMetAgainFurtherOnNeverSendsTheReadingBack) {
  // A second "QV" right at 108: measured from the window's start its templates would begin at
  // 108 again, the same "QV", for ever; measured from where it was met they begin at 216.
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  // "QV" and 106 filler bytes make a second header of the full 108 bytes, so the template behind
  // it stands at 108 + 108 = 216.
  b.Gen3Header('4').Raw("QV").Raw(Bytes(106, '\x01')).Template(28);
  stMfdRunStatus status = Run(eMfdGeneration::Gen3, b.Data());
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 216);
  EXPECT_EQ(status.wTemplate, 28);
}

TEST_F(MfdParserFrameTest, ARunThatDidNotCompleteLeavesOneLogLine) {
  MakeFolders(m_env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  // Both pointers are to locals of this test. The library log must be detached again before they
  // go out of scope, or a later run would write through dangling pointers.
  SetLibraryLog(&log, &bMode);
  CMfdDumpBuilder good(eMfdGeneration::Default);
  good.FileHeader('M', 2, 'D').EndKO();
  Run(eMfdGeneration::Default, good.Data());
  CMfdDumpBuilder bad(eMfdGeneration::Default);
  bad.FileHeader('M', 2, 'D').Template(28);
  Run(eMfdGeneration::Default, bad.Data());
  // The third run fails by not opening, and on the other generation's reader, so both kinds of
  // failure and both readers are seen to log.
  CMfdReader3::iRun(&m_fanOut, "\\dumps\\missing.bin", 1);
  SetLibraryLog(nullptr, nullptr);
  const std::string sLog = ReadFileBytes(m_env.Host(log.DayFilePath()));
  // The numbers come from the dump: the 'D' header is 26 bytes long, 0x1A, and the template behind
  // it is 28, 0x1C. The log text is Latin-1, so the accented letters are given as single bytes.
  EXPECT_NE(sLog.find("\\dumps\\mfd.bin parou na posi\xE7\xE3o 0x0000001A, modelo 0x001C"), std::string::npos) << sLog;
  EXPECT_NE(sLog.find("\\dumps\\missing.bin n\xE3o aberto"), std::string::npos) << sLog;
  size_t nLines = 0;
  for (size_t n = sLog.find("MFD: "); n != std::string::npos; n = sLog.find("MFD: ", n + 1)) ++nLines;
  // Three runs and two lines: the completed first run must log nothing.
  EXPECT_EQ(nLines, 2u) << sLog;
}

TEST_F(MfdParserFrameTest, EachRunStartsFromTheDefaultsOfItsGeneration) {
  struct stCase {
    eMfdGeneration eGen;
    int iCrzSlot, iFirstCooSlot;
    const char *szMeans1, *szNonFiscal1, *szNonFiscal2, *szReport1;
  };
  // In generation 3 both slots stand one lower, as its counters block has no slot for the layout
  // digit that takes slot 0 in the default one. Generation 3 also starts with preset names, where
  // the default generation's are empty.
  for (stCase c : {stCase{eMfdGeneration::Default, 2, 32, "", "", "", ""},
                   stCase{eMfdGeneration::Gen3, 1, 31, "Dinheiro", "Sangria", "Fundo de Troco",
                          "Configura\xE7\xE3o"}}) {
    SCOPED_TRACE(c.eGen == eMfdGeneration::Default ? "default" : "gen3");
    CMfdDumpBuilder b(c.eGen);
    // The dump is the end marker alone, with no header or configuration in it, so what the parser
    // holds afterwards are its starting values.
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.EndKO().Data());
    std::unique_ptr<CMfdParserCore> pParser;
    if (c.eGen == eMfdGeneration::Default) {
      pParser = std::make_unique<CMfdParser>(&m_fanOut);
    } else {
      pParser = std::make_unique<CMfdParser3>(&m_fanOut);
    }
    // A second run over the same parser starts afresh too.
    for (int iRun = 0; iRun < 2; ++iRun) {
      ASSERT_EQ(pParser->ParseFile("\\dumps\\mfd.bin", 1).eResult, eMfdRunResult::kCompleted);
      for (int i = 0; i < kMfdCounterSlots; ++i) {
        // Walks the whole block, so a value left in a slot nobody thought of fails too: the CRZ
        // and the first COO start at 1, the other slots at 0.
        EXPECT_EQ(pParser->Counters().ai[i], i == c.iCrzSlot || i == c.iFirstCooSlot ? 1 : 0) << i;
      }
      EXPECT_EQ(pParser->iCounter(eMfdCounter::kCrz), 1);
      const stMfdCompanyTexts& company = pParser->Company();
      EXPECT_STREQ(company.aszLine[0], "RAZ\xC3O SOCIAL N\xC3O DEFINIDA");
      for (int i = 1; i < kMfdCompanyLines; ++i) EXPECT_STREQ(company.aszLine[i], "NAO DEFINIDO");
      EXPECT_STREQ(company.szEcfNumber, "001");
      EXPECT_STREQ(company.aszFurther[0], "");
      EXPECT_STREQ(company.szOperator, "");
      const stMfdNameTables& names = pParser->Names();
      EXPECT_STREQ(names.aPayment[0].szName, c.szMeans1);
      EXPECT_STREQ(names.aNonFiscal[0].szName, c.szNonFiscal1);
      EXPECT_STREQ(names.aNonFiscal[1].szName, c.szNonFiscal2);
      EXPECT_STREQ(names.aReport[0].szName, c.szReport1);
      EXPECT_STREQ(names.aPayment[1].szName, "");
      // Dirties the parser for the second pass. If ParseFile kept its state, that pass would find
      // COO 77 and CRZ 9 where it expects 0 and 1.
      pParser->SetCounter(eMfdCounter::kCoo, 77);
      pParser->SetCounter(eMfdCounter::kCrz, 9);
    }
  }
}

// The numbers the mirror's document headers carry, in order.
std::vector<int> HeaderNumbers(const Calls& calls) {
  // Picks the second argument of each recorded MirrorDocHeader call; atoi stops at the first
  // character after the digits. The calls must therefore be recorded with at least two arguments,
  // separated by a comma and a space.
  std::vector<int> numbers;
  for (const std::string& sCall : calls) {
    if (sCall.rfind("MirrorDocHeader(", 0) != 0) continue;
    const size_t nComma = sCall.find(", ");
    numbers.push_back(std::atoi(sCall.c_str() + nComma + 2));
  }
  return numbers;
}

TEST_F(MfdParserFrameTest, CooRangeHeaderNumbersAReadingThatBeginsMidDay) {
  // A day read by COO from its second coupon on: no configuration block before the Z, so only
  // the range's header can tell the first document's COO.
  CMfdDumpBuilder day(eMfdGeneration::Default);
  stLedgerCounters start;
  // The counter holds the last COO used, so the day opening gets 5000, the three coupons 5001 to
  // 5003 and the Z 5004.
  start.iCoo = 4999;
  start.iCrz = 7;
  day.SetCounters(start);
  const int d = 8800;
  day.DayOpening({d, 28800}, {d, 28801});
  const size_t nOpening = 0;
  size_t nMidDay = 0;
  for (int c = 0; c < 3; ++c) {
    // Notes the offset just before the second coupon is built. The day has no file header of its
    // own, so this offset can be used to cut its data directly.
    if (c == 1) nMidDay = day.Data().size();
    stMfdItem item;
    item.sTax = "Ta";
    item.llUnitPrice = 100 + c;
    item.sCode = "1";
    day.BeginCupom({d, 30000 + c * 100}).Item(item).Payment(1, 100 + c).EndCupom({d, 30050 + c * 100});
  }
  day.ReducaoZ({d, 70000}, {d, 70001});
  std::vector<int> all;
  for (const stLedgerDocument& doc : day.Ledger().documents) all.push_back(doc.counters.iCoo);
  ASSERT_EQ(all.size(), 5u);
  ASSERT_EQ(all.front(), 5000);
  // Drops the opening and the first coupon, which leaves 5002, 5003 and 5004: the numbers expected
  // when the header's first COO is 5002.
  const std::vector<int> fromMidDay(all.begin() + 2, all.end());

  struct stCase {
    const char* szName;
    int iVersion;
    std::string sFirst;  // the header's first COO, as its digits
    size_t nFrom;        // where the documents start in the day
    std::vector<int> expected;
  };
  const stCase kCases[] = {
      {"six digits", 0, "005002", nMidDay, fromMidDay},
      {"seven digits", 2, "0005002", nMidDay, fromMidDay},
      {"not digits: counted from the defaults", 0, "0050x2", nMidDay, {1, 2, 3}},
      // The day opening's configuration block holds the counters whatever the header says.
      {"configuration block after the header", 0, "000777", nOpening, all},
      {"COO 0 wraps to the first COO", 0, "000000", nMidDay, {1, 2, 3}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfdDumpBuilder head(eMfdGeneration::Default);
    // The builder writes a header of the right length for the version, and the COO digits are then
    // written over it at offset 9. This allows fields such as "0050x2"; the text must have the
    // version's width, six or seven digits, or it would run into the next field.
    head.FileHeader('M', c.iVersion, 'C', 0, 0);
    Bytes dump = head.Data();
    dump.replace(9, c.sFirst.size(), c.sFirst);
    dump += day.Data().substr(c.nFrom) + "KO";
    m_fanOut = CRecordingMfdFanOut();
    ASSERT_EQ(Run(eMfdGeneration::Default, dump).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(HeaderNumbers(m_fanOut.Calls()), c.expected);
  }
}

TEST_F(MfdParserFrameTest, Gen3RangeDumpHeaderNumbersAReadingThatBeginsMidDay) {
  // As in the default generation, but the printer's 108-byte header tells the range: a range dump
  // (type digit 2) with its first and last COO as seven digits.
  struct stDay {
    Bytes data;
    size_t nMidDay = 0;
    std::vector<int> coos;
  };
  // Builds the same day for each header type. Here the data begins with the 108-byte header, so
  // nMidDay counts those bytes as well.
  auto buildDay = [](char cType) {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header(cType);
    stLedgerCounters start;
    start.iCoo = 4999;
    start.iCrz = 7;
    b.SetCounters(start);
    const int d = 8800;
    b.DayOpening({d, 28800}, {d, 28801});
    stDay day;
    for (int c = 0; c < 3; ++c) {
      if (c == 1) day.nMidDay = b.Data().size();
      stMfdItem item;
      item.sTax = "Ta";
      item.llUnitPrice = 100 + c;
      item.sCode = "1";
      b.BeginCupom({d, 30000 + c * 100}).Item(item).Payment(1, 100 + c).EndCupom({d, 30050 + c * 100});
    }
    b.ReducaoZ({d, 70000}, {d, 70001});
    day.data = b.Data();
    for (const stLedgerDocument& doc : b.Ledger().documents) day.coos.push_back(doc.counters.iCoo);
    return day;
  };
  // The day opening, the configuration event before the first sale (which prints no header),
  // three coupons and the Z.
  const std::vector<int> ledger = {5000, 5001, 5002, 5003, 5004, 5005};
  // 5001 is missing because the configuration event uses up a COO without printing a document
  // header. The second coupon is therefore 5004 - 1 = 5003, one higher than in the default
  // generation's day.
  const std::vector<int> all = {5000, 5002, 5003, 5004, 5005};
  const std::vector<int> fromMidDay = {5003, 5004, 5005};

  struct stCase {
    const char* szName;
    char cType;
    std::string sFirst, sLast;  // the header's COO fields, as their bytes
    bool bMidDay;               // the documents start at the second coupon, else at the day opening
    std::vector<int> expected;
    // The documents stop short of the header's last COO: the dump is refused as short of its
    // range, its documents numbered as read. Documents past it lose nothing.
    bool bShortOfRange = false;
  };
  // 1005003 modulo 1000000 is 5003. Across the wrap, 999999 is followed by 1 and not by 0. With a
  // last COO of 5006 the documents end at 5005, so the dump is refused although its documents are
  // numbered correctly.
  const stCase kCases[] = {
      {"range dump", '2', "0005003", "0005005", true, fromMidDay},
      {"a first COO of seven digits wraps at the COO's modulus", '2', "1005003", "1005005", true, fromMidDay},
      {"a range of one COO, the documents past it", '2', "0005003", "0005003", true, fromMidDay},
      {"the last COO beyond the documents", '2', "0005003", "0005006", true, fromMidDay, true},
      // Counted from the defaults, as before, until the Z's own counters set them again.
      {"whole dump: its header numbers nothing", '4', "0005003", "0005005", true, {1, 2, 5005}},
      {"first COO not digits", '2', "00050x3", "0005005", true, {1, 2, 5005}},
      {"last COO not digits", '2', "0005003", "000500 ", true, {1, 2, 5005}},
      {"first COO above the last: a range across the wrap", '2', "0999999", "0000002", true, {999999, 1, 5005}},
      {"COO 0 wraps to the first COO", '2', "0000000", "0000000", true, {1, 2, 5005}},
      // The day opening's configuration block holds the counters whatever the header says.
      {"configuration block after the header, the documents past its range", '2', "0000777", "0000999", false, all},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const stDay day = buildDay(c.cType);
    // The expected numbers rest on these COOs, so a change in how the builder counts stops the
    // test here, before the parser is judged by them.
    ASSERT_EQ(day.coos, ledger);
    Bytes dump = day.data.substr(0, 108);
    // The first COO takes bytes 69 to 75 and the last one bytes 76 to 82. Both texts must be seven
    // bytes long to keep the header at 108.
    dump.replace(69, 7, c.sFirst);
    dump.replace(76, 7, c.sLast);
    dump += day.data.substr(c.bMidDay ? day.nMidDay : 108) + "KO";
    m_fanOut = CRecordingMfdFanOut();
    ASSERT_EQ(Run(eMfdGeneration::Gen3, dump).eResult,
              c.bShortOfRange ? eMfdRunResult::kRangeNotReached : eMfdRunResult::kCompleted);
    EXPECT_EQ(HeaderNumbers(m_fanOut.Calls()), c.expected);
  }
}

TEST(MfdGenerationDataTest, CounterPositionsAreThoseTheMirrorAndTheReportsRead) {
  // The header hands the block to the mirror as its counters block, and the reports copy it
  // into their totals record: each counter must stand where those read it.
  struct stRow {
    eMfdCounter eCounter;
    int iDefault, iGen3;
  };
  // One row for each counter, with its slot in either generation; -1 marks a counter the
  // generation keeps no slot for, as generation 3 does for the layout digit and the report CER.
  const stRow kRows[] = {
      {eMfdCounter::kLayoutDigit, 0, -1},
      {eMfdCounter::kCoo, kTotalsCooA, kTotalsCooBC},
      {eMfdCounter::kCrz, kTotalsCrzA, kTotalsCrzBC},
      {eMfdCounter::kCro, kTotalsCroA, kTotalsCroBC},
      {eMfdCounter::kGnf, kTotalsGnfA, kTotalsGnfBC},
      {eMfdCounter::kCdc, kTotalsCdcA, kTotalsCdcBC},
      {eMfdCounter::kNcn, kTotalsNfcA, kTotalsNfcBC},
      {eMfdCounter::kGrg, kTotalsGrgA, kTotalsGrgBC},
      {eMfdCounter::kCcf, kTotalsCcfA, kTotalsCcfBC},
      {eMfdCounter::kCfc, kTotalsCfcA, kTotalsCfcBC},
      {eMfdCounter::kCfd, kTotalsCfdA, kTotalsCfdBC},
      {eMfdCounter::kCurrentCer, kTotalsCerA, kTotalsCerBC},
      {eMfdCounter::kReportCer, kTotalsReportCerA, -1},
      {eMfdCounter::kFirstCoo, kTotalsNextCooA, kTotalsNextCooBC},
      {eMfdCounter::kLastDocumentCoo, kTotalsLastFiscalCooA, kTotalsLastFiscalCooBC},
  };
  const stMfdCounterLayout& a = MfdDefaultGeneration().data.counters;
  const stMfdCounterLayout& b = MfdGeneration3().data.counters;
  EXPECT_EQ(a.iSlots, 34);
  EXPECT_EQ(b.iSlots, 33);
  // A counter added to the enumeration without a row here fails at once, so its position cannot go
  // unchecked.
  ASSERT_EQ(std::size(kRows), static_cast<size_t>(eMfdCounter::kCount));
  for (const stRow& row : kRows) {
    EXPECT_EQ(a.aiPosition[static_cast<int>(row.eCounter)], row.iDefault) << static_cast<int>(row.eCounter);
    EXPECT_EQ(b.aiPosition[static_cast<int>(row.eCounter)], row.iGen3) << static_cast<int>(row.eCounter);
  }
  // In the default generation kReportCer is the first slot of a run of kMfdReportCers, and the
  // first COO must follow right behind that run. A change to the run's length has to move the
  // later counters with it.
  EXPECT_EQ(a.aiPosition[static_cast<int>(eMfdCounter::kReportCer)] + kMfdReportCers,
            a.aiPosition[static_cast<int>(eMfdCounter::kFirstCoo)]);
  EXPECT_EQ(MfdDefaultGeneration().data.iItemTable, 1000);
  EXPECT_EQ(MfdGeneration3().data.iItemTable, 1001);
}

TEST(MfdDispatchTableTest, RowsOfEachGeneration) {
  struct stRow {
    int iTemplate;
    eMfdAction eAction;
    int iDocument;
    bool bKeep;
  };
  using A = eMfdAction;
  // Templates 21 to 30 lead to the same document as the number 20 lower, so 21 is handled as 1 and
  // 30 as 10. There is no 28, although document 8 exists. Generation 3 has none of this second
  // series.
  const std::vector<stRow> defaultRows = {
      {1, A::kDocument, 1, true},    {2, A::kDocument, 2, true},    {3, A::kDocument, 3, true},
      {4, A::kDocument, 4, false},   {5, A::kDocument, 5, true},    {6, A::kDocument, 6, true},
      {7, A::kDocument, 7, true},    {8, A::kDocument, 8, true},    {9, A::kDocument, 9, true},
      {10, A::kDocument, 10, false}, {11, A::kDocument, 11, true},  {12, A::kDocument, 12, false},
      {13, A::kDocument, 13, false}, {21, A::kDocument, 1, true},   {22, A::kDocument, 2, true},
      {23, A::kDocument, 3, true},   {24, A::kDocument, 4, false},  {25, A::kDocument, 5, true},
      {26, A::kDocument, 6, true},   {27, A::kDocument, 7, true},   {29, A::kDocument, 9, true},
      {30, A::kDocument, 10, false}, {kMfdTemplateMF, A::kHeaderMF, 0, true},
      {kMfdTemplateSF, A::kHeaderSF, 0, true}, {kMfdTemplateKO, A::kEndMarker, 0, true},
  };
  // A reduction or cancellation that does not end by its own end template stops the run; a
  // generation 3 reduction also when its configuration block fails.
  const std::vector<stRow> gen3Rows = {
      {1, A::kDocument, 1, true},    {2, A::kDocument, 2, true},    {3, A::kDocument, 3, true},
      {4, A::kDocument, 4, false},   {5, A::kDocument, 5, true},    {6, A::kDocument, 6, true},
      {7, A::kDocument, 7, true},    {8, A::kDocument, 8, true},    {9, A::kDocument, 9, true},
      {10, A::kDocument, 10, false}, {11, A::kDocument, 11, true},  {12, A::kDocument, 12, false},
      {13, A::kDocument, 13, false}, {1902, A::kEvent, 0, false},   {1903, A::kEvent, 0, false},
      {1904, A::kEvent, 0, false},   {1923, A::kConfigEvent, 0, false},
      {kMfdTemplateSF, A::kHeaderSF, 0, true}, {kMfdTemplateQV, A::kHeaderQV, 0, true},
      {kMfdTemplateKO, A::kEndMarker, 0, true}, {kMfdTemplateErased, A::kErased, 0, true},
  };
  struct stGen {
    // Held by reference: the generations and the two row lists must outlive the loop, as they do
    // here.
    const stMfdGeneration& generation;
    const std::vector<stRow>& rows;
  };
  for (stGen g : {stGen{MfdDefaultGeneration(), defaultRows}, stGen{MfdGeneration3(), gen3Rows}}) {
    SCOPED_TRACE(g.generation.szName);
    // The count is compared before the rows are looked up one by one. Together the two checks also
    // catch a row too many in the generation's table, which the lookups alone would miss.
    ASSERT_EQ(g.generation.iRows, static_cast<int>(g.rows.size()));
    for (const stRow& row : g.rows) {
      const stMfdDispatchRow* pRow = MfdFindRow(g.generation, row.iTemplate);
      // Asserted and not just expected, since the row is read through this pointer right below.
      ASSERT_NE(pRow, nullptr) << row.iTemplate;
      EXPECT_EQ(pRow->eAction, row.eAction) << row.iTemplate;
      EXPECT_EQ(pRow->iDocument, row.iDocument) << row.iTemplate;
      EXPECT_EQ(pRow->bKeepResult, row.bKeep) << row.iTemplate;
    }
  }
  // A template without a row gives a null pointer. The frame tests above rely on this for 28,
  // which they use to make a run stop at a known place.
  EXPECT_EQ(MfdFindRow(MfdDefaultGeneration(), 28), nullptr);
  EXPECT_EQ(MfdFindRow(MfdGeneration3(), 21), nullptr);
}

}  // namespace
}  // namespace norvane::test
