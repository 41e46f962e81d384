// The segmented detail-tape cache against the simulated memory, whose detail tape grows
// document by document as the printer records it: the cache switched off, both cache forms
// growing with the day, the catch-up and its set-aside, the refused restart, the day close and
// its trailer, the later form's CRZ change, extension and adjustment, names the printer could
// turn into paths, garbage caches, and power cut at every write of an update.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/mfd_spread_cache.h"
#include "norvane.h"
#include "sim/sim_tape_day.h"
#include "support/fake_fs.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kSerial[] = "KO000000000000000001";
const int kDay = MfdDayNumber(2024, 3, 13);

// Day data (080A): opening date 13/03/2024, the day-state flag first of the three.
stSimReply DayData(const std::string& sStateFlag, const std::string& sDate = "13032024") {
  return Reply({sDate, "080000", "x", "000045", "1", "2", "3", "4", "5", "6", sStateFlag, "N",
                "N"});
}

class SpreadCacheTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    m_pCache = std::make_unique<CMfdSpreadCache>();
    m_pCache->Attach(&App());
    m_pCache->SetEnabled(1);
    App().pSpreadCache = m_pCache.get();
    m_sim.SetReply(0x080A, 0x0000, DayData("N"));
  }
  void TearDown() override {
    App().pSpreadCache = &m_spreadCache;
    DownloadsTest::TearDown();
  }

  // A printer of this build and generation whose day starts after COO iCoo and CRZ iCrz.
  void Day(const std::string& sBuild, int iGeneration, int iCoo = 40, int iCrz = 7,
           const std::string& sSerial = kSerial) {
    stSimPrinterState state;
    state.sBuild = sBuild;
    state.sSerial = sSerial;
    state.sModel = iGeneration == 3 ? "RQ-P59 KX3" : "RQ-P59 KX";
    state.counters = std::vector<std::string>(14, "000001");
    state.counters[0] = std::to_string(iCoo);
    state.counters[1] = std::to_string(iCrz);
    m_pDay = std::make_unique<CSimTapeDay>(m_memory, state, iGeneration);
    m_pBuilder = std::make_unique<CMfdDumpBuilder>(iGeneration == 3 ? eMfdGeneration::Gen3
                                                                    : eMfdGeneration::Default);
    RereadPrinterData();
    std::snprintf(App().szPrinterFolder, sizeof App().szPrinterFolder, "#");
    m_bLater = std::atoi(sBuild.c_str()) >= 300;
    // A new day: no cache left from an earlier one.
    if (Exists(CachePath())) Env()->DeleteFile(m_env.Host(CachePath()));
  }

  // The bytes the builder writes for one document.
  std::string Bytes(const std::function<void(CMfdDumpBuilder&)>& write) {
    const size_t nAt = m_pBuilder->Data().size();
    write(*m_pBuilder);
    return m_pBuilder->Data().substr(nAt);
  }
  // The printer's identification records, which its answer for the open day begins with.
  std::string Identification() {
    return Bytes([](CMfdDumpBuilder& b) {
      b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    });
  }
  // The day opening, the printer's identification set: returns the opening's COO.
  int OpenDay() {
    m_pDay->SetPreamble(Identification());
    return m_pDay->OpenDay(Bytes([](CMfdDumpBuilder& b) { b.DayOpening({kDay, 27000}, {kDay, 27001}); }),
                           "09");
  }
  std::string CouponBytes() {
    const int iAt = 30000 + 100 * m_iCoupons++;
    return Bytes([&](CMfdDumpBuilder& b) {
      b.BeginCupom({kDay, iAt}).Item({}).Payment(1, 500).EndCupom({kDay, iAt + 50});
    });
  }

  // What the printer operations do around each document: the X reading's update before it,
  // the printer recording it, the update after it (and the Z reduction's day close).
  int Coupon() {
    m_pDay->Record(CouponBytes(), "01");
    return After();
  }
  int LeituraX() {
    if (!m_bLater) m_pCache->iUpdateBeforeLeituraX();
    m_pDay->Record(Bytes([](CMfdDumpBuilder& b) { b.LeituraX({kDay, 28000}, {kDay, 28001}); }),
                   "03");
    return After();
  }
  int ReducaoZ() {
    m_pDay->Record(Bytes([](CMfdDumpBuilder& b) { b.ReducaoZ({kDay, 70000}, {kDay, 70001}); }),
                   "05", true);
    const int iResult = After();
    if (m_bLater || iResult != 0) return iResult;
    return m_pCache->iCloseDay();
  }
  int After() {
    return m_bLater ? m_pCache->iUpdateAfterDocumentB() : m_pCache->iUpdateAfterDocument();
  }

  std::string PrinterFolder(const std::string& sSerial = kSerial) {
    std::string s = Data(sSerial);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + "\\";
  }
  std::string CachePath() { return PrinterFolder() + kSerial + ".bin"; }
  std::string Cache() { return FileBytes(CachePath()); }
  // The files the data folder holds, every level, relative names.
  std::vector<std::string> AllFiles() {
    std::vector<std::string> names;
    const std::string sRoot = m_env.Host(Data(""));
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sRoot, error)) {
      if (entry.is_regular_file()) names.push_back(entry.path().string().substr(sRoot.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<CMfdSpreadCache> m_pCache;
  std::unique_ptr<CSimTapeDay> m_pDay;
  std::unique_ptr<CMfdDumpBuilder> m_pBuilder;
  bool m_bLater = false;
  int m_iCoupons = 0;
};

// ---- Off and on ----

TEST_F(SpreadCacheTest, OffEveryHookAnswersZeroSendingNothingAndTouchingNoFile) {
  Day("299", 0);
  m_pCache->SetEnabled(0);
  m_pDay->Record(CouponBytes(), "01");
  const std::vector<std::string> before = AllFiles();
  Requests();
  const std::vector<std::pair<const char*, std::function<int()>>> hooks = {
      {"BeforeLeituraX", [&] { return m_pCache->iUpdateBeforeLeituraX(); }},
      {"AfterCommand", [&] { return m_pCache->iUpdateAfterCommand(); }},
      {"AfterDocument", [&] { return m_pCache->iUpdateAfterDocument(); }},
      {"AfterDocumentB", [&] { return m_pCache->iUpdateAfterDocumentB(); }},
      {"AdjustSpreadBinary", [&] { return m_pCache->iAdjustSpreadBinary(); }},
      {"CloseDay", [&] { return m_pCache->iCloseDay(); }},
      {"DeleteCache", [&] { return m_pCache->iDeleteCache(); }},
  };
  for (const auto& [szName, hook] : hooks) {
    EXPECT_EQ(hook(), 0) << szName;
    EXPECT_TRUE(Requests().empty()) << szName;
  }
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(SpreadCacheTest, TheExportSwitchesTheCacheOfTheApplicationAndItsSetting) {
  // The application builds the real cache at load, off while the setting is off.
  CNorvaneApp fresh;
  auto* pBuilt = dynamic_cast<CMfdSpreadCache*>(fresh.pSpreadCache);
  ASSERT_NE(pBuilt, nullptr);
  EXPECT_FALSE(pBuilt->bEnabled());
  SetAppInstance(&App());

  EXPECT_EQ(KORVA_Download_Segmentado_MFD(1), 0);
  EXPECT_TRUE(m_pCache->bEnabled());
  EXPECT_EQ(App().stSettings_.bSpreadDownload, 1);
  EXPECT_EQ(KORVA_Download_Segmentado_MFD(0), 0);
  EXPECT_FALSE(m_pCache->bEnabled());
  EXPECT_EQ(App().stSettings_.bSpreadDownload, 0);
  // A cache attached to an application whose setting is on starts on.
  App().stSettings_.bSpreadDownload = 1;
  CMfdSpreadCache attached;
  attached.Attach(&App());
  EXPECT_TRUE(attached.bEnabled());
}

// ---- The first form (builds below 300) ----

TEST_F(SpreadCacheTest, FirstFormGrowsDocumentByDocumentWithTheDay) {
  Day("299", 0);
  // The day's first X reading restarts the cache; each document extends it. No day is open
  // yet: the restart's reading brings the printer's identification alone.
  m_pDay->SetPreamble(Identification());
  ASSERT_EQ(LeituraX(), 0);
  const int iFirst = 41;
  EXPECT_EQ(Cache(), m_pDay->FirstForm(iFirst, 41));
  for (int i = 0; i < 4; ++i) {
    Requests();
    ASSERT_EQ(Coupon(), 0) << i;
    EXPECT_EQ(Cache(), m_pDay->FirstForm(iFirst, m_pDay->Coo())) << i;
    // The newer readings carry the last document's date.
    const std::vector<std::string> sent = Requests();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "0941/0002"), sent.end()) << i << ::testing::PrintToString(sent);
  }
  // Nothing new: the update refuses and leaves the cache.
  const std::string sBefore = Cache();
  EXPECT_EQ(After(), 1);
  EXPECT_EQ(Cache(), sBefore);
}

TEST_F(SpreadCacheTest, FirstFormCatchesUpAGapOfUpToTenDocuments) {
  Day("299", 0);
  ASSERT_EQ(LeituraX(), 0);
  // Ten documents the cache did not follow, then a command's catch-up.
  for (int i = 0; i < 10; ++i) m_pDay->Record(CouponBytes(), "01");
  EXPECT_EQ(m_pCache->iUpdateAfterCommand(), 0);
  EXPECT_EQ(Cache(), m_pDay->FirstForm(41, m_pDay->Coo()));
  // Up to date: the catch-up sends no reading.
  Requests();
  EXPECT_EQ(m_pCache->iUpdateAfterCommand(), 0);
  for (const std::string& sRequest : Requests()) EXPECT_EQ(sRequest.find("0940"), std::string::npos);
}

TEST_F(SpreadCacheTest, ElevenDocumentsBehindAreSetAsideAndTheXReadingStartsAnew) {
  Day("299", 0);
  const int iOpening = OpenDay();
  ASSERT_EQ(LeituraX(), 0);
  const std::string sOld = Cache();
  EXPECT_EQ(sOld, m_pDay->FirstForm(iOpening, iOpening + 1));
  m_pCache->SetEnabled(0);
  for (int i = 0; i < 11; ++i) ASSERT_EQ(Coupon(), 0);
  m_pCache->SetEnabled(1);
  ASSERT_EQ(LeituraX(), 0);
  EXPECT_EQ(FileBytes(PrinterFolder() + kSerial + "_20240313_ERROR.ERR"), sOld);
  // The new cache starts from the printer's answer for the open day: nothing before the
  // restart is lost, nothing is there twice.
  const int iX = m_pDay->Coo();
  EXPECT_EQ(Cache(), m_pDay->FirstForm(iOpening, iX));
  ASSERT_EQ(Coupon(), 0);
  EXPECT_EQ(Cache(), m_pDay->FirstForm(iOpening, iX + 1));
}

TEST_F(SpreadCacheTest, ARestartIsRefusedWhileTheDayStateIsOne) {
  Day("299", 0);
  m_sim.SetReply(0x080A, 0x0000, DayData("S"));
  Requests();
  EXPECT_EQ(m_pCache->iUpdateBeforeLeituraX(), 1);
  EXPECT_EQ(m_pCache->iUpdateAfterCommand(), 1);
  EXPECT_FALSE(Exists(CachePath()));
  // No X reading was printed to restart it.
  for (const std::string& sRequest : Requests()) EXPECT_NE(sRequest.substr(0, 4), "0940");
}

TEST_F(SpreadCacheTest, AfterACommandTheRestartRunsThroughAnXReading) {
  Day("299", 0);
  // The X reading's own update restarts the cache; the printer records the reading.
  App().iFirmwareBuild = 299;
  m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
    if (request.wCommand == 0x0802) {
      m_pDay->Record("LX", "03");
      return std::nullopt;
    }
    return m_memory.Answer(request);
  });
  EXPECT_EQ(m_pCache->iUpdateAfterCommand(), 0);
  EXPECT_EQ(Cache(), m_pDay->FirstForm(41, 41));
}

