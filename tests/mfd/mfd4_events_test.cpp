// The generation 4 intervention reports, events and blocking notice through the recording
// fan-out: the calls in order, the document frame's blocks, the report totals, the coded grand
// total, the range numbers by COO and by CRZ; and the report totals built from the parser's state.
#include <cstring>
#include <limits>

#include "mfd4_fixture.h"
#include "mirror/mirror_blocks.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

Bytes DocumentValue() {
  Bytes value;
  for (int i = 0; i < 32; ++i) value += static_cast<char>(i);
  return value;
}

// A block with counters (COO 20 stored as 19, CRZ 5 as 6), the grand total 123,456, the
// separated text, the document value and the movement day 9000.
Bytes ReportBlock(int64_t llGrandTotal = 123456) {
  return Counters({.iCoo = 20, .iCrz = 5, .iCro = 1}) + Le16(1861) + Le16(0) +
         Le(static_cast<uint64_t>(llGrandTotal), 8) + Le16(1951) + Text("TEXTO SEPARADO") + Le16(1956) +
         DocumentValue() + Le16(1949) + Le16(9000) + Le(0, 4);
}

Bytes Identification(const char* szCodingWord = "ABCDEFGHIJ") {
  return EcfIdentification("01.00.02", 'X', "SERIE123", "MODELO", "MARCA", "ECF-IF", 1, 2, 3, 8036, 3661) +
         UserIdentification(8037, 7322, "123", "IE 9", "IM 8", szCodingWord);
}

const Calls kReportCalls = {"SpedC400",       "MirrorDocHeader",  "XmlDocHeader",     "MirrorReading",
                            "XmlReading",     "MirrorMemoryLow",  "XmlMemoryLow",     "MirrorSeparatedTextC",
                            "MirrorDocFooter", "XmlDocFooter",    "CtpOtherDocument", "PafOtherDocument"};
const Calls kClosingCalls = {"CtpSetEcfIdentification", "CtpSetTaxpayer",  "CtpFlushCouponExt", "CtpFlushItems",
                             "CtpFlushVoucher",         "CtpFlushVoucherItems", "CtpFlushPayments", "SpedC460",
                             "PafSetEcfIdentification", "PafFlushCoupon",  "PafFlushItems",     "PafFlushPayments"};

class Mfd4EventsTest : public Mfd4Fixture {};

TEST_F(Mfd4EventsTest, AScenarioSendsEachRecordInOrderWithItsRangeNumber) {
  const Bytes dump = Header() + Identification() + Intervention(10, ReportBlock()) + Intervention(11, ReportBlock()) +
                     Le16(1902) + Le16(9001) + Le(100, 4) + '\0' + Le16(1904) + '\x01' + "KO";
  Calls expected;
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), kReportCalls.begin(), kReportCalls.end());
  expected.insert(expected.end(), {"MirrorPowerFail", "XmlPowerFail", "MirrorRecovery", "XmlRecovery"});
  expected.insert(expected.end(), kClosingCalls.begin(), kClosingCalls.end());

  struct stCase {
    int iFlag;
    const char* szNumber;  // the range number of every record
  };
  for (stCase c : {stCase{1, "20"}, stCase{0, "6"}}) {
    SCOPED_TRACE(c.iFlag);
    ASSERT_EQ(Run(dump, c.iFlag).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Names(AllCalls()), expected);
    const std::string sAt = std::string("(9000, ") + c.szNumber + ", ";
    for (const char* szName : {"MirrorDocHeader", "MirrorReading", "MirrorMemoryLow", "MirrorSeparatedTextC",
                               "MirrorDocFooter", "MirrorPowerFail", "MirrorRecovery"}) {
      for (const std::string& sCall : CallsOf(szName)) EXPECT_EQ(sCall.find(sAt), std::strlen(szName)) << sCall;
    }
    // The E16 and R06 carry the CRZ whatever the flag; the events between documents bit 0.
    EXPECT_EQ(CallsOf("CtpOtherDocument")[1],
              "CtpOtherDocument(9000, 6, {\"SERIE123\", 0, \"MODELO\", 20, 0, 0, 0, 0, \"LX\", \"20240823\", "
              "\"010000\"})");
    EXPECT_EQ(CallsOf("PafOtherDocument")[0].substr(0, 24), "PafOtherDocument(9000, 6");
    EXPECT_EQ(CallsOf("MirrorPowerFail"), Calls{"MirrorPowerFail" + sAt + "0, 9001, 100)"});
    EXPECT_EQ(CallsOf("MirrorRecovery"), Calls{"MirrorRecovery" + sAt + "0, 0)"});
    EXPECT_EQ(CallsOf("MirrorSeparatedTextC")[0], "MirrorSeparatedTextC" + sAt + "8, \"TEXTO SEPARADO\")");
  }
}

