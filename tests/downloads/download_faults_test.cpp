// Every download form against a printer that fails from one request on: a return code, silence
// or a block cut short, at the first, a middle and the last request. The call returns 1 with a
// code in the status record, leaves the earlier file under the final name as it was, sends a
// bounded number of requests, and the same call succeeds in full once the printer answers
// again. Also the whole dump failing right after a page not written, and the names a failure
// gives for a destination that cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/full_disk_env.h"
#include "operations/entry_texts.h"
#include "link/serial_link.h"
#include "norvane.h"
#include "support/mf_dump_builder.h"
#include "support/forwarding_env.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const int kFaultsMar2 = MfdDayNumber(2024, 3, 2);

enum class eFaultKind { kReturnCode, kSilence, kShortBlock, kFieldsLost };
constexpr uint16_t kFaultCode = 0x0104;

const char* FaultName(eFaultKind eKind) {
  switch (eKind) {
    case eFaultKind::kReturnCode:
      return "return code";
    case eFaultKind::kSilence:
      return "silence";
    case eFaultKind::kShortBlock:
      return "short block";
    case eFaultKind::kFieldsLost:
      break;
  }
  return "reply without its data fields";
}

// One way to download: the command whose requests fail, the call, the file it leaves, the
// first of its requests that carries data (a restart or an opening carries none) and how many
// of its requests close the reading after the last block (their failure spoils nothing).
struct stFaultForm {
  const char* szName;
  uint16_t wCommand;
  std::function<int()> call;
  std::string sFile;
  int iFirstDataRequest;
  int iClosingRequests = 0;
};

class DownloadFaultsTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    RangeQuickerPrinter(m_mf, kFaultsMar2, {{1, 1, kFaultsMar2 - 1, "day one"},
                                            {2, 2, kFaultsMar2, "day two"},
                                            {3, 2, kFaultsMar2, "more"},
                                            {4, 2, kFaultsMar2, "and more"}});
    Requests();
  }

  // From the iNth request of the command on (1: its first), every one is answered with the
  // fault; the simulated memory still sees each request.
  void FailFrom(uint16_t wCommand, int iNth, eFaultKind eKind) {
    m_iSeen = 0;
    m_sim.SetHandler([this, wCommand, iNth, eKind](const stSimRequest& request) {
      std::optional<stSimReply> reply = m_memory.Answer(request);
      if (request.wCommand != wCommand || ++m_iSeen < iNth) return reply;
      stSimReply faulty;
      switch (eKind) {
        case eFaultKind::kReturnCode:
          faulty.wReturnCode = kFaultCode;
          return std::optional<stSimReply>(faulty);
        case eFaultKind::kSilence:
          faulty.eFault = eSimFault::kSilence;
          return std::optional<stSimReply>(faulty);
        case eFaultKind::kShortBlock:
          break;
        case eFaultKind::kFieldsLost:
          // The words alone: a reply cut before its first data field.
          if (reply.has_value()) reply->data.clear();
          return reply;
      }
      // The block's bytes cut to half, every length field as it was.
      if (!reply.has_value() || reply->data.empty()) return reply;
      const bool bTapeBlock = wCommand == 0x090E && request.wExtension != 0x0003;
      std::string& sBlock = bTapeBlock ? reply->data.front() : reply->data.back();
      sBlock.resize(sBlock.size() / 2);
      return reply;
    });
  }
  void PrinterAnswersAgain() { m_memory.Install(m_sim); }

  // Requests of this command since the last call.
  int CountRequests(uint16_t wCommand) {
    int iCount = 0;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) ++iCount;
    }
    m_sim.ClearTrace();
    return iCount;
  }

  std::vector<stFaultForm> Forms() {
    return {
        {"fiscal memory (KORVA_Salvar_Binario_MF)", 0x0911,
         [] { return KORVA_Salvar_Binario_MF("mf_faults.bin"); }, Data("mf_faults.bin"), 2},
        {"fiscal memory (KORVA_Obter_Arquivos_Binarios)", 0x0911,
         [] { return KORVA_Obter_Arquivos_Binarios("1", "2", 1, "\\out\\mf2.bin", ""); },
         "\\out\\mf2.bin", 2},
        {"detail tape by dates", 0x0942,
         [] { return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "", "\\out\\d.bin"); },
         "\\out\\d.bin", 1},
        {"detail tape by CRZ (KORVA_Obter_Arquivo_MFD)", 0x0943,
         [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita"); },
         "\\out\\fita_CRZ_1_2.bin", 1},
        {"detail tape by COO (with the last document's date)", 0x0941,
         [] { return KORVA_Obter_Arquivos_Binarios("1", "4", 2, "", "\\out\\coo.bin"); },
         "\\out\\coo.bin", 1},
        {"whole detail tape", 0x090E,
         [] { return KORVA_Obter_Arquivo_Binario_MFD("\\out\\whole.bin"); }, "\\out\\whole.bin", 2},
    };
  }

  CMfScenario m_mf{eMfGeneration::Default, false};
  std::atomic<int> m_iSeen{0};
};

