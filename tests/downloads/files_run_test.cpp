// KORVA_Obter_Dados_Arquivos_MF_MFD over the caller's dump files: builder pairs of each
// generation with every output read back by the checker, the signatures, the Ato COTEPE kinds
// with their passes, the journal and day files, and the refusals.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "downloads/generation_run_fixture.h"
#include "journal/journal_generated_day.h"
#include "norvane.h"
#include "support/caller_ways.h"
#include "support/mfd4_dump_builder.h"
#include "support/temp_swap_env.h"
#include "support/other_user.h"
#include "support/swap_after_check_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
using regcheck::eKind;
using regcheck::stCheckResult;

// The builder's fiscal memory with the header's serial set (the builder writes its own).
std::string WithHeaderSerial(std::string sDump) {
  sDump.replace(kMfDumpSerialOffset, kMfDumpSerialBytes, kPairSerial);
  return sDump;
}

class FilesRunTest : public GenerationRunTest {
 protected:
  int Run(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe,
          int iSintegraSped, const char* szPrefix = kRunPrefix, const char* szMf = kMfDumpPath,
          const char* szMfd = kMfdDumpPath) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD(szStart, szEnd, iRangeType, iMirror, iCotepe,
                                             iSintegraSped, szPrefix, szMf, szMfd);
  }
  int RunDay(int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix = kRunPrefix) {
    const std::string sDay = Dmy(kFilesDay);
    return Run(sDay.c_str(), sDay.c_str(), kRangeDates, iMirror, iCotepe, iSintegraSped, szPrefix);
  }
  // A pair of the generation: the tape's day and the fiscal memory of the model.
  const CMfdDumpBuilder& Pair(eMfdGeneration eGen, const std::string& sModel) {
    const CMfdDumpBuilder& tape = TapeDay(eGen);
    const eMfGeneration eMf = eGen == eMfdGeneration::Gen3 ? eMfGeneration::Gen3 : eMfGeneration::Default;
    const CMfScenario memory = PairFiscalMemory(eMf, tape, sModel);
    WriteFile(kMfDumpPath, eMf == eMfGeneration::Default ? memory.Dump() : WithHeaderSerial(memory.Dump()));
    return tape;
  }
  std::string ParserMirror(eMfdGeneration eGen) {
    const char* szPrefix = "\\out\\reference";
    Out g(eGen == eMfdGeneration::Gen3 ? 3 : 2);
    g.iSetRange(kFilesDay, kFilesDay, 0);
    g.iSetMirrorMask(0xFF);
    EXPECT_EQ(g.iOpenOutputs(szPrefix, "\\out\\"), 0);
    const int iRun = eGen == eMfdGeneration::Gen3 ? CMfdReader3::iRun(&g, kMfdDumpPath, 1)
                                                  : CMfdReader::iRun(&g, kMfdDumpPath, 1);
    EXPECT_EQ(iRun, 0);
    EXPECT_EQ(g.iCloseOutputs(szPrefix, "", ""), 0);
    const std::string sMirror = Output(Out::kOutMirror, szPrefix);
    Env()->DeleteFile(m_env.Host("\\out\\reference_ESP.txt"));
    return sMirror;
  }

  std::unique_ptr<CFiscalJournal> m_pJournal;
};

TEST_F(FilesRunTest, PairsOfEachGenerationGiveEveryFileAndTheE11OfAKnownModel) {
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    const char* szModel;
    bool bE11;
  };
  const stCase kCases[] = {
      {"default generation", eMfdGeneration::Default, "RQ-P59 KX", true},
      {"default generation of an unknown model", eMfdGeneration::Default, "RQ-X1", false},
      {"generation 3", eMfdGeneration::Gen3, "RQ-P59 DIDOZ", true},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const CMfdDumpBuilder& tape = Pair(c.eGen, c.szModel);
    ASSERT_EQ(RunDay(kEveryMirrorAndXml, 8 + 3, kEverySintegraAndSped), 0) << App().LastStatus().iParamError;
    const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe);
    EXPECT_EQ(ctp.First("E01").Trimmed("serial"), kPairSerial);
    EXPECT_EQ(ctp.First("E04").Trimmed("model"), c.szModel) << "the fiscal memory's own";
    EXPECT_EQ(ctp.Records("E14").size(), LedgerDocs(tape, kDocCupom).size());
    // Without a printer, the caller's files give counters of zeros and the run's clock; without
    // the register, the fill step's line of zeros without a date stands for it.
    ASSERT_EQ(ctp.Records("E11").size(), 1u);
    EXPECT_EQ(ctp.First("E11").Text("CRZ"), "000000");
    EXPECT_EQ(ctp.First("E11").Trimmed("date"), c.bE11 ? "20240313" : "");
    const stCheckResult paf = Checked(Out::kOutPaf, eKind::kPaf);
    EXPECT_EQ(paf.Records("R04").size(), LedgerDocs(tape, kDocCupom).size());
    Checked(Out::kOutSintegra, eKind::kSintegra);
    Checked(Out::kOutSped, eKind::kSped);
    ExpectXmlCouponsOfLedger(tape);
    EXPECT_EQ(Output(Out::kOutMirror), ParserMirror(c.eGen));
  }
}

