// Day openings, interventions and generation 3 configuration events on builder dumps of both
// generations: the records each sends, in order, checked against the builder's ledger.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "support/report_totals_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Names = std::vector<std::string>;

// Cuts a recorded call at its first parenthesis, so "SuspendOutput()" gives "SuspendOutput". Text
// without a parenthesis comes back whole, because find then returns npos and substr takes
// everything.
std::string NameOf(const std::string& sCall) { return sCall.substr(0, sCall.find('(')); }

// Gives the digits-only date or time that the LX records carry. Only one of the two numbers is
// read, chosen by bTime, so callers pass 0 for the other: 28860 seconds give "080100".
std::string Compact(int iDay, int iSeconds, bool bTime) {
  char sz[16];
  if (bTime) {
    std::snprintf(sz, sizeof sz, "%02d%02d%02d", iSeconds / 3600, iSeconds / 60 % 60, iSeconds % 60);
  } else {
    int y, m, d;
    MfdCivilDate(iDay, y, m, d);
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", y, m, d);
  }
  return sz;
}

// The printer's state at a reading-type document of a fresh day, in the report builder's terms.
stReportScenario FreshDayScenario(const stMfdConfig& config, const stLedgerCounters& before, bool bGen3,
                                  const stReadingValues& values) {
  stReportScenario s;
  // The counters are those from before the day opening was added to the dump, so the scenario does
  // not count the opening itself.
  s.iCoo = before.iCoo;
  s.iCrz = before.iCrz;
  s.iCro = before.iCro;
  s.iGnf = before.iGnf;
  s.iCcf = before.iCcf;
  s.iGrg = before.iGrg;
  s.iCfd = before.iCfd;
  s.iNextCoo = 1;
  s.bIssqnDiscountAllowed = config.bIssDiscount;
  s.sIe = config.sIe;
  s.sIm = config.sIm;
  for (const auto& rate : config.rates) {
    // Lower-case letters sort after the upper-case ones, so a rate lettered 'a' or later becomes a
    // 'T' entry and an upper-case one an 'S' entry. The order of the configured rates is kept,
    // since the finished blocks are compared byte by byte.
    s.taxTable.push_back({rate.cLetter >= 'a' ? 'T' : 'S', rate.iRate, 0});
  }
  for (size_t i = 0; i < config.totalizers.size(); ++i) s.nonFiscal.push_back({config.totalizers[i]});
  for (size_t i = 0; i < config.reports.size(); ++i) s.reports.push_back({config.reports[i]});
  for (size_t i = 0; i < config.means.size(); ++i) {
    // The list of linked flags may be shorter than the list of means. The index is tested first,
    // so a mean without a flag counts as not linked and nothing is read past the end.
    s.payments.push_back({config.means[i], 0, 0, 0, i < config.meansLinked.size() && config.meansLinked[i]});
  }
  s.iCcdNotIssued = values.usNotIssued;
  s.iFiscalDocSeconds = static_cast<int32_t>(values.uEmitting);
  // The cap is 99:59:59 in seconds. The comparison comes before the narrowing cast, so a large
  // value is cut to 359999 and cannot turn negative: 400000 becomes 359999.
  s.iOperatingSeconds = values.uOperating > 359999 ? 359999 : static_cast<int32_t>(values.uOperating);
  s.iReductionsLeft = values.usReductionsLeft;
  s.sMfdSerial = config.sMfdSerial;
  (void)bGen3;
  return s;
}

