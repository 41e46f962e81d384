// The exports that only download, through the C interface against the pseudo-terminal
// simulator: KORVA_Obter_Arquivos_Binarios and KORVA_Obter_Arquivo_MFD with their exact request
// traces, the files they leave and what they refuse.
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "norvane.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const int kMar2 = MfdDayNumber(2024, 3, 2);
// The first part needs its length of 12, since a plain string literal would end at the first zero
// byte. With the 404 zeros after it, each expected tape file closes with 416 bytes.
const std::string kEnd = std::string("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12) + std::string(404, '\0');

class RangeExportsTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    // Build 300 lies above the limit of 115 that the old-build case checks, so the exports go
    // through.
    Printer("300", "RQ-P59 RIDI");
    stSimPrinterState state;
    state.sModel = "RQ-P59 RIDI";
    state.iTapeUsed = 524288;  // a whole dump would take 1,222 s
    m_memory.SetState(state);
    stMfIdentification id;
    id.sSerial = "KO000000000000000001";
    id.sModel = "RQ-P59 RIDI";
    m_mf.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Marker();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(m_mf)));
    CMfdDumpBuilder b(eMfdGeneration::Default);
    // The same preamble bytes go into the simulator and into m_sPreamble, so the expected files
    // follow whatever the builder makes.
    b.EcfIdentification({kMar2, 100});
    stSimRangeMemory tape;
    tape.sPreamble = b.Data();
    // The second value is the CRZ and the third the day. The date 02032024 and the CRZ range 2 to
    // 2 both pick the last two documents; the CRZ range 1 to 2 picks all three.
    tape.documents = {{1, 1, kMar2 - 1, "day one"}, {2, 2, kMar2, "day two"}, {3, 2, kMar2, "more"}};
    m_memory.SetRangeMemory(tape);
    m_sPreamble = tape.sPreamble;
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    // Requests() hands over the trace and empties it, so each test starts with only its own
    // requests.
    Requests();
  }
  // Drops the requests of the path lookup too, so a trace compared later holds only those of the
  // export.
  std::string TempFolder() {
    stKorvaPaths paths{};
    EXPECT_EQ(App().iGetPaths(&paths), 0);
    Requests();
    return paths.szTempFilesKorvaPrinterPath;
  }

  // Feeds the simulator and also gives the expected file through Dump(), so both come from one
  // scenario.
  CMfScenario m_mf{eMfGeneration::Default, false};
  std::string m_sPreamble;
};