// A generation 4 tape of the records between documents alone; the fiscal memory of generation 4
// gets no E11 register from the run (files_run_gen4_test.cpp runs days with documents).
TEST_F(FilesRunTest, GenerationFourPairGivesCheckedFilesWithoutE11) {
  const int iDay = kFilesDay;
  CMfd4DumpBuilder tape;
  tape.Header('2');
  Mfd4RecordsBetweenDocuments(tape, iDay);
  tape.EndKO();
  WriteFile(kMfdDumpPath, tape.Data());
  CMfScenario memory(eMfGeneration::Gen4);
  stMfIdentification id;
  id.sSerial = tape.Config().sSerial;
  id.sModel = tape.Config().sModel;
  memory.Add(id, iDay - 30, 3600).Add(stMfVersion{0, 1, 0, 0}, iDay - 30, 3601);
  std::string sMemory = memory.Marker().Dump();
  sMemory.replace(kMfDumpSerialOffset, kMfDumpSerialBytes, tape.Config().sSerial);
  WriteFile(kMfDumpPath, sMemory);

  const std::string sDay = Dmy(iDay);
  ASSERT_EQ(Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 8 + 3, 0), 0) << App().LastStatus().iParamError;
  const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe);
  EXPECT_EQ(ctp.First("E01").Trimmed("serial"), tape.Config().sSerial);
  ASSERT_EQ(ctp.Records("E11").size(), 1u);
  EXPECT_EQ(ctp.First("E11").Trimmed("date"), "");
  Checked(Out::kOutPaf, eKind::kPaf);
  EXPECT_FALSE(Output(Out::kOutMirror).empty());
}

TEST_F(FilesRunTest, WithEadOnTheCotepeAndMirrorFilesVerifyUnlessRegistersAreBlocked) {
  const std::string& sKey = EadTestKey();
  ASSERT_FALSE(sKey.empty()) << "the openssl program makes the throwaway key";
  InstallKey(m_env, sKey, "\\keys\\ead_private.pem");
  ASSERT_EQ(KORVA_Config_Habilita_EAD(1), 0);
  Pair(eMfdGeneration::Default, "RQ-P59 KX");
  const std::string sCotepe = std::string(kRunPrefix) + "_CTP.txt";
  const std::string sMirror = std::string(kRunPrefix) + "_ESP.txt";

  ASSERT_EQ(RunDay(0xFF, 2, 0), 0);
  EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, sCotepe.c_str()), 0);
  EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, sMirror.c_str()), 0);
  regcheck::stOptions options;
  options.sPublicKeyPem = sKey;
  EXPECT_TRUE(regcheck::CheckBytes(eKind::kCotepe, Output(Out::kOutCotepe), options).bEadVerified);

  App().stSettings_.bBlockRegister = 1;
  ASSERT_EQ(RunDay(0xFF, 2, 0), 0);
  EXPECT_EQ(Output(Out::kOutCotepe).find("EAD"), std::string::npos);
  EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, sMirror.c_str()), 0);

  // Without a usable key the Ato COTEPE signature fails the run; its files stay.
  App().stSettings_.bBlockRegister = 0;
  std::snprintf(App().stSettings_.szEadKeyFile, sizeof App().stSettings_.szEadKeyFile, "%s", "\\keys\\none.pem");
  EXPECT_EQ(RunDay(0xFF, 2, 0), 1);
  EXPECT_TRUE(bOutput(Out::kOutCotepe));
}