// Writes a built dump into a fake environment, runs the reader of the chosen generation over it
// and keeps the calls that reach the recording fan-out. Tests call Run first and then query
// CallNames, Lines or the recorded blocks, which describe the latest run.
class MfdDayOpeningTest : public ::testing::Test {
 protected:
  // The folder has to exist before Run writes the dump into it. The members are already
  // constructed when this body runs, so m_env can be used here.
  MfdDayOpeningTest() { MakeFolders(m_env.Host("\\dumps")); }

  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump) {
    // A new recorder for each run keeps calls and block numbers of an earlier dump out of the
    // results. Several tests call Run in a loop and count from zero each time.
    m_fanOut = CRecordingMfdFanOut(CRecordingMfdFanOut::kCheck);
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    stMfdRunStatus status;
    // The two generations have separate reader classes with the same entry point. A dump must go
    // to the reader of the generation it was built for.
    if (eGen == eMfdGeneration::Default) {
      CMfdReader::iRun(&m_fanOut, "\\dumps\\mfd.bin", 1, &status);
    } else {
      CMfdReader3::iRun(&m_fanOut, "\\dumps\\mfd.bin", 1, &status);
    }
    return status;
  }
  // The calls up to the closing sequence, by name.
  Names CallNames() const {
    Names names;
    for (const std::string& sCall : m_fanOut.Calls()) {
      // The walk ends at the first such call and leaves it out, so tests can compare the list
      // exactly without spelling out the closing calls.
      if (NameOf(sCall) == "CtpSetEcfIdentification") break;
      names.push_back(NameOf(sCall));
    }
    return names;
  }
  // Returns the full text of the calls whose name matches exactly, in the order they were
  // recorded. The strings are copies, so they survive a later Run; an empty list means the record
  // was not sent.
  std::vector<std::string> Lines(const std::string& sName) const {
    std::vector<std::string> lines;
    for (const std::string& sCall : m_fanOut.Calls()) {
      if (NameOf(sCall) == sName) lines.push_back(sCall);
    }
    return lines;
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut{CRecordingMfdFanOut::kCheck};
};

// What one reading-type document sends after its configuration block.
Names ReadingRecords(bool bGen3, bool bDayOpening) {
  // The mirror records go out in pairs with their XML twins, and the order inside a pair is part
  // of what is checked.
  Names names = {"MirrorDocHeader", "XmlDocHeader", "MirrorReading",   "XmlReading",
                 "MirrorMemoryLow", "XmlMemoryLow", "MirrorDocFooter", "XmlDocFooter"};
  // The generations differ in order here: generation 3 sends the period record ahead of
  // CtpOtherDocument, the default one after it. Interventions send no period record at all.
  if (bDayOpening && bGen3) names.push_back("CtpTrackPeriod");
  names.push_back("CtpOtherDocument");
  if (bDayOpening && !bGen3) names.push_back("CtpTrackPeriod");
  names.push_back("PafOtherDocument");
  return names;
}

// The records that close a configuration block. Generation 3 repeats the company to the Sintegra
// side before SpedC400, while the default generation sends SpedC400 alone.
Names BlockEnd(bool bGen3) { return bGen3 ? Names{"SinSetCompany", "SpedC400"} : Names{"SpedC400"}; }