// The fiscal-memory record dump: opening, the records, the closing request.
std::vector<std::string> MfDumpRequests(size_t nRecords) {
  std::vector<std::string> requests = {"0911/0001"};
  // One request more than there are records: for 2 records the trace is 0911/0001, three times
  // 0911/0000, then 0911/0002.
  requests.insert(requests.end(), nRecords + 1, "0911/0000");
  requests.push_back("0911/0002");
  return requests;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The calls build on each other: the preparation requests go out with the first export, are absent
// from the next ones, and return once Printer() sets another build.
TEST_F(RangeExportsTest, BinaryFilesWithBothEitherAndAnOldBuild) {
  ASSERT_EQ(KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf.bin", "\\out\\mfd.bin"), 0);
  EXPECT_EQ(FileBytes("\\out\\mf.bin"), m_mf.Dump());
  // The header carries the kind and both range texts, here DATA and two dates of eight digits.
  // "day one" is absent because its day is kMar2 - 1.
  EXPECT_EQ(FileBytes("\\out\\mfd.bin"),
            "MFD000DATA0203202402032024" + m_sPreamble + "day two" + "more" + kEnd);
  const std::vector<std::string> kPrepare = {"090B/0000", "0522/0000"};
  const std::vector<std::string> kTapeAndTotals = {
      "0942/0031", "090B/0000",                            // the estimate: first block, state
      "0942/0011", "0942/0013", "0907/0000", "0940/0001",  // the range and its closing request
      "0907/0000", "0906/0000",                            // counters and grand total
      "0511/0000"};                                        // the post-connect check
  std::vector<std::string> requests = Requests();
  EXPECT_EQ(requests, kPrepare + std::vector<std::string>{"0402/0000"} + MfDumpRequests(2) +
                          kTapeAndTotals);

  // Only the fiscal memory, then only the detail tape.
  ASSERT_EQ(KORVA_Get_Binary_Files("1", "2", 1, "\\out\\mf2.bin", ""), 0);
  // The fiscal memory comes out the same as in the call by dates; the CRZ range 1 to 2 does not
  // cut it.
  EXPECT_EQ(FileBytes("\\out\\mf2.bin"), m_mf.Dump());
  EXPECT_FALSE(Exists("\\out\\mfd2.bin"));
  requests = Requests();
  // An empty tape name drops the estimate and the range requests, but the counters, the grand
  // total and the post-connect check still follow.
  EXPECT_EQ(requests, MfDumpRequests(2) + std::vector<std::string>({"0907/0000", "0906/0000", "0511/0000"}));

  ASSERT_EQ(KORVA_Obter_Arquivos_Binarios("2", "2", 1, nullptr, "\\out\\mfd2.bin"), 0);
  // The CRZ texts are padded to four digits in the header, so "2" and "2" become 00020002.
  EXPECT_EQ(FileBytes("\\out\\mfd2.bin"), "MFD000RZ00020002" + m_sPreamble + "day two" + "more" + kEnd);
  requests = Requests();
  EXPECT_EQ(requests, (std::vector<std::string>{"0943/0011", "090B/0000", "0943/0001", "0943/0003",
                                                "0907/0000", "0940/0001", "0907/0000", "0906/0000",
                                                "0511/0000"}));

  // A build below 115 downloads nothing.
  Printer("114", "RQ-P59 RIDI");
  Requests();
  EXPECT_EQ(KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf3.bin", "\\out\\mfd3.bin"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x202);
  EXPECT_FALSE(Exists("\\out\\mf3.bin"));
  EXPECT_FALSE(Exists("\\out\\mfd3.bin"));
  // The refusal comes after the three preparation requests and before any request for either
  // memory.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090B/0000", "0522/0000", "0402/0000"}));

  // A range refused by preparation sends nothing.
  EXPECT_EQ(KORVA_Obter_Arquivos_Binarios("02032024", "01032024", 0, "\\out\\mf3.bin", ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x700);
  // This range is reversed as well, yet the code is 0x701 and not 0x700: the length of the text is
  // checked before the order.
  EXPECT_EQ(KORVA_Obter_Arquivos_Binarios("0203202400", "01032024", 0, "\\out\\mf3.bin", ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x701) << "a text longer than the job's field";
  EXPECT_TRUE(Requests().empty());
}

TEST_F(RangeExportsTest, DetailTapeFileByDatesAndByCrz) {
  // Must come before the export: it leaves the serial number known, so 0402/0000 is missing from
  // the trace below.
  const std::string sTemp = TempFolder();
  ASSERT_EQ(KORVA_Obter_Arquivo_MFD("02032024", "02032024", 0, "\\dest\\sub\\fita"), 0);
  const std::string kDates = "MFD000DATA0203202402032024" + m_sPreamble + "day two" + "more" + kEnd;
  EXPECT_EQ(FileBytes("\\dest\\sub\\fita_02032024_02032024.bin"), kDates);
  EXPECT_FALSE(Exists(sTemp + "temp_mfd.bin")) << "moved, not copied";
  // The serial number of the working folders is known already.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090B/0000", "0522/0000", "0942/0011",
                                                  "0942/0013", "0907/0000", "0940/0001", "0907/0000",
                                                  "0906/0000"}));

  // An older file of that name is replaced.
  WriteFile("\\dest\\sub\\fita_CRZ_1_2.bin", "older");
  ASSERT_EQ(KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\dest\\sub\\fita"), 0);
  // The file name takes the range texts as given, 1 and 2, while the header pads them to 0001 and
  // 0002.
  EXPECT_EQ(FileBytes("\\dest\\sub\\fita_CRZ_1_2.bin"),
            "MFD000RZ00010002" + m_sPreamble + "day one" + "day two" + "more" + kEnd);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0943/0001", "0943/0003", "0943/0003",
                                                  "0907/0000", "0940/0001", "0907/0000", "0906/0000"}));

  // Refused, nothing sent: another kind, a start that is no bare number, a missing prefix.
  EXPECT_EQ(KORVA_Obter_Arquivo_MFD("1", "2", 2, "\\dest\\fita"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x703);
  EXPECT_EQ(KORVA_Obter_Arquivo_MFD("01/01/2024", "02012024", 0, "\\dest\\fita"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x701);
  // The range texts become part of the file name, so path characters in the end text are refused
  // with 0x702, as those in the start text are with 0x701.
  EXPECT_EQ(KORVA_Obter_Arquivo_MFD("1", "../2", 1, "\\dest\\fita"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x702);
  EXPECT_EQ(KORVA_Obter_Arquivo_MFD("1", "2", 1, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x104);
  // One check covers all four refused calls, since the trace was last emptied before them.
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(Exists("\\dest\\fita_CRZ_1_2.bin"));
}

}  // namespace
}  // namespace norvane::test