TEST_F(DownloadFaultsTest, EveryFormFailsWholeOnEveryFaultAndTheNextCallWorks) {
  const std::string kEarlier = "earlier file";
  for (const stFaultForm& form : Forms()) {
    SCOPED_TRACE(form.szName);
    // The printer answering: the reference file and the requests it takes.
    PrinterAnswersAgain();
    Requests();
    ASSERT_EQ(form.call(), 0);
    const std::string sWhole = FileBytes(form.sFile);
    const int iRequests = CountRequests(form.wCommand);
    const int iLast = iRequests - form.iClosingRequests;
    ASSERT_GE(iLast, form.iFirstDataRequest + 1) << "a middle request exists";
    const int aiAt[] = {form.iFirstDataRequest, (form.iFirstDataRequest + iLast + 1) / 2, iLast};
    for (int iAt : aiAt) {
      for (eFaultKind eKind : {eFaultKind::kReturnCode, eFaultKind::kSilence,
                               eFaultKind::kShortBlock, eFaultKind::kFieldsLost}) {
        SCOPED_TRACE(std::string(FaultName(eKind)) + " from request " + std::to_string(iAt) +
                     " of " + std::to_string(iRequests));
        WriteFile(form.sFile, kEarlier);
        FailFrom(form.wCommand, iAt, eKind);
        EXPECT_EQ(form.call(), 1);
        const stLastStatus status = App().LastStatus();
        switch (eKind) {
          case eFaultKind::kReturnCode:
            EXPECT_EQ(status.iReturnCode, kFaultCode);
            break;
          case eFaultKind::kSilence:
            EXPECT_NE(status.iLinkResult, 0);
            break;
          case eFaultKind::kShortBlock:
            EXPECT_EQ(status.iLinkResult, 12) << "a field missing";
            break;
          case eFaultKind::kFieldsLost:
            EXPECT_NE(status.iLinkResult, 0) << "a field missing";
            break;
        }
        EXPECT_TRUE(FileBytes(form.sFile) == kEarlier) << "the earlier file as it was";
        // Three attempts at the failing request, each perhaps sent again by the link.
        EXPECT_LE(CountRequests(form.wCommand), 2 * iRequests + 6) << "bounded";

        PrinterAnswersAgain();
        ASSERT_EQ(form.call(), 0) << "the link usable again";
        EXPECT_TRUE(FileBytes(form.sFile) == sWhole) << "the whole file";
        Requests();
      }
    }
  }
}

