// Builder days damaged by seeded mutations, through both runs into a real file generator with
// every output on, on the in-memory file layer: every run ends with a documented status, the
// outputs close complete, the register files read back through the checker, the outputs stay
// (always after a completed run) or go together, and no working file is left. The fuzz target
// mfd_files goes further under `make fuzz`.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "mfd/mfd_dump_mutation.h"
#include "mfd/mfd_files_fixture.h"
#include "support/fake_fs.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(MfdFilesMutationTest, DamagedDaysLeaveCompleteFilesOrNone) {
  CFakeFs fs;
  for (const char* sz : {"/dumps", "/out", "/tmp"}) fs.MakeFolders(fs.Root() + sz);
  CScopedEnv scope(&fs);
  static const eKind kKinds[Out::kOutputs] = {eKind::kCotepe, eKind::kPaf, eKind::kCotepe,
                                              eKind::kXml,    eKind::kSintegra, eKind::kSped};
  std::mt19937 random(5611);
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    std::vector<Bytes> dumps;
    {
      CMfdDumpBuilder b(eGen);
      dumps.push_back(FilesDayDump(b));
    }
    for (uint32_t dwSeed : {7u, 8u}) {
      CMfdDumpBuilder b(eGen);
      MfdRandomDump(b, dwSeed, 1);
      dumps.push_back(b.Data());
    }
    for (int i = 0; i < 40; ++i) {
      SCOPED_TRACE(std::string(eGen == eMfdGeneration::Gen3 ? "generation 3" : "default") + ", mutation " +
                   std::to_string(i));
      fs.Write(fs.Host("\\dumps\\mfd.bin"), MutateDump(random, dumps[random() % dumps.size()],
                                                       dumps[random() % dumps.size()]));
      Out g(eGen == eMfdGeneration::Gen3 ? 3 : 2);
      g.iSetRange(0, 13880, 0);
      g.iSetCotepeType(2 + static_cast<int32_t>(random() % 2));
      g.CtpSetExtendedLayout(static_cast<int32_t>(random() % 2));
      g.iSetMirrorMask(0xFF);
      g.iSetXmlMask(0x8000);
      g.iSetSintegraSpedMask(0x047F);
      g.iSetPafEnabled(1);
      ASSERT_EQ(g.iOpenOutputs("\\out\\run", "\\tmp\\"), 0);
      stMfdRunStatus status;
      const int iAnswer = eGen == eMfdGeneration::Gen3 ? CMfdReader3::iRun(&g, "\\dumps\\mfd.bin", 1, &status)
                                                       : CMfdReader::iRun(&g, "\\dumps\\mfd.bin", 1, &status);
      ASSERT_NE(status.eResult, eMfdRunResult::kNotOpened);
      ASSERT_EQ(iAnswer == 0, status.eResult == eMfdRunResult::kCompleted);
      ASSERT_EQ(g.iCloseOutputs("\\out\\run", "", ""), 0);

      std::set<std::string> finals;
      int iPresent = 0;
      for (int n = 0; n < Out::kOutputs; ++n) {
        const std::string sName = Out::OutputName("\\out\\run", static_cast<Out::eOutput>(n));
        finals.insert(sName.substr(sName.rfind('\\') + 1));
        if (!fs.Exists(fs.Host(sName))) continue;
        ++iPresent;
        // Findings are allowed on damaged input; the reading itself must hold.
        if (n != Out::kOutMirror) regcheck::CheckBytes(kKinds[n], fs.Read(fs.Host(sName)));
      }
      ASSERT_TRUE(iPresent == 0 || iPresent == Out::kOutputs) << iPresent;
      ASSERT_TRUE(status.eResult != eMfdRunResult::kCompleted || iPresent == Out::kOutputs);
      ASSERT_TRUE(status.eResult != eMfdRunResult::kDayTrailerMismatch || iPresent == 0);
      for (const std::string& sName : fs.Files(fs.Root() + "/out")) {
        ASSERT_EQ(finals.count(sName), 1u) << sName;
        fs.DeleteFile(fs.Root() + "/out/" + sName);
      }
      ASSERT_EQ(fs.Files(fs.Root() + "/tmp"), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace norvane::test