TEST_F(SpreadCacheTest, FirstFormUpdateAfterDocumentRefusals) {
  struct stCase {
    const char* szName;
    std::function<void()> arrange;
  };
  const stCase cases[] = {
      // A restarted cache takes only the X reading the restart announced.
      {"not the X reading after the restart",
       [this] {
         m_pCache->iUpdateBeforeLeituraX();
         m_pDay->Record("CF", "01");
       }},
      {"a restart of another load",
       [this] {
         m_pCache->iUpdateBeforeLeituraX();
         m_pCache = std::make_unique<CMfdSpreadCache>();
         m_pCache->Attach(&App());
         m_pCache->SetEnabled(1);
         m_pDay->Record("LX", "03");
       }},
      {"eleven documents behind",
       [this] {
         LeituraX();
         for (int i = 0; i < 11; ++i) m_pDay->Record("CF", "01");
       }},
      {"no cache", [this] { m_pDay->Record("CF", "01"); }},
  };
  for (const stCase& c : cases) {
    Day("299", 0);
    if (Exists(CachePath())) Env()->DeleteFile(m_env.Host(CachePath()));
    m_pCache = std::make_unique<CMfdSpreadCache>();
    m_pCache->Attach(&App());
    m_pCache->SetEnabled(1);
    c.arrange();
    const std::string sBefore = Cache();
    EXPECT_EQ(m_pCache->iUpdateAfterDocument(), 1) << c.szName;
    EXPECT_EQ(Cache(), sBefore) << c.szName;
  }
  App().pSpreadCache = m_pCache.get();
}