// The whole detail-tape dump: its block request has no busy-frame limit, so still busy after ten
// minutes it gives 1 with link result 28; 28 comes only from the firmware build's read, once per
// run, which has a limit (every limit 0 here). Its entries say both.
TEST_F(DownloadFaultsTest, TheWholeDumpGivesOneWhenStillBusyAnd28OnlyFromItsBuildRead) {
  constexpr uint32_t kGapMs = 2000;  // within a byte wait
  constexpr int kFramesToGiveUp = static_cast<int>(CSerialLink::kBusyAnswerMaxMs / kGapMs) + 1;
  for (const char* szFamily :
       {"KORVA_Obter_Arquivo_Binario_MFD", "KORVA_Obter_Arquivo_Binario_MFD_Progresso"}) {
    SCOPED_TRACE(szFamily);
    const std::string sResults = EntryOf(szFamily).sResults;
    EXPECT_NE(sResults.find("; 1 when it is not: a link failure, a block the printer refused, "
                            "the printer still busy after 10 minutes (link result 28)"),
              std::string::npos)
        << sResults;
    EXPECT_NE(sResults.find("; 28 when the printer stayed busy while the library read its "
                            "firmware build, once per run, before the download"),
              std::string::npos)
        << sResults;
  }
  // The printer answers busy to one command, every frame kGapMs after the one before.
  const auto busyOn = [this](uint16_t wCommand, uint16_t wExtension, int iFrames) {
    m_sim.SetLateFrameGapMs(kGapMs);
    m_sim.SetHandler([this, wCommand, wExtension, iFrames](const stSimRequest& request) {
      std::optional<stSimReply> reply = m_memory.Answer(request);
      if (request.wCommand != wCommand || request.wExtension != wExtension) return reply;
      stSimReply busy = reply.value_or(stSimReply{});
      busy.eFault = eSimFault::kLateBusyFrames;
      busy.iBusyFrames = iFrames;
      return std::optional<stSimReply>(busy);
    });
  };
  const auto letThePrinterFinish = [this] {
    m_sim.SetLateFrameGapMs(0);
    while (m_sim.LateFramesOwed() > 0) m_sim.Settle();
    char szState[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
    PrinterAnswersAgain();
  };
  char szProgress[8] = "";
  for (bool bProgress : {false, true}) {
    SCOPED_TRACE(bProgress ? "with progress" : "without progress");
    const auto dump = [&] {
      return bProgress ? KORVA_Obter_Arquivo_Binario_MFD_Progresso("\\out\\busy.bin", szProgress)
                       : KORVA_Obter_Arquivo_Binario_MFD("\\out\\busy.bin");
    };
    // The build known: the first block's request is still answered busy after ten minutes.
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 0, 0, 0, 0), 0);
    App().iFirmwareBuild = 300;
    busyOn(0x090E, 0x0000, kFramesToGiveUp);
    const int64_t llStart = m_env.MonotonicMs();
    EXPECT_EQ(dump(), 1);
    EXPECT_GE(m_env.MonotonicMs() - llStart, static_cast<int64_t>(CSerialLink::kBusyAnswerMaxMs));
    EXPECT_EQ(App().LastStatus().iLinkResult, kLinkBusy);
    letThePrinterFinish();
    // The build not read yet: its query gives up at its first busy frame.
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 0, 0, 0, 0), 0);
    App().iFirmwareBuild = -1;
    App().szFirmwareBuild.MarkUnread();
    m_env.Advance(10000);  // no kept reply stands in for the query
    busyOn(0x090B, 0x0000, 3);
    EXPECT_EQ(dump(), 28);
    EXPECT_EQ(App().LastStatus().iLinkResult, kLinkBusy);
    letThePrinterFinish();
    EXPECT_FALSE(Exists("\\out\\busy.bin"));
  }
}

