// Damaged ends refused and whole ends that look damaged read whole, by tools/mfd_files and
// KORVA_Obter_Dados_Arquivos_MF_MFD alike: a stretch lost across the data's end of the library's
// own range download (the last document cut and the end pattern without its first bytes, or "KO"
// without its "K"); the last document closed at 18:12:15, whose time is stored FF FF 00 00; and
// a generation 3 long table that lost one byte of a text.
#include <algorithm>
#include <string>
#include <vector>

#include "mfd/mfd_tool_agreement_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace tool_agreement;

// The fill-like bytes a record's last field (a 4-byte time) may end with: a stretch that takes no
// more than those from the record cannot be told from the record's own bytes.
constexpr size_t kOwnTimeBytes = 4;
constexpr size_t kLostUpTo = 40;
constexpr int kLastSecond = 65535;  // 18:12:15, stored FF FF 00 00
const std::string kOwnTime("\xFF\xFF\0\0", 4);

// The library's range download of each generation with its data's last j bytes lost together
// with the first 1 to 7 bytes of the end pattern, or with the "K" of a "KO" in front of the end:
// every stretch longer than a time field, up to the whole last document but one byte, is refused
// (the default generation's range dump names no last COO: a stretch that takes the last document
// whole leaves a shorter dump). Side by side, the tool and the export both refuse the stretches
// of the issue: 22 bytes with the pattern's first byte and 23 with its first four (generation 4),
// 7 with its first 7 (the default generation and generation 3, where the Z read its time from the
// zeros), and 22 with the "K" (each generation), the export keeping its earlier files; and, in
// generations 3 and 4, the last document lost whole: the tool tells the COO reached and the one
// the header names, the export logs them.
TEST_F(MfdToolAgreementTest, AStretchLostAcrossTheDataEndIsRefusedByBoth) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    const stSimPrinterDays days = p.days();
    const stDownloaded d = Downloaded(days, p.iGeneration);
    ASSERT_FALSE(d.sData.empty());
    ExpectAgreement(p.iGeneration, d.sDump, "whole");
    struct stEnd {
      std::string sName, sBytes;
    };
    std::vector<stEnd> ends;
    for (size_t m = 1; m <= 7; ++m) {
      ends.push_back({"the end pattern without its first " + std::to_string(m) + " bytes", d.sEnd.substr(m)});
    }
    ends.push_back({"KO without its K", "O" + d.sEnd});
    const size_t nLastDocument = days.documents.back().bytes.size();
    std::vector<size_t> lost;
    for (size_t j = kOwnTimeBytes + 1; j <= std::min(kLostUpTo, nLastDocument - 1); ++j) lost.push_back(j);
    lost.push_back(nLastDocument / 2);
    lost.push_back(nLastDocument - 1);
    const std::string sHost = m_env.Host("\\out\\lost.bin");
    for (const stEnd& e : ends) {
      SCOPED_TRACE(e.sName);
      for (size_t j : lost) {
        WriteFile("\\out\\lost.bin", d.sData.substr(0, d.sData.size() - j) + e.sBytes);
        EXPECT_NE(RunOf(p.iGeneration, sHost).eResult, eMfdRunResult::kCompleted) << j << " data bytes lost";
      }
    }
    Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));

    std::vector<std::pair<size_t, std::string>> sideBySide = {{22, "O" + d.sEnd}};
    if (p.iGeneration == 4) {
      sideBySide.emplace_back(22, d.sEnd.substr(1));
      sideBySide.emplace_back(23, d.sEnd.substr(4));
    } else {
      sideBySide.emplace_back(7, d.sEnd.substr(7));
    }
    if (p.iGeneration != 2) {
      SCOPED_TRACE("the last document lost whole");
      WriteFile("\\out\\lost.bin", d.sData.substr(0, d.sData.size() - nLastDocument) + d.sEnd);
      NewLogLines();
      const std::string sOut = ExpectBothRefuse(p.iGeneration, "\\out\\lost.bin", "\\out\\whole");
      char szShort[96];
      std::snprintf(szShort, sizeof szShort, "range not reached: documents stop at COO %06d, short of the header's last COO %06d",
                    days.documents[days.documents.size() - 2].iCoo, days.documents.back().iCoo);
      EXPECT_NE(sOut.find(szShort), std::string::npos) << sOut;
      bool bLogged = false;
      for (const std::string& sLine : NewLogLines()) bLogged |= sLine.find("antes do \xFAltimo COO do cabe\xE7" "alho") != std::string::npos;
      EXPECT_TRUE(bLogged);
    }
    for (const auto& [nLost, sEnd] : sideBySide) {
      SCOPED_TRACE("side by side, " + std::to_string(nLost) + " data bytes lost before " +
                   std::to_string(sEnd.size()) + " bytes of the end");
      WriteFile("\\out\\lost.bin", d.sData.substr(0, d.sData.size() - nLost) + sEnd);
      ExpectBothRefuse(p.iGeneration, "\\out\\lost.bin", "\\out\\whole");
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
  }
}