// Both files are signed through the temporaries the run holds, never opened again by name.
TEST_F(FilesRunTest, WithEadTheFilesAreSignedThroughTheFilesHeldNeverByTheirNames) {
  InstallKey(m_env, EadTestKey(), "\\keys\\ead_private.pem");
  ASSERT_EQ(KORVA_Config_Habilita_EAD(1), 0);
  Pair(eMfdGeneration::Default, "RQ-P59 KX");
  CTempSwapEnv swap(m_env);
  CScopedEnv scope(&swap);
  ASSERT_EQ(RunDay(0xFF, 2, 0), 0);
  EXPECT_EQ(swap.Swaps(), 0);
  for (const char* szSuffix : {"_CTP.txt", "_ESP.txt"}) {
    EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, (std::string(kRunPrefix) + szSuffix).c_str()), 0) << szSuffix;
  }
}

// Another user's dump at a name the call is given, in a folder others than its owner may
// write, is refused with the caller-file cause and nothing is made; in a folder only its owner
// writes, a dump the user may read is taken as before.
TEST_F(FilesRunTest, AnotherUsersDumpIsRefusedOnlyWhereOthersMayWriteItsFolder) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the dump must be another user's";
  Pair(eMfdGeneration::Default, "RQ-P59 KX");
  CFakeEnv outside;
  struct stCase {
    const char* szFolder;
    unsigned uMode;
    int iResult;
    int iParamError;
  } const cases[] = {{"group", 0770, 1, 0x0B08}, {"setgid", 02770, 1, 0x0B08}, {"own", 0755, 0, 0}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szFolder);
    const std::string sFolder = MakeSharedFolder(outside.Root(), c.szFolder, c.uMode);
    for (const char* szDump : {kMfDumpPath, kMfdDumpPath}) {
      const std::string sName = sFolder + (szDump == kMfDumpPath ? "/mf.bin" : "/mfd.bin");
      WriteFileBytes(sName, FileBytes(szDump));
      ASSERT_EQ(::chmod(sName.c_str(), 0644), 0);
      ASSERT_EQ(::chown(sName.c_str(), kOtherUser, kOtherGroup), 0);
    }
    const std::string sDay = Dmy(kFilesDay);
    const std::string sPrefix = std::string("\\out\\") + c.szFolder;
    EXPECT_EQ(Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 2, 0, sPrefix.c_str(), (sFolder + "/mf.bin").c_str(),
                  (sFolder + "/mfd.bin").c_str()),
              c.iResult);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_EQ(Exists(sPrefix + "_CTP.txt"), c.iResult == 0);
  }
}

// A member of a group folder swaps a file of another user in at a dump's name right after the
// run judged the dump: the run reads the dump it judged, and makes the files it makes without the
// swap (it read the other user's file, unidentified, and refused the call).
TEST_F(FilesRunTest, ADumpSwappedAfterItWasJudgedIsNotWhatTheRunReads) {
  Pair(eMfdGeneration::Default, "RQ-P59 KX");
  CFakeEnv outside;
  const std::string sFolder = MakeSharedFolder(outside.Root(), "group", 0770);
  const std::string sMf = sFolder + "/mf.bin", sMfd = sFolder + "/mfd.bin", sForged = sFolder + "/forged.bin";
  WriteFileBytes(sMf, FileBytes(kMfDumpPath));
  WriteFileBytes(sMfd, FileBytes(kMfdDumpPath));
  const std::string sDay = Dmy(kFilesDay);
  auto run = [&](const char* szPrefix) {
    // The Ato COTEPE file of both memories: both dumps are judged and read.
    return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 3, 0, szPrefix, sMf.c_str(), sMfd.c_str());
  };
  ASSERT_EQ(run("\\out\\plain"), 0);
  for (const std::string& sName : {sMf, sMfd}) {
    SCOPED_TRACE(sName);
    WriteFileBytes(sForged, std::string(4096, 'x'));
    if (bOtherUserPlayable()) {
      ASSERT_EQ(::chown(sForged.c_str(), kOtherUser, kOtherGroup), 0);
    }
    const std::string sOriginal = ReadFileBytes(sName);
    CSwapAfterCheckEnv swap(m_env, sName, sForged);
    {
      CScopedEnv scope(&swap);
      EXPECT_EQ(run("\\out\\swapped"), 0);
    }
    EXPECT_EQ(swap.iSwaps(), 1);
    EXPECT_EQ(Output(Out::kOutCotepe, "\\out\\swapped"), Output(Out::kOutCotepe, "\\out\\plain"));
    EXPECT_EQ(Output(Out::kOutMirror, "\\out\\swapped"), Output(Out::kOutMirror, "\\out\\plain"));
    ::unlink(sName.c_str());
    WriteFileBytes(sName, sOriginal);
  }
}

