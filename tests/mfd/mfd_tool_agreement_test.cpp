// tools/mfd_files and KORVA_Obter_Dados_Arquivos_MF_MFD agree on where a detail-tape dump ends:
// over the range dump the library itself downloads from the simulated printer (two days of the
// default generation, of generation 3 and of generation 4, each ending as the printer ends it)
// both make their files and the files are equal; a signed dump is read whole by both; erased
// memory or "KO" where a document begins, with documents behind it, stops both, and the
// export keeps the files made before; a day file of the cache is read by both only in the
// default generation's form.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mfd/mfd_tool_agreement_fixture.h"
#include "downloads/mfd_spread_cache.h"
#include "sim/sim_tape_day.h"
#include "support/other_user.h"
#include "support/swap_after_check_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace tool_agreement;

// The range dump as the library downloads it: the default generation's and generation 3's end
// with the end pattern and 404 zero bytes, generation 4's with the end pattern alone.
TEST_F(MfdToolAgreementTest, ToolAndExportMakeTheSameFilesFromTheLibrarysRangeDownload) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    Serve(p.days());
    const std::string sDump = Download(p.iGeneration);
    const std::string sBytes = FileBytes(sDump);
    const std::string kPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
    const std::string sEnd = p.iGeneration == 4 ? kPattern : kPattern + std::string(404, '\0');
    ASSERT_GT(sBytes.size(), sEnd.size());
    EXPECT_EQ(sBytes.substr(sBytes.size() - sEnd.size()), sEnd);
    ExpectAgreement(p.iGeneration, sDump, "range" + std::to_string(p.iGeneration));
    // No report of an unreadable record beside the dump.
    EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));

    // With the EAD setting on, the download leaves the end pattern alone at the end (the
    // library signs the files it makes, never a dump it downloads).
    App().stSettings_.bEAD = 1;
    const int iSigned = KORVA_Obter_Arquivos_Binarios(kFirst, kLast, 0, nullptr, "\\out\\ead.bin");
    App().stSettings_.bEAD = 0;
    ASSERT_EQ(iSigned, 0) << App().LastStatus().iParamError;
    const std::string sEad = FileBytes("\\out\\ead.bin");
    ASSERT_GT(sEad.size(), kPattern.size());
    EXPECT_EQ(sEad.substr(sEad.size() - kPattern.size()), kPattern);
    ExpectAgreement(p.iGeneration, "\\out\\ead.bin", "ead" + std::to_string(p.iGeneration));
    EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
  }
}

// The downloaded dump with its end word made "KO" and the EAD line behind it, and with
// erased memory or "KO" over the second day's first template: the signed one is read whole by
// both, the cut ones stop both, and the export's earlier files stay.
TEST_F(MfdToolAgreementTest, SignedDumpsAreReadWholeAndCutOnesStopBoth) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    const stSimPrinterDays days = p.days();
    const stDownloaded d = Downloaded(days, p.iGeneration);
    ASSERT_FALSE(d.sData.empty());
    const std::string& sBytes = d.sBytes;
    const std::string& sData = d.sData;
    // A generation 4 stream must reach its end before the fill: its end pattern stays. The others
    // end on "KO": a range download's zero word alone is what a record that took the pattern's
    // first bytes leaves of it.
    const std::string sEnd = p.iGeneration == 4 ? d.sEnd : std::string("KO");
    WriteFile("\\out\\signed.bin", sData + sEnd + EadLine());
    ExpectAgreement(p.iGeneration, "\\out\\signed.bin", "signed" + std::to_string(p.iGeneration));

    // The second day's first document, with the whole second day behind it.
    const size_t nCut = SecondDayAt(days, sData);
    ASSERT_NE(nCut, std::string::npos);
    for (const char* szWord : {"\xFF\xFF", "KO"}) {
      SCOPED_TRACE(szWord);
      std::string sCut = sBytes;
      sCut.replace(nCut, 2, szWord);
      WriteFile("\\out\\cut.bin", sCut);
      const std::string sPrefix = "\\out\\signed" + std::to_string(p.iGeneration);
      const std::string sBefore = FileBytes(sPrefix + "_SPED.txt");
      EXPECT_EQ(Export(m_env.Host("\\out\\cut.bin"), sPrefix), 1);
      EXPECT_EQ(FileBytes(sPrefix + "_SPED.txt"), sBefore) << "the earlier file stays";
      std::string sOut;
      EXPECT_EQ(Tool(p.iGeneration, "\\out\\cut.bin", "\\tool\\cut", sOut), 1) << sOut;
      char szStopped[64];
      std::snprintf(szStopped, sizeof szStopped, "stopped at offset 0x%08X", static_cast<unsigned>(nCut));
      EXPECT_NE(sOut.find(szStopped), std::string::npos) << sOut;
      EXPECT_NE(FileBytes("\\out\\dump_mfd.txt").find("Derail information"), std::string::npos);
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
  }
}

