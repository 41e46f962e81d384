// The simulated printer's fiscal memory keeps each Z reduction its day makes, as a printer
// writes it: a fiscal day sold through the exported functions on a simulator serving a memory,
// its Z, and the incremental fiscal-memory dump the Z brings up to date, read back by the
// library's own record builder of each generation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/folders.h"
#include "mf/mf_generation.h"
#include "mf/mf_records.h"
#include "norvane.h"
#include "operations/fiscal_day_fixture.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr size_t kOut = 4096;

// A block of the increment: its area, day, time and payload.
struct stBlock {
  uint32_t uArea = 0, uDay = 0, uTime = 0;
  std::string payload;
};

uint64_t Le(const std::string& s, size_t nAt, int iBytes) {
  uint64_t ll = 0;
  for (int i = iBytes - 1; i >= 0; --i) ll = (ll << 8) | static_cast<uint8_t>(s.at(nAt + static_cast<size_t>(i)));
  return ll;
}

// The record-stream blocks of a dump without header (the increment), to its end or marker.
std::vector<stBlock> Blocks(const std::string& sDump) {
  std::vector<stBlock> blocks;
  size_t nAt = 0;
  while (nAt + 14 <= sDump.size() && sDump.compare(nAt, 4, "KOMM") != 0) {
    stBlock block;
    block.uArea = static_cast<uint32_t>(Le(sDump, nAt, 4));
    block.uDay = static_cast<uint32_t>(Le(sDump, nAt + 4, 4));
    block.uTime = static_cast<uint32_t>(Le(sDump, nAt + 8, 4));
    const size_t nLength = static_cast<size_t>(Le(sDump, nAt + 12, 2));
    EXPECT_LE(nAt + 14 + nLength, sDump.size()) << "a block cut short";
    block.payload = sDump.substr(nAt + 14, nLength);
    blocks.push_back(block);
    nAt += 14 + nLength;
  }
  return blocks;
}

class PrinterDayMemoryTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    stSimPrinterState state;
    state.sSerial = "KO030000000000000123";
    state.sModel = "RQ-P59 KX";
    state.sBuild = "311";
    state.counters = {"000122", "000045", "000007", "000000", "000000", "000000", "000000",
                      "000087", "000000", "000000", "000000", "000000", "000000", "000000"};
    state.sGrandTotal = "1000000";
    m_memory.SetState(state);
    // The memory as the printer holds it before the day: its identification and version.
    CMfScenario before(eMfGeneration::Default);
    stMfIdentification id;
    id.sSerial = state.sSerial;
    id.sModel = state.sModel;
    before.Add(id, 8800, 100).Add(stMfVersion{0, 1, 0, 5}, 8800, 101).Marker();
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(before.Dump()));
    m_memory.Install(m_sim, true);
    UseOwnLibrary();
    ScriptBakeryUser(true);
    App().stSettings_.bCAT52 = 1;
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
  }

  std::string Increment() {
    std::string s = m_paths.szTempFilesKorvaPrinterPath;
    if (s.back() != '\\') s += '\\';
    return ReadFileBytes(m_env.Host(s + "temp_mf_inc.bin"));
  }
  int Coo() {
    char sz[kOut] = "";
    EXPECT_EQ(KORVA_Obter_Contadores(sz), 0);
    return std::atoi(std::string(sz).substr(0, 6).c_str());
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
};