TEST_F(Mfd4EventsTest, TheInterventionReportFramesAReadingWithItsClosingFields) {
  stClosing closing;
  closing.iOperating = 400000;
  closing.iIssuing = 61;
  closing.iCcd = 2;
  closing.iReductions = 1500;
  closing.iMemory = 4321;
  closing.bEndFlags = 0x02;
  ASSERT_EQ(Run(Header() + Identification() + Intervention(11, ReportBlock(), 0x40, 9000, 1800, closing) + "KO", 1)
                .eResult,
            eMfdRunResult::kCompleted);

  const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
  EXPECT_EQ(sHeader.substr(sHeader.find("9000, 1800")), "9000, 1800, 0, \"SA\\xCDDA DE INTERVEN\\xC7\\xC3O\")");
  const auto& id = m_fanOut->Block<stMirrorDocIdC>(BlockAt(sHeader, 0));
  EXPECT_STREQ(id.szCompanyLine[0], "RAZ\xC3O SOCIAL N\xC3O DEFINIDA");
  EXPECT_STREQ(id.szCnpj, "123");
  EXPECT_STREQ(id.szIm, "IM 8");
  EXPECT_STREQ(id.szEcfNumber, "001");
  EXPECT_EQ(id.iFirstCoo, 1);
  EXPECT_EQ(id.iLastCoo, 999999);
  // A reading with bit 0x40 and no document option prints the bare registration labels.
  EXPECT_EQ(m_fanOut->Block<stMirrorConsumerC>(BlockAt(sHeader, 1)).bBareIdLabels, 1);
  const auto& counters = m_fanOut->Block<stMirrorCountersBC>(BlockAt(sHeader, 2));
  EXPECT_EQ(counters.iCoo, 20);
  EXPECT_EQ(counters.iCrz, 6);

  const auto& totals = m_fanOut->Block<stReportTotals4>(BlockAt(CallsOf("MirrorReading").at(0), 0));
  EXPECT_EQ(totals.aiCounters[kTotalsCrzBC], 5);  // the reduction being reported
  EXPECT_EQ(totals.aiCounters[kTotalsCooBC], 19);  // built before the header steps the COO
  EXPECT_EQ(totals.iOperatingSeconds, 359999);
  EXPECT_EQ(totals.iFiscalDocSeconds, 61);
  EXPECT_EQ(totals.iCcdNotIssued, 2);
  EXPECT_EQ(totals.iReductionsLeft, 1500);
  EXPECT_EQ(totals.iMfdRemaining, 4321);
  EXPECT_EQ(totals.llGrandTotal, 123456);
  EXPECT_EQ(totals.bIssqnShown, 1);
  EXPECT_EQ(totals.bIcmsShown, 1);

  // The footer: the end flags' bit 0x02, the document value and the coded grand total.
  const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
  EXPECT_EQ(sFooter.substr(sFooter.find("9001, 3600")),
            "9001, 3600, 1, \"\", \"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\", \"AAAAAAAAAAAABCDEFG\")");
  const auto& footer = m_fanOut->Block<stMirrorFooterId>(BlockAt(sFooter, 0));
  EXPECT_STREQ(footer.szModel, "MODELO");
  EXPECT_STREQ(footer.szBrand, "MARCA");
  EXPECT_STREQ(footer.szEcfType, "ECF-IF");
  EXPECT_STREQ(footer.szSerial, "SERIE123");
  EXPECT_EQ(footer.cVersionRelease, 3);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCroBC], 1);  // only an entry report steps the CRO
}