// Lets the expected sequence be put together piece by piece, also from a braced list. The two
// operands must be different vectors, because a vector may not insert a range of its own elements.
Names& operator+=(Names& a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs an opening, an entry, an exit and a second opening through both readers, with a
// configuration event added for generation 3. The call order is compared as a whole first; then
// the arguments of the four documents are matched to the ledger, and the first opening's block to
// a built report.
TEST_F(MfdDayOpeningTest, ReadingDocumentsOfBothGenerationsInOrder) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.sIm = "IM1";
    config.bIssDiscount = true;
    CMfdDumpBuilder b(eGen, config);
    if (bGen3) b.Gen3Header('4'); else b.FileHeader('M', 2, 'D');
    b.EcfIdentification({100, 100}).UserIdentification({100, 200});
    // Taken before DayOpening, which moves the builder's counters on. The report comparison
    // further down needs the state the printer had when the day began.
    const stLedgerCounters before = b.Counters();
    // The 400000 lies above the 359999 cap on purpose, so this dump also exercises the cut in the
    // operating time.
    const stReadingValues values{400000, 700, 3, 1999};
    b.DayOpening({101, 28800}, {101, 28860}, values);
    b.InterventionEntry({101, 30000}, {101, 30100});
    b.InterventionExit({101, 31000}, {101, 31100});
    if (bGen3) b.ConfigurationEvent();
    b.DayOpening({102, 28800}, {102, 46800});
    b.EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    Names expected = {"ResumeOutput"};
    expected += BlockEnd(bGen3);
    // These three follow the block of the first day opening alone. The second opening further down
    // expects none of them, which shows that they are sent once per run and not once per day.
    expected += {"SinSetCompany", "Sin10", "Sin11"};
    expected += ReadingRecords(bGen3, true);
    // The first pass is the entry and the second the exit. In the default generation only the exit
    // adds a SpedC400; in generation 3 both documents bring a full block end.
    for (int i = 0; i < 2; ++i) {
      if (bGen3) expected += BlockEnd(true);  // the default entry carries no block
      if (!bGen3 && i == 1) expected += BlockEnd(false);
      expected += ReadingRecords(bGen3, false);
    }
    if (bGen3) expected += BlockEnd(true);  // the configuration event
    // The second opening asks for output again, although nothing suspended it in between.
    expected += {"ResumeOutput"};
    expected += BlockEnd(bGen3);  // the company records went out once
    expected += ReadingRecords(bGen3, true);
    EXPECT_EQ(CallNames(), expected);

    // Each document as the ledger has it: its title, its COO, the LX line with its end.
    const std::vector<std::string> headers = Lines("MirrorDocHeader");
    const std::vector<std::string> readings = Lines("XmlReading");
    const std::vector<std::string> lx = Lines("CtpOtherDocument");
    const std::vector<std::string> paf = Lines("PafOtherDocument");
    // The titles are the last argument, hence the closing parenthesis in each pattern. The
    // recorder writes bytes outside ASCII as visible escapes, so \xC7\xC3 stands here as eight
    // characters of text. Day openings have an empty title.
    const char* kTitles[] = {"\"\")", "\"ENTRADA DE INTERVEN\\xC7\\xC3O\")", "\"SA\\xCD" "DA DE INTERVEN\\xC7\\xC3O\")",
                             "\"\")"};
    std::vector<const stLedgerDocument*> documents;
    for (const stLedgerDocument& d : b.Ledger().documents) {
      // Picks the reading-type documents out of the ledger by their range of kinds, so that index
      // i means the same document here and in the recorded lists.
      if (d.iKind >= kDocAbertura && d.iKind <= kDocSaidaIntervencao) documents.push_back(&d);
    }
    ASSERT_EQ(documents.size(), 4u);
    ASSERT_EQ(headers.size(), 4u);
    ASSERT_EQ(readings.size(), 4u);
    ASSERT_EQ(lx.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const stLedgerDocument& d = *documents[i];
      EXPECT_NE(headers[i].find(kTitles[i]), std::string::npos) << headers[i];
      EXPECT_NE(headers[i].find(", " + std::to_string(d.iStartDay) + ", " + std::to_string(d.iStartSeconds) + ", 0, "),
                std::string::npos)
          << headers[i];
      // The ledger's COO is followed by 8 in all four readings, openings and interventions alike,
      // and then by the number of the report block.
      EXPECT_NE(readings[i].find(", " + std::to_string(d.counters.iCoo) + ", 8, #"), std::string::npos) << readings[i];
      // The end stamp closes the LX record as date and then time. For the first opening, ending on
      // day 101 at 28860 seconds, the time part is "080100".
      const std::string sEnd = "\"LX\", \"" + Compact(d.iEndDay, 0, false) + "\", \"" + Compact(0, d.iEndSeconds, true) + "\"}";
      EXPECT_NE(lx[i].find(sEnd), std::string::npos) << lx[i];
      // The two calls differ in name and leading arguments, so the comparison starts at the brace,
      // from where both must carry the same record.
      EXPECT_EQ(lx[i].substr(lx[i].find('{')), paf[i].substr(paf[i].find('{')));
    }
    // The second day opening ends at 46,800 s: 13:00:00.
    EXPECT_NE(lx[3].find("\"130000\"}"), std::string::npos) << lx[3];
    const std::vector<std::string> track = Lines("CtpTrackPeriod");
    // Two openings and two interventions went in, so two period records mean that the
    // interventions added none.
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[0], "CtpTrackPeriod(101, \"" + Compact(101, 0, false) + "\", 1)");

    // The day opening's report: the builder's record for the ledger's state.
    const stReportScenario scenario = FreshDayScenario(config, before, bGen3, values);
    // The number after '#' is the key under which the recorder kept the block. stoul stops at the
    // first character that is not a digit, so the rest of the call does no harm.
    const size_t nBlock = std::stoul(readings[0].substr(readings[0].find('#') + 1));
    if (bGen3) {
      const stReportTotals3& actual = m_fanOut.Block<stReportTotals3>(nBlock);
      const stReportTotals3 expectedTotals = BuildReportTotals3(scenario);
      // Comparing raw memory covers the whole structure, including fields no line here names. A
      // field added on one side alone makes this fail.
      EXPECT_EQ(std::memcmp(&actual, &expectedTotals, sizeof actual), 0);
      EXPECT_EQ(actual.iOperatingSeconds, 359999);
    } else {
      const stReportTotals& actual = m_fanOut.Block<stReportTotals>(nBlock);
      stReportTotals expectedTotals = BuildReportTotals(scenario);
      expectedTotals.aiCounters[0] = 1;  // the layout digit, which the report builder leaves out
      EXPECT_EQ(std::memcmp(&actual, &expectedTotals, sizeof actual), 0);
      EXPECT_EQ(actual.iOperatingSeconds, 359999);
      EXPECT_EQ(actual.bIssqnShown, 1);
    }
  }
}

