// The memory-download exports through the C interface, against the pseudo-terminal simulator
// with a simulated printer memory.
#include <cstring>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using PfnSave = int (*)(const char*);

// Six exported names must behave alike, so each one runs through the same three calls: a good
// path, a null path and a path that cannot be created. The expected file is the record blocks in
// order, followed directly by the closing text.
TEST_F(DownloadsTest, SaveFiscalMemoryExportsAndTheirAliases) {
  Printer("300", "RQ-P59 RIDI");
  stSimFiscalMemory memory;
  memory.records = {{23, 1, 2, "id"}, {29, 3, 4, "z"}};
  memory.closing = "KOMM";
  m_memory.SetFiscalMemory(memory);
  const std::string kDump = MfBlock(23, 1, 2, "id") + MfBlock(29, 3, 4, "z") + "KOMM";
  const PfnSave kExports[] = {KORVA_Salvar_Binario_MF, KORVA_Save_FM_Bin_File,
                              KORVA_Obter_Arquivo_Binario_MF, KORVA_Get_Bin_FM_File,
                              KORVA_Obter_Binario_MF, KORVA_Get_FM_Bin_File};
  int i = 0;
  for (PfnSave pfn : kExports) {
    SCOPED_TRACE(i);
    // A separate file for each name keeps the output of an earlier one from satisfying the
    // comparison.
    const std::string sFile = m_env.Host("\\mf" + std::to_string(i++) + ".bin");
    ASSERT_EQ(pfn(sFile.c_str()), 0) << "a host path is used as it stands";
    EXPECT_EQ(ReadFileBytes(sFile), kDump);

    EXPECT_EQ(pfn(nullptr), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0901);
    EXPECT_EQ(pfn("/proc/none/mf.bin"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  }
}

// The counts come back as groups of four digits, one group per record type. Two records of type 29
// fill the fifth group and one of type 42 the eighteenth, which fits groups that start at type 25.
// Eighteen groups make 72 characters plus the terminator, within the 80 provided.
TEST_F(DownloadsTest, RecordCountExport) {
  stSimFiscalMemory memory;
  memory.records = {{29, 1, 2, "z"}, {29, 1, 3, "z"}, {42, 1, 4, "q"}};
  m_memory.SetFiscalMemory(memory);
  char szCounts[80] = "";
  ASSERT_EQ(KORVA_Obter_Quantidade_Registros_da_MF(szCounts), 0);
  EXPECT_EQ(std::string(szCounts), "0000000000000000" "0002" + std::string(12 * 4, '0') + "0001");
  EXPECT_EQ(KORVA_Obter_Quantidade_Registros_da_MF(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

// Reads the tape block by block. The 5000 bytes of data need two blocks of 4224, so the first
// answer reports more to come with 'S' and the second ends with 'N'. The two exported names are
// used in turn and share one behaviour.
TEST_F(DownloadsTest, DumpBlockExport) {
  Printer("300", "RQ-P59 DIDOZ");
  const stMfdMemoryImage image =
      MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, std::string(5000, 'b'));
  m_memory.SetTapeMemory(SimTapeMemory(image));
  std::vector<unsigned char> block(4224);
  // The position is input and output: the call writes the number of the block it delivered back
  // into it, as seven digits, so the buffer has to be longer than the text passed in.
  char szPosition[16] = "0";
  int iSize = 0;
  char cMore = 0;
  EXPECT_EQ(KORVA_Obter_Binario_MFD(szPosition, nullptr, &iSize, &cMore), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  EXPECT_EQ(KORVA_Get_Dump_MFD(szPosition, block.data(), &iSize, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0103);

  ASSERT_EQ(KORVA_Obter_Binario_MFD(szPosition, block.data(), &iSize, &cMore), 0);
  EXPECT_EQ(iSize, 4224);
  EXPECT_EQ(cMore, 'S');
  EXPECT_EQ(std::string(block.begin(), block.end()), image.blocks[0].data);
  // An empty position continues after the block read last, here with block 1.
  szPosition[0] = '\0';
  ASSERT_EQ(KORVA_Obter_Binario_MFD(szPosition, block.data(), &iSize, &cMore), 0);
  EXPECT_EQ(cMore, 'N');
  EXPECT_STREQ(szPosition, "0000001");
  // Position 999999 asks for the trailer instead of a data block. It is 404 bytes long, so just
  // that part of the buffer is compared.
  std::strcpy(szPosition, "999999");
  ASSERT_EQ(KORVA_Get_Dump_MFD(szPosition, block.data(), &iSize, &cMore), 0);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 404), image.trailer);
  EXPECT_EQ(cMore, 'N');
}

// These paths are library paths, which FileBytes resolves in the same way, unlike the host paths
// of the fiscal-memory test.
TEST_F(DownloadsTest, WholeDumpExportsWithAndWithoutProgress) {
  Printer("300", "RQ-P59 DIDOZ", true, 600000);
  const stMfdMemoryImage image = MfdMemoryImage(
      eMfdMemoryGeneration::Gen3, 300, std::string(3 * 4224, 'w'), MemoryOptions({}, {{2, 131000}}));
  m_memory.SetTapeMemory(SimTapeMemory(image));
  ASSERT_EQ(KORVA_Obter_Arquivo_Binario_MFD("\\whole.bin"), 0);
  EXPECT_EQ(FileBytes("\\whole.bin"), image.WholeDump());
  ASSERT_EQ(KORVA_Get_Dump_MFD_File("\\whole2.bin"), 0);
  EXPECT_EQ(FileBytes("\\whole2.bin"), image.WholeDump());

  // Room for four digits and the terminator. The progress counts in hundredths of a percent:
  // 131001 x 10000 / 131072 is 9994.58, cut to 9994.
  char szProgress[5] = "";
  ASSERT_EQ(KORVA_Obter_Arquivo_Binario_MFD_Progresso("\\whole3.bin", szProgress), 0);
  EXPECT_EQ(FileBytes("\\whole3.bin"), image.WholeDump());
  EXPECT_STREQ(szProgress, "9994") << "131001 x 10000 / 0x20000";

  EXPECT_EQ(KORVA_Obter_Arquivo_Binario_MFD(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A memory served from a folder of the builders' files comes back as those files.
TEST_F(DownloadsTest, AMemoryFolderIsDownloadedAsItsFiles) {
  const std::string sFolder = m_env.Host("\\memory");
  ASSERT_TRUE(EnsureHostFolder(sFolder));
  stMfIdentification id;
  id.sSerial = "KO000000000000000001";
  id.sModel = "RQ-P59 DIDOZ";
  CMfScenario scenario(eMfGeneration::Gen3);
  scenario.Add(id, 1, 2).Add(stMfVersion{0, 1, 0, 5}, 3, 4).Add(stMfGt{5}, 6, 7).Marker();
  const stMfdMemoryImage image = MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300,
                                                std::string(9000, 'd'), MemoryOptions({1}, {}));
  // Each line of memory.txt is a key and its value, with # starting a comment. The build, model
  // and capability given here describe the printer that the folder stands for.
  ASSERT_TRUE(ReplaceFileAtomically(sFolder + "/memory.txt",
                                    "# a printer\nbuild 300\nmodel RQ-P59 DIDOZ\ncapability 1\n"));
  ASSERT_TRUE(ReplaceFileAtomically(sFolder + "/mf.bin", scenario.Dump()));
  ASSERT_TRUE(ReplaceFileAtomically(sFolder + "/mfd.bin", image.WholeDump()));
  std::string sError;
  ASSERT_TRUE(m_memory.LoadFolder(sFolder, sError)) << sError;
  m_env.Advance(11000);
  // The build and model read earlier are forgotten, so that the exports ask the printer described
  // by the folder.
  App().iFirmwareBuild = -1;
  App().szFirmwareBuild.MarkUnread();
  App().szPrinterModel.MarkUnread();

  const std::string sMf = m_env.Host("\\mf_copy.bin");
  const std::string sMfd = m_env.Host("\\mfd_copy.bin");
  ASSERT_EQ(KORVA_Salvar_Binario_MF(sMf.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(sMf), scenario.Dump());
  ASSERT_EQ(KORVA_Obter_Arquivo_Binario_MFD(sMfd.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(sMfd), image.WholeDump());

  // A whole dump that is too short makes the load fail.
  ASSERT_TRUE(ReplaceFileAtomically(sFolder + "/mfd.bin", "too short"));
  EXPECT_FALSE(m_memory.LoadFolder(sFolder, sError));
  ASSERT_TRUE(ReplaceFileAtomically(sFolder + "/memory.txt", "colour blue\n"));
  EXPECT_FALSE(m_memory.LoadFolder(sFolder, sError));
}

}  // namespace
}  // namespace norvane::test
