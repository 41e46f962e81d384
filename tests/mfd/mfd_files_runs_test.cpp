// Detail-tape runs into a real file generator, by what the run is asked and what the dump holds:
// the Ato COTEPE types and layouts and the SPED profiles, ranges of dates, reductions and
// documents, the mirror alone, the cache's "SF" day files with a right and a wrong trailer, and a
// dump damaged in mid-day.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mfd/mfd_files_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const char* GenName(eMfdGeneration eGen) { return eGen == eMfdGeneration::Gen3 ? "generation 3" : "default"; }

std::set<int64_t> Values(const stCheckResult& r, const char* szRegister, const char* szField) {
  std::set<int64_t> values;
  for (const stRecord* p : r.Records(szRegister)) values.insert(p->Value(szField));
  return values;
}

std::set<int64_t> CouponCoos(const stCheckResult& xml) {
  std::set<int64_t> coos;
  for (const stRecord* p : xml.Records("cupomFiscal")) coos.insert(p->Value("coo"));
  return coos;
}

// The COO of the ledger's documents of a kind within a day (every day with -1).
std::set<int64_t> LedgerCoos(const CMfdDumpBuilder& b, int iKind, int iDay = -1) {
  std::set<int64_t> coos;
  for (const stLedgerDocument* d : LedgerDocs(b, iKind)) {
    if (iDay < 0 || d->iStartDay == iDay) coos.insert(d->counters.iCoo);
  }
  return coos;
}

// Two whole days, the second closing reduction 2.
Bytes TwoDays(CMfdDumpBuilder& b) {
  OpenDump(b);
  WriteFilesDay(b, kFilesDay);
  WriteFilesDay(b, kFilesDay + 1);
  CloseDump(b);
  return b.Data();
}

