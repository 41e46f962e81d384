// The simulator's sample memories (the fiscal memory and the detail tape of its printer's two
// days, default generation and generation 4) describe one printer: an Ato COTEPE file of
// type 3 or 4 made from them through KORVA_Obter_Dados_Arquivos_MF_MFD names the same ECF in
// E01, E02, the documents and E11, and its E01 is whole whatever the type. The
// generation 3 sample, a detail tape of filler blocks with no document to make a file of, names
// the printer of its memory.txt in both dumps as the library reads them.
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "mf/mf_reader.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "support/call_recorder.h"
#include "support/recording_mf_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;

const std::string kSampleTapeEnd("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

class SampleMemoryIdentityTest : public GenerationRunTest {
 protected:
  // The days' two dumps as a caller hands them over: the fiscal memory as the simulator keeps it,
  // the detail tape as a reading of every document gives it.
  void WriteSampleDumps(const stSimPrinterDays& days) {
    WriteFile(kMfDumpPath, days.sMfDump);
    if (days.iGeneration == 4) {
      WriteFile(kMfdDumpPath, days.sRangeTape);
      return;
    }
    std::string sTape = "MFD000DATA0101200001012038" + days.sTapeHead;
    for (const stSimTapeDocument& doc : days.documents) sTape += doc.bytes;
    WriteFile(kMfdDumpPath, sTape + kSampleTapeEnd + std::string(404, '\0'));
  }
};

TEST_F(SampleMemoryIdentityTest, EveryCotepeTypeOfTheSampleDaysNamesOneEcf) {
  struct stCase {
    const char* szName;
    stSimPrinterDays (*pDays)();
    int iCotepe;  // 8 + type: both dumps
    const char* szSource;
  };
  const stCase kCases[] = {
      {"default, type 3", &SimPrinterDays, 8 + 3, "TDM"},
      {"default, type 4", &SimPrinterDays, 8 + 4, "RZ "},
      {"generation 4, type 3", &SimPrinterDays4, 8 + 3, "TDM"},
      {"generation 4, type 4", &SimPrinterDays4, 8 + 4, "RZ "},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const stSimPrinterDays days = c.pDays();
    WriteSampleDumps(days);
    App().SetStatusAll({});
    ASSERT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD("04032024", "05032024", kRangeDates, 0, c.iCotepe, 0,
                                                kRunPrefix, kMfDumpPath, kMfdDumpPath),
              0)
        << App().LastStatus().iParamError;
    const stCheckResult ctp = Checked(CFiscalFileGenerator::kOutCotepe, eKind::kCotepe);
    ASSERT_EQ(ctp.Count("E01"), 1u);
    const auto& e01 = ctp.First("E01");
    EXPECT_EQ(e01.Trimmed("serial"), days.sSerial);
    EXPECT_EQ(e01.Trimmed("model"), days.sModel);
    EXPECT_EQ(e01.Trimmed("ECF type"), "ECF-IF");
    EXPECT_EQ(e01.Trimmed("brand"), "KORVA");
    EXPECT_EQ(e01.Text("source"), c.szSource);
    EXPECT_EQ(ctp.First("E02").Trimmed("CNPJ"), e01.Trimmed("user CNPJ"));
    EXPECT_EQ(ctp.First("E02").Trimmed("model"), days.sModel);
    // The counters of a file of fiscal memory and detail tape name the same printer, whatever
    // source the type takes E01 from.
    ASSERT_EQ(ctp.Count("E11"), 1u);
    for (const auto* pE11 : ctp.Records("E11")) {
      EXPECT_EQ(pE11->Trimmed("serial"), days.sSerial) << pE11->sLine;
      EXPECT_EQ(pE11->Trimmed("model"), days.sModel) << pE11->sLine;
    }
    for (const auto* pE12 : ctp.Records("E12")) EXPECT_EQ(pE12->Trimmed("model"), days.sModel) << pE12->sLine;
    for (const auto* pE14 : ctp.Records("E14")) EXPECT_EQ(pE14->Trimmed("model"), days.sModel) << pE14->sLine;
  }
}

TEST_F(SampleMemoryIdentityTest, TheGeneration3SampleNamesOnePrinterInBothDumps) {
  ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\mfsplit")));
  // Build 300 and one below 280, whose whole dump has no position words.
  for (const int iBuild : {300, 250}) {
    SCOPED_TRACE(iBuild);
    const stSimSampleMemory3 sample = SimSampleMemory3(iBuild, 3);
    WriteFile(kMfDumpPath, sample.sMfDump);
    WriteFile(kMfdDumpPath, sample.sTapeDump);
    // Each dump's header as a run over caller files identifies it.
    stBinaryFileIdent mf, tape;
    ASSERT_EQ(Runs().iIdentifyBinaryFile(kMfDumpPath, &mf), 0);
    ASSERT_EQ(Runs().iIdentifyBinaryFile(kMfdDumpPath, &tape), 0);
    EXPECT_EQ(mf.iGeneration, 3);
    EXPECT_EQ(tape.iGeneration, 3);
    EXPECT_EQ(std::string(mf.szSerial), sample.sSerial);
    EXPECT_EQ(std::string(tape.szSerial), sample.sSerial);
    // The identification record the fiscal memory's E01 comes from.
    CMfReader3 reader;
    ASSERT_EQ(reader.iSplit(kMfDumpPath, "\\mfsplit\\"), 0);
    CRecordingMfFanOut fan;
    ASSERT_EQ(reader.iRun(&fan, "\\mfsplit\\"), 0);
    const std::string sIdentification = "CtpSetEcfIdentification({" + CallQuoted(sample.sSerial) +
                                        ", 1, \"ECF-IF\", \"KORVA\", " + CallQuoted(sample.sModel) + ", ";
    size_t nIdentifications = 0;
    for (const std::string& sCall : fan.Calls()) {
      if (sCall.rfind("CtpSetEcfIdentification(", 0) != 0) continue;
      ++nIdentifications;
      EXPECT_EQ(sCall.substr(0, sIdentification.size()), sIdentification);
    }
    EXPECT_EQ(nIdentifications, 1u);
    // The printer the simulator answers for with these dumps.
    EXPECT_NE(sample.sMemoryText.find("\nmodel " + sample.sModel + "\n"), std::string::npos) << sample.sMemoryText;
    EXPECT_NE(sample.sMemoryText.find("\nserial " + sample.sSerial + "\n"), std::string::npos) << sample.sMemoryText;
  }
}

}  // namespace
}  // namespace norvane::test