// The default generation writes an intervention entry in two forms, and the builder picks one from
// the start stamp. Both must yield the same kind of header, with the entry's own day and time.
TEST_F(MfdDayOpeningTest, DefaultEntryStampsAndEndFlags) {
  struct stCase {
    const char* szName;
    stMfdStamp start;
    int iTemplate;
  };
  // Template 30 carries its date; template 10 with flags 0x40 is the movement date plus 2.
  for (const stCase& c : {stCase{"template 30", {150, 3600, true}, 30}, stCase{"template 10", {102, 45000}, 10}}) {
    SCOPED_TRACE(c.szName);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.EcfIdentification({100, 100}).UserIdentification({100, 200});
    // Remembers where the entry will begin, so the bytes the builder chose can be looked at before
    // the dump is run.
    const uint64_t qwEntry = b.Size();
    b.InterventionEntry(c.start, {c.start.iDay, 46800}).EndKO();
    // Makes sure the dump really holds the form under test. Without this, a change in the builder
    // could leave one of the two forms untested while the test still passes.
    ASSERT_EQ(static_cast<uint8_t>(b.Data()[qwEntry]), c.iTemplate);
    if (c.iTemplate == 10) {
      // The movement date is 100 at this point, so day 102 is stored as an offset of 2, which is
      // 0x40; the afternoon adds 0x80. The start at 45000 seconds is 12:30:00, past noon.
      ASSERT_EQ(static_cast<uint8_t>(b.Data()[qwEntry + 2]), 0xC0);  // day offset 2, afternoon
    }
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> headers = Lines("MirrorDocHeader");
    ASSERT_EQ(headers.size(), 1u);
    // Searching backwards from position 0 is a prefix test. The first argument is the movement
    // date, so this also shows that the entry moved it from 100 to its own day.
    EXPECT_EQ(headers[0].rfind("MirrorDocHeader(" + std::to_string(c.start.iDay) + ", ", 0), 0u) << headers[0];
    EXPECT_NE(headers[0].find(", " + std::to_string(c.start.iDay) + ", " + std::to_string(c.start.iSeconds) + ", 0, "),
              std::string::npos)
        << headers[0];
    // The end: 3,600 s with the afternoon bit is 13:00:00.
    const std::vector<std::string> lx = Lines("CtpOtherDocument");
    ASSERT_EQ(lx.size(), 1u);
    EXPECT_NE(lx[0].find("\"" + Compact(c.start.iDay, 0, false) + "\", \"130000\"}"), std::string::npos) << lx[0];
    // The operator and the memory byte of the entry reach its footer.
    EXPECT_NE(Lines("MirrorDocFooter")[0].find("\"OPERADOR 1\""), std::string::npos);
  }
}

