// mfd_synth's dumps hold only what a printer writes: the tool's files run over them, with the log
// on, reads them whole and meets no oddity (no amount written as zeros or cut, no item without a
// known rate, no reversal or credit voucher that names nothing), in every generation and in both
// of mfd_synth's forms, days and a size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

// The tool, built into the mfd test program by mfd_files_tool_test.cpp.
int iMfdFilesMain(int argc, char** argv);

namespace norvane::test {
namespace NORVANE_UNITY_ID {

struct stSynthDump {
  const char* szGeneration;  // as mfd_synth and mfd_files take it
  uint64_t llSeed;
  int iDays;                 // 0: llSize bytes
  uint64_t llSize;
};

// The dump mfd_synth writes for the same command line.
Bytes SynthDump(const stSynthDump& d) {
  const std::string sGeneration = d.szGeneration;
  if (sGeneration == "4") {
    CMfd4DumpBuilder b;
    if (d.iDays > 0) {
      b.KeepLedger(false);
      Mfd4RandomDump(b, d.llSeed, d.iDays);
    } else {
      Mfd4RandomDumpOfSize(b, d.llSeed, d.llSize);
    }
    return b.Data();
  }
  CMfdDumpBuilder b(sGeneration == "3" ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  if (d.iDays > 0) {
    b.KeepLedger(false);
    MfdRandomDump(b, d.llSeed, d.iDays);
  } else {
    MfdRandomDumpOfSize(b, d.llSeed, d.llSize);
  }
  return b.Data();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& sLine : lines) s += "\n" + sLine;
  return s;
}

TEST(MfdSynthOdditiesTest, TheToolReadsEverySyntheticDumpWholeAndMeetsNoOddity) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  // The tool's library logs from its load, as a program started with the Log setting on.
  WriteFileBytes(env.Host("\\Norvane.xml"), "<KORVA><FISCAL><Log>1</Log></FISCAL></KORVA>\n");
  MakeFolders(env.Host("\\synth"));
  const stSynthDump dumps[] = {
      {"default", 1, 0, 96 << 10}, {"default", 2, 0, 96 << 10}, {"default", 3, 3, 0},
      {"3", 1, 0, 96 << 10},       {"3", 2, 0, 96 << 10},       {"3", 3, 3, 0},
      {"4", 1, 0, 96 << 10},       {"4", 2, 0, 96 << 10},       {"4", 3, 3, 0},
  };
  for (const stSynthDump& d : dumps) {
    SCOPED_TRACE(std::string("--gen ") + d.szGeneration + " --seed " + std::to_string(d.llSeed) +
                 (d.iDays > 0 ? " --days " + std::to_string(d.iDays) : " --size " + std::to_string(d.llSize)));
    const std::string sDump = env.Host("\\synth\\dump.bin");
    WriteFileBytes(sDump, SynthDump(d));
    std::vector<std::string> args = {"mfd_files", "--gen", d.szGeneration, "--dump", sDump,
                                     "--prefix", env.Host("\\synth\\files")};
    std::vector<char*> argv;
    for (std::string& sArg : args) argv.push_back(sArg.data());
    // One tally around the whole run holds every oddity its own tallies meet.
    BeginLogOddityTally();
    testing::internal::CaptureStdout();
    const int iExit = iMfdFilesMain(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    const std::string sOut = testing::internal::GetCapturedStdout();
    std::vector<std::string> oddities;
    const int64_t llOddities = llLogOdditiesTallied(&oddities);
    EndLogOddityTally();
    EXPECT_EQ(iExit, 0) << sOut;
    EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
    EXPECT_EQ(llOddities, 0) << Joined(oddities);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