TEST_F(SpreadCacheTest, AReadingBlockLongerThanTheFetchBufferEndsTheFetch) {
  // The first block carries the reading's 21-byte header before the document.
  for (const size_t nDocument : {size_t{5120 - 21}, size_t{5120 - 20}}) {
    Day("299", 0);
    ASSERT_EQ(LeituraX(), 0);
    const std::string sBefore = Cache();
    m_pDay->Record(std::string(nDocument, 'b'), "01");
    const bool bFits = nDocument + 21 <= 5120;
    EXPECT_EQ(After(), bFits ? 0 : 1) << nDocument;
    EXPECT_EQ(Cache(), bFits ? m_pDay->FirstForm(41, 42) : sBefore) << nDocument;
  }
}

TEST_F(SpreadCacheTest, AReadingEndsAtTheEmptyReplyBoundOrAFailureLeavingTheCache) {
  struct stCase {
    const char* szName;
    stSimReadingFault fault;
    int iExpected;
  };
  const stCase cases[] = {
      {"nine empty replies", {.iEmptyBefore = 9}, 0},
      {"ten empty replies", {.iEmptyBefore = 10}, 1},
      {"a refused block", {.wReturnCode = 0x0001}, 1},
  };
  for (const stCase& c : cases) {
    Day("299", 0);
    ASSERT_EQ(LeituraX(), 0);
    const std::string sBefore = Cache();
    // Two documents: the reading's second block is the second one.
    m_pDay->Record(CouponBytes(), "01");
    m_pDay->Record(CouponBytes(), "01");
    m_memory.FailReadingBlock(2, c.fault);
    EXPECT_EQ(m_pCache->iUpdateAfterCommand(), c.iExpected) << c.szName;
    EXPECT_EQ(Cache(), c.iExpected == 0 ? m_pDay->FirstForm(41, 43) : sBefore) << c.szName;
    m_memory.ClearFaults();
  }
}