TEST_F(DownloadFaultsTest, BothMemoriesTakeTheirNamesOnlyWhenBothAreWhole) {
  struct stTapeForm {
    const char* szName;
    uint16_t wCommand;
    const char* szStart;
    const char* szEnd;
    int iRangeType;
  };
  const stTapeForm kTapes[] = {
      {"detail tape by dates", 0x0942, "02032024", "02032024", 0},
      {"detail tape by CRZ", 0x0943, "1", "2", 1},
  };
  auto folder = [this] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_env.Host("\\out"))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  };
  for (const stTapeForm& tape : kTapes) {
    SCOPED_TRACE(tape.szName);
    auto call = [&] {
      return KORVA_Obter_Arquivos_Binarios(tape.szStart, tape.szEnd, tape.iRangeType,
                                           "\\out\\both_mf.bin", "\\out\\both_mfd.bin");
    };
    PrinterAnswersAgain();
    Requests();
    ASSERT_EQ(call(), 0);
    const std::string sMf = FileBytes("\\out\\both_mf.bin");
    const std::string sMfd = FileBytes("\\out\\both_mfd.bin");
    ASSERT_FALSE(sMf.empty());
    ASSERT_FALSE(sMfd.empty());
    const int iRequests = CountRequests(tape.wCommand);
    ASSERT_GE(iRequests, 2);
    for (int iAt : {1, (iRequests + 1) / 2, iRequests}) {
      for (eFaultKind eKind : {eFaultKind::kReturnCode, eFaultKind::kSilence, eFaultKind::kShortBlock}) {
        SCOPED_TRACE(std::string(FaultName(eKind)) + " from request " + std::to_string(iAt) +
                     " of " + std::to_string(iRequests));
        WriteFile("\\out\\both_mf.bin", "earlier fiscal memory");
        WriteFile("\\out\\both_mfd.bin", "earlier detail tape");
        const std::set<std::string> before = folder();
        FailFrom(tape.wCommand, iAt, eKind);
        EXPECT_EQ(call(), 1);
        const stLastStatus status = App().LastStatus();
        EXPECT_TRUE(status.iReturnCode != 0 || status.iLinkResult != 0 || status.iParamError != 0);
        EXPECT_EQ(FileBytes("\\out\\both_mf.bin"), "earlier fiscal memory")
            << "the fiscal memory, downloaded whole, waits for the tape";
        EXPECT_EQ(FileBytes("\\out\\both_mfd.bin"), "earlier detail tape");
        EXPECT_EQ(folder(), before) << "no partial file left";

        PrinterAnswersAgain();
        Requests();
        ASSERT_EQ(call(), 0);
        EXPECT_TRUE(FileBytes("\\out\\both_mf.bin") == sMf);
        EXPECT_TRUE(FileBytes("\\out\\both_mfd.bin") == sMfd);
        EXPECT_EQ(folder(), before);
      }
    }
  }
}

TEST_F(DownloadFaultsTest, WholeDumpFailingRightAfterAnUnwrittenPageEndsBounded) {
  std::string sStream(8 * 4224, 'u');
  const stMfdMemoryImage image =
      MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, sStream, MemoryOptions({2}, {}));
  m_memory.SetTapeMemory(SimTapeMemory(image));
  // Requests: the restart, block 0, block 1, block 2 (not written), block 3 ...
  for (eFaultKind eKind : {eFaultKind::kReturnCode, eFaultKind::kSilence, eFaultKind::kShortBlock}) {
    SCOPED_TRACE(FaultName(eKind));
    WriteFile("\\out\\u.bin", "earlier");
    FailFrom(0x090E, 5, eKind);
    Requests();
    EXPECT_EQ(KORVA_Obter_Arquivo_Binario_MFD("\\out\\u.bin"), 1);
    EXPECT_LE(CountRequests(0x090E), 8) << "no retry loop over the unwritten page";
    EXPECT_EQ(FileBytes("\\out\\u.bin"), "earlier");
    PrinterAnswersAgain();
    ASSERT_EQ(KORVA_Obter_Arquivo_Binario_MFD("\\out\\u.bin"), 0);
    EXPECT_EQ(FileBytes("\\out\\u.bin"), image.WholeDump());
  }
}

