// A COO range whose last document closed at a time whose stored bytes look like fill or an end
// word (00, FF, "K", "O") is downloaded and read whole end to end: from the simulated printer
// of two days, KORVA_Obter_Dados_MF_MFD by COO makes its mirror with that document in it, and
// the dump KORVA_Obter_Arquivos_Binarios writes of the same range carries the document's time
// bytes right before the end pattern and is read whole, into the same files, by
// KORVA_Obter_Dados_Arquivos_MF_MFD and tools/mfd_files.
#include <cstdlib>
#include <string>

#include "mfd/mfd_tool_agreement_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace tool_agreement;

// The last document of the range: the second day's last coupon, or its day opening's coupon
// (generation 4, its reading values zero), closed at szTime. Its record ends with
// that time's bytes and the record's own bytes behind them (generation 3 and 4 coupons: the
// extra-coupon flag; the day opening: its reading values).
struct stCase {
  const char* szName;
  int iGeneration;
  stSimPrinterDays (*days)(const stSimDocumentClosing&);
  stSimDocumentClosing closing;
  const char* szTime;
  Bytes time, afterTime;
};

const Bytes kNoExtraCoupon(1, '\0');
const Bytes kZeroValues(14, '\0');

const stCase kCases[] = {
    {"default, coupon at 17:38:19", 2, SimPrinterDaysClosingAt, {63499}, "17:38:19", Bytes("KO"), Bytes()},
    {"default, coupon at 05:38:19", 2, SimPrinterDaysClosingAt, {20299}, "05:38:19", Bytes("KO"), Bytes()},
    {"generation 3, coupon at 00:04:15", 3, SimTapeDays3ClosingAt, {255}, "00:04:15", Bytes("\xFF\0\0\0", 4),
     kNoExtraCoupon},
    {"generation 3, coupon at 00:01:19", 3, SimTapeDays3ClosingAt, {79}, "00:01:19", Bytes("O\0\0\0", 4),
     kNoExtraCoupon},
    {"generation 3, coupon at 05:38:19", 3, SimTapeDays3ClosingAt, {20299}, "05:38:19", Bytes("KO\0\0", 4),
     kNoExtraCoupon},
    {"generation 4, coupon at 00:04:15", 4, SimPrinterDays4ClosingAt, {255}, "00:04:15", Bytes("\xFF\0\0\0", 4),
     kNoExtraCoupon},
    {"generation 4, day opening at 05:37:04", 4, SimPrinterDays4ClosingAt, {20224, true, true}, "05:37:04",
     Bytes("\0O\0\0", 4), kZeroValues},
    {"generation 4, day opening at 18:12:15", 4, SimPrinterDays4ClosingAt, {65535, true, true}, "18:12:15",
     Bytes("\xFF\xFF\0\0", 4), kZeroValues},
};

// The second day's document whose record ends with the case's time and the bytes behind it.
const stSimTapeDocument* ChosenDocument(const stSimPrinterDays& days, const stCase& c) {
  const Bytes sRecordEnd = c.time + c.afterTime;
  for (const stSimTapeDocument& doc : days.documents) {
    if (doc.iDay == days.iFirstDay + 1 && doc.bytes.size() >= sRecordEnd.size() &&
        doc.bytes.compare(doc.bytes.size() - sRecordEnd.size(), sRecordEnd.size(), sRecordEnd) == 0) {
      return &doc;
    }
  }
  return nullptr;
}

class LastCouponDownloadTest : public MfdToolAgreementTest {};

TEST_F(LastCouponDownloadTest, ACooRangeEndingOnACouponWhoseTimeLooksLikeFillIsReadWholeEndToEnd) {
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const stSimPrinterDays days = c.days(c.closing);
    const stSimTapeDocument* pChosen = ChosenDocument(days, c);
    ASSERT_NE(pChosen, nullptr);
    const std::string sFirst = std::to_string(days.documents.front().iCoo), sLast = std::to_string(pChosen->iCoo);
    Serve(days);
    const std::string sName = "coo" + std::to_string(&c - kCases);

    // The download by COO makes the mirror: the chosen document is its last, closed at its time.
    const std::string sPrefix = "\\out\\" + sName + "_run";
    ASSERT_EQ(KORVA_Obter_Dados_MF_MFD(sFirst.c_str(), sLast.c_str(), kRangeCoo, kMirrorAll, 0, 0,
                                       m_env.Host(sPrefix).c_str()),
              0)
        << App().LastStatus().iParamError << Joined(NewLogLines());
    const std::string sMirror = WithoutIssueTime(FileBytes(sPrefix + "_ESP.txt"));
    const size_t nLastCoo = sMirror.rfind("COO:");
    ASSERT_NE(nLastCoo, std::string::npos) << sMirror;
    EXPECT_EQ(std::atoi(sMirror.c_str() + nLastCoo + 4), pChosen->iCoo) << sMirror;
    EXPECT_NE(sMirror.find(std::string("05/03/2024 ") + c.szTime, nLastCoo), std::string::npos) << sMirror;

    // The dump of the same range ends with the chosen document: its time and the bytes behind it,
    // which look like fill or an end word, stand right before the end pattern.
    const std::string sDump = "\\out\\" + sName + ".bin";
    ASSERT_EQ(KORVA_Obter_Arquivos_Binarios(sFirst.c_str(), sLast.c_str(), kRangeCoo, nullptr, sDump.c_str()), 0)
        << App().LastStatus().iParamError << Joined(NewLogLines());
    const std::string sBytes = FileBytes(sDump);
    const size_t nEnd = EndPatternAt(sBytes);
    ASSERT_NE(nEnd, std::string::npos);
    const Bytes sRecordEnd = c.time + c.afterTime;
    ASSERT_GE(nEnd, sRecordEnd.size());
    EXPECT_EQ(sBytes.substr(nEnd - sRecordEnd.size(), sRecordEnd.size()), sRecordEnd);

    // Read back by COO the dump gives the download's mirror; by dates the export and the tool
    // make the same files.
    const std::string sFromDump = "\\out\\" + sName + "_dump";
    App().SetStatusAll({});
    EXPECT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD(sFirst.c_str(), sLast.c_str(), kRangeCoo, kMirrorAll, 0, 0,
                                                m_env.Host(sFromDump).c_str(), "", m_env.Host(sDump).c_str()),
              0)
        << App().LastStatus().iParamError << Joined(NewLogLines());
    EXPECT_EQ(WithoutIssueTime(FileBytes(sFromDump + "_ESP.txt")), sMirror);
    ExpectAgreement(c.iGeneration, sDump, sName);
    EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
