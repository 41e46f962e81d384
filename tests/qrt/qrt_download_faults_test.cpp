// The QRT/ECF downloads against a printer that fails one block of the answer: a refusal,
// silence, a bad frame or a reply cut short (no data field), at the first, a middle and the
// last block. Each call returns 1 with the code or the link's result in the status record and
// a log line, leaves nothing new in the folder (an earlier file under the final name as it
// was), asks for no block after the failing one, and the same call succeeds whole once the
// printer answers again. The exports keep the classic set, so the operations are called here
// directly, as the download engine calls them on a printer of the newer set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "link/frame_protocol.h"
#include "link/serial_link.h"
#include "qrt_download_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

enum class eQrtFault { kReturnCode, kSilence, kBadFrame, kShortBlock };
constexpr eQrtFault kQrtFaults[] = {eQrtFault::kReturnCode, eQrtFault::kSilence,
                                    eQrtFault::kBadFrame, eQrtFault::kShortBlock};

const char* QrtFaultName(eQrtFault eFault) {
  switch (eFault) {
    case eQrtFault::kReturnCode:
      return "refusal";
    case eQrtFault::kSilence:
      return "silence";
    case eQrtFault::kBadFrame:
      return "bad frame";
    case eQrtFault::kShortBlock:
      break;
  }
  return "reply cut short";
}

// A block reply that lost everything from its data field on.
stSimQrtReply CutShortBlock(const std::string& sData) {
  std::vector<std::string> fields = CSimPrinter::QrtReplyFields(DataBlock(sData));
  fields.resize(8);
  stSimQrtReply reply;
  reply.rawFields = fields;
  return reply;
}

// The further blocks of the answer to one download code, from the second block on; any other
// request has none. The printer's last request (in the simulator's trace) tells which answer
// is in progress. Block iFailAt (2: the first further one) can fail as a transport reports it.
class CQrtFaultyBlocks : public CQrtTransport {
 public:
  explicit CQrtFaultyBlocks(CSimPrinter& sim) : m_sim(sim) {}

  void Arm(uint8_t bCode, std::vector<stSimQrtReply> further, int iFailAt = 0,
           int iFailResult = kLinkOk) {
    std::lock_guard lock(m_mutex);
    m_bCode = bCode;
    m_further = std::move(further);
    m_iFailAt = iFailAt;
    m_iFailResult = iFailResult;
    m_iAsked = 0;
  }
  // Further blocks asked for since the last Arm.
  int Asked() {
    std::lock_guard lock(m_mutex);
    return m_iAsked;
  }

  int iIsQrtProtocol() override { return 1; }
  void NewRequest() override {
    std::lock_guard lock(m_mutex);
    m_nNext = 0;
  }
  bool bHasMoreBlocks() override {
    std::lock_guard lock(m_mutex);
    return bAnswering() && m_nNext < m_further.size();
  }
  int iReceiveNextBlock(CSerialLink& link) override {
    std::lock_guard lock(m_mutex);
    if (!bAnswering() || m_nNext >= m_further.size()) return kLinkTimeout;
    ++m_iAsked;
    const size_t nBlock = m_nNext++;
    if (m_iFailAt > 0 && static_cast<int>(nBlock) + 2 == m_iFailAt) return m_iFailResult;
    const std::string sFrame = CSimPrinter::EncodeQrtReply(CurrentSequenceByte(), m_further[nBlock]);
    return link.iStoreReceivedReply(reinterpret_cast<const uint8_t*>(sFrame.data()) + 1,
                                    sFrame.size() - 1);
  }

 private:
  bool bAnswering() const {
    const std::vector<stSimRequest> requests = m_sim.Requests();
    return !requests.empty() && requests.back().bQrtCode == m_bCode;
  }

  CSimPrinter& m_sim;
  std::mutex m_mutex;
  uint8_t m_bCode = 0;
  std::vector<stSimQrtReply> m_further;
  size_t m_nNext = 0;
  int m_iFailAt = 0;
  int m_iFailResult = kLinkOk;
  int m_iAsked = 0;
};

