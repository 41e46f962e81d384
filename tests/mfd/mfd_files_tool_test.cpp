// tools/mfd_files on builder days of each generation: the outputs asked and no other, the run's
// status printed and told by the exit status (0 complete, 1 stopped, 2 a wrong command line).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mfd/mfd_files_fixture.h"
#include "support/build_paths.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the tool with the arguments; its exit status, its output in sOut.
int RunTool(const std::string& sArgs, const std::string& sOutFile, std::string& sOut) {
  const std::string sTool = BinaryPath("tools/mfd_files");
  const std::string sCommand = sTool + " " + sArgs + " > " + sOutFile + " 2>&1";
  const int iStatus = std::system(sCommand.c_str());
  sOut = ReadFileBytes(sOutFile);
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

TEST_F(MfdFilesTest, ToolMakesTheFilesAskedAndTellsTheRunsStatus) {
  const std::string sFolder = m_env.Root() + "/tool";
  MakeFolders(sFolder);
  std::string sOut;
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  ASSERT_EQ(RunTool("--gen default --dump " + sFolder + "/day.bin --prefix " + sFolder +
                        "/day --outputs cotepe,mirror --cotepe-type 3 --later --crz 1 1",
                    sFolder + "/out.txt", sOut),
            0)
      << sOut;
  EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
  EXPECT_NE(sOut.find("files: complete\n"), std::string::npos) << sOut;
  EXPECT_TRUE(std::filesystem::exists(sFolder + "/day_ESP.txt"));
  EXPECT_FALSE(std::filesystem::exists(sFolder + "/day_PAF.txt"));
  EXPECT_FALSE(std::filesystem::exists(sFolder + "/day_.xml"));
  const stCheckResult ctp = regcheck::CheckFile(eKind::kCotepe, sFolder + "/day_CTP.txt");
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(ctp.iLayoutVersion, 2);
  EXPECT_GT(ctp.Count("E14"), 0u);

  // A generation 3 dump cut inside its first coupon stops there.
  {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    OpenDump(b);
    b.DayOpening(At(28800), At(28801));
    const uint64_t llAt = b.Size();
    b.BeginCupom(At(29000)).Item(stMfdItem{}).Payment(1, 100).EndCupom(At(29010));
    Bytes dump = b.Data();
    dump[llAt] = static_cast<char>(0x63);
    WriteFileBytes(sFolder + "/cut.bin", dump);
  }
  EXPECT_EQ(RunTool("--gen 3 --dump " + sFolder + "/cut.bin --prefix " + sFolder + "/cut --outputs all",
                    sFolder + "/out.txt", sOut),
            1)
      << sOut;
  EXPECT_NE(sOut.find("run: stopped at offset 0x"), std::string::npos) << sOut;
  EXPECT_TRUE(std::filesystem::exists(sFolder + "/cut_SPED.txt"));

  // A generation 4 day (a coupon, an X reading and a Z) into the Sintegra and SPED files alone.
  {
    CMfd4DumpBuilder b;
    b.Header('4');
    b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
    b.SetMovementDay(kFilesDay);
    b.ConfigurationEvent();
    b.DayOpening({kFilesDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
    b.EndCupom({kFilesDay, 28810});
    b.XReading({kFilesDay, 32000}, {kFilesDay, 32010}).ReductionZ({kFilesDay, 33000}, {kFilesDay, 33010});
    b.EndKO();
    WriteFileBytes(sFolder + "/g4.bin", b.Data());
  }
  ASSERT_EQ(RunTool("--gen 4 --dump " + sFolder + "/g4.bin --prefix " + sFolder + "/g4 --outputs sintegra,sped",
                    sFolder + "/out.txt", sOut),
            0)
      << sOut;
  EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
  EXPECT_NE(sOut.find("files: complete\n"), std::string::npos) << sOut;
  const std::string sG4 = sFolder + "/g4";
  EXPECT_FALSE(std::filesystem::exists(Out::OutputName(sG4.c_str(), Out::kOutCotepe)));
  EXPECT_FALSE(std::filesystem::exists(Out::OutputName(sG4.c_str(), Out::kOutMirror)));
  const stCheckResult sin = regcheck::CheckFile(eKind::kSintegra, Out::OutputName(sG4.c_str(), Out::kOutSintegra));
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  EXPECT_EQ(sin.Count("60M"), 1u);
  const stCheckResult sped = regcheck::CheckFile(eKind::kSped, Out::OutputName(sG4.c_str(), Out::kOutSped));
  EXPECT_TRUE(sped.bClean()) << sped.FindingsText();
  EXPECT_EQ(sped.Count("C405"), 1u);

  for (const char* szArgs : {"", "--gen 5 --dump x --prefix y", "--gen default --dump x --prefix y --outputs cash",
                             "--gen default --dump x --prefix y --dates 2024 2025", "--gen default --dump x"}) {
    EXPECT_EQ(RunTool(szArgs, sFolder + "/out.txt", sOut), 2) << szArgs;
  }
}

}  // namespace
}  // namespace norvane::test