TEST_F(Mfd4EventsTest, TheHeaderCarriesTheRunsCooRangeOnly) {
  struct stCase {
    stRange range;
    int32_t iFirst, iLast;
  };
  for (stCase c : {stCase{{40, 90, 2}, 40, 90}, stCase{{3, 4, 1}, 1, 999999}, stCase{{8000, 9000, 0}, 1, 999999}}) {
    SCOPED_TRACE(c.range.iRangeKind);
    m_range = c.range;
    Run(Header() + Intervention(10, ReportBlock()) + "KO");
    const auto& id = m_fanOut->Block<stMirrorDocIdC>(BlockAt(CallsOf("MirrorDocHeader").at(0), 0));
    EXPECT_EQ(id.iFirstCoo, c.iFirst);
    EXPECT_EQ(id.iLastCoo, c.iLast);
  }
}

// The nth argument of a call line (n from 0), as printed.
std::string Arg(const std::string& sCall, int n) {
  size_t nAt = sCall.find('(') + 1;
  for (int i = 0; i < n; ++i) nAt = sCall.find(", ", nAt) + 2;
  return sCall.substr(nAt, sCall.find_first_of(",)", nAt) - nAt);
}

// The header steps the counters of its kind before it is sent, so the header, its counters block
// and the trailer carry the document's own COO, wrapped at its limit; the trailer steps nothing.
TEST_F(Mfd4EventsTest, TheDocumentHeaderStepsTheCountersItCarries) {
  struct stCase {
    const char* szName;
    int iKind, iFlag;
    int32_t iCoo, iCdc, iGnf, iCrz;
    int32_t iNumber, iCooAfter, iCdcAfter, iGnfAfter, iLastFiscalAfter;
  };
  const stCase kCases[] = {
      {"coupon at the last COO", 1, 1, 999999, 5, 7, 15, 1, 1, 5, 7, 1},
      {"voucher at the last CDC", 4, 1, 41, 9999, 7, 15, 42, 42, 1, 8, 30},
      {"voucher at the last COO", 4, 1, 999999, 9998, 7, 15, 1, 1, 9999, 8, 30},
      {"reading by CRZ at the last COO", 0, 0, 999999, 9999, 7, 15, 15, 1, 9999, 7, 30},
      {"reduction by CRZ", 5, 0, 999999, 9999, 7, 15, 14, 1, 9999, 7, 30},
      {"reduction by COO", 5, 1, 500, 9999, 7, 15, 501, 501, 9999, 7, 30},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(Header() + "KO", c.iFlag).eResult, eMfdRunResult::kCompleted);
    int32_t* ai = m_pParser->CounterBlock().ai;
    ai[kTotalsCooBC] = c.iCoo;
    ai[kTotalsCdcBC] = c.iCdc;
    ai[kTotalsGnfBC] = c.iGnf;
    ai[kTotalsCrzBC] = c.iCrz;
    ai[kTotalsLastFiscalCooBC] = 30;
    m_pParser->EmitDocumentHeader(c.iKind, 9000, 1800, "T", 0, 0);
    m_pParser->EmitDocumentTrailer(c.iKind, 9000, 1800, 9000, 1900, false, 0, false);

    const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
    EXPECT_EQ(Arg(sHeader, 1), std::to_string(c.iNumber));
    EXPECT_EQ(Arg(CallsOf("XmlDocHeader").at(0), 1), std::to_string(c.iNumber));
    EXPECT_EQ(Arg(CallsOf("MirrorDocFooter").at(0), 1), std::to_string(c.iNumber));
    const auto& counters = m_fanOut->Block<stMirrorCountersBC>(BlockAt(sHeader, 2));
    EXPECT_EQ(counters.iCoo, c.iCooAfter);
    EXPECT_EQ(counters.iCdc, c.iCdcAfter);
    EXPECT_EQ(counters.iGnf, c.iGnfAfter);
    EXPECT_EQ(counters.iCrz, c.iCrz);
    EXPECT_EQ(ai[kTotalsCooBC], c.iCooAfter);
    EXPECT_EQ(ai[kTotalsCdcBC], c.iCdcAfter);
    EXPECT_EQ(ai[kTotalsLastFiscalCooBC], c.iLastFiscalAfter);
  }
}