// The library's own range download cut at 10, 50 and 90 % of its data, between its two days
// and right behind its last document (its end pattern lost, also with an EAD line in its place,
// and in generation 4 with a zero word there) stops the export with 0x0B09, keeping the files
// made before, and the tool with exit status 1 and no file.
TEST_F(MfdToolAgreementTest, CutRangeDownloadsStopBothAndKeepTheEarlierFiles) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    const stSimPrinterDays days = p.days();
    Serve(days);
    const std::string sDump = Download(p.iGeneration);
    const std::string sBytes = FileBytes(sDump);
    const std::string sPrefix = "whole" + std::to_string(p.iGeneration);
    ExpectAgreement(p.iGeneration, sDump, sPrefix);
    std::vector<std::string> before;
    for (const char* szSuffix : kSuffixes) before.push_back(FileBytes("\\out\\" + sPrefix + szSuffix));

    // Of the data before the end pattern: the zeros behind it are a legitimate tail.
    const size_t nData = EndPatternAt(sBytes);
    ASSERT_NE(nData, std::string::npos);
    std::vector<std::pair<std::string, size_t>> cuts;
    for (size_t nPercent : {10, 50, 90}) cuts.emplace_back(std::to_string(nPercent) + " %", nData * nPercent / 100);
    const size_t nSecondDay = SecondDayAt(days, sBytes);
    ASSERT_LT(nSecondDay, nData);
    cuts.emplace_back("between the two days", nSecondDay);
    cuts.emplace_back("without its end pattern", nData);
    for (const auto& [sName, nSize] : cuts) {
      SCOPED_TRACE(sName);
      WriteFile("\\out\\cut.bin", sBytes.substr(0, nSize));
      NewLogLines();
      EXPECT_EQ(Export(m_env.Host("\\out\\cut.bin"), "\\out\\" + sPrefix), 1);
      EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
      bool bLogged = false;
      for (const std::string& sLine : NewLogLines()) bLogged |= sLine.find("n\xE3o lido por inteiro") != std::string::npos;
      EXPECT_TRUE(bLogged);
      for (size_t i = 0; i < std::size(kSuffixes); ++i) {
        EXPECT_EQ(FileBytes("\\out\\" + sPrefix + kSuffixes[i]), before[i]) << kSuffixes[i] << ": the earlier file stays";
      }
      std::string sOut;
      EXPECT_EQ(Tool(p.iGeneration, "\\out\\cut.bin", "\\tool\\cut", sOut), 1) << sOut;
      EXPECT_NE(sOut.find("files: none made"), std::string::npos) << sOut;
      EXPECT_FALSE(Exists("\\tool\\cut_CTP.txt"));
      if (nSize == nSecondDay || nSize == nData) {
        // Cut between two records: stopped where the data end.
        char szStopped[64];
        std::snprintf(szStopped, sizeof szStopped, "stopped at offset 0x%08X", static_cast<unsigned>(nSize));
        EXPECT_NE(sOut.find(szStopped), std::string::npos) << sOut;
      }
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
    // Ends taken for a copy cut short on purpose: the data running straight into an EAD line,
    // and, in generation 4, a stream ending on a zero word.
    std::vector<std::pair<std::string, std::string>> ends = {{"an EAD line behind the data", EadLine()}};
    if (p.iGeneration == 4) ends.emplace_back("a zero word and zeros", std::string(2 + 404, '\0'));
    for (const auto& [sName, sEnd] : ends) {
      SCOPED_TRACE(sName);
      WriteFile("\\out\\cut.bin", sBytes.substr(0, nData) + sEnd);
      ExpectBothStop(p.iGeneration, "\\out\\cut.bin", "\\out\\" + sPrefix, nData);
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
  }
}