// ---- Day close and trailer ----

TEST_F(SpreadCacheTest, TheZReductionClosesTheDayIntoItsDatedFileWithTheTrailer) {
  Day("299", 0);
  ASSERT_EQ(LeituraX(), 0);
  ASSERT_EQ(Coupon(), 0);
  ASSERT_EQ(Coupon(), 0);
  ASSERT_EQ(ReducaoZ(), 0);
  EXPECT_FALSE(Exists(CachePath()));
  const std::string sDayFile = PrinterFolder() + kSerial + "_20240313.bin";
  const stSimPrinterState& state = m_pDay->State();
  std::string sCounters;
  for (const std::string& sCounter : state.counters) {
    sCounters += std::string(6 - std::min<size_t>(6, sCounter.size()), '0') + sCounter;
  }
  const std::string sTrailer = "GT" + state.sGrandTotal + "COUNTERS" + sCounters + "DATETIME" +
                               state.sDate + state.sTime;
  ASSERT_EQ(sTrailer.size(), 134u);
  EXPECT_EQ(FileBytes(sDayFile), m_pDay->FirstForm(41, m_pDay->Coo()) + std::string(2, '\0') + sTrailer);

  // The trailer reads back, alone and into a job on the caller's day file.
  char szGT[19], szCounters[85], szDateTime[15];
  ASSERT_EQ(CMfdSpreadCache::iReadDayTrailer(sDayFile.c_str(), szGT, szCounters, szDateTime), 0);
  EXPECT_EQ(std::string(szGT), state.sGrandTotal);
  EXPECT_EQ(std::string(szCounters), sCounters);
  EXPECT_EQ(std::string(szDateTime), state.sDate + state.sTime);
  stMfMfdJob job{};
  job.iCtpKind = 4;
  job.iRangeType = kRangeDates;
  std::snprintf(job.szStart, sizeof job.szStart, "13032024");
  std::snprintf(job.szEnd, sizeof job.szEnd, "13032024");
  std::snprintf(job.szMfdPath, sizeof job.szMfdPath, "%s", sDayFile.c_str());
  std::snprintf(job.szPrefix, sizeof job.szPrefix, "%s", Data("DIA").c_str());
  ASSERT_EQ(Runs().iPrepareMFMFDJob(job), 0);
  EXPECT_EQ(std::string(job.szGT), state.sGrandTotal);
  EXPECT_EQ(std::string(job.szCounters), sCounters);
  EXPECT_EQ(std::string(job.szDateTime), state.sDate + state.sTime);
  // A file without the trailer holds no day.
  const std::string sCut = PrinterFolder() + "cut.bin";
  WriteFile(sCut, m_pDay->FirstForm(41, 42));
  EXPECT_EQ(CMfdSpreadCache::iReadDayTrailer(sCut.c_str(), szGT, nullptr, nullptr), 1);
}

// ---- The later form (builds 300 and above) ----

TEST_F(SpreadCacheTest, LaterFormGrowsWithTheDayFromItsOpening) {
  Day("300", 3);
  // The day opening deletes the cache; its own document starts the new one.
  EXPECT_EQ(m_pCache->iDeleteCache(), 0);
  m_pDay->Record(Bytes([](CMfdDumpBuilder& b) { b.DayOpening({kDay, 28800}, {kDay, 28801}); }), "09");
  ASSERT_EQ(After(), 0);
  const int iFirst = m_pDay->Coo();
  const int iCrz = m_pDay->Crz();
  EXPECT_EQ(Cache(), m_pDay->LaterForm(iFirst, iFirst, iCrz));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Coupon(), 0) << i;
    EXPECT_EQ(Cache(), m_pDay->LaterForm(iFirst, m_pDay->Coo(), iCrz)) << i;
  }
  EXPECT_EQ(m_pCache->iDeleteCache(), 0);
  EXPECT_FALSE(Exists(CachePath()));
}