// Each dump is read only as the walk of its name found it: another user's link at the name, their
// folder or link in place of the user's subfolder, the user's own link at the name and a name
// missing when walked (another user's dump put there right after) refuse the run (0x0B08, the
// argument's cause line) and make nothing; the user's dump in the user's folder, in a group
// folder and behind the user's own link to a folder is read.
TEST_F(FilesRunTest, EachDumpIsReadOnlyAsTheWalkOfItsWholeWayFoundIt) {
  Pair(eMfdGeneration::Default, "RQ-P59 KX");
  CFakeEnv outside;
  const std::string sDay = Dmy(kFilesDay);
  int iTag = 0;
  for (const bool bMf : {true, false}) {
    const char* szDump = bMf ? kMfDumpPath : kMfdDumpPath;
    const std::string sBytes = FileBytes(szDump);
    auto run = [&](const std::string& sName, const std::string& sPrefix) {
      const std::string sMf = bMf ? sName : m_env.Host(kMfDumpPath);
      const std::string sMfd = bMf ? m_env.Host(kMfdDumpPath) : sName;
      return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 3, 0, sPrefix.c_str(), sMf.c_str(), sMfd.c_str());
    };
    for (const stCallerWayCase& way : CallerWays()) {
      SCOPED_TRACE(std::string(bMf ? "fiscal memory: " : "detail tape: ") + way.szName);
      const std::string sName = MakeCallerWay(way.eWay, outside.Root(), std::to_string(++iTag).c_str(),
                                              bMf ? "mf.bin" : "mfd.bin", sBytes, sBytes);
      const std::string sPrefix = "\\out\\way" + std::to_string(iTag);
      EXPECT_EQ(run(sName, sPrefix), way.bTaken ? 0 : 1);
      EXPECT_EQ(App().LastStatus().iParamError, way.bTaken ? 0 : 0x0B08);
      EXPECT_EQ(Exists(sPrefix + "_CTP.txt"), way.bTaken);
    }
    const std::string sMissing = outside.Root() + "/late" + std::to_string(++iTag) + (bMf ? "/mf.bin" : "/mfd.bin");
    MakeFolders(sMissing.substr(0, sMissing.rfind('/')));
    CPlantAfterWalkEnv plant(m_env, sMissing, sBytes);
    {
      CScopedEnv scope(&plant);
      EXPECT_EQ(run(sMissing, "\\out\\late"), 1);
    }
    EXPECT_EQ(plant.iPlanted(), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
    EXPECT_FALSE(Exists("\\out\\late_CTP.txt"));
  }
}