// The printer of one day whose last document is a coupon closed at iLastSeconds, of generation 3
// or 4: the printer's identification before the day, a day opening's coupon, a coupon of the day
// and the last coupon.
stSimPrinterDays LastCouponDay(int iGeneration, int iLastSeconds) {
  stSimPrinterDays days;
  days.iGeneration = iGeneration;
  days.sSerial = "KO00000000000000000" + std::to_string(iGeneration);
  days.iFirstDay = kFirstDay;
  const int d = kFirstDay;
  if (iGeneration == 3) {
    days.sModel = "RQ-P59 DIDOZ";
    stMfdConfig config;
    config.sSerial = days.sSerial;
    config.sModel = days.sModel;
    CMfdDumpBuilder b(eMfdGeneration::Gen3, config);
    b.EcfIdentification({d, 100}).UserIdentification({d, 110});
    days.sTapeHead = b.Data();
    size_t nAt = b.Size();
    auto take = [&] {
      days.documents.push_back({b.Ledger().documents.back().counters.iCoo, 1, d, b.Data().substr(nAt)});
      nAt = b.Size();
    };
    b.DayOpening({d, 28800}, {d, 28801});
    take();
    for (int iEnd : {30050, iLastSeconds}) {
      stMfdItem item;
      item.sTax = "Ta";
      item.llUnitPrice = 250;
      item.sDescription = "PRODUTO";
      b.BeginCupom({d, iEnd - 50}).Item(item).Payment(1, 250).EndCupom({d, iEnd});
      take();
    }
    return days;
  }
  days.sModel = "RQ-N550G";
  stMfd4Config config;
  config.sSerial = days.sSerial;
  config.sModel = days.sModel;
  CMfd4DumpBuilder b(config);
  b.Header('4').EcfIdentification({d, 100}).UserIdentification({d, 110});
  days.sTapeHead = b.Data().substr(kMfd4HeaderSize);
  const size_t nDay = b.Size();
  b.SetMovementDay(d);
  b.ConfigurationEvent();
  b.DayOpening({d, 28800}).Item(Mfd4Sold("1001", 1000, 250, 'a')).Payment(1, 250).EndCupom({d, 28810});
  b.BeginCupom({d, 30000}).Item(Mfd4Sold("2002", 1000, 300, 'a')).Payment(1, 300).EndCupom({d, 30050});
  b.BeginCupom({d, iLastSeconds - 50}).Item(Mfd4Sold("3003", 1000, 400, 'b')).Payment(1, 400);
  b.EndCupom({d, iLastSeconds});
  std::vector<const stMfd4LedgerRecord*> records;
  for (const stMfd4LedgerRecord& r : b.Ledger().records) {
    if (!r.bInsideDocument && r.llOffset >= nDay) records.push_back(&r);
  }
  std::sort(records.begin(), records.end(), [](const auto* a, const auto* z) { return a->llOffset < z->llOffset; });
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t nAt = records[i]->llOffset;
    const size_t nEnd = i + 1 < records.size() ? records[i + 1]->llOffset : b.Size();
    days.documents.push_back({records[i]->counters.iCoo, 1, d, b.Data().substr(nAt, nEnd - nAt)});
  }
  return days;
}