// A COO loaded from a report's counters is the stored value less one, kept in 0 to 999,999: a
// stored 0 is the last COO before the wrap, and the report's header wraps it to 1.
TEST_F(Mfd4EventsTest, AReportsHeaderWrapsTheCooItsCountersLoaded) {
  struct stCase {
    int iStored;
    int32_t iCarried;
  };
  for (stCase c : {stCase{0, 1}, stCase{1, 1}, stCase{999999, 999999}}) {
    SCOPED_TRACE(c.iStored);
    Run(Header() + Identification() + Intervention(10, Counters({.iCoo = c.iStored, .iCrz = 5})) + "KO");
    const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
    EXPECT_EQ(Arg(sHeader, 1), std::to_string(c.iCarried));
    EXPECT_EQ(m_fanOut->Block<stMirrorCountersBC>(BlockAt(sHeader, 2)).iCoo, c.iCarried);
  }
  // A counter past six digits is none a printer keeps: the block fails and gives nothing.
  const stMfdRunStatus status =
      Run(Header() + Identification() + Intervention(10, Counters({.iCoo = 1000001, .iCrz = 5})) + "KO");
  EXPECT_NE(status.eResult, eMfdRunResult::kCompleted);
  EXPECT_TRUE(CallsOf("MirrorDocHeader").empty());
}

TEST_F(Mfd4EventsTest, ADocumentsValueAsHexadecimalText) {
  CRecordingMfdFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  uint8_t abValue[22];
  for (int i = 0; i < 22; ++i) abValue[i] = static_cast<uint8_t>(i * 11 + 0x0A);
  EXPECT_EQ(parser.iStoreHexValue(abValue), 0);
  EXPECT_STREQ(parser.ValueHex(), "0A15202B36414C57626D78838E99A4AFBAC5D0DBE6F1");
  EXPECT_EQ(parser.iStoreHexValue(nullptr), 1);
  EXPECT_STREQ(parser.ValueHex(), "");
}

TEST_F(Mfd4EventsTest, TheEntryReportTitleAndCro) {
  // Right after a user identification the title is empty, and only there.
  Run(Header('3') + Identification() + Intervention(10, ReportBlock()) + Intervention(10, ReportBlock()) + "KO");
  const Calls headers = CallsOf("MirrorDocHeader");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_NE(headers[0].find(", \"\")"), std::string::npos);
  EXPECT_NE(headers[1].find("\"ENTRADA DE INTERVEN\\xC7\\xC3O\""), std::string::npos);
  // With text tables the entry steps the CRO the counters gave (1) before the next record.
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCroBC], 1);
  const auto& totals = m_fanOut->Block<stReportTotals4>(BlockAt(CallsOf("MirrorReading").at(0), 0));
  EXPECT_EQ(totals.aiCounters[kTotalsCroBC], 1);
  Run(Header('3') + Intervention(10, Le16(1901) + "\x01") + "KO");
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCroBC], 1);
}