// A day of one ticket (12.99 at TA, 18 %, with a 1.00 discount on the item, paid in cash) and
// its Z: the increment the Z downloads holds the memory's two records and then the new
// reduction, of the reduction's day and time, with the printer's CRZ, the Z's own COO, the CRO,
// the day's gross sales, each rate's net and the discount; the next Z adds the next reduction,
// a day without sales, with nothing under its rates.
TEST_F(PrinterDayMemoryTest, EachZJoinsTheMemoryWithTheDaysFigures) {
  ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800", 1), 0);
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("100", 2, 1, 0), 0);
  ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "1199", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  char szReduction[5] = "";
  ASSERT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
  EXPECT_EQ(App().LastStatus().iParamError, 0) << "the Z made its files";
  EXPECT_STREQ(szReduction, "0046");
  const int iFirstZ = Coo();

  ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  ASSERT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
  EXPECT_STREQ(szReduction, "0047");
  const int iSecondZ = Coo();

  std::vector<stSimReduction> reductions;
  m_sim.WithDay([&reductions](CSimFiscalDay& day) { reductions = day.Reductions(); });
  ASSERT_EQ(reductions.size(), 2u);
  const std::vector<stBlock> blocks = Blocks(Increment());
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].uArea, 23u);
  EXPECT_EQ(blocks[1].uArea, 24u);
  const stMfGeneration& gen = MfGeneration(norvane::eMfGeneration::Default);
  int iFile = -1;
  ASSERT_EQ(MfAreaAction(gen, 29, iFile), eMfAreaAction::Record);
  struct stExpected {
    uint32_t uCrz;
    int iCoo;
    uint64_t llGross, llTa, llDiscount;
  };
  const stExpected kExpected[] = {{46, iFirstZ, 1299, 1199, 100}, {47, iSecondZ, 0, 0, 0}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const stBlock& block = blocks[2 + i];
    EXPECT_EQ(block.uArea, 29u);
    EXPECT_EQ(block.uDay, 8838u) << "13/03/2024";
    const std::string& sTime = reductions[i].sTime;
    EXPECT_EQ(block.uTime, static_cast<uint32_t>(std::stoi(sTime.substr(0, 2)) * 3600 +
                                                 std::stoi(sTime.substr(2, 2)) * 60 +
                                                 std::stoi(sTime.substr(4, 2))));
    std::string sRecord;
    ASSERT_TRUE(BuildMfRecord(gen, iFile, block.uDay, block.uTime, block.payload, {}, sRecord));
    EXPECT_EQ(Le(sRecord, 6, 4), kExpected[i].uCrz);
    EXPECT_EQ(Le(sRecord, 10, 4), static_cast<uint64_t>(kExpected[i].iCoo));
    EXPECT_EQ(Le(sRecord, 14, 4), 7u) << "CRO";
    EXPECT_EQ(Le(sRecord, 18, 6), kExpected[i].llGross);
    // The printer's three rates, TA (18 %) first, with the day's net under each.
    ASSERT_EQ(Le(sRecord, 24, 1), 3u);
    EXPECT_EQ(Le(sRecord, 25, 1), 0x07u);
    EXPECT_EQ(Le(sRecord, 26, 1), 0x08u);
    EXPECT_EQ(Le(sRecord, 65, 6), kExpected[i].llTa);
    // ICMS discounts are mask bit 9, whose totaliser lies at 259; nothing else moved.
    EXPECT_EQ(Le(sRecord, 185, 2), kExpected[i].llDiscount > 0 ? 1u << 9 : 0u);
    EXPECT_EQ(Le(sRecord, 259, 6), kExpected[i].llDiscount);
  }
}

// Generation 3 and 4 memories gain the reduction in their own layout, the COO limit of the
// memory taken in: CRZ, COO, CRO, gross sales and the TA rate as the library's record builder
// of the generation reads them (generation 4 with its type slots and movement day).
TEST_F(PrinterDayMemoryTest, TheReductionTakesTheMemorysGeneration) {
  struct stCase {
    const char* szName;
    eMfGeneration eGen;
    norvane::eMfGeneration eLibraryGen;
    size_t nCrz, nCoo, nCro, nGross, nCodes, nAmounts;
  } kCases[] = {
      {"generation 3", eMfGeneration::Gen3, norvane::eMfGeneration::Gen3, 8, 12, 16, 20, 27, 67},
      {"generation 4", eMfGeneration::Gen4, norvane::eMfGeneration::Gen4, 8, 12, 16, 20, 209, 482},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "1299", 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    CMfScenario memory(c.eGen);
    memory.Marker();
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(memory.Dump()));
    // The day's Z, made by the printer as the library's after-reduction run would read it.
    stSimReduction reduction;
    m_sim.WithDay([&reduction](CSimFiscalDay& day) {
      stSimRequest request;
      request.wCommand = 0x0801;
      request.fields = {std::string("\x08\x01", 2), std::string("\x00\x00", 2)};
      ASSERT_TRUE(day.Step(request, true).has_value());
      reduction = day.Reductions().back();
    });
    ASSERT_EQ(reduction.totals.llGross, 1299);
    stSimRequest read;
    read.wCommand = 0x0911;
    read.fields = {std::string("\x09\x11", 2), std::string("\x00\x00", 2), "1"};
    const std::optional<stSimReply> reply = m_memory.Answer(read);
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->data.size(), 5u);
    EXPECT_EQ(reply->data[0], "29");
    EXPECT_EQ(reply->data[1], "8838");
    const stMfGeneration& gen = MfGeneration(c.eLibraryGen);
    int iFile = -1;
    ASSERT_EQ(MfAreaAction(gen, 29, iFile), eMfAreaAction::Record);
    std::string sRecord;
    ASSERT_TRUE(BuildMfRecord(gen, iFile, 8838, 0, reply->data[4], {}, sRecord));
    EXPECT_EQ(Le(sRecord, c.nCrz, 4), static_cast<uint64_t>(reduction.totals.aCounters[1]));
    EXPECT_EQ(Le(sRecord, c.nCoo, 4), static_cast<uint64_t>(reduction.iCoo));
    EXPECT_EQ(Le(sRecord, c.nCro, 4), 7u);
    EXPECT_EQ(Le(sRecord, c.nGross, 6), static_cast<uint64_t>(reduction.totals.llGross));
    EXPECT_EQ(Le(sRecord, c.nCodes, 2), 0x0807u) << "TA, 18 %";
    EXPECT_EQ(Le(sRecord, c.nAmounts, 6), static_cast<uint64_t>(reduction.totals.rates[0].llTotal));
    if (c.eGen == eMfGeneration::Gen4) {
      EXPECT_EQ(Le(sRecord, 1242, 2), 8838u) << "movement day";
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