// Every Ato COTEPE type of the detail tape in both layouts, each beside another SPED profile:
// the files pass the checker, the documents reach the Ato COTEPE file, and the SPED file holds
// the registers of its profile alone (C495 only where the profile and the state ask for it,
// C420 lines with every C425). A type 4 file takes its identification from a source "RZ ": a
// generation 3 dump of table layout "3", which carries the head of its reductions only.
TEST_F(MfdFilesTest, CotepeTypesLayoutsAndSpedProfilesPassTheChecker) {
  struct stCase {
    eMfdGeneration eGen;
    char cLayout;  // generation 3's table layout
    int32_t iType, bExtended, iProfile;
    std::set<std::string> sped;  // the registers the day gives under the profile
  };
  const std::set<std::string> kWithCoupons = {"C400", "C405", "C410", "C420", "C460", "C470", "C490"};
  const stCase kCases[] = {
      {eMfdGeneration::Default, '4', 2, 1, 256, kWithCoupons},
      {eMfdGeneration::Default, '4', 3, 0, 512, {"C400", "C405", "C410", "C420", "C425", "C490"}},
      {eMfdGeneration::Default, '4', 3, 1, 768, {"C400", "C405", "C420", "C490"}},
      {eMfdGeneration::Gen3, '4', 2, 0, 1024, {"C400", "C405", "C410", "C420", "C425", "C460", "C470", "C490", "C495"}},
      {eMfdGeneration::Gen3, '4', 3, 1, 256, kWithCoupons},
      // Layout "3": no voucher staging, and reductions without their records.
      {eMfdGeneration::Gen3, '3', 4, 0, 256, {"C400"}},
      {eMfdGeneration::Gen3, '3', 4, 1, 512, {"C400"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(GenName(c.eGen)) + ", type " + std::to_string(c.iType) +
                 (c.bExtended ? " later" : " earlier") + ", SPED " + std::to_string(c.iProfile));
    CMfdDumpBuilder b(c.eGen);
    if (c.cLayout == '3') {
      b.Gen3Header('3');
      b.EcfIdentification(At(100)).UserIdentification(At(110));
      WriteFilesDay(b, kFilesDay, false);
      b.EndErased().KeyedTextTables(true);
    } else {
      FilesDayDump(b);
    }
    stFilesSelection s;
    s.iCotepeType = c.iType;
    s.bExtended = c.bExtended;
    s.iSintegraSped = c.iProfile | 0x7F;
    ASSERT_EQ(Run(c.eGen, b.Data(), s), 0);
    EXPECT_EQ(m_iCloseAnswer, 0);
    const stCheckResult ctp = Check(Out::kOutCotepe);
    EXPECT_EQ(ctp.iLayoutVersion, c.bExtended ? 2 : 1);
    EXPECT_EQ(ctp.First("E01").Text("source"), c.iType == 4 ? "RZ " : "MFD");
    EXPECT_EQ(ctp.First("E01").Trimmed("serial"), b.Config().sSerial);
    EXPECT_EQ(Values(ctp, "E14", "COO"), LedgerCoos(b, kDocCupom));
    EXPECT_EQ(Values(ctp, "E19", "COO"), c.cLayout == '3' ? std::set<int64_t>{0} : LedgerCoos(b, kDocNaoFiscal));
    const stCheckResult sped = Check(Out::kOutSped);
    std::set<std::string> registers;
    for (const stRecord& r : sped.records) registers.insert(r.sRegister);
    EXPECT_EQ(registers, c.sped);
    Check(Out::kOutPaf);
    Check(Out::kOutSintegra);
    Check(Out::kOutXml);
  }
}

// A range of dates, of reductions and of documents over two days: each output keeps what its
// gate lets through. Documents carry the COO, except under the range of reductions.
TEST_F(MfdFilesTest, RangesKeepWhatEachGateLetsThrough) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    const Bytes dump = TwoDays(b);
    const int iSecond = kFilesDay + 1;
    const std::set<int64_t> secondCoupons = LedgerCoos(b, kDocCupom, iSecond);
    const std::set<int64_t> secondVouchers = LedgerCoos(b, kDocNaoFiscal, iSecond);
    ASSERT_FALSE(secondCoupons.empty());

    // The second day by its date, and by its reduction (2).
    for (int32_t iKind : {0, 1}) {
      SCOPED_TRACE(iKind == 0 ? "dates" : "reductions");
      stFilesSelection s;
      s.iStart = s.iEnd = iKind == 0 ? iSecond : 2;
      s.iKind = iKind;
      s.bFlag = iKind == 0 ? 1 : 0;
      ASSERT_EQ(Run(eGen, dump, s), 0);
      const stCheckResult ctp = Check(Out::kOutCotepe);
      EXPECT_EQ(Values(ctp, "E14", "COO"), secondCoupons);
      EXPECT_EQ(Values(ctp, "E19", "COO"), secondVouchers);
      EXPECT_EQ(Values(ctp, "E16", "date"), std::set<int64_t>{std::stoll(Ymd(iSecond))});
      const stCheckResult paf = Check(Out::kOutPaf);
      EXPECT_EQ(Values(paf, "R04", "COO"), secondCoupons);
      const stCheckResult sin = Check(Out::kOutSintegra);
      EXPECT_EQ(Values(sin, "60M", "CRZ"), std::set<int64_t>{2});
      EXPECT_EQ(Values(sin, "60I", "date"), std::set<int64_t>{std::stoll(Ymd(iSecond))});
      const stCheckResult sped = Check(Out::kOutSped);
      EXPECT_EQ(Values(sped, "C405", "CRZ"), std::set<int64_t>{2});
      EXPECT_EQ(Values(sped, "C460", "COO"), secondCoupons);
      EXPECT_EQ(CouponCoos(Check(Out::kOutXml)), secondCoupons);
      // The mirror's documents of the first day are not there.
      const std::string sMirror = Read(Out::kOutMirror);
      EXPECT_EQ(sMirror.find("04/03/2024"), std::string::npos);
      EXPECT_NE(sMirror.find("05/03/2024"), std::string::npos);
    }

    // Documents 5 to 20: every record reaches the Ato COTEPE file, the mirror and the XML file
    // only the documents of those numbers, PAF-ECF, Sintegra and SPED nothing.
    stFilesSelection s;
    s.iStart = 5;
    s.iEnd = 20;
    s.iKind = 2;
    ASSERT_EQ(Run(eGen, dump, s), 0);
    EXPECT_EQ(Values(Check(Out::kOutCotepe), "E14", "COO"), LedgerCoos(b, kDocCupom));
    std::set<int64_t> inRange;
    for (int64_t iCoo : LedgerCoos(b, kDocCupom)) {
      if (iCoo >= 5 && iCoo <= 20) inRange.insert(iCoo);
    }
    EXPECT_EQ(CouponCoos(Check(Out::kOutXml)), inRange);
    const stCheckResult paf = Check(Out::kOutPaf);
    EXPECT_TRUE(paf.bNoDataNotice);
    const stCheckResult sin = Check(Out::kOutSintegra);
    EXPECT_EQ(sin.Count("60M") + sin.Count("60A") + sin.Count("60D") + sin.Count("60I"), 0u);
    EXPECT_EQ(Read(Out::kOutSped), "");
    const std::string sMirror = Read(Out::kOutMirror);
    for (const stLedgerDocument& d : b.Ledger().documents) {
      if (d.iKind != kDocCupom && d.iKind != kDocNaoFiscal) continue;
      char szCoo[16];
      std::snprintf(szCoo, sizeof szCoo, "COO:%06d", d.counters.iCoo);
      EXPECT_EQ(sMirror.find(szCoo) != std::string::npos, d.counters.iCoo >= 5 && d.counters.iCoo <= 20) << szCoo;
    }
  }
}