TEST_F(Mfd4EventsTest, TheCodedGrandTotal) {
  struct stCase {
    const char* szName;
    Bytes identification;
    int64_t llGrandTotal;
    const char* szCoded;
  };
  const stCase kCases[] = {
      {"ten letters", Identification(), 123456, "AAAAAAAAAAAABCDEFG"},
      {"no user identification: no word, an empty text", Bytes(), 123456, ""},
      {"a short word: the digits it has no letter for end the text", Identification("AB"), 2, "AAAAAAAAAAAAAAAAA"},
      {"10^18 does not fit", Identification(), 1000000000000000000, "??????????????????"},
      {"the largest that fits", Identification(), 999999999999999999, "JJJJJJJJJJJJJJJJJJ"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    Run(Header() + c.identification + Intervention(10, ReportBlock(c.llGrandTotal)) + "KO");
    const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
    EXPECT_EQ(sFooter.substr(sFooter.rfind(", \"") + 2), std::string("\"") + c.szCoded + "\")");
  }
  // Beyond 64 bits the total is held at the limit; the E02 keeps its last 18 digits.
  Run(Header() + Identification() + Intervention(10, ReportBlock() + Le16(1861) + Le16(0xFFFF) + Le(~0ULL, 8)) + "KO");
  EXPECT_EQ(m_pParser->Accounts().llGrandTotal, std::numeric_limits<int64_t>::max());
  EXPECT_NE(CallsOf("CtpSetTaxpayer").at(0).find("\"223372036854775807\""), std::string::npos);
  const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
  EXPECT_NE(sFooter.find("\"??????????????????\""), std::string::npos);
}

TEST_F(Mfd4EventsTest, EventsReadTheirBodies) {
  struct stCase {
    const char* szName;
    Bytes body;
    Calls calls;
  };
  const stCase kCases[] = {
      {"power failure", Le16(1902) + Le16(9001) + Le(100, 4) + '\x05',
       {"MirrorPowerFail(0, 0, 0, 9001, 100)", "XmlPowerFail(0, 0, 0, 9001, 100)"}},
      {"power failure behind its template again", Le16(1902) + Le16(1902) + Le16(9002) + Le(200, 4) + '\x05',
       {"MirrorPowerFail(0, 0, 0, 9002, 200)", "XmlPowerFail(0, 0, 0, 9002, 200)"}},
      {"power failure behind 1 and its template", Le16(1902) + Le16(1) + Le16(1902) + Le16(9003) + Le(300, 4) + '\x05',
       {"MirrorPowerFail(0, 0, 0, 9003, 300)", "XmlPowerFail(0, 0, 0, 9003, 300)"}},
      {"hardware block", Le16(1903) + Le(11, 4) + Le(0x1234, 4) + "E0A1" + Le(7, 4),
       {"MirrorHardwareBlockC(0, 0, 0, 11, 4660, \"E0A1\", 7)", "XmlHardwareBlock(0, 0, 0, 11, 4660, \"E0A1\", 7)"}},
      {"recovery started", Le16(1904) + '\0', {"MirrorRecovery(0, 0, 0, 1)", "XmlRecovery(0, 0, 0, 1)"}},
      {"recovery finished", Le16(1904) + '\x03', {"MirrorRecovery(0, 0, 0, 0)", "XmlRecovery(0, 0, 0, 0)"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // A second record behind it shows the body was read to its end.
    ASSERT_EQ(Run(Header() + c.body + Le16(1904) + '\x01' + "KO").eResult, eMfdRunResult::kCompleted) << Report();
    Calls expected = c.calls;
    expected.insert(expected.end(), {"MirrorRecovery(0, 0, 0, 0)", "XmlRecovery(0, 0, 0, 0)"});
    EXPECT_EQ(Calls(AllCalls().begin(), AllCalls().end() - static_cast<long>(kClosingCalls.size())), expected);
  }
}

TEST_F(Mfd4EventsTest, ADayFileIsCheckedAgainstItsTrailer) {
  // "GT", 18 digits, "COUNTERS", 84 characters beginning with the COO, "DATETIME", 14 digits.
  auto trailer = [](const char* szGrandTotal, const char* szCoo) {
    return Bytes("GT") + szGrandTotal + "COUNTERS" + szCoo + Bytes(78, '0') + "DATETIME" + "20240823120000";
  };
  const Bytes day = Header('0', "SF") + Le16(1923) + Counters({.iCoo = 8}) + Le16(1861) + Le16(0) + Le(500, 8) +
                    Le16(1924);
  struct stCase {
    const char* szName;
    Bytes dump;
    eMfdRunResult eResult;
    bool bDeleted;
  };
  const stCase kCases[] = {
      {"matching", day + trailer("000000000000000500", "000008"), eMfdRunResult::kCompleted, false},
      {"another COO", day + trailer("000000000000000500", "000009"), eMfdRunResult::kDayTrailerMismatch, true},
      {"another grand total", day + trailer("000000000000000501", "000008"), eMfdRunResult::kDayTrailerMismatch,
       true},
      {"a trailer cut short", day + trailer("000000000000000500", "000008").substr(0, 100),
       eMfdRunResult::kDayTrailerMismatch, true},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Run(c.dump).eResult, c.eResult);
    EXPECT_EQ(AllCalls().front(), "SuspendOutput()");
    EXPECT_EQ(AllCalls().back() == "SetDeleteOnClose()", c.bDeleted);
    // The loop stops at the trailer as at an unknown template, which is reported.
    EXPECT_NE(Report().find("Template:0x5447"), std::string::npos);
  }
}

TEST_F(Mfd4EventsTest, TemplatesAtTheSlidePointAndTheReportOfOneAt32768) {
  // Three-byte recoveries behind a power failure of 9, 11 or 13 bytes (its three forms) put a
  // template at any offset.
  auto at = [](int64_t llOffset) {
    const Bytes kLeadIns[3] = {Bytes(), Le16(1) + Le16(1902), Le16(1902)};  // by (offset - 9) mod 3
    Bytes dump = Header() + Le16(1902) + kLeadIns[(llOffset - 108 - 9) % 3] + Le16(1) + Le(2, 4) + '\0';
    while (static_cast<int64_t>(dump.size()) < llOffset) dump += Le16(1904) + '\0';
    return dump;
  };
  struct stCase {
    int64_t llTemplate;
    int iLoads;
  };
  for (stCase c : {stCase{27647, 1}, stCase{27648, 1}, stCase{27649, 2}, stCase{27650, 2}, stCase{27651, 2}}) {
    SCOPED_TRACE(c.llTemplate);
    const Bytes dump = at(c.llTemplate);
    ASSERT_EQ(static_cast<int64_t>(dump.size()), c.llTemplate);
    // The data goes on past every window, so none of them is the last.
    const stMfdRunStatus status = Run(dump + Le16(0x1234) + Bytes(2 * CMfdCursor::kWindowSize, 'x'));
    EXPECT_EQ(status.llOffset, c.llTemplate);
    EXPECT_EQ(status.wTemplate, 0x1234);
    EXPECT_EQ(m_pParser->iWindowLoads(), c.iLoads);
  }

  // The report's stretch: the 56 bytes before the template (recoveries), the template, "KO" and
  // the zeros past the end of the data.
  const Bytes dump = at(32768);
  ASSERT_EQ(dump.size(), 32768u);
  const stMfdRunStatus status = Run(dump + Le16(0x1234) + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 32768);
  EXPECT_EQ(Report(),
            "Derail information\r\n"
            "Date/Time:Tue Mar  5 09:07:03 2024\r\n"
            "Address:0x00008000\r\n"
            "Template:0x1234\r\n"
            "Dump:\r\n"
            "0x00007FC8   07 00 70 07 00 70 07 00 70 07 00 70 07 00 70 07 \r\n"
            "0x00007FD8   00 70 07 00 70 07 00 70 07 00 70 07 00 70 07 00 \r\n"
            "0x00007FE8   70 07 00 70 07 00 70 07 00 70 07 00 70 07 00 70 \r\n"
            "0x00007FF8   07 00 70 07 00 70 07 00 34 12 4B 4F 00 00 00 00 \r\n"
            "0x00008008   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"
            "0x00008018   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"
            "0x00008028   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"
            "\r\n\r\n\r\n");
}

TEST_F(Mfd4EventsTest, ReportTotalsListTheTablesPacked) {
  CRecordingMfdFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  stMfd4Accounts& acc = parser.AccountBlock();
  std::strcpy(acc.aTax[0].szSymbol, "Ta");
  acc.aTax[0].iRate = 1800;
  acc.aTax[0].llDayTotal = 1000;
  std::strcpy(acc.aTax[1].szSymbol, "SB");
  acc.aTax[1].iRate = 500;
  acc.aTax[1].llDayTotal = 200;
  std::strcpy(acc.aTax[3].szSymbol, "Tc");  // behind an empty entry: not listed
  std::strcpy(acc.aNonFiscal[1].szName, "ENTRADA");
  acc.aNonFiscal[1].iKind = 1;
  acc.aNonFiscal[1].llAmount = 70;
  std::strcpy(acc.aNonFiscal[3].szName, "UM NOME LONGO DEMAIS");
  acc.aNonFiscal[3].iCount = 4;
  std::strcpy(acc.aPayment[2].szName, "CARTAO");
  acc.aPayment[2].bLinked = 1;
  acc.aPayment[2].llAmount = 900;
  std::strcpy(acc.aReport[5].szName, "RELATORIO");
  acc.aReport[5].iCount = 3;
  acc.allDay[kMfd4DayGrossSales] = 10000;
  acc.allDay[kMfd4DayIcmsCancellations] = 100;
  acc.allDay[kMfd4DayIcmsDiscounts] = 200;
  acc.allDay[kMfd4DayIssNetSales] = 300;
  acc.allDay[kMfd4DayIssCancellations] = 400;
  acc.allDay[kMfd4DayIssDiscounts] = 500;
  acc.allDay[kMfd4DayChange] = 12;
  parser.NameFixedRates(false);
  acc.aTax[61].llDayTotal = 61;  // I1
  acc.aTax[75].llDayTotal = 75;  // FS3
  parser.CounterBlock().ai[kTotalsCrzBC] = 15;

  stReportTotals4 t;
  parser.BuildReportTotals(t, 1, 2, 3, 4, 5);
  EXPECT_EQ(t.aiCounters[kTotalsCrzBC], 14);
  EXPECT_EQ(t.llNetSales, 8500);
  EXPECT_EQ(parser.Accounts().llDayNetSales, 8500);
  EXPECT_EQ(t.iIcmsCount, 1);
  EXPECT_EQ(t.aiIcmsRate[0], 1800);
  EXPECT_EQ(t.allIcmsBase[0], 1000);
  EXPECT_EQ(t.iIssqnCount, 1);
  EXPECT_EQ(t.allIssqnBase[0], 200);
  EXPECT_EQ(t.allIcmsUntaxed[1], 61);
  EXPECT_EQ(t.allIssqnUntaxed[6], 75);
  EXPECT_STREQ(t.aszNonFiscalName[0], "ENTRADA");
  EXPECT_EQ(t.aiNonFiscalNumber[0], 2);
  EXPECT_EQ(t.allNonFiscalKind[0], 1);
  EXPECT_EQ(t.aiNonFiscalNumber[1], 4);
  EXPECT_STREQ(t.aszNonFiscalName[1], "UM NOME LONGO D");
  EXPECT_EQ(t.aiNonFiscalCon[1], 4);
  EXPECT_EQ(t.aiReportNumber[0], 6);
  EXPECT_EQ(t.aiReportCer[0], 3);
  EXPECT_EQ(t.aiPaymentNumber[0], 3);
  EXPECT_EQ(t.aiPaymentLinked[0], 1);
  EXPECT_EQ(t.allPaymentValue[0], 900);
  EXPECT_EQ(t.llChangeTotal, 12);
  EXPECT_EQ(t.iMfdRemaining, 5);
}

}  // namespace
}  // namespace norvane::test::mfd4