TEST_F(FilesRunTest, CotepeKindsPassesAndLayouts) {
  const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
  FiscalMemory(PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX", true));
  const std::string sExtended = std::string(kRunPrefix) + "_Ampliado";
  auto crzs = [](const stCheckResult& r) {
    std::vector<int64_t> v;
    for (const auto* p : r.Records("E12")) v.push_back(p->Value("CRZ"));
    return v;
  };

  // Kind 5: the type 1 file of the fiscal memory alone (its reductions in the range), then the
  // type 5 file with the detail tape read again (the owner's name comes from the tape).
  ASSERT_EQ(RunDay(0, 5, 0), 0);
  const stCheckResult first = Checked(Out::kOutCotepe, eKind::kCotepe);
  EXPECT_EQ(first.First("E01").Trimmed("source"), "MF");
  EXPECT_TRUE(first.Records("E14").empty());
  EXPECT_EQ(crzs(first), std::vector<int64_t>({1}));
  EXPECT_EQ(first.First("E02").Trimmed("name"), "");
  const stCheckResult extended = Checked(Out::kOutCotepe, eKind::kCotepe, sExtended.c_str());
  EXPECT_EQ(extended.First("E01").Trimmed("source"), "MF");
  EXPECT_EQ(extended.First("E02").Trimmed("name"), tape.Config().company[0]);
  EXPECT_EQ(first.iLayoutVersion, 1);
  EXPECT_FALSE(bOutput(Out::kOutPaf));

  // Kind 13: the same passes with the PAF-ECF file.
  ASSERT_EQ(RunDay(0, 13, 0, "\\out\\paf"), 0);
  Checked(Out::kOutPaf, eKind::kPaf, "\\out\\paf");
  Checked(Out::kOutCotepe, eKind::kCotepe, "\\out\\paf_Ampliado");

  // Kind 22: type 2 in the later layout.
  ASSERT_EQ(RunDay(0, 22, 0, "\\out\\later"), 0);
  const stCheckResult later = Checked(Out::kOutCotepe, eKind::kCotepe, "\\out\\later");
  EXPECT_EQ(later.iLayoutVersion, 2);
  EXPECT_EQ(later.First("E01").Trimmed("source"), "MFD");
}

TEST_F(FilesRunTest, RefusedFilesAndTextsRecordTheirError) {
  const CMfdDumpBuilder& tape = Pair(eMfdGeneration::Default, "RQ-P59 KX");
  // A range dump of another printer.
  stMfdConfig other;
  other.sSerial = "KO000000000000000002";
  CMfdDumpBuilder otherTape(eMfdGeneration::Default, other);
  OpenDump(otherTape);
  WriteFilesDay(otherTape);
  CloseDump(otherTape);
  WriteFile("\\dumps\\other.bin", otherTape.Data());
  // A serial that would climb out of the data folder.
  std::string sClimbing = tape.Data();
  const size_t nSerial = sClimbing.find(kPairSerial);
  ASSERT_NE(nSerial, std::string::npos);
  sClimbing.replace(nSerial, 20, "KO../../../../etc/x1");
  WriteFile("\\dumps\\climbing.bin", sClimbing);

  // A FIFO at the dump, outside the root: refused at once, never waited on.
  CFakeEnv outside;
  const std::string sFifo = outside.Root() + "/fifo.bin";
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0666), 0);

  const std::string sDay = Dmy(kFilesDay);
  struct stCase {
    const char* szName;
    const char* szStart;
    const char* szMf;
    const char* szMfd;
    int iCotepe;
    int iParamError;
  };
  const stCase kCases[] = {
      {"range dumps of two serials", sDay.c_str(), kMfDumpPath, "\\dumps\\other.bin", 3, 0xB08},
      {"a serial holding ../", sDay.c_str(), "", "\\dumps\\climbing.bin", 2, 0xB08},
      {"a missing dump", sDay.c_str(), "", "\\dumps\\none.bin", 2, 0xB08},
      {"a FIFO at the dump", sDay.c_str(), "", sFifo.c_str(), 2, 0xB08},
      {"a start too long for its field", "0403202400", "", kMfdDumpPath, 2, 0x0701},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Run(c.szStart, sDay.c_str(), kRangeDates, 0xFF, c.iCotepe, 0, kRunPrefix, c.szMf, c.szMfd), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_TRUE(FilesIn("\\out").empty());
  }
  EXPECT_FALSE(Exists("\\etc"));
  EXPECT_FALSE(Exists("\\CF\\Korva\\Norvane\\etc"));
}

// The journal file moves the files asked for from the data folder to the prefix, one rename
// each, and stays as it was.
TEST_F(FilesRunTest, AJournalFileMovesOnlyTheFilesAskedAndStaysInPlace) {
  std::string sJournal;
  {
    CGeneratedDay day(kPairSerial);  // on a disk of its own
    sJournal = day.Journal();
  }
  SetLibraryLog(&App().log, reinterpret_cast<const uint8_t*>(&App().stSettings_.cLog));
  // The library's own journal in place of the fixture's recording one.
  m_pJournal = std::make_unique<CFiscalJournal>();
  App().pJournal = m_pJournal.get();
  Pair(eMfdGeneration::Default, "RQ-P59 KX");
  WriteFile("\\dumps\\journal.dat", sJournal);
  const std::string sDay = Dmy(kFilesDay);
  auto run = [&](int iCotepe, const char* szPrefix) {
    return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0, iCotepe, 0, szPrefix, kMfDumpPath,
               "\\dumps\\journal.dat");
  };

  ASSERT_EQ(run(8 + 3, "\\out\\both"), 0) << App().LastStatus().iParamError;
  const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe, "\\out\\both");
  EXPECT_EQ(ctp.First("E01").Trimmed("serial"), kPairSerial);
  Checked(Out::kOutPaf, eKind::kPaf, "\\out\\both");
  EXPECT_EQ(FileBytes("\\dumps\\journal.dat"), sJournal);

  ASSERT_EQ(run(3, "\\out\\cotepe"), 0);
  EXPECT_TRUE(bOutput(Out::kOutCotepe, "\\out\\cotepe"));
  EXPECT_FALSE(bOutput(Out::kOutPaf, "\\out\\cotepe"));
  EXPECT_EQ(FileBytes("\\dumps\\journal.dat"), sJournal);
  // Nothing left behind in the data folder under a regulatory name.
  for (const std::string& sName : FilesIn("\\CF\\Korva\\Norvane\\DataFiles")) {
    EXPECT_EQ(sName.find(".txt"), std::string::npos) << sName;
    EXPECT_EQ(sName.find(".TXT"), std::string::npos) << sName;
  }
}