// With the mirror alone, a coupon's staged records go nowhere and its items still reach the
// mirror; no other file and no working file is made.
TEST_F(MfdFilesTest, MirrorAloneTakesTheItemsAndNothingElseIsWritten) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    stFilesSelection s;
    s.iCotepeType = 0;
    s.bPaf = 0;
    s.iXmlMask = 0xFFFF;
    s.iSintegraSped = 0;
    ASSERT_EQ(Run(eGen, FilesDayDump(b), s), 0);
    EXPECT_EQ(m_iCloseAnswer, 0);
    EXPECT_EQ(FilesLeft(), std::vector<std::string>{"\\out\\run_ESP.txt"});
    const std::string sMirror = Read(Out::kOutMirror);
    for (const stLedgerDocument* d : LedgerDocs(b, kDocCupom)) {
      for (const stLedgerItem& it : d->items) {
        EXPECT_NE(sMirror.find(it.sCode + " " + it.sDescription), std::string::npos) << it.sDescription;
      }
    }
    // Texts of the dump are in Windows-1252 there, as in every file.
    for (const char* sz : {"JOS\xC9 DE TAL", "RECIBO N\xBA 1 - OBRIGADO", "SEGUNDA LINHA \xC0 VISTA"}) {
      EXPECT_NE(sMirror.find(sz), std::string::npos) << sz;
    }
  }
}

// A day file of the segmented cache: what comes before its first day opening reaches neither
// the Ato COTEPE, PAF-ECF, mirror nor XML file; with the right trailer the files stay, with a
// wrong one none of them nor any working file remains.
TEST_F(MfdFilesTest, DayFileKeepsItsFilesOnlyWithItsTrailer) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    for (bool bRight : {true, false}) {
      SCOPED_TRACE(std::string(GenName(eGen)) + (bRight ? ", right trailer" : ", wrong trailer"));
      CMfdDumpBuilder b(eGen);
      if (eGen == eMfdGeneration::Gen3) {
        b.Gen3CacheHeader('4');
        b.ConfigurationEvent();
      } else {
        b.FileHeader('S', 1, 'C', 1, 50);
      }
      stMfdItem before;
      before.sCode = "999";
      before.sDescription = "ANTES DA ABERTURA";
      before.llUnitPrice = 1234;
      b.BeginCupom(At(100)).Item(before).Payment(1, 1234).EndCupom(At(110));
      b.Gerencial(At(200), At(210), 1, {"RELATORIO ANTERIOR"});
      const int iFirstOfDay = b.Counters().iCoo + 1;
      WriteFilesDay(b);
      b.EndZeros().DayTrailer(bRight);
      // The right trailer's run came first: its files are the earlier ones a wrong trailer keeps.
      std::vector<std::string> earlier;
      for (int i = 0; i < Out::kOutputs; ++i) earlier.push_back(Read(static_cast<Out::eOutput>(i)));
      const std::vector<std::string> namesBefore = FilesLeft();
      const int iAnswer = Run(eGen, b.Data());
      EXPECT_EQ(m_iCloseAnswer, 0);
      if (!bRight) {
        EXPECT_EQ(iAnswer, 1);
        EXPECT_EQ(m_status.eResult, eMfdRunResult::kDayTrailerMismatch);
        EXPECT_EQ(FilesLeft(), namesBefore);
        for (int i = 0; i < Out::kOutputs; ++i) EXPECT_EQ(Read(static_cast<Out::eOutput>(i)), earlier[i]);
        continue;
      }
      ASSERT_EQ(iAnswer, 0);
      const stCheckResult ctp = Check(Out::kOutCotepe);
      const stCheckResult paf = Check(Out::kOutPaf);
      for (const auto& [r, reg] : {std::pair{&ctp, "E14"}, {&ctp, "E16"}, {&ctp, "E15"}, {&paf, "R04"}, {&paf, "R06"}}) {
        const std::set<int64_t> coos = Values(*r, reg, "COO");
        ASSERT_FALSE(coos.empty()) << reg;
        EXPECT_GE(*coos.begin(), iFirstOfDay) << reg;
      }
      const std::set<int64_t> xml = CouponCoos(Check(Out::kOutXml));
      ASSERT_FALSE(xml.empty());
      EXPECT_GE(*xml.begin(), iFirstOfDay);
      const std::string sMirror = Read(Out::kOutMirror);
      EXPECT_EQ(sMirror.find("ANTES DA ABERTURA"), std::string::npos);
      EXPECT_EQ(sMirror.find("RELATORIO ANTERIOR"), std::string::npos);
      EXPECT_NE(sMirror.find("RELATORIO DE TESTE"), std::string::npos);
      std::vector<std::string> left = FilesLeft();
      EXPECT_EQ(left.size(), 6u);
    }
  }
}