TEST_F(DownloadFaultsTest, AFailingPageCountsAgainstItsPositionWhateverIsAnsweredBetween) {
  // Block 3 fails always; the retry asks position 3, which the printer answers with block 2
  // again: a success in between, yet the third failure at position 3 ends the download.
  std::string sStream(8 * 4224, 'p');
  m_memory.SetTapeMemory(SimTapeMemory(
      MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, sStream, MemoryOptions({}, {}))));
  std::atomic<int> iNext{0};
  m_sim.SetHandler([this, &iNext](const stSimRequest& request) -> std::optional<stSimReply> {
    if (request.wCommand == 0x090E && request.wExtension == 0x0000 && !request.Params().empty() &&
        request.Params()[0] == "0000003") {
      stSimReply again;
      again.data = {std::string(4224, 'x'), "S", "0000002"};
      return again;
    }
    if (request.wCommand == 0x090E && request.wExtension == 0x0001 && ++iNext >= 3) {
      stSimReply refused;
      refused.wReturnCode = kFaultCode;
      return refused;
    }
    return m_memory.Answer(request);
  });
  WriteFile("\\out\\p.bin", "earlier");
  Requests();
  EXPECT_EQ(KORVA_Obter_Arquivo_Binario_MFD("\\out\\p.bin"), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, kFaultCode);
  EXPECT_LE(CountRequests(0x090E), 12);
  EXPECT_EQ(FileBytes("\\out\\p.bin"), "earlier");
}

TEST_F(DownloadFaultsTest, ADestinationThatCannotBeWrittenIsNamedBeforeAnyRequest) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    int iParamError;
    const char* szCause;  // the log line that names the file and why
  };
  const stCase kCases[] = {
      // Its name is taken inside the data folder.
      {"fiscal memory", [] { return KORVA_Salvar_Binario_MF("\\none\\mf.bin"); }, 0x0801,
       "Arquivo \\CF\\Korva\\Norvane\\DataFiles\\\\none\\mf.bin recusado: pasta inexistente"},
      {"whole detail tape", [] { return KORVA_Obter_Arquivo_Binario_MFD("\\none\\w.bin"); }, 0x0801,
       "Arquivo \\none\\w.bin recusado: pasta inexistente"},
      {"binary files, fiscal memory",
       [] { return KORVA_Obter_Arquivos_Binarios("1", "2", 1, "\\none\\mf.bin", "\\out\\t.bin"); }, 0x0804,
       "Arquivo \\none\\mf.bin recusado: pasta inexistente"},
      {"binary files, detail tape",
       [] { return KORVA_Obter_Arquivos_Binarios("1", "2", 1, "", "\\none\\t.bin"); }, 0x0805,
       "Arquivo \\none\\t.bin recusado: pasta inexistente"},
      {"binary files, a file where the folder would be",
       [] { return KORVA_Obter_Arquivos_Binarios("1", "2", 1, "\\out\\plain\\mf.bin", ""); }, 0x0804,
       "Arquivo \\out\\plain\\mf.bin recusado: o caminho passa por algo que n\xE3o \xE9 pasta"},
      // The detail tape by range is written beside its name: the folder comes first.
      {"detail tape by CRZ, a folder that cannot be made",
       [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\plain\\fita"); }, 0x0804,
       "Pasta do arquivo da MFD nao criada: \\out\\plain\\fita"},
  };
  WriteFile("\\out\\plain", "a file where the folder would be");
  LogOn();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    Requests();
    NewLogLines();
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    int iMemoryRequests = 0;
    for (const std::string& sName : Requests()) {
      if (sName.compare(0, 2, "09") == 0 && sName.compare(0, 4, "090B") != 0 &&
          sName.compare(0, 4, "0907") != 0 && sName.compare(0, 4, "0906") != 0) {
        ++iMemoryRequests;
      }
    }
    EXPECT_EQ(iMemoryRequests, 0) << "no memory request";
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.szCause), 1) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Exists("\\none"));
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A full disk under KORVA_Obter_Arquivos_Binarios names the destination it met: the fiscal-memory
// file is its fourth argument, the detail tape its fifth, in the record and the cause line; under
// KORVA_Obter_Arquivo_MFD the destination is its fourth.
TEST_F(DownloadFaultsTest, AFullDiskNamesTheDestinationItMet) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    int iParamError;
    const char* szCause;
  };
  const stCase kCases[] = {
      {"fiscal memory", [] { return KORVA_Obter_Arquivos_Binarios("1", "2", 1, "\\out\\mf.bin", ""); }, 0x0804,
       "argumento 4"},
      {"detail tape", [] { return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "", "\\out\\d.bin"); },
       0x0805, "argumento 5"},
      {"detail tape by CRZ (KORVA_Obter_Arquivo_MFD, whose destination is its fourth argument)",
       [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita"); }, 0x0804, "argumento 4"},
  };
  LogOn();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CSmallDiskEnv disk(m_env, {m_env.Host("\\out")}, 0);
    NewLogLines();
    int iResult = 0;
    {
      CScopedEnv scope(&disk);
      iResult = c.call();
    }
    EXPECT_TRUE(disk.bFilled());
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    bool bNamed = false;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.find(c.szCause) != std::string::npos) bNamed = true;
    }
    EXPECT_TRUE(bNamed) << "the cause line names " << c.szCause;
  }
}