// A last coupon closed at 18:12:15 stores its time FF FF 00 00, bytes of its own the end rule must
// not take for the end pattern's or erased memory's: the library's range download of such a day
// (generations 3 and 4, with the EAD setting off and on) is read whole by the export and the
// tool into the same files, as its twin closed a second earlier is; and so is a type '3' dump
// whose Z head (its last record, right before the end word and the tables) has that time.
TEST_F(MfdToolAgreementTest, ALastDocumentClosedAt181215ReadsWholeByBoth) {
  m_sLast = kFirst;
  for (int iGeneration : {3, 4}) {
    for (int iSeconds : {kLastSecond, kLastSecond - 1}) {
      SCOPED_TRACE("generation " + std::to_string(iGeneration) + ", last coupon at " + std::to_string(iSeconds));
      const stSimPrinterDays days = LastCouponDay(iGeneration, iSeconds);
      ASSERT_EQ(days.documents.back().bytes.find(kOwnTime) != std::string::npos, iSeconds == kLastSecond);
      for (const bool bEad : {false, true}) {
        SCOPED_TRACE(bEad ? "EAD on" : "EAD off");
        App().stSettings_.bEAD = bEad ? 1 : 0;
        Serve(days);
        const std::string sDump = Download(iGeneration);
        App().stSettings_.bEAD = 0;
        ASSERT_NE(EndPatternAt(FileBytes(sDump)), std::string::npos);
        ExpectAgreement(iGeneration, sDump, "last" + std::to_string(iGeneration));
        EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
      }
    }
  }
  m_sLast = kLast;
  const std::string sTime = kOwnTime;
  {
    SCOPED_TRACE("generation 3, type '3', the Z's head at 18:12:15");
    const stKeyedDay d = KeyedDay3(kFirstDay, 3, '3', false, true, true, kLastSecond);
    ASSERT_EQ(d.dump.substr(d.nEndWord - sTime.size(), sTime.size()), sTime);
    WriteFile("\\out\\z3.bin", d.dump);
    ExpectAgreement(3, "\\out\\z3.bin", "z3");
  }
  {
    SCOPED_TRACE("generation 4, type '3', the Z's head at 18:12:15");
    CMfd4DumpBuilder b;
    b.Header('3').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110}).ConfigurationEvent();
    b.SetMovementDay(kFirstDay);
    b.DayOpening({kFirstDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
    b.EndCupom({kFirstDay, 28810});
    b.ReductionZ({kFirstDay, kLastSecond}, {kFirstDay, kLastSecond});
    ASSERT_EQ(b.Data().substr(b.Size() - sTime.size()), sTime);
    b.EndErased().TextTables({{100, "TEXTO LONGO"}}, {{1, "CURTO"}});
    WriteFile("\\out\\z4.bin", b.Data());
    ExpectAgreement(4, "\\out\\z4.bin", "z4");
  }
  EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
}

// A generation 3 dump with text tables (type '3': the long table alone; type '2': both) that lost
// one byte of a long-table text: read back from its length field, the table starts on the second
// FF of the erased word in front of it, and its entries may still end at the field. Whichever
// byte of the text is lost, the run refuses the dump (its items' key lost with the entry); side
// by side, the tool and the export refuse it with a byte lost at the text's start and end, and
// both read the whole twin into the same files.
TEST_F(MfdToolAgreementTest, Generation3LongTableThatLostATextByteIsRefusedByBoth) {
  for (const char cLayout : {'3', '2'}) {
    SCOPED_TRACE(std::string("type '") + cLayout + "'");
    const stKeyedDay d = KeyedDay3(kFirstDay, 3, cLayout, false);
    const std::string sText = "PRODUTO 1";
    const size_t nText = d.dump.find(sText, d.nEndWord);
    ASSERT_NE(nText, std::string::npos);
    ASSERT_EQ(d.dump.substr(d.nEndWord, 2), "\xFF\xFF");
    WriteFile("\\out\\tables.bin", d.dump);
    ExpectAgreement(3, "\\out\\tables.bin", "tables");
    const std::string sHost = m_env.Host("\\out\\lost.bin");
    for (size_t i = 0; i < sText.size(); ++i) {
      Bytes lost = d.dump;
      lost.erase(nText + i, 1);
      WriteFile("\\out\\lost.bin", lost);
      EXPECT_NE(RunOf(3, sHost).eResult, eMfdRunResult::kCompleted) << "byte " << i << " of the text lost";
    }
    Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    for (size_t i : {size_t{0}, sText.size() - 1}) {
      SCOPED_TRACE("side by side, byte " + std::to_string(i) + " lost");
      Bytes lost = d.dump;
      lost.erase(nText + i, 1);
      WriteFile("\\out\\lost.bin", lost);
      ExpectBothRefuse(3, "\\out\\lost.bin", "\\out\\tables");
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