TEST_F(SpreadCacheTest, LaterFormExtensionReplacesTheTailAndWritesTheCoo) {
  Day("300", 3);
  ASSERT_EQ(Coupon(), 0);
  const int iFirst = m_pDay->Coo();
  const std::string sBefore = Cache();
  for (int i = 0; i < 3; ++i) m_pDay->Record(CouponBytes(), "01");
  ASSERT_EQ(KORVA_Config_Ajusta_Binario_Segmentado(), 0);
  const std::string sAfter = Cache();
  // Everything but the last 416 bytes and the COO at 77 stays; the new documents follow.
  ASSERT_GT(sAfter.size(), sBefore.size());
  std::string sKept = sBefore.substr(0, sBefore.size() - 416);
  sKept.replace(77, 6, std::to_string(m_pDay->Coo()).insert(0, 6 - std::to_string(m_pDay->Coo()).size(), '0'));
  EXPECT_EQ(sAfter.substr(0, sKept.size()), sKept);
  EXPECT_EQ(sAfter, m_pDay->LaterForm(iFirst, m_pDay->Coo(), m_pDay->Crz()));
  // Up to date: nothing sent beyond the counters.
  Requests();
  EXPECT_EQ(m_pCache->iAdjustSpreadBinary(), 0);
  for (const std::string& sRequest : Requests()) EXPECT_NE(sRequest.substr(0, 4), "0940");
}

TEST_F(SpreadCacheTest, LaterFormRestartsOnANewCrzOrAGapOfTen) {
  struct stCase {
    const char* szName;
    std::function<void(CSimTapeDay&)> move;
  };
  const stCase cases[] = {
      {"new CRZ", [](CSimTapeDay& day) { day.SetCounters(day.Coo(), day.Crz() + 1); }},
      {"ten behind",
       [](CSimTapeDay& day) {
         for (int i = 0; i < 9; ++i) day.Record("CF", "01");
       }},
  };
  for (const stCase& c : cases) {
    Day("300", 3);
    if (Exists(CachePath())) Env()->DeleteFile(m_env.Host(CachePath()));
    ASSERT_EQ(Coupon(), 0);
    ASSERT_EQ(Coupon(), 0);
    c.move(*m_pDay);
    m_pDay->Record(CouponBytes(), "01");
    ASSERT_EQ(After(), 0) << c.szName;
    const int iCoo = m_pDay->Coo();
    EXPECT_EQ(Cache(), m_pDay->LaterForm(iCoo, iCoo, m_pDay->Crz())) << c.szName;
  }
}

TEST_F(SpreadCacheTest, ACommandsCatchUpOnALaterFormPrinterKeepsThatForm) {
  // The automatic Z-reduction switch runs the catch-up whatever the build.
  Day("300", 3);
  ASSERT_EQ(Coupon(), 0);
  const int iFirst = m_pDay->Coo();
  m_pDay->Record(CouponBytes(), "01");
  Requests();
  EXPECT_EQ(m_pCache->iUpdateAfterCommand(), 0);
  EXPECT_EQ(Cache(), m_pDay->LaterForm(iFirst, m_pDay->Coo(), m_pDay->Crz()));
  EXPECT_FALSE(Exists(PrinterFolder() + kSerial + "_20240313_ERROR.ERR"));
  for (const std::string& sRequest : Requests()) EXPECT_NE(sRequest, "0802/0000");
}

TEST_F(SpreadCacheTest, LaterFormRefusesAPrinterBehindItsCacheAndAHeaderOfAnotherForm) {
  Day("300", 3);
  ASSERT_EQ(Coupon(), 0);
  ASSERT_EQ(Coupon(), 0);
  const std::string sBefore = Cache();
  m_pDay->SetCounters(m_pDay->Coo() - 1, m_pDay->Crz());
  EXPECT_EQ(After(), 1);
  EXPECT_EQ(Cache(), sBefore);
  // A printer whose dump has another header never gets a cache.
  Day("300", 4);
  Env()->DeleteFile(m_env.Host(CachePath()));
  m_pDay->Record("DOC4", "01");
  EXPECT_EQ(After(), 1);
  EXPECT_FALSE(Exists(CachePath()));
}

// ---- Untrusted names and caches ----