// A dump whose serial number cannot name the printer's folders, and the elapsed time the run
// over caller files logs: its own, not the time since an earlier call began.
TEST_F(DownloadFaultsTest, ABadSerialIsRefusedWithItsCodeAndTheRunLogsItsOwnTime) {
  CMfScenario mf(eMfGeneration::Default, false);
  stMfIdentification id;
  id.sSerial = "KO00000000000000/..1";
  id.sModel = "RQ-P59 RIDI";
  mf.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Marker();
  ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\dumps")));
  WriteFile("\\dumps\\bad.bin", mf.Dump());
  LogOn();
  NewLogLines();
  m_env.Advance(5000);  // an earlier call's start lies far behind
  EXPECT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD("1", "2", 1, 0, 1, 0, "\\out\\bad", "\\dumps\\bad.bin", ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0xB08);
  bool bReason = false;
  std::string sExec;
  for (const std::string& sLine : NewLogLines()) {
    if (sLine.find("Numero de serie improprio") != std::string::npos ||
        sLine.find("numero de serie invalido): \\dumps\\bad.bin") != std::string::npos) {
      bReason = true;
    }
    if (sLine.rfind("Exec: ", 0) == 0) sExec = sLine;
  }
  EXPECT_TRUE(bReason) << "the reason in the log";
  EXPECT_EQ(sExec.rfind("Exec: 0.", 0), 0u) << sExec;
  EXPECT_FALSE(Exists("\\Norvane\\KO00000000000000"));
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST_F(DownloadFaultsTest, EveryDownloadExportLogsItsOwnTime) {
  const struct {
    const char* szName;
    std::function<int()> call;
  } kCalls[] = {
      {"KORVA_Obter_Arquivo_MFD", [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita"); }},
      {"KORVA_Obter_Arquivos_Binarios",
       [] { return KORVA_Obter_Arquivos_Binarios("1", "2", 1, "\\out\\mf.bin", "\\out\\t.bin"); }},
      {"KORVA_Salvar_Binario_MF", [] { return KORVA_Salvar_Binario_MF("\\out\\mf.bin"); }},
      {"KORVA_Obter_Dados_Arquivos_MF_MFD",
       [] { return KORVA_Obter_Dados_Arquivos_MF_MFD("1", "2", 1, 0, 1, 0, "\\out\\r", "\\out\\mf.bin", ""); }},
      // A frame without a begin step, which stamps its start itself.
      {"KORVA_Sys_Atualizar_Janela", [] { return KORVA_Sys_Atualizar_Janela(); }},
  };
  LogOn();
  for (const auto& c : kCalls) {
    SCOPED_TRACE(c.szName);
    NewLogLines();
    m_env.Advance(5000);
    c.call();
    std::string sExec;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.rfind("Exec: ", 0) == 0) sExec = sLine;
    }
    EXPECT_EQ(sExec.rfind("Exec: 0.", 0), 0u) << sExec;
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The host file layer, with one name shown as another user's file.
class COtherUsersNameEnv : public CForwardingEnv {
 public:
  COtherUsersNameEnv(CEnv& inner, std::string sHost) : CForwardingEnv(inner), m_sHost(std::move(sHost)) {}
  bool LookAtName(const std::string& sPath, stNameInfo& info) override {
    const bool bFound = Inner().LookAtName(sPath, info);
    if (sPath == m_sHost) info.bOwn = false;
    return bFound;
  }
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenNoFollow(sPath, info);
    if (sPath == m_sHost) info.bOwn = false;
    return pFile;
  }
  bool IsOwnPlainFile(const std::string& sPath) override { return sPath != m_sHost && Inner().IsOwnPlainFile(sPath); }

 private:
  std::string m_sHost;
};

// A link, a folder or another user's file at any name a call would give refuses the call before
// anything is named: result 1, the destination it met named by its argument, every earlier
// file as it was, the link and what it leads to untouched, and no temporary left.
TEST_F(DownloadFaultsTest, ALinkAFolderOrAnotherUsersFileAtAnyNameRefusesTheCall) {
  enum class eBlock { kLink, kFolder, kOtherUsers };
  struct stCase {
    const char* szName;
    std::function<int()> call;
    const char* szBlocked;
    eBlock eKind;
    int iParamError;
  };
  const auto paired = [] {
    return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf.bin", "\\out\\mfd.bin");
  };
  const stCase kCases[] = {
      {"both memories, a link at the tape's name", paired, "mfd.bin", eBlock::kLink, 0x0805},
      {"both memories, a folder at the fiscal memory's name", paired, "mf.bin", eBlock::kFolder, 0x0804},
      {"both memories, a folder at the tape's name", paired, "mfd.bin", eBlock::kFolder, 0x0805},
      {"both memories, another user's file at the fiscal memory's name", paired, "mf.bin", eBlock::kOtherUsers, 0x0804},
      {"both memories, another user's file at the tape's name", paired, "mfd.bin", eBlock::kOtherUsers, 0x0805},
      {"the whole tape, a link", [] { return KORVA_Obter_Arquivo_Binario_MFD("\\out\\whole.bin"); }, "whole.bin",
       eBlock::kLink, 0x0801},
      {"the whole tape, another user's file", [] { return KORVA_Obter_Arquivo_Binario_MFD("\\out\\whole.bin"); },
       "whole.bin", eBlock::kOtherUsers, 0x0801},
      {"the fiscal memory, another user's file", [] { return KORVA_Salvar_Binario_MF("\\out\\mf.bin"); }, "mf.bin",
       eBlock::kOtherUsers, 0x0801},
      {"the tape by CRZ, a folder", [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita"); },
       "fita_CRZ_1_2.bin", eBlock::kFolder, 0x0804},
      {"the tape by CRZ, another user's file", [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita"); },
       "fita_CRZ_1_2.bin", eBlock::kOtherUsers, 0x0804},
  };
  const std::string sVictim = m_env.Host("\\victim.bin");
  auto folder = [this] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_env.Host("\\out"))) {
      const std::string sName = entry.path().filename().string();
      files[sName] = entry.is_symlink() ? "link to " + std::filesystem::read_symlink(entry.path()).string()
                     : entry.is_directory() ? "folder"
                                            : ReadFileBytes(entry.path().string());
    }
    return files;
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    std::filesystem::remove_all(m_env.Host("\\out"));
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    WriteFileBytes(sVictim, "the victim's own");
    WriteFile("\\out\\mf.bin", "earlier fiscal memory");
    WriteFile("\\out\\mfd.bin", "earlier detail tape");
    const std::string sBlocked = m_env.Host("\\out\\" + std::string(c.szBlocked));
    std::filesystem::remove(sBlocked);
    switch (c.eKind) {
      case eBlock::kLink:
        ASSERT_EQ(::symlink(sVictim.c_str(), sBlocked.c_str()), 0);
        break;
      case eBlock::kFolder:
        MakeFolders(sBlocked + "/inside");
        break;
      case eBlock::kOtherUsers:
        WriteFileBytes(sBlocked, "another user's file");
        break;
    }
    const std::map<std::string, std::string> before = folder();
    PrinterAnswersAgain();
    int iResult = 0;
    {
      COtherUsersNameEnv view(m_env, c.eKind == eBlock::kOtherUsers ? sBlocked : std::string());
      CScopedEnv scope(&view);
      iResult = c.call();
    }
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_EQ(folder(), before) << "nothing named, nothing left";
    EXPECT_EQ(ReadFileBytes(sVictim), "the victim's own");
  }
}

// A tape the identification refuses: the call fails with its code and leaves the earlier files
// byte for byte; beside them stands only the report of the unreadable dump, which the reading
// writes in the dump's folder.
TEST_F(DownloadFaultsTest, ARefusedTapeLeavesTheEarlierFilesAndNothingOfTheCall) {
  stSimRangeMemory memory;
  memory.documents = {{1, 1, kFaultsMar2, std::string("\x01\x00x", 3)}};
  std::filesystem::remove_all(m_env.Host("\\out"));
  ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
  WriteFile("\\out\\mf.bin", "earlier fiscal memory");
  WriteFile("\\out\\mfd.bin", "earlier detail tape");
  PrinterAnswersAgain();
  m_memory.SetRangeMemory(memory);
  EXPECT_EQ(KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf.bin", "\\out\\mfd.bin"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0xB09);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_env.Host("\\out"))) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"dump_mfd.txt", "mf.bin", "mfd.bin"}));
  EXPECT_EQ(FileBytes("\\out\\mf.bin"), "earlier fiscal memory");
  EXPECT_EQ(FileBytes("\\out\\mfd.bin"), "earlier detail tape");
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// What earlier versions left beside a destination (a paired download's partial folder with its
// record and kept file, a naming record, a kept earlier file) is neither read nor touched: the
// download names its files, the leftovers stay byte for byte and the log never mentions them.
TEST_F(DownloadFaultsTest, LeftoversOfEarlierVersionsAreNeitherReadNorTouched) {
  const std::map<std::string, std::string> kLeftovers = {
      {"mf.bin.0123456789ab.partial\\mf.bin.earlier", "an earlier fiscal memory kept"},
      {"mf.bin.0123456789ab.partial\\mf.bin.naming", "norvane naming 1\r\n6d66 - 1 2"},
      {"mf.bin.0123456789ab.partial\\mf.bin.naming.tmp", "norvane nam"},
      {"mfd.bin.a1b2c3d4e5f6.partial\\mfd.bin.earlier", "an earlier detail tape kept"},
      {"mf.bin.a1b2c3d4e5f6.naming", "not a record"},
      {"mfd.bin.0123456789ab.prev", "an earlier detail tape kept aside"},
  };
  for (const auto& [sName, sBytes] : kLeftovers) WriteFile("\\out\\" + sName, sBytes);
  LogOn();
  NewLogLines();
  ASSERT_EQ(KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf.bin", "\\out\\mfd.bin"), 0);
  EXPECT_FALSE(FileBytes("\\out\\mf.bin").empty());
  EXPECT_FALSE(FileBytes("\\out\\mfd.bin").empty());
  for (const auto& [sName, sBytes] : kLeftovers) EXPECT_EQ(FileBytes("\\out\\" + sName), sBytes) << sName;
  for (const std::string& sLine : NewLogLines()) {
    for (const char* szMark : {".partial", ".naming", ".earlier", ".prev"}) {
      EXPECT_EQ(sLine.find(szMark), std::string::npos) << sLine;
    }
  }
}

}  // namespace
}  // namespace norvane::test