// A configuration event sends no reading of its own, yet it takes a COO. The exit that follows
// must count it, and must also be read correctly from its first byte, which works only if the
// event's end template was consumed.
TEST_F(MfdDayOpeningTest, ConfigurationEventAdvancesTheCooAndConsumesItsEnd) {
  // Both templates are accepted as the end of an event, so the same dump is run with each.
  for (uint16_t wEnd : {1924, 1150}) {
    SCOPED_TRACE(wEnd);
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header('4').EcfIdentification({100, 100}).UserIdentification({100, 200});
    b.DayOpening({101, 28800}, {101, 28860}).ConfigurationEvent(wEnd).InterventionExit({101, 40000}, {101, 40100});
    b.EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> readings = Lines("MirrorReading");
    ASSERT_EQ(readings.size(), 2u);
    // The exit's COO counts the event: the block's COO (the document before) plus the event's.
    const stLedgerDocument& exit = b.Ledger().documents.back();
    EXPECT_EQ(readings[1].rfind("MirrorReading(101, " + std::to_string(exit.counters.iCoo) + ", 8, #", 0), 0u)
        << readings[1];
  }
  // The event's own result is not kept: after an unknown sub-template the loop reads on.
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Gen3Header('4').EcfIdentification({100, 100}).UserIdentification({100, 200});
  // Builds an event by hand: its opening template, one known sub-template with a one-byte value,
  // then 1999, which the parser does not know. The day opening after it must still produce its
  // reading.
  b.Template(1923).Template(1897).Le(0, 1).Template(1999);
  b.DayOpening({101, 28800}, {101, 28860}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Lines("MirrorReading").size(), 1u);
}

// An unknown template inside a configuration block ends the run or not, depending on whether the
// document's handler passes the block's result on. Of the documents tried here, the generation 3
// entry alone lets the run go on.
TEST_F(MfdDayOpeningTest, UnknownSubTemplateStopsOnlyTheDocumentsWhoseResultIsKept) {
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    uint8_t bDocument;
    bool bStops;
  };
  // The default entry is absent from the table because it carries no configuration block that
  // could fail.
  for (const stCase& c : {stCase{"default day opening", eMfdGeneration::Default, 8, true},
                          stCase{"default exit", eMfdGeneration::Default, 11, true},
                          stCase{"gen3 day opening", eMfdGeneration::Gen3, 8, true},
                          stCase{"gen3 exit", eMfdGeneration::Gen3, 11, true},
                          stCase{"gen3 entry", eMfdGeneration::Gen3, 10, false}}) {
    SCOPED_TRACE(c.szName);
    const bool bGen3 = c.eGen == eMfdGeneration::Gen3;
    CMfdDumpBuilder b(c.eGen);
    b.EcfIdentification({100, 100}).UserIdentification({100, 200});
    b.Template(c.bDocument);
    // Generation 3 documents have one more byte between the template number and the start stamp.
    // Leaving it out would shift the fields behind it.
    if (bGen3) b.Le(0, 1);
    // Day in two bytes, seconds in four, then a known sub-template with its one-byte value. The
    // failure therefore happens inside the block, after it has begun to read normally.
    b.Le(101, 2).Le(28800, 4).Template(1725).Le(0, 1);
    // The status must point at the unknown template itself and not at the start of the document
    // that holds it.
    const uint64_t qwUnknown = b.Size();
    b.Template(1999);
    // A well-formed exit behind the broken document tells the outcomes apart: no reading if the
    // run stopped, exactly one if the loop went on.
    b.InterventionExit({101, 40000}, {101, 40100}).EndKO();
    const stMfdRunStatus status = Run(c.eGen, b.Data());
    if (c.bStops) {
      EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      EXPECT_EQ(status.llOffset, static_cast<int64_t>(qwUnknown));
      EXPECT_EQ(status.wTemplate, 1999);
      EXPECT_TRUE(Lines("MirrorReading").empty());
    } else {
      // Nothing of the entry goes out; the loop reads on from where its block stopped.
      EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(Lines("MirrorReading").size(), 1u);
      EXPECT_NE(Lines("MirrorDocHeader")[0].find("SA\\xCD"), std::string::npos);
    }
    // Sin10 goes out with a completed day opening, and no case has one: the openings are cut short
    // and the other documents are interventions.
    EXPECT_TRUE(Lines("Sin10").empty());
  }
}