// One byte changed in the middle of the second day: the run stops there with its offset and a
// log line, and the files it finishes pass the checker and hold the documents before the damage.
TEST_F(MfdFilesTest, DamagedDumpStopsWithFilesOfWhatCameBefore) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    OpenDump(b);
    WriteFilesDay(b);
    const int iDay = kFilesDay + 1;
    b.DayOpening(At(28800, iDay), At(28801, iDay));
    stMfdItem item;
    item.sDescription = "ANTES DO DANO";
    b.BeginCupom(At(29000, iDay)).Item(item).Payment(1, 100).EndCupom(At(29010, iDay));
    const int iLastGood = b.Counters().iCoo;
    const uint64_t llDamage = b.Size();
    item.sDescription = "DEPOIS DO DANO";
    b.BeginNaoFiscal(At(29100, iDay)).NfItem(1, 500).Payment(1, 500).EndNaoFiscal(At(29110, iDay));
    b.BeginCupom(At(29200, iDay)).Item(item).Payment(1, 100).EndCupom(At(29210, iDay));
    b.LeituraX(At(30000, iDay), At(30010, iDay)).ReducaoZ(At(31000, iDay), At(31010, iDay));
    CloseDump(b);
    Bytes dump = b.Data();
    ASSERT_EQ(static_cast<uint8_t>(dump[llDamage + 1]), 0u);  // a document template, low byte first
    dump[llDamage] = static_cast<char>(0x63);

    EXPECT_EQ(Run(eGen, dump), 1);
    EXPECT_EQ(m_iCloseAnswer, 0);
    EXPECT_EQ(m_status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(m_status.llOffset, static_cast<int64_t>(llDamage));
    EXPECT_EQ(m_status.wTemplate, 0x63);
    char szLine[96];
    std::snprintf(szLine, sizeof szLine, "parou na posi\xE7\xE3o 0x%08llX, modelo 0x0063",
                  static_cast<unsigned long long>(llDamage));
    EXPECT_NE(LogText().find(szLine), std::string::npos) << LogText();

    std::set<int64_t> before = LedgerCoos(b, kDocCupom, kFilesDay);
    before.insert(iLastGood);
    const stCheckResult ctp = Check(Out::kOutCotepe);
    EXPECT_EQ(Values(ctp, "E14", "COO"), before);
    EXPECT_EQ(Values(ctp, "E19", "COO"), LedgerCoos(b, kDocNaoFiscal, kFilesDay));
    EXPECT_EQ(Values(Check(Out::kOutPaf), "R04", "COO"), before);
    EXPECT_EQ(CouponCoos(Check(Out::kOutXml)), before);
    EXPECT_EQ(Values(Check(Out::kOutSintegra), "60M", "CRZ"), std::set<int64_t>{1});
    // The second day's coupon has no reduction to go under in the SPED file.
    const stCheckResult sped = Check(Out::kOutSped);
    EXPECT_EQ(Values(sped, "C460", "COO"), LedgerCoos(b, kDocCupom, kFilesDay));
    EXPECT_NE(LogText().find("SPED: 1 linhas de cupom sem redu\xE7\xE3o deixadas de fora"), std::string::npos);
    const std::string sMirror = Read(Out::kOutMirror);
    EXPECT_NE(sMirror.find("ANTES DO DANO"), std::string::npos);
    EXPECT_EQ(sMirror.find("DEPOIS DO DANO"), std::string::npos);
  }
}

}  // namespace
}  // namespace norvane::test