TEST_F(SpreadCacheTest, ASerialOrDayDateThatCouldNameAPathMakesEveryHookAnswerOne) {
  const std::vector<std::pair<std::string, std::string>> printers = {
      {"KO/../../../evil0001", "13032024"},
      {"KO..000000000000001", "13032024"},
      {kSerial, "13/03/24"},
      {kSerial, "..032024"},
  };
  for (const auto& [sSerial, sDate] : printers) {
    Day("299", 0, 40, 7, sSerial);
    m_sim.SetReply(0x080A, 0x0000, DayData("N", sDate));
    const std::vector<std::string> before = AllFiles();
    const bool bBadSerial = sSerial != kSerial;
    // With a bad serial every hook fails; with a bad date those that name a day file.
    EXPECT_EQ(m_pCache->iUpdateBeforeLeituraX(), 1) << sSerial << " " << sDate;
    EXPECT_EQ(m_pCache->iUpdateAfterCommand(), 1) << sSerial << " " << sDate;
    if (bBadSerial) {
      EXPECT_EQ(m_pCache->iUpdateAfterDocument(), 1) << sSerial;
      EXPECT_EQ(m_pCache->iUpdateAfterDocumentB(), 1) << sSerial;
      EXPECT_EQ(m_pCache->iCloseDay(), 1) << sSerial;
      EXPECT_EQ(m_pCache->iDeleteCache(), 1) << sSerial;
    } else {
      WriteFile(CachePath(), "SFD000COO000041000041LX");
      EXPECT_EQ(m_pCache->iCloseDay(), 1) << sDate;
      EXPECT_EQ(FileBytes(CachePath()), "SFD000COO000041000041LX") << sDate;
      Env()->DeleteFile(m_env.Host(CachePath()));
    }
    EXPECT_EQ(AllFiles(), before) << sSerial << " " << sDate;
  }
  // Nothing anywhere under the root outside the data folder either.
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_env.Host("\\"), error)) {
    EXPECT_EQ(entry.path().filename().string().find("evil"), std::string::npos);
  }
}

TEST_F(SpreadCacheTest, ACacheOfGarbageIsSetAsideNotExtended) {
  const std::string sGarbage = "SFD0x0COO0000410000LX" + std::string(64, '\x7F');
  for (const char* szBuild : {"299", "300"}) {
    Day(szBuild, szBuild[2] == '9' ? 0 : 3);
    const std::string sError = PrinterFolder() + kSerial + "_20240313_ERROR.ERR";
    if (Exists(sError)) Env()->DeleteFile(m_env.Host(sError));
    WriteFile(CachePath(), sGarbage);
    m_pDay->Record(CouponBytes(), "01");
    if (m_bLater) {
      // Set aside and restarted from the current document.
      EXPECT_EQ(After(), 0) << szBuild;
      EXPECT_EQ(Cache(), m_pDay->LaterForm(m_pDay->Coo(), m_pDay->Coo(), m_pDay->Crz()));
    } else {
      EXPECT_EQ(After(), 1) << szBuild;
      EXPECT_FALSE(Exists(CachePath()));
    }
    EXPECT_EQ(FileBytes(sError), sGarbage) << szBuild;
  }
}

// ---- Power cut ----

// Files in the power-cut model; the clocks and the serial port stay the fixture's, on which
// the simulated printer answers.
class CPrinterOnFakeFs : public CFakeFs {
 public:
  explicit CPrinterOnFakeFs(CFakeEnv& env) : m_env(env) {}
  uint32_t TickCount() override { return m_env.TickCount(); }
  int64_t MonotonicMs() override { return m_env.MonotonicMs(); }
  int64_t WallClockMs() override { return m_env.WallClockMs(); }
  stLocalTime LocalTime(int64_t llUnixSeconds) override { return m_env.LocalTime(llUnixSeconds); }
  int64_t MakeLocalTime(const stLocalTime& local) override { return m_env.MakeLocalTime(local); }
  void SleepMs(uint32_t dwMs) override { m_env.SleepMs(dwMs); }
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override {
    return m_env.OpenSerial(sPath);
  }

 private:
  CFakeEnv& m_env;
};