// A cached day file starts with output suspended. The identifications come before the opening and
// leave no call, so the opening's ResumeOutput directly follows SuspendOutput.
TEST_F(MfdDayOpeningTest, CachedDayFileProducesNothingBeforeItsDayOpening) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "gen3");
    CMfdDumpBuilder b(eGen);
    if (eGen == eMfdGeneration::Default) b.FileHeader('S', 2, 'D'); else b.Gen3CacheHeader('4');
    b.EcfIdentification({100, 100}).UserIdentification({100, 200});
    b.DayOpening({101, 28800}, {101, 28860}).EndZeros().DayTrailer();
    Run(eGen, b.Data());
    // Guards the two index accesses below, which would read past the end of a shorter list.
    ASSERT_GE(m_fanOut.Calls().size(), 2u);
    EXPECT_EQ(m_fanOut.Calls()[0], "SuspendOutput()");
    EXPECT_EQ(m_fanOut.Calls()[1], "ResumeOutput()");
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Compares the date under which an exit is booked, the first argument of its reading, with the
// exit's own end date. The exit lies two days after the opening so that the two can be told apart.
TEST_F(MfdDayOpeningTest, InterventionsMoveTheMovementDateOnlyInTheDefaultGeneration) {
  // Generation 3 takes it from the block's 1949 (the day opening's day, as the builder writes it).
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
    b.InterventionExit({103, 40000}, {103, 40100}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> readings = Lines("XmlReading");
    ASSERT_EQ(readings.size(), 2u);
    // The default generation books the exit on day 103; generation 3 stays on day 101.
    EXPECT_EQ(readings[1].rfind(bGen3 ? "XmlReading(101, " : "XmlReading(103, ", 0), 0u) << readings[1];
    // The LX record takes the end date from the document itself, so it shows day 103 in both
    // generations, whatever the movement date is.
    EXPECT_NE(Lines("CtpOtherDocument")[1].find("\"" + Compact(103, 0, false) + "\""), std::string::npos);
  }
}

// A block without an end differs from a block with an unknown template: the status names the
// document's own offset and template 8, not a place inside the block.
TEST_F(MfdDayOpeningTest, BlockRunningToTheEndOfTheData) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "gen3");
    CMfdDumpBuilder b(eGen);
    b.EcfIdentification({100, 100}).UserIdentification({100, 200});
    const uint64_t nOpening = b.Size();
    b.Template(8);
    if (eGen == eMfdGeneration::Gen3) b.Le(0, 1);
    b.Le(101, 2).Le(28800, 4).ConfigurationBlock();  // and no end
    const stMfdRunStatus status = Run(eGen, b.Data());
    // The block reads past the end of the data: the day opening is a cut record, stopped at its
    // own template.
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(nOpening));
    EXPECT_EQ(status.wTemplate, 8);
    EXPECT_TRUE(Lines("MirrorReading").empty());
    // The closing calls still go out after a cut record, so the last one recorded is the payment
    // flush and the caller gets a finished sequence.
    EXPECT_EQ(m_fanOut.Calls().back(), "PafFlushPayments()");
  }
}

}  // namespace
}  // namespace norvane::test