// A cache day file gives the E11 register its trailer's grand total, counters, date and time;
// a trailer that does not match the day leaves no file.
TEST_F(FilesRunTest, ADayFileTakesItsTrailerAndAMismatchLeavesNothing) {
  LogOn();
  CMfdDumpBuilder day(eMfdGeneration::Default);
  day.FileHeader('S', 2, 'D');
  day.EcfIdentification(At(100)).UserIdentification(At(110));
  WriteFilesDay(day);
  day.EndZeros();
  const std::string sCounters = "000012000345000006000078000000000000000009000044000000000002";
  const Bytes sTrailer = MfdDayTrailer(day.Totals().llGt, day.Counters().iCoo, "", "05032024183000");
  std::string sRight = day.Data() + sTrailer;
  // Only the grand total and the last COO are matched with the day: the rest is the printer's.
  sRight.replace(sRight.size() - 134 + 28 + 6, sCounters.size() - 6, sCounters.substr(6));
  const CMfScenario memory = PairFiscalMemory(eMfGeneration::Default, day, "RQ-P59 KX");
  WriteFile(kMfDumpPath, memory.Dump());
  WriteFile("\\dumps\\day.sfd", sRight);
  const std::string sDay = Dmy(kFilesDay);
  ASSERT_EQ(Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 3, 0, kRunPrefix, kMfDumpPath, "\\dumps\\day.sfd"), 0)
      << App().LastStatus().iParamError;
  const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe);
  const auto& e11 = ctp.First("E11");
  EXPECT_EQ(e11.Value("COO"), day.Counters().iCoo);
  EXPECT_EQ(e11.Text("CRZ"), "000345");
  EXPECT_EQ(e11.Text("CRO"), "000006");
  EXPECT_EQ(e11.Value("GNF"), 78);
  EXPECT_EQ(e11.Value("GRG"), 9);
  EXPECT_EQ(e11.Value("CCF"), 44);
  EXPECT_EQ(e11.Text("CFD"), "000002");
  EXPECT_EQ(e11.Value("grand total"), day.Totals().llGt);
  EXPECT_EQ(e11.Text("date"), "20240305");
  EXPECT_EQ(e11.Text("time"), "183000");

  std::string sWrong = sRight;
  sWrong.replace(sWrong.size() - 134 + 2, 18, "000000000000000001");
  WriteFile("\\dumps\\day.sfd", sWrong);
  Env()->DeleteFile(m_env.Host(Out::OutputName(kRunPrefix, Out::kOutCotepe)));
  NewLogLines();
  EXPECT_EQ(Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 3, 0, kRunPrefix, kMfDumpPath, "\\dumps\\day.sfd"), 1);
  EXPECT_TRUE(FilesIn("\\out").empty());
  bool bLogged = false;
  for (const std::string& s : NewLogLines()) {
    bLogged |= s.find("fecho do dia n\xE3o confere na posi\xE7\xE3o") != std::string::npos;
  }
  EXPECT_TRUE(bLogged);
}

// The operation is this library's, not the seam's base that answers 1 for everything.
TEST_F(FilesRunTest, TheSeamReachesTheRun) {
  IMemoryRuns& seam = *App().pMemoryRuns;
  App().SetStatusAll({});
  EXPECT_EQ(seam.iObterDadosArquivosMFMFD("01012024", "01012024", 0, 0xFF, 0, 0, kRunPrefix, "", "\\none"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0xB08);
}

}  // namespace
}  // namespace norvane::test