TEST_F(SpreadCacheTest, APowerCutAtAnyWriteOfAnUpdateNeverCountsADocumentTwice) {
  for (const char* szBuild : {"299", "300"}) {
    for (ePowerCut eVariant : {ePowerCut::kTornLastWrite, ePowerCut::kSyncedOnly}) {
      bool bCompleted = false;
      int iCuts = 0;
      for (int64_t llCut = 0; !bCompleted && llCut < 200; ++llCut) {
        const std::string sWhere = std::string(szBuild) + " cut after " + std::to_string(llCut);
        CPrinterOnFakeFs fs(m_env);
        CScopedEnv scoped(&fs);
        Day(szBuild, szBuild[0] == '3' ? 3 : 0, 40, 7);
        m_pCache = std::make_unique<CMfdSpreadCache>();
        m_pCache->Attach(&App());
        m_pCache->SetEnabled(1);
        App().pSpreadCache = m_pCache.get();
        fs.MakeFolders(fs.Host(Data("")));
        const int iOpening = m_bLater ? 0 : OpenDay();
        ASSERT_EQ(m_bLater ? Coupon() : LeituraX(), 0) << sWhere << fs.EventTrace();
        const int iFirst = m_bLater ? m_pDay->Coo() : iOpening;
        ASSERT_EQ(Coupon(), 0) << sWhere;

        // The update of the next document, cut.
        m_pDay->Record(CouponBytes(), "01");
        fs.CutPowerAfter(fs.Events() + 1 + llCut);
        const int iCut = After();
        bCompleted = !fs.PowerIsCut();
        if (bCompleted) {
          EXPECT_EQ(iCut, 0) << sWhere;
          break;
        }
        ++iCuts;
        fs.Restart(eVariant, 7);
        // A new load: the cache object is new.
        m_pCache = std::make_unique<CMfdSpreadCache>();
        m_pCache->Attach(&App());
        m_pCache->SetEnabled(1);
        App().pSpreadCache = m_pCache.get();
        std::snprintf(App().szPrinterFolder, sizeof App().szPrinterFolder, "#");
        // The next document, and on the first form the X reading whose catch-up restarts a
        // cache the cut left without its last COO.
        Coupon();
        if (!m_bLater) {
          ASSERT_EQ(LeituraX(), 0) << sWhere;
        }

        // Whatever the cache holds is the day's documents from its first to its last COO, each
        // once; a set-aside cache is never read as the day.
        const std::string sCache = fs.Read(fs.Host(CachePath()));
        ASSERT_FALSE(sCache.empty()) << sWhere;
        if (m_bLater) {
          const int iA = std::atoi(sCache.substr(69, 7).c_str());
          const int iB = std::atoi(sCache.substr(77, 6).c_str());
          EXPECT_EQ(sCache, m_pDay->LaterForm(iA, iB, m_pDay->Crz())) << sWhere;
          EXPECT_EQ(iB, m_pDay->Coo()) << sWhere;
        } else {
          const int iA = std::atoi(sCache.substr(9, 6).c_str());
          const int iB = std::atoi(sCache.substr(15, 6).c_str());
          EXPECT_EQ(sCache, m_pDay->FirstForm(iA, iB)) << sWhere;
          EXPECT_EQ(iB, m_pDay->Coo()) << sWhere;
          // The whole day from its opening, whether the X reading restarted it or not.
          EXPECT_EQ(iA, iFirst) << sWhere;
        }
      }
      EXPECT_TRUE(bCompleted) << szBuild;
      // The working file, the header's zeros, the data and the last COO: each write was cut.
      EXPECT_GE(iCuts, 6) << szBuild;
    }
  }
}

// ---- A printer failing a reading ----

enum class eCacheFault { kReturnCode, kSilence, kShortBlock };