// One download operation: its code, the call with the destination's library path, and the
// names it writes in the folder (the split tape writes three from one path).
struct stQrtFaultForm {
  const char* szName;
  uint8_t bCode;
  std::function<int(CNorvaneApp&, const char*)> call;
  std::string sFirstBlock;
  std::vector<std::string> files;
  bool bDates = false;
};

class QrtDownloadFaultsTest : public CQrtDownloadTest {
 protected:
  // The printer for the next call: three blocks, the one at iAt (1 to 3, 0 none) failing.
  void Arm(const stQrtFaultForm& form, int iAt, eQrtFault eFault) {
    m_sim.ClearFaults();
    std::vector<stSimQrtReply> blocks = {DataBlock(form.sFirstBlock), DataBlock("middle block"),
                                         DataBlock("last block")};
    int iTransportFailure = kLinkOk;
    if (iAt > 0) {
      switch (eFault) {
        case eQrtFault::kReturnCode:
          blocks[iAt - 1] = Refusal();
          break;
        case eQrtFault::kShortBlock:
          blocks[iAt - 1] = CutShortBlock("cut");
          break;
        case eQrtFault::kSilence:
        case eQrtFault::kBadFrame:
          // On the wire for the first block; as the transport reports it for the others.
          if (iAt == 1) {
            m_sim.QueueFault(eFault == eQrtFault::kSilence ? eSimFault::kSilence
                                                           : eSimFault::kBadChecksum,
                             1000);
          }
          iTransportFailure = eFault == eQrtFault::kSilence ? kLinkTimeout : kLinkBadChecksum;
          break;
      }
    }
    m_sim.SetQrtReply(form.bCode, blocks[0]);
    m_faulty.Arm(form.bCode, {blocks[1], blocks[2]}, iTransportFailure != kLinkOk ? iAt : 0,
                 iTransportFailure);
  }

  // Requests of the download code since the last call.
  int DownloadRequests(uint8_t bCode) {
    int iCount = 0;
    for (const stSentCommand& command : AllRequests()) {
      if (command.bCode == bCode) ++iCount;
    }
    return iCount;
  }

  std::vector<stQrtFaultForm> Forms() {
    const std::vector<std::string> kOne = {"f.bin"};
    return {
        {"software basic", 0x66,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioSB(sz); },
         "first block", kOne},
        {"fiscal memory by counters", 0x67,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioMF(2, "1", "3", sz); },
         "first block", kOne},
        {"whole fiscal memory", 0x67,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioMF(3, "", "", sz); },
         "first block", kOne},
        {"fiscal memory by dates", 0x67,
         [](CNorvaneApp& app, const char* sz) {
           return app.iQrtObterBinarioMF(1, "02032024", "04032024", sz);
         },
         "first block", kOne, true},
        {"TDM memory", 0x69,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioTDM(2, "1", "3", sz); },
         "first block", kOne},
        {"XML of the coupons", 0x96,
         [](CNorvaneApp& app, const char* sz) {
           return app.iQrtObterXMLCupomFiscal(3, "000010", "000020", sz);
         },
         "first block", kOne},
        {"detail tape by counters", 0x68,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioMFD(2, "1", "3", sz); },
         "first block", kOne},
        {"whole detail tape", 0x68,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioMFD(4, "", "", sz); },
         "first block", kOne},
        {"detail tape over three files", 0x68,
         [](CNorvaneApp& app, const char* sz) { return app.iQrtObterBinarioMFD(2, "1", "3", sz); },
         "first block 8", {"f_0.MFD", "f_1.MFD", "f_2.MFD"}},
    };
  }

  CQrtFaultyBlocks m_faulty{m_sim};
  CScopedQrtTransport m_faultyInstalled{&m_faulty};
};

