// What the memory-download tests share: the printer-operations fixture (a library instance on
// a fake root, the pseudo-terminal simulator on COM1) with a simulated printer memory answering
// the downloads' commands and the library's own memory downloads in place of the recording ones.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "downloads/memory_runs.h"
#include "operations/operations_fixture.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "sim/sim_memory.h"
#include "support/fake_env.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/mfd_dump_memory.h"

namespace norvane::test {

// The simulated memory's forms of the builders' memories.
inline stSimFiscalMemory SimFiscalMemory(const stMfPrinterMemory& memory) {
  stSimFiscalMemory sim;
  sim.header = memory.header;
  for (const stMfReadRecord& record : memory.records) {
    sim.records.push_back({static_cast<uint16_t>(record.uArea), static_cast<uint16_t>(record.uDay),
                           record.uTime, record.data});
  }
  sim.closing = memory.closing;
  return sim;
}

inline stSimTapeMemory SimTapeMemory(const stMfdMemoryImage& image) {
  std::vector<stSimTapeBlock> blocks;
  for (const stMfdMemoryBlock& block : image.blocks) {
    blocks.push_back({block.uPosition, block.data, block.bWritten, block.bNewPosition});
  }
  return TapeOf(std::move(blocks), image.trailer);
}

inline stMfdMemoryOptions MemoryOptions(std::set<size_t> unwritten,
                                        std::map<size_t, uint32_t> newPositions,
                                        std::string sSerial = "KO000000000000000001") {
  stMfdMemoryOptions options;
  options.unwritten = std::move(unwritten);
  options.newPositions = std::move(newPositions);
  options.sSerial = std::move(sSerial);
  return options;
}

class DownloadsTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_pRuns = std::make_unique<CMemoryRuns>(App());
    App().pMemoryRuns = m_pRuns.get();
    m_memory.Install(m_sim);
    Connect();
  }
  void TearDown() override {
    m_pRuns.reset();
    COperationsTest::TearDown();
  }
  CMemoryRuns& Runs() { return *m_pRuns; }

  // A printer of this build, model and capability.
  void Printer(const std::string& sBuild, const std::string& sModel, bool bCapability = true,
               int iTapeState = 0) {
    stSimPrinterState state;
    state.sBuild = sBuild;
    state.sModel = sModel;
    state.bDsKeyCapability = bCapability;
    state.iTapeState = iTapeState;
    m_memory.SetState(state);
    RereadPrinterData();
  }
  // The application reads the printer's build, model and capability again (the printer data is
  // cached for ten seconds).
  void RereadPrinterData() {
    m_env.Advance(11000);
    App().iFirmwareBuild = -1;
    App().szFirmwareBuild.MarkUnread();
    App().szPrinterModel.MarkUnread();
    App().cNewDumpSupport.MarkUnread();
  }
  // A build-300 printer on which a range reading is always the quicker way: the fiscal memory of
  // mf with two versions and an identification added, the detail tape's range memory of these
  // documents after an identification on day iDay, a whole-tape image beside it, and the output
  // folder "\out".
  void RangeQuickerPrinter(CMfScenario& mf, int iDay, std::vector<stSimTapeDocument> documents) {
    Printer("300", "RQ-P59 RIDI");
    stSimPrinterState state;
    state.sModel = "RQ-P59 RIDI";
    state.iTapeUsed = 524288;
    state.iTapeState = 600000;
    m_memory.SetState(state);
    stMfIdentification id;
    id.sSerial = "KO000000000000000001";
    id.sModel = "RQ-P59 RIDI";
    mf.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Add(stMfVersion{0, 1, 0, 6}, 12, 40).Marker();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(mf)));
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.EcfIdentification({iDay, 100});
    stSimRangeMemory tape;
    tape.sPreamble = b.Data();
    tape.documents = std::move(documents);
    m_memory.SetRangeMemory(tape);
    std::string sStream(6 * 4224, 'w');
    for (size_t i = 0; i < sStream.size(); ++i) sStream[i] = static_cast<char>('a' + i % 26);
    m_memory.SetTapeMemory(SimTapeMemory(MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, sStream,
                                                        MemoryOptions({}, {}))));
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
  }
  std::string FileBytes(const std::string& sPath) { return ReadFileBytes(m_env.Host(sPath)); }
  void WriteFile(const std::string& sPath, const std::string& sBytes) {
    const std::string sHost = m_env.Host(sPath);
    ASSERT_TRUE(EnsureHostFolder(FolderOf(sHost)));
    ASSERT_TRUE(ReplaceFileAtomically(sHost, sBytes));
  }
  bool Exists(const std::string& sPath) { return Env()->Exists(m_env.Host(sPath)); }
  // A name in the data folder, where the fiscal-memory dumps put a relative name.
  std::string Data(const std::string& sName) {
    char szData[kFolderTextSize] = "";
    App().iGetDataPath(szData, sizeof szData);
    return szData + sName;
  }

  CSimMemory m_memory;
  std::unique_ptr<CMemoryRuns> m_pRuns;
};

}  // namespace norvane::test