// A day file of the segmented cache ends with its trailer, never with an EAD line: the export
// and the tool refuse a signed one as a day file whose trailer cannot be read (0x0B08; exit
// status 1, the reason and no file).
TEST_F(MfdToolAgreementTest, SignedDayFileIsRefusedByBoth) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('S', 2, 'D').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
  b.BeginCupom({kFirstDay, 30000}).Item({}).Payment(1, 100).EndCupom({kFirstDay, 30100});
  b.EndZeros().DayTrailer();
  WriteFile("\\out\\day.bin", b.Data());
  auto exportDay = [&](const std::string& sDump, const std::string& sPrefix) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD(kFirst, kLast, 0, kMirrorAll, kCotepeFromTape, 0,
                                             m_env.Host(sPrefix).c_str(), "", m_env.Host(sDump).c_str());
  };
  ASSERT_EQ(exportDay("\\out\\day.bin", "\\out\\day"), 0) << App().LastStatus().iParamError;
  std::string sOut;
  ASSERT_EQ(Tool(2, "\\out\\day.bin", "\\tool\\day", sOut), 0) << sOut;

  WriteFile("\\out\\signed.bin", b.Data() + EadLine());
  const std::string sBefore = FileBytes("\\out\\day_CTP.txt");
  EXPECT_EQ(exportDay("\\out\\signed.bin", "\\out\\day"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
  EXPECT_EQ(FileBytes("\\out\\day_CTP.txt"), sBefore);
  EXPECT_EQ(Tool(2, "\\out\\signed.bin", "\\tool\\signed", sOut), 1) << sOut;
  EXPECT_NE(sOut.find("day trailer cannot be read"), std::string::npos) << sOut;
  EXPECT_FALSE(Exists("\\tool\\signed_CTP.txt"));
}

// A day file of the cache ("SF" at its start), whole with its trailer, in each generation's
// form: the export identifies only the default generation's ("SFD") and reads it as that
// generation's, so both read that one whole with --gen default and make the same files; every
// other pair of file and --gen, and that file with a trailer the export cannot read, is refused
// by both, the export with 0x0B08 keeping the earlier files, the tool with exit status 1, the
// reason and no file.
TEST_F(MfdToolAgreementTest, DayFilesAreReadOnlyInTheDefaultGenerationsFormByBoth) {
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader('S', 2, 'D').EcfIdentification(At(100)).UserIdentification(At(110));
    WriteFilesDay(b);
    b.EndZeros().DayTrailer();
    WriteFile("\\out\\day2.bin", b.Data());
  }
  {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3CacheHeader('4').ConfigurationEvent().EcfIdentification(At(100)).UserIdentification(At(110));
    WriteFilesDay(b);
    b.EndZeros().DayTrailer();
    WriteFile("\\out\\day3.bin", b.Data());
  }
  {
    CMfd4DumpBuilder b;
    b.DayFileHeader('4').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
    b.SetMovementDay(kFirstDay);
    b.ConfigurationEvent();
    b.DayOpening({kFirstDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
    b.EndCupom({kFirstDay, 28810});
    b.XReading({kFirstDay, 32000}, {kFirstDay, 32010}).ReductionZ({kFirstDay, 33000}, {kFirstDay, 33010});
    b.EndZeros().DayTrailer();
    WriteFile("\\out\\day4.bin", b.Data());
  }
  ExpectAgreement(2, "\\out\\day2.bin", "day2");
  // The export reads the default generation's trailer before the run, by its three labels; one
  // the parser would pass (its grand total and COO right) but whose "DATETIME" is damaged is
  // refused by both.
  {
    std::string sDamaged = FileBytes("\\out\\day2.bin");
    const size_t nDateTime = sDamaged.size() - 134 + 112;
    ASSERT_EQ(sDamaged.substr(nDateTime, 8), "DATETIME");
    sDamaged[nDateTime + 7] = 'X';
    WriteFile("\\out\\damaged.bin", sDamaged);
    const std::string sBefore = FileBytes("\\out\\day2_CTP.txt");
    EXPECT_EQ(Export(m_env.Host("\\out\\damaged.bin"), "\\out\\day2"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
    EXPECT_EQ(FileBytes("\\out\\day2_CTP.txt"), sBefore) << "the earlier file stays";
    std::string sOut;
    EXPECT_EQ(Tool(2, "\\out\\damaged.bin", "\\tool\\damaged", sOut), 1) << sOut;
    EXPECT_NE(sOut.find("day trailer cannot be read"), std::string::npos) << sOut;
    EXPECT_FALSE(Exists("\\tool\\damaged_CTP.txt"));
  }
  for (int iFile : {2, 3, 4}) {
    const std::string sDump = "\\out\\day" + std::to_string(iFile) + ".bin";
    ASSERT_EQ(FileBytes(sDump).substr(0, 2), "SF");
    if (iFile != 2) {
      SCOPED_TRACE("the export, generation " + std::to_string(iFile));
      const std::string sBefore = FileBytes("\\out\\day2_CTP.txt");
      EXPECT_EQ(Export(m_env.Host(sDump), "\\out\\day2"), 1);
      EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
      EXPECT_EQ(FileBytes("\\out\\day2_CTP.txt"), sBefore) << "the earlier file stays";
    }
    for (int iGeneration : {2, 3, 4}) {
      if (iFile == 2 && iGeneration == 2) continue;
      SCOPED_TRACE("the tool, generation " + std::to_string(iFile) + " read as " + std::to_string(iGeneration));
      std::string sOut;
      EXPECT_EQ(Tool(iGeneration, sDump, "\\tool\\refused", sOut), 1) << sOut;
      EXPECT_NE(sOut.find("is a day file of the cache"), std::string::npos) << sOut;
      EXPECT_FALSE(Exists("\\tool\\refused_CTP.txt"));
    }
  }
}

// A day the segmented cache followed, closed by the cache's day close (two zeros and the day
// trailer appended): on a build-299 printer the first form ("SFD" header, the day from its
// opening behind the printer's identification, closed after the Z reduction), on a build-300
// printer the later form (the printer's own generation 3 dump with its end pattern and 404 zeros,
// here closed after an X reading, since a Z starts the later form anew). Both read each whole and
// make the same files; a trailer that does not match the day's documents refuses it in both. Cut
// before its close, the first form is refused by both and the later form read whole by both.
TEST_F(MfdToolAgreementTest, TheCachesClosedDayOfEitherFormIsReadWholeByBoth) {
  constexpr int kCooBefore = 40;
  const struct {
    const char* szBuild;
    int iGeneration;
    const char* szModel;
    const char* szHead;     // the closed file's first bytes
    std::string sClosing;   // what stands before the trailer's "GT"
  } kForms[] = {
      {"299", 2, "RQ-P59 KX", "SFD", std::string(2, '\0') + "GT"},
      {"300", 3, "RQ-P59 DIDOZ", "QVVVB",
       std::string("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12) + std::string(406, '\0') + "GT"},
  };
  for (const auto& f : kForms) {
    SCOPED_TRACE(std::string("build ") + f.szBuild);
    const bool bLater = f.iGeneration == 3;
    CMfdSpreadCache cache;
    cache.Attach(&App());
    cache.SetEnabled(1);
    App().pSpreadCache = &cache;
    // Day data (080A): the day opened on kFirst, day state "N".
    m_sim.SetReply(0x080A, 0x0000,
                   Reply({kFirst, "080000", "x", "000045", "1", "2", "3", "4", "5", "6", "N", "N", "N"}));
    stSimPrinterState state;
    state.sBuild = f.szBuild;
    state.sSerial = "KO000000000000000001";
    state.sModel = f.szModel;
    state.sDate = kFirst;
    state.sTime = "180000";
    state.counters = std::vector<std::string>(14, "000001");
    state.counters[0] = std::to_string(kCooBefore);
    state.counters[1] = "7";
    CSimTapeDay day(m_memory, state, bLater ? 3 : 0);
    day.SetDay(kFirstDay);
    RereadPrinterData();
    std::snprintf(App().szPrinterFolder, sizeof App().szPrinterFolder, "#");

    CMfdDumpBuilder b(bLater ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
    stLedgerCounters counters = b.Counters();
    counters.iCoo = kCooBefore;
    b.SetCounters(counters);
    auto bytes = [&](const std::function<void(CMfdDumpBuilder&)>& write) {
      const size_t nAt = b.Size();
      write(b);
      return b.Data().substr(nAt);
    };
    // The printer's identification, which its readings of the open day begin with.
    day.SetPreamble(bytes([](CMfdDumpBuilder& w) {
      w.EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
    }));
    // Each document as the printer records it, its grand total the tape's, and the cache's update.
    auto record = [&](const std::function<void(CMfdDumpBuilder&)>& write, const char* szKind, bool bZ = false) {
      day.Record(bytes(write), szKind, bZ);
      stSimPrinterState now = day.State();
      char szGt[32];
      std::snprintf(szGt, sizeof szGt, "%018lld", static_cast<long long>(b.Totals().llGt));
      now.sGrandTotal = szGt;
      day.SetDayState(now);
      ASSERT_EQ(bLater ? cache.iUpdateAfterDocumentB() : cache.iUpdateAfterDocument(), 0) << Joined(NewLogLines());
    };
    auto coupons = [&] {
      for (int i = 0; i < 3; ++i) {
        stMfdItem item;
        item.llUnitPrice = 250 + i;
        record([&](CMfdDumpBuilder& w) {
          w.BeginCupom({kFirstDay, 30000 + 600 * i}).Item(item).Payment(1, item.llUnitPrice);
          w.EndCupom({kFirstDay, 30050 + 600 * i});
        }, "01");
      }
    };
    auto leituraX = [&] {
      record([](CMfdDumpBuilder& w) { w.LeituraX({kFirstDay, 28000}, {kFirstDay, 28001}); }, "03");
    };
    day.OpenDay(bytes([](CMfdDumpBuilder& w) { w.DayOpening({kFirstDay, 27000}, {kFirstDay, 27001}); }), "09");
    ASSERT_EQ(cache.iDeleteCache(), 0);
    if (bLater) {
      // The opening's own update starts the later form; the X reading's configuration carries
      // the day's grand total, which the trailer repeats.
      ASSERT_EQ(cache.iUpdateAfterDocumentB(), 0) << Joined(NewLogLines());
      coupons();
      leituraX();
    } else {
      // The first form starts anew before an X reading, from the day's opening.
      ASSERT_EQ(cache.iUpdateBeforeLeituraX(), 0) << Joined(NewLogLines());
      leituraX();
      coupons();
      record([](CMfdDumpBuilder& w) { w.ReducaoZ({kFirstDay, 70000}, {kFirstDay, 70001}); }, "05", true);
    }
    ASSERT_EQ(cache.iCloseDay(), 0) << Joined(NewLogLines());
    App().pSpreadCache = &m_spreadCache;

    std::string sFolder = Data("KO000000000000000001");
    while (!sFolder.empty() && sFolder.back() == ' ') sFolder.pop_back();
    const std::string sDayFile = sFolder + "\\KO000000000000000001_20240304.bin";
    const std::string sBytes = FileBytes(sDayFile);
    ASSERT_GT(sBytes.size(), f.sClosing.size() + 134);
    ASSERT_EQ(sBytes.substr(0, std::strlen(f.szHead)), f.szHead);
    ASSERT_EQ(sBytes.substr(sBytes.size() - 134 - f.sClosing.size() + 2, f.sClosing.size()), f.sClosing)
        << "closed";
    const std::string sName = std::string("cacheday") + f.szBuild;
    ExpectAgreement(f.iGeneration, sDayFile, sName);
    EXPECT_FALSE(Exists(sFolder + "\\dump_mfd.txt"));

    // One digit of the trailer's grand total changed: refused by both, the earlier files kept.
    std::string sWrong = sBytes;
    char& cDigit = sWrong[sWrong.size() - 134 + 19];
    cDigit = cDigit == '9' ? '8' : static_cast<char>(cDigit + 1);
    WriteFile("\\out\\wrongday.bin", sWrong);
    const std::string sBefore = FileBytes("\\out\\" + sName + "_SPED.txt");
    EXPECT_EQ(Export(m_env.Host("\\out\\wrongday.bin"), "\\out\\" + sName), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
    EXPECT_EQ(FileBytes("\\out\\" + sName + "_SPED.txt"), sBefore) << "the earlier file stays";
    std::string sOut;
    EXPECT_EQ(Tool(f.iGeneration, "\\out\\wrongday.bin", "\\tool\\wrongday", sOut), 1) << sOut;
    EXPECT_NE(sOut.find("run: day trailer mismatch"), std::string::npos) << sOut;
    EXPECT_FALSE(Exists("\\tool\\wrongday_CTP.txt"));

    // The file as a cut between the day close's rename and its write leaves it: without its two
    // zeros and trailer, or with the zeros alone. The first form is a day file without its
    // trailer, refused by both (0x0B08); the later form is the printer's own range dump of the
    // day as the cache held it, read whole by both into the closed day's files.
    const std::string sOpen = sBytes.substr(0, sBytes.size() - 136);
    for (const std::string& sUnclosed : {sOpen, sOpen + std::string(2, '\0')}) {
      SCOPED_TRACE(sUnclosed.size() == sOpen.size() ? "without its close" : "its two zeros alone");
      WriteFile("\\out\\unclosed.bin", sUnclosed);
      if (!bLater) {
        const std::string sKept = FileBytes("\\out\\" + sName + "_SPED.txt");
        EXPECT_EQ(Export(m_env.Host("\\out\\unclosed.bin"), "\\out\\" + sName), 1);
        EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
        EXPECT_EQ(FileBytes("\\out\\" + sName + "_SPED.txt"), sKept) << "the earlier file stays";
        EXPECT_EQ(Tool(f.iGeneration, "\\out\\unclosed.bin", "\\tool\\unclosed", sOut), 1) << sOut;
        EXPECT_NE(sOut.find("day trailer cannot be read"), std::string::npos) << sOut;
        EXPECT_FALSE(Exists("\\tool\\unclosed_CTP.txt"));
        continue;
      }
      ExpectAgreement(f.iGeneration, "\\out\\unclosed.bin", "unclosed");
      for (const char* szSuffix : kSuffixes) {
        EXPECT_EQ(WithoutIssueTime(FileBytes(std::string("\\out\\unclosed") + szSuffix)),
                  WithoutIssueTime(FileBytes("\\out\\" + sName + szSuffix)))
            << szSuffix;
      }
    }
    Env()->DeleteFile(m_env.Host(sDayFile));
  }
}

// A generation 3 dump whose end word stands before parts measured from the file's end, or whose
// text tables are cut, stops both: mfd_synth's three days (header type '2', as a range dump)
// cut 6 bytes into their text tables or right behind the erased word that ends their stream
// (their first item named by key has no text: both stop at its coupon), and a type '3' day
// whose last coupon begins with "KO" inside the last 674 bytes (where a type '3' dump's trailer
// would begin), no trailer there.
TEST_F(MfdToolAgreementTest, Generation3DumpsEndingBeforeTheirPartsOrCutInTheirTablesStopBoth) {
  {
    SCOPED_TRACE("mfd_synth's days cut into their tables");
    const std::string sSynth = m_env.Host("\\out\\synth.bin");
    const std::string sCommand = "'" + BinaryPath("tools/mfd_synth") + "' --gen 3 --seed 1 --days 3 --out '" +
                                 sSynth + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(sCommand.c_str()), 0);
    std::string sBytes = FileBytes("\\out\\synth.bin");
    ASSERT_GT(sBytes.size(), 108u);
    sBytes[107] = '2';
    // The stream ends on erased memory, the tables behind it: the short table's length last, the
    // long table's 6 bytes before the short entries.
    auto length = [&](size_t nAt) {
      uint32_t u = 0;
      for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<uint8_t>(sBytes[nAt + static_cast<size_t>(i)]);
      return static_cast<size_t>(u);
    };
    const size_t nLongField = sBytes.size() - 10 - length(sBytes.size() - 4);
    const size_t nEnd = nLongField - length(nLongField) - 2;
    ASSERT_EQ(sBytes.substr(nEnd, 2), "\xFF\xFF");
    WriteFile("\\out\\synth.bin", sBytes);
    m_sFirst = "02012024";
    m_sLast = "04012024";
    ExpectAgreement(3, "\\out\\synth.bin", "synth");
    for (size_t nCut : {nEnd + 2 + 6, nEnd + 2}) {
      SCOPED_TRACE("cut to " + std::to_string(nCut));
      WriteFile("\\out\\cut.bin", sBytes.substr(0, nCut));
      const stMfdRunStatus stop = RunOf(3, m_env.Host("\\out\\cut.bin"));
      ASSERT_EQ(stop.eResult, eMfdRunResult::kUnreadableTemplate);
      ASSERT_LT(stop.llOffset, static_cast<int64_t>(nEnd));
      EXPECT_EQ(stop.wTemplate, 1) << "a coupon";
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
      ExpectBothStop(3, "\\out\\cut.bin", "\\out\\synth", static_cast<size_t>(stop.llOffset));
    }
  }
  {
    SCOPED_TRACE("type '3', KO over the last coupon");
    const stKeyedDay d = KeyedDay3(kFirstDay, 8, '3', false);
    ASSERT_GT(d.nLastCoupon + 674, d.dump.size());
    WriteFile("\\out\\type3.bin", d.dump);
    m_sFirst = kFirst;
    m_sLast = kLast;
    // Whole, both make the same files, the E01 with the period asked.
    ExpectAgreement(3, "\\out\\type3.bin", "type3");
    EXPECT_NE(FileBytes("\\tool\\type3_CTP.txt").find("MFD0000000000002024030420240305"), std::string::npos);
    Bytes cut = d.dump;
    cut.replace(d.nLastCoupon, 2, "KO");
    WriteFile("\\out\\cut.bin", cut);
    ExpectBothStop(3, "\\out\\cut.bin", "\\out\\type3", d.nLastCoupon);
  }
  Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
}


// A generation 4 printer in its definitive blocking records the notice 1952 and nothing after it:
// the library's range download of the two days ending there (the notice the last record, or the
// end pattern behind it) is read whole by both, the notice in their mirrors. A Z behind the
// notice was cut off by it: both stop at the notice, the export keeping its files.
TEST_F(MfdToolAgreementTest, Generation4BlockingNoticeEndsADumpForBothOnlyWithNothingBehindIt) {
  Serve(SimPrinterDays4());
  const std::string sBytes = FileBytes(Download(4));
  const size_t nEnd = EndPatternAt(sBytes);
  ASSERT_NE(nEnd, std::string::npos);
  CMfd4DumpBuilder notice;
  const std::string sNotice = notice.BlockingNotice(0x3A).Data();
  const struct {
    const char* szName;
    std::string sTail;
  } kTails[] = {{"the notice last", ""}, {"the end pattern behind the notice", sBytes.substr(nEnd)}};
  for (const auto& t : kTails) {
    SCOPED_TRACE(t.szName);
    WriteFile("\\out\\blocked.bin", sBytes.substr(0, nEnd) + sNotice + t.sTail);
    ExpectAgreement(4, "\\out\\blocked.bin", "blocked");
    const std::string sMirror = FileBytes("\\out\\blocked_ESP.txt");
    EXPECT_NE(sMirror.find("IMPRESSORA EM MODO BLOQUEIO DEFINITIVO(MDB)"), std::string::npos) << sMirror;
    EXPECT_NE(sMirror.find("C\xF3" "digo do Bloqueio(hex): 3A"), std::string::npos) << sMirror;
    EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
  }
  CMfd4DumpBuilder z;
  z.SetMovementDay(kFirstDay + 1);
  const std::string sZ = z.ReductionZ({kFirstDay + 1, 70000}, {kFirstDay + 1, 70010}).Data();
  WriteFile("\\out\\cut.bin", sBytes.substr(0, nEnd) + sNotice + sZ + sBytes.substr(nEnd));
  ExpectBothStop(4, "\\out\\cut.bin", "\\out\\blocked", nEnd);
  Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
}

// Ends that hid a cut, each beside its whole twin: both read the twin whole and make the same
// files; both stop on the cut one where the library's run stops, the export keeping its earlier
// files. A type '3' day with "KO" and zeros put where one of its last coupons begins (the zeros
// where its trailer would begin), and a day of type '2' that announced the trailer; and a type
// '3' dump cut right behind its end word (generations 3 and 4).
TEST_F(MfdToolAgreementTest, EndsThatHidACutStopBothBesideTheirWholeTwins) {
  struct stCase {
    std::string sName;
    int iGeneration;
    std::string sWhole, sCut;
    size_t nStopped;
  };
  std::vector<stCase> cases;
  for (const auto& [cLayout, nTrailer] : {std::pair<char, size_t>{'3', 674}, {'2', 404}}) {
    // A type '2' day announces the whole dump's trailer, and leaves its Z out to fit in it.
    const stKeyedDay d = KeyedDay3(kFirstDay, cLayout == '3' ? 12 : 6, cLayout, cLayout == '2', cLayout == '3');
    size_t nCoupon = 0;
    while (nCoupon < d.couponAt.size() && d.dump.size() - d.couponAt[nCoupon] > nTrailer - 4) ++nCoupon;
    ASSERT_GT(nCoupon, 0u);
    ASSERT_LT(nCoupon, d.couponAt.size());
    const size_t nAt = d.couponAt[nCoupon];
    const std::string sZeros(nTrailer + 20 - (d.dump.size() - nAt), '\0');
    cases.push_back({std::string("a zeroed stretch, type '") + cLayout + "'", 3, d.dump,
                     d.dump.substr(0, nAt) + "KO" + sZeros + d.dump.substr(nAt), nAt});
  }
  {
    const stKeyedDay d = KeyedDay3(kFirstDay, 3, '3', false, true, false);
    cases.push_back({"generation 3, type '3', cut behind its end word", 3, d.dump, d.dump.substr(0, d.nEndWord + 2),
                     d.nEndWord});
  }
  {
    CMfd4DumpBuilder b;
    b.Header('3').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110}).ConfigurationEvent();
    b.SetMovementDay(kFirstDay);
    b.DayOpening({kFirstDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
    b.EndCupom({kFirstDay, 28810});
    b.XReading({kFirstDay, 32000}, {kFirstDay, 32010}).ReductionZ({kFirstDay, 33000}, {kFirstDay, 33010});
    const size_t nEnd = b.Size();
    b.EndErased().TextTables({{100, "TEXTO LONGO"}}, {{1, "CURTO"}});
    cases.push_back({"generation 4, type '3', cut behind its end word", 4, b.Data(), b.Data().substr(0, nEnd + 2),
                     nEnd});
  }
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.sName);
    WriteFile("\\out\\twin.bin", c.sWhole);
    ExpectAgreement(c.iGeneration, "\\out\\twin.bin", "twin");
    WriteFile("\\out\\cut.bin", c.sCut);
    const stMfdRunStatus stop = RunOf(c.iGeneration, m_env.Host("\\out\\cut.bin"));
    EXPECT_EQ(stop.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(stop.llOffset, static_cast<int64_t>(c.nStopped));
    Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    ExpectBothStop(c.iGeneration, "\\out\\cut.bin", "\\out\\twin", c.nStopped);
    Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
  }
}

// The cut table over the last 2 KiB (or all the documents) of the library's own range download
// of each generation, the download's own end behind every cut (the end pattern, with its 404
// zeros but in generation 4), alone or behind "KO": a cut inside a document stops the run at a
// record of that document (its first, or a record between its parts) or at the word its layout
// ends on, the end's bytes it read leaving no tail form; a cut between two documents leaves a shorter dump,
// read whole only where its header names no last COO (the default generation's), refused as
// short of it in generations 3 and 4. The library's parser takes every 41st cut; the tool and
// the export stop side by side at the same record for a cut in the middle of the last document
// (in generation 4 the second day's Z) and one a byte short of its end.
TEST_F(MfdToolAgreementTest, CutsWithTheDumpsOwnEndBehindThemStopBoth) {
  constexpr size_t kSwept = 2048;
  constexpr size_t kStride = 41;
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    const stSimPrinterDays days = p.days();
    const stDownloaded d = Downloaded(days, p.iGeneration);
    ASSERT_FALSE(d.sData.empty());
    const std::string& sData = d.sData;
    ExpectAgreement(p.iGeneration, d.sDump, "whole");
    // Where each document begins, in order.
    std::vector<size_t> starts;
    for (const stSimTapeDocument& doc : days.documents) {
      const size_t nAt = sData.find(doc.bytes, starts.empty() ? 0 : starts.back() + 1);
      ASSERT_NE(nAt, std::string::npos);
      starts.push_back(nAt);
    }
    // The last 2 KiB, or every document of a shorter dump.
    const size_t nFrom = std::max(starts.front(), sData.size() > kSwept ? sData.size() - kSwept : 0);
    auto documentOf = [&](size_t nCut) { return *(std::upper_bound(starts.begin(), starts.end(), nCut) - 1); };
    const std::string sHostCut = m_env.Host("\\out\\cut.bin");
    for (const std::string& sEnd : {d.sEnd, "KO" + d.sEnd}) {
      SCOPED_TRACE(sEnd.substr(0, 2) == "KO" ? "KO and the end" : "the end");
      std::vector<size_t> cuts;
      for (size_t nCut = nFrom; nCut < sData.size(); nCut += kStride) cuts.push_back(nCut);
      const size_t nLast = starts.back();
      cuts.push_back(nLast + (sData.size() - nLast) / 2);
      cuts.push_back(sData.size() - 1);
      for (size_t nCut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(nCut));
        WriteFile("\\out\\cut.bin", sData.substr(0, nCut) + sEnd);
        const stMfdRunStatus status = RunOf(p.iGeneration, sHostCut);
        if (std::binary_search(starts.begin(), starts.end(), nCut)) {
          // The printer's header of generations 3 and 4 names the range's last COO, which a dump
          // that lost its last documents does not reach.
          EXPECT_EQ(status.eResult,
                    p.iGeneration == 2 ? eMfdRunResult::kCompleted : eMfdRunResult::kRangeNotReached)
              << "between two documents";
          continue;
        }
        // Refused: stopped at the cut document or behind it, or, where what it read of the end
        // left the end whole, short of the header's last COO.
        EXPECT_NE(status.eResult, eMfdRunResult::kCompleted);
        if (status.eResult == eMfdRunResult::kUnreadableTemplate) {
          EXPECT_GE(status.llOffset, static_cast<int64_t>(documentOf(nCut)));
        }
      }
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
      // Side by side, the last two cuts.
      for (size_t nCut : {cuts[cuts.size() - 2], cuts.back()}) {
        SCOPED_TRACE("side by side, cut at " + std::to_string(nCut));
        WriteFile("\\out\\cut.bin", sData.substr(0, nCut) + sEnd);
        const stMfdRunStatus status = RunOf(p.iGeneration, sHostCut);
        ASSERT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
        Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
        ExpectBothStop(p.iGeneration, "\\out\\cut.bin", "\\out\\whole", static_cast<size_t>(status.llOffset));
        Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
      }
    }
  }
}

// Generation 4 has no zero end word: the library's own range download with its documents from
// any byte of its last 2 KiB up to its end replaced by zeros, and its end behind them (the end
// pattern, "KO" and the pattern, erased memory, "KO" and an EAD line), never reads whole with a
// record missing; the library's parser takes every 41st start (every 97th behind the last two
// ends), the tool and the export stop side by side at the zeros from the second day's Z and at
// those over the last 38 bytes.
TEST_F(MfdToolAgreementTest, Generation4DocumentsZeroedBeforeTheEndStopBoth) {
  constexpr size_t kSwept = 2048;
  const stSimPrinterDays days = SimPrinterDays4();
  const stDownloaded d = Downloaded(days, 4);
  const std::string& sData = d.sData;
  ASSERT_GT(sData.size(), kSwept);
  ExpectAgreement(4, d.sDump, "whole");
  // Every record a whole run sends, to count against.
  auto calls = [&](const std::string& sHostDump, stMfdRunStatus& status) {
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kRecord, 1001);
    CMfdReader4::iRun(&fanOut, sHostDump.c_str(), 1, &status);
    return fanOut.Calls().size();
  };
  stMfdRunStatus whole;
  const size_t nWholeCalls = calls(m_env.Host(d.sDump), whole);
  ASSERT_EQ(whole.eResult, eMfdRunResult::kCompleted);
  const std::string sHostCut = m_env.Host("\\out\\zeroed.bin");
  const struct {
    std::string sEnd;
    size_t nStride;
  } kEnds[] = {{d.sEnd, 41}, {"KO" + d.sEnd, 41}, {"\xFF\xFF", 97}, {"KO" + EadLine(), 97}};
  for (const auto& e : kEnds) {
    SCOPED_TRACE("an end of " + std::to_string(e.sEnd.size()) + " bytes");
    for (size_t nAt = sData.size() - kSwept; nAt < sData.size(); nAt += e.nStride) {
      WriteFile("\\out\\zeroed.bin", sData.substr(0, nAt) + std::string(sData.size() - nAt, '\0') + e.sEnd);
      stMfdRunStatus status;
      const size_t nCalls = calls(sHostCut, status);
      if (status.eResult == eMfdRunResult::kCompleted) {
        EXPECT_EQ(nCalls, nWholeCalls) << "zeros from " << nAt << " read whole with records missing";
      } else {
        EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate) << nAt;
      }
    }
  }
  Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
  // The second day's Z: the last reduction of the documents.
  size_t nZ = std::string::npos;
  for (const stSimTapeDocument& doc : days.documents) {
    if (doc.iDay == days.iFirstDay + 1 && doc.bytes.size() > 2 && doc.bytes[0] == 3 && doc.bytes[1] == 0) {
      nZ = sData.find(doc.bytes);
    }
  }
  ASSERT_NE(nZ, std::string::npos);
  for (size_t nAt : {nZ, sData.size() - 38}) {
    SCOPED_TRACE("zeros from " + std::to_string(nAt));
    WriteFile("\\out\\zeroed.bin", sData.substr(0, nAt) + std::string(sData.size() - nAt, '\0') + d.sEnd);
    stMfdRunStatus status;
    calls(sHostCut, status);
    ASSERT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    ExpectBothStop(4, "\\out\\zeroed.bin", "\\out\\whole", static_cast<size_t>(status.llOffset));
    Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
  }
}


// Another member of a group folder swaps a file in at the dump's name right after the tool
// judged the dump: every later read of the name is of the dump judged, and the tool makes the
// files it makes without the swap (it read the file swapped in).
TEST_F(MfdToolHereTest, ADumpSwappedAfterTheToolJudgedItIsNotWhatItReads) {
  const stKeyedDay d = KeyedDay3(kFirstDay, 8, '3', false);
  WriteFile("\\out\\judged.bin", d.dump);
  m_sFirst = kFirst;
  m_sLast = kLast;
  std::string sOut;
  ASSERT_EQ(ToolHere(3, "\\out\\judged.bin", "\\tool\\plain", sOut), 0) << sOut;
  WriteFile("\\out\\forged.bin", Bytes(4096, 'x'));
  CSwapAfterCheckEnv swap(m_env, m_env.Host("\\out\\judged.bin"), m_env.Host("\\out\\forged.bin"));
  {
    CScopedEnv scope(&swap);
    EXPECT_EQ(ToolHere(3, "\\out\\judged.bin", "\\tool\\swapped", sOut), 0) << sOut;
  }
  EXPECT_EQ(swap.iSwaps(), 1);
  EXPECT_EQ(FileBytes("\\tool\\swapped_CTP.txt"), FileBytes("\\tool\\plain_CTP.txt"));
  EXPECT_FALSE(FileBytes("\\tool\\plain_CTP.txt").empty());
}

// The tool judges the dump in the spelling the library reads it by: with "//" in the name, a
// file swapped in right after the walk is not what the run reads; with a "\\" in it, the name
// is the folder the library reads through, so another user's folder there refuses the dump
// (the file of the literal name, the user's, is never the one judged).
TEST_F(MfdToolHereTest, TheDumpIsJudgedInTheSpellingItIsReadBy) {
  const stKeyedDay d = KeyedDay3(kFirstDay, 8, '3', false);
  m_sFirst = kFirst;
  m_sLast = kLast;
  auto tool = [&](const std::string& sDump, const std::string& sPrefix, std::string& sOut) {
    std::vector<std::string> args = {"mfd_files", "--gen", "3", "--dump", sDump, "--prefix", m_env.Host(sPrefix),
                                     "--outputs", "cotepe,mirror", "--cotepe-type", "2", "--dates", m_sFirst, m_sLast};
    std::vector<char*> argv;
    for (std::string& sArg : args) argv.push_back(sArg.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int iExit = iMfdFilesMain(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    sOut = testing::internal::GetCapturedStdout();
    sOut += testing::internal::GetCapturedStderr();
    return iExit;
  };
  CFakeEnv outside;
  const std::string sFolder = MakeSharedFolder(outside.Root(), "group", 0770);
  WriteFileBytes(sFolder + "/day.bin", std::string(d.dump.begin(), d.dump.end()));
  std::string sOut;
  ASSERT_EQ(tool(sFolder + "/day.bin", "\\tool\\plain", sOut), 0) << sOut;
  WriteFileBytes(sFolder + "/forged.bin", std::string(4096, 'x'));
  CSwapAfterCheckEnv swap(m_env, sFolder + "/day.bin", sFolder + "/forged.bin");
  {
    CScopedEnv scope(&swap);
    EXPECT_EQ(tool(outside.Root() + "//group//day.bin", "\\tool\\doubled", sOut), 0) << sOut;
  }
  EXPECT_EQ(swap.iSwaps(), 1);
  EXPECT_EQ(FileBytes("\\tool\\doubled_CTP.txt"), FileBytes("\\tool\\plain_CTP.txt"));
  EXPECT_FALSE(FileBytes("\\tool\\plain_CTP.txt").empty());

  if (!bOtherUserPlayable()) return;
  // The user's dump in a folder named "sub\\x"; the other user's folder "sub" holds "x/day.bin".
  MakeFolders(sFolder + "/sub\\x");
  WriteFileBytes(sFolder + "/sub\\x/day.bin", std::string(d.dump.begin(), d.dump.end()));
  MakeFolders(sFolder + "/sub/x");
  WriteFileBytes(sFolder + "/sub/x/day.bin", std::string(d.dump.begin(), d.dump.end()));
  for (const char* szPath : {"/sub", "/sub/x", "/sub/x/day.bin"}) {
    ASSERT_EQ(::chown((sFolder + szPath).c_str(), kOtherUser, kOtherGroup), 0);
  }
  EXPECT_EQ(tool(sFolder + "/sub\\x/day.bin", "\\tool\\backslash", sOut), 1) << sOut;
  EXPECT_NE(sOut.find("another user's folder"), std::string::npos) << sOut;
  EXPECT_FALSE(Exists("\\tool\\backslash_CTP.txt"));
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The export names the ECF's folder by a default-generation range download's serial number and
// refuses (0x0B08) a dump whose serial cannot (FF FF put into it); a range cut right behind its
// header, which names no document and no serial, it refuses as a cut dump (0x0B09). The tool
// refuses both before its run (exit status 1, no file); a whole range is read by both alike.
TEST_F(MfdToolAgreementTest, BothRefuseARangeWhoseSerialNamesNoFolder) {
  auto range = [](const std::string& sSerial, bool bDocuments) {
    stMfdConfig config;
    config.sSerial = sSerial;
    CMfdDumpBuilder b(eMfdGeneration::Default, config);
    b.FileHeader('M', 2, 'D');
    if (!bDocuments) return b.Data();
    b.EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
    b.DayOpening({kFirstDay, 28800}, {kFirstDay, 28860});
    b.BeginCupom({kFirstDay, 30000}).Item({}).Payment(1, 100).EndCupom({kFirstDay, 30100});
    b.ReducaoZ({kFirstDay, 33000}, {kFirstDay, 33010});
    return b.EndKO().Data();
  };
  WriteFile("\\out\\sound.bin", range("KO000000000000000077", true));
  ExpectAgreement(2, "\\out\\sound.bin", "sound");
  struct stCase {
    const char* szName;
    Bytes dump;
    int iCode;
  };
  const stCase kCases[] = {
      {"FF FF in the serial", range(std::string("KO0000000000000\xFF\xFF" "077", 20), true), 0x0B08},
      {"a range cut behind its header", range("KO000000000000000077", false), 0x0B09},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFile("\\out\\refused.bin", c.dump);
    const std::string sBefore = FileBytes("\\out\\sound_CTP.txt");
    EXPECT_EQ(Export(m_env.Host("\\out\\refused.bin"), "\\out\\sound"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iCode);
    EXPECT_EQ(FileBytes("\\out\\sound_CTP.txt"), sBefore);
    std::string sOut;
    EXPECT_EQ(Tool(2, "\\out\\refused.bin", "\\tool\\refused", sOut), 1) << sOut;
    EXPECT_NE(sOut.find("no serial number that names a folder"), std::string::npos) << sOut;
    EXPECT_FALSE(Exists("\\tool\\refused_CTP.txt"));
  }
}

}  // namespace
}  // namespace norvane::test