TEST_F(QrtDownloadFaultsTest, EveryDownloadFailsWholeOnEveryFaultAndTheNextCallWorks) {
  Reductions({"01032024", "03032024", "05032024"});
  const std::string kEarlier = "earlier file";
  CCapturedLog log(m_env);
  for (const stQrtFaultForm& form : Forms()) {
    SCOPED_TRACE(form.szName);
    const std::set<std::string> kNames(form.files.begin(), form.files.end());
    // The whole download, for reference.
    Arm(form, 0, eQrtFault::kReturnCode);
    AllRequests();
    ASSERT_EQ(form.call(App(), Path("f.bin").c_str()), 0);
    ASSERT_EQ(Files(), kNames);
    const std::string sWhole = form.sFirstBlock + "middle blocklast block";
    EXPECT_EQ(Bytes(form.files[0]), sWhole);
    for (const std::string& sName : form.files) Env()->DeleteFile(m_env.Host(Path(sName)));

    for (int iAt = 1; iAt <= 3; ++iAt) {
      for (eQrtFault eFault : kQrtFaults) {
        SCOPED_TRACE(std::string(QrtFaultName(eFault)) + " at block " + std::to_string(iAt));
        for (const std::string& sName : form.files) {
          WriteFileBytes(m_env.Host(Path(sName)), kEarlier);
        }
        Arm(form, iAt, eFault);
        AllRequests();
        const size_t nLogBefore = log.Text().size();
        EXPECT_EQ(form.call(App(), Path("f.bin").c_str()), 1);
        const stStatusSeen status = Status();
        switch (eFault) {
          case eQrtFault::kReturnCode:
            EXPECT_EQ(status.iReturnCode, 0x0202);
            break;
          case eQrtFault::kSilence:
          case eQrtFault::kBadFrame:
            EXPECT_NE(status.iLinkResult, 0);
            break;
          case eQrtFault::kShortBlock:
            EXPECT_EQ(status.iLinkResult, kLinkFieldMissing);
            break;
        }
        // A download by dates asks the reductions first: the link's fault ends it there.
        const bool bConversion = form.bDates && iAt == 1 && (eFault == eQrtFault::kSilence ||
                                                             eFault == eQrtFault::kBadFrame);
        const std::string sReason =
            bConversion ? "nao convertidas em reducoes" : "Download: bloco " + std::to_string(iAt);
        const std::string sLog = log.Text().substr(nLogBefore);
        EXPECT_NE(sLog.find(sReason), std::string::npos) << "the reason in the log: " << sLog;
        EXPECT_EQ(Files(), kNames) << "no working file left, no other name";
        for (const std::string& sName : form.files) {
          EXPECT_EQ(Bytes(sName), kEarlier) << sName << " as it was";
        }
        // One request, the link's own repetitions aside; no block after the failing one.
        EXPECT_LE(DownloadRequests(form.bCode), 4);
        EXPECT_EQ(m_faulty.Asked(), iAt - 1);

        Arm(form, 0, eQrtFault::kReturnCode);
        ASSERT_EQ(form.call(App(), Path("f.bin").c_str()), 0) << "the link usable again";
        EXPECT_EQ(Bytes(form.files[0]), sWhole) << "the whole file";
        EXPECT_EQ(Status().iLinkResult, 0);
        AllRequests();
      }
    }
    for (const std::string& sName : form.files) Env()->DeleteFile(m_env.Host(Path(sName)));
  }
}