// Every update form whose reading the printer fails from its first, a middle or its last block
// on: a return code, silence or a block shorter than its length field. The update answers 1 with
// the cause in the status record and the log, the cache stays as it was with no working file
// beside it, and the next update, the printer answering, brings the cache up to date whole.
TEST_F(SpreadCacheTest, AReadingThatFailsAnywhereLeavesTheCacheAndTheNextUpdateCatchesUp) {
  struct stForm {
    const char* szName;
    const char* szBuild;
    int iGeneration;
    std::function<int()> update;
  };
  const stForm kForms[] = {
      {"first form, catch-up", "299", 0, [this] { return m_pCache->iUpdateAfterCommand(); }},
      {"later form, extension", "300", 3, [this] { return m_pCache->iAdjustSpreadBinary(); }},
  };
  const uint16_t kFaultCode = 0x0104;
  auto isReading = [](const stSimRequest& request) {
    return request.wCommand == 0x0940 || request.wCommand == 0x0941;
  };
  // A day whose cache holds its first document, three more recorded since.
  auto prepare = [&](const stForm& form) {
    Day(form.szBuild, form.iGeneration);
    m_memory.Install(m_sim);
    if (m_bLater) {
      ASSERT_EQ(Coupon(), 0);
    } else {
      ASSERT_EQ(LeituraX(), 0);
    }
    for (int i = 0; i < 3; ++i) m_pDay->Record(CouponBytes(), "01");
  };
  auto readings = [&] {
    int iCount = 0;
    for (const stSimRequest& request : m_sim.Requests()) iCount += isReading(request) ? 1 : 0;
    m_sim.ClearTrace();
    return iCount;
  };
  LogOn();
  for (const stForm& form : kForms) {
    SCOPED_TRACE(form.szName);
    // The printer answering: the requests of the reading and the cache it gives.
    prepare(form);
    const int iFirst = m_bLater ? m_pDay->Coo() - 3 : 41;
    m_sim.ClearTrace();
    ASSERT_EQ(form.update(), 0);
    const int iRequests = readings();
    ASSERT_EQ(Cache(), m_bLater ? m_pDay->LaterForm(iFirst, m_pDay->Coo(), m_pDay->Crz())
                               : m_pDay->FirstForm(iFirst, m_pDay->Coo()));
    ASSERT_GE(iRequests, 3) << "a middle block exists";
    for (int iAt : {1, (iRequests + 1) / 2, iRequests}) {
      for (eCacheFault eFault : {eCacheFault::kReturnCode, eCacheFault::kSilence,
                                 eCacheFault::kShortBlock}) {
        SCOPED_TRACE("fault " + std::to_string(static_cast<int>(eFault)) + " from reading request " +
                     std::to_string(iAt) + " of " + std::to_string(iRequests));
        prepare(form);
        const std::string sBefore = Cache();
        const std::vector<std::string> files = AllFiles();
        auto pSeen = std::make_shared<int>(0);
        m_sim.SetHandler([this, pSeen, iAt, eFault, isReading, kFaultCode](
                             const stSimRequest& request) -> std::optional<stSimReply> {
          std::optional<stSimReply> reply = m_memory.Answer(request);
          if (!isReading(request) || ++*pSeen < iAt) return reply;
          stSimReply faulty;
          switch (eFault) {
            case eCacheFault::kReturnCode:
              faulty.wReturnCode = kFaultCode;
              return faulty;
            case eCacheFault::kSilence:
              faulty.eFault = eSimFault::kSilence;
              return faulty;
            case eCacheFault::kShortBlock:
              break;
          }
          if (reply.has_value() && !reply->data.empty()) {
            reply->data.back().resize(reply->data.back().size() / 2);
          }
          return reply;
        });
        m_sim.ClearTrace();
        NewLogLines();
        EXPECT_EQ(form.update(), 1);
        const stLastStatus status = App().LastStatus();
        switch (eFault) {
          case eCacheFault::kReturnCode:
            EXPECT_EQ(status.iReturnCode, kFaultCode);
            break;
          case eCacheFault::kSilence:
            EXPECT_NE(status.iLinkResult, 0);
            break;
          case eCacheFault::kShortBlock:
            EXPECT_EQ(status.iLinkResult, 12) << "a field missing";
            break;
        }
        bool bLogged = false;
        for (const std::string& sLine : NewLogLines()) {
          if (sLine.find("falha na leitura da MFD") != std::string::npos) bLogged = true;
        }
        EXPECT_TRUE(bLogged) << "the cause in the log";
        EXPECT_EQ(Cache(), sBefore) << "the cache as it was";
        EXPECT_EQ(AllFiles(), files) << "no working file left";
        EXPECT_LE(readings(), iAt + 3) << "no block asked after the failing one";

        m_memory.Install(m_sim);
        ASSERT_EQ(form.update(), 0) << "the printer answering again";
        EXPECT_EQ(Cache(), m_bLater ? m_pDay->LaterForm(iFirst, m_pDay->Coo(), m_pDay->Crz())
                                    : m_pDay->FirstForm(iFirst, m_pDay->Coo()));
      }
    }
  }
}

// ---- Through the exports ----

// The X reading and coupons sold through the exported functions: the printer operations call
// the cache, and the printer records each document when it prints it.
class SpreadCacheExportsTest : public SpreadCacheTest {
 protected:
  void SetUp() override {
    SpreadCacheTest::SetUp();
    m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
    m_sim.SetReply(0x0586, 0x0000, Reply({"S", "N"}));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "500"}));
    m_sim.SetReply(0x0A05, 0x0000, Reply({}, 0, 0, 0x0001));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({"1", "500", "0"}));
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0802 && request.wExtension == 0x0000) {
        m_pDay->Record(Bytes([](CMfdDumpBuilder& b) { b.LeituraX({kDay, 28000}, {kDay, 28001}); }),
                       "03");
      } else if (request.wCommand == 0x0A06) {
        m_pDay->Record(CouponBytes(), "01");
      }
      return m_memory.Answer(request);
    });
  }
  void SellCoupon() {
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, 0x0001));
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE", "1", 0, "UN", "500", 2, "1800", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "500", 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }
};

TEST_F(SpreadCacheExportsTest, FirstFormFollowsTheXReadingAndTheCouponsSold) {
  Day("299", 0);
  ASSERT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
  EXPECT_EQ(Cache(), m_pDay->FirstForm(41, 41));
  for (int i = 0; i < 3; ++i) {
    SellCoupon();
    EXPECT_EQ(Cache(), m_pDay->FirstForm(41, m_pDay->Coo())) << i;
  }
}

TEST_F(SpreadCacheExportsTest, LaterFormFollowsTheCouponsSold) {
  Day("300", 3);
  SellCoupon();
  const int iFirst = m_pDay->Coo();
  EXPECT_EQ(Cache(), m_pDay->LaterForm(iFirst, iFirst, m_pDay->Crz()));
  for (int i = 0; i < 3; ++i) {
    SellCoupon();
    EXPECT_EQ(Cache(), m_pDay->LaterForm(iFirst, m_pDay->Coo(), m_pDay->Crz())) << i;
  }
}

}  // namespace
}  // namespace norvane::test