// The whole detail tape that the download engine asks block by block through the classic dump
// command on a printer of the newer set.
class QrtDumpFaultsTest : public CQrtDownloadTest {
 protected:
  void SetUp() override {
    CQrtDownloadTest::SetUp();
    m_sim.SetQrtMode(false);
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x090E) return std::nullopt;
      std::lock_guard lock(m_mutex);
      ++m_iAsked;
      const int iBlock = request.wExtension == 0x0000 ? 0 : m_iNext;
      m_iNext = iBlock + 1;
      stSimReply reply;
      if (iBlock < 3) {
        reply.data = {m_asBlocks[static_cast<size_t>(iBlock)], iBlock < 2 ? "S" : "N", "0000000"};
      } else {
        reply.wReturnCode = 0x0101;  // no such block
      }
      // From the failing block on the printer keeps failing.
      if (m_iFailAt > 0 && iBlock + 1 >= m_iFailAt) {
        switch (m_eFault) {
          case eQrtFault::kReturnCode:
            reply.wReturnCode = 0x0915;
            break;
          case eQrtFault::kSilence:
            reply.eFault = eSimFault::kSilence;
            break;
          case eQrtFault::kBadFrame:
            break;  // queued on the wire, so that the copy sent again is bad too
          case eQrtFault::kShortBlock:
            reply.data.resize(std::min<size_t>(reply.data.size(), 1));  // continuation lost
            break;
        }
      }
      return reply;
    });
  }
  void FailAt(int iAt, eQrtFault eFault) {
    std::lock_guard lock(m_mutex);
    m_iFailAt = iAt;
    m_eFault = eFault;
    m_iAsked = 0;
    m_iNext = 0;
  }
  int Asked() {
    std::lock_guard lock(m_mutex);
    return m_iAsked;
  }

  std::mutex m_mutex;
  const std::string m_asBlocks[3] = {"block zero", "block one", "block two"};
  int m_iFailAt = 0;
  eQrtFault m_eFault = eQrtFault::kReturnCode;
  int m_iAsked = 0;
  int m_iNext = 0;
};

TEST_F(QrtDumpFaultsTest, AFailingBlockEndsTheDumpWithItsCodeAndTheNextDumpIsWhole) {
  CCapturedLog log(m_env);
  const std::string sWhole = "block zeroblock oneblock two";
  FailAt(0, eQrtFault::kReturnCode);
  ASSERT_EQ(App().iQrtDumpMFD(Path("dump.bin").c_str(), nullptr), 0);
  ASSERT_EQ(Bytes("dump.bin"), sWhole);
  for (int iAt = 1; iAt <= 3; ++iAt) {
    for (eQrtFault eFault : kQrtFaults) {
      SCOPED_TRACE(std::string(QrtFaultName(eFault)) + " at block " + std::to_string(iAt));
      WriteFileBytes(m_env.Host(Path("dump.bin")), "earlier");
      FailAt(iAt, eFault);
      // A bad checksum on the failing block and every copy sent again.
      if (eFault == eQrtFault::kBadFrame) {
        m_sim.QueueFault(eSimFault::kNone, iAt - 1);
        m_sim.QueueFault(eSimFault::kBadChecksum, 1000);
      }
      const size_t nLogBefore = log.Text().size();
      EXPECT_EQ(App().iQrtDumpMFD(Path("dump.bin").c_str(), nullptr), 1);
      m_sim.ClearFaults();
      const stStatusSeen status = Status();
      switch (eFault) {
        case eQrtFault::kReturnCode:
          EXPECT_EQ(status.iReturnCode, 0x0915);
          break;
        case eQrtFault::kSilence:
        case eQrtFault::kBadFrame:
          EXPECT_NE(status.iLinkResult, 0) << log.Text().substr(nLogBefore);
          break;
        case eQrtFault::kShortBlock:
          EXPECT_EQ(status.iLinkResult, kLinkFieldNumber) << "a field the reply lacks";
          break;
      }
      EXPECT_NE(log.Text().substr(nLogBefore).find("Download da MFD: bloco " + std::to_string(iAt)),
                std::string::npos) << log.Text().substr(nLogBefore);
      EXPECT_EQ(Files(), (std::set<std::string>{"dump.bin"}));
      EXPECT_EQ(Bytes("dump.bin"), "earlier");
      EXPECT_LE(Asked(), iAt + 3) << "bounded";

      FailAt(0, eQrtFault::kReturnCode);
      ASSERT_EQ(App().iQrtDumpMFD(Path("dump.bin").c_str(), nullptr), 0);
      EXPECT_EQ(Bytes("dump.bin"), sWhole);
    }
  }
  // A destination that cannot be made is named by its argument, before anything is asked.
  FailAt(0, eQrtFault::kReturnCode);
  EXPECT_EQ(App().iQrtDumpMFD("\\missing\\dump.bin", nullptr), 1);
  EXPECT_EQ(Status().iParamError, 0x0801);
  EXPECT_EQ(Asked(), 0);
}

}  // namespace
}  // namespace norvane::test
