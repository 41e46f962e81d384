// The lines printed inside a non-fiscal document against the printer simulator: long texts
// cut into blocks of fifteen, the firmware builds that take a block, the blank-line rule, the
// bar-code export, and the recovery marker that prints its stored line again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "norvane.h"
#include "voucher_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Hands long texts, fifteen-line arrays, single lines and raw bytes to the print calls and
// compares the commands and parameters that reach the simulated printer. Setup leaves a managerial
// report open there, because lines need one, and the export tests also read the call log.
// AllParams() and LastParams() leave the request trace as it is while Requests() empties it, so a
// test checks parameters before it checks command names. The last test works from a marker file at
// this path, which makes the next operation print by itself.
const char* const kMarker = "\\CF\\Korva\\Norvane\\DataFiles\\KV01000001\\process.txt";

class VoucherLinesTest : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    // The base setup turns this on; with it off, a close sends its own command without the
    // journal's queries around it.
    App().stSettings_.bCAT52 = 0;
    // The printer prints lines inside a managerial report (or a credit voucher) alone.
    ReportOpenOnThePrinter();
  }
  // The parameters of every request with this command code, in order.
  std::vector<std::vector<std::string>> AllParams(uint16_t wCommand) {
    std::vector<std::vector<std::string>> all;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) all.push_back(request.Params());
    }
    return all;
  }
  // Builds the parameters expected of a block command, which number fifteen however few lines have
  // text: Block({"A", "B"}) is A, B and thirteen empty texts. The same resize would cut a longer
  // list to fifteen.
  static std::vector<std::string> Block(std::vector<std::string> lines) {
    lines.resize(15);
    return lines;
  }
};

TEST_F(VoucherLinesTest, ALongTextGoesInBlocksOfFifteenAndALastLineAlone) {
  std::string sText;
  // Thirty-one lines split as 15 + 15 + 1, hence two blocks and one single-line command. The CR LF
  // after L31 ends that line and does not start a thirty-second.
  for (int i = 1; i <= 31; ++i) sText += "L" + std::to_string(i) + "\r\n";
  EXPECT_EQ(App().iImprimirLinhaEX(sText.c_str()), 0);
  const auto blocks = AllParams(0x0E32);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].front(), "L1");
  EXPECT_EQ(blocks[0].back(), "L15");
  EXPECT_EQ(blocks[1].front(), "L16") << "a CR LF pair is one break";
  EXPECT_EQ(blocks[1].back(), "L30");
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{"L31"});
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0E32/0000", "0E32/0000", "0E02/0000"}));
}

TEST_F(VoucherLinesTest, LinesEndAtABreakOrAt56CharactersWhoseBreakTheyKeep) {
  struct stCase {
    const char* szName;
    std::string sText;
    std::vector<std::string> block;
  };
  const std::string s56(56, 'A');
  // Two break characters side by side count as one break: LF CR, LF LF and CR CR part the letters
  // without an empty line. A third one starts a new break, so CR LF LF gives A, an empty line and
  // B. In the first case the break comes right after character 56 and belongs to the line the
  // limit has just ended; counted separately it would print an empty line before B.
  const stCase kCases[] = {
      {"a full line's break is its own", s56 + "\r\nB", Block({s56, "B"})},
      {"a long line goes on", s56 + "BC", Block({s56, "BC"})},
      {"LF CR is one break too, LF LF another", "A\n\rB\n\nC\r\rD",
       Block({"A", "B", "C", "D"})},
      {"three breaks: one pair and one alone", "A\r\n\nB", Block({"A", "", "B"})},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(App().iImprimirLinhaEX(c.sText.c_str()), 0);
    EXPECT_EQ(AllParams(0x0E32), std::vector<std::vector<std::string>>{c.block});
    EXPECT_EQ(Requests(), std::vector<std::string>{"0E32/0000"});
  }
  // One line alone, an empty text and an absent one.
  EXPECT_EQ(App().iImprimirLinhaEX("ONLY\r\n"), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{"ONLY"});
  EXPECT_EQ(App().iImprimirLinhaEX(""), 0);
  // The trace still holds the request for ONLY, so a single name here means the empty text added
  // none. The absent text below differs: it gives a line command with an empty parameter.
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E02/0000"});
  EXPECT_EQ(App().iImprimirLinhaEX(nullptr), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{""});
}

TEST_F(VoucherLinesTest, ATextTooLongForTheCopyIsRefusedWholeAndAFailedBlockEndsTheText) {
  // The longest text taken. Cut at 56 it makes 658 full lines and one of 15 characters, 659 in
  // all, which is 43 full blocks and a last one with 14 lines. The sizes are summed over both
  // commands, so the total holds whichever of them carries the end of the text.
  const std::string sLongest(36863, 'x');
  EXPECT_EQ(App().iImprimirLinhaEX(sLongest.c_str()), 0);
  size_t nPrinted = 0;
  for (const auto& block : AllParams(0x0E32)) {
    for (const std::string& sLine : block) nPrinted += sLine.size();
  }
  for (const auto& line : AllParams(0x0E02)) nPrinted += line[0].size();
  EXPECT_EQ(nPrinted, sLongest.size());
  Requests();

  // One character more is refused before the first line goes out, with class 7 (too long) and
  // argument 1.
  const std::string sTooLong(36864, 'x');
  EXPECT_EQ(App().iImprimirLinhaEX(sTooLong.c_str()), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0701);
  EXPECT_TRUE(Requests().empty());

  // The first block fails, so none of the other 43 is tried and the printer's reason stays in the
  // status.
  m_sim.SetReply(0x0E32, 0x0000, Reply({}, 0x0E20));
  EXPECT_EQ(App().iImprimirLinhaEX(sLongest.c_str()), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E20);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E32/0000"});
}

TEST_F(VoucherLinesTest, FifteenLinesGoAsABlockOnlyWhereTheFirmwareTakesIt) {
  struct stCase {
    int iBuild;
    bool bLastFilled;
    std::vector<std::string> sent;
  };
  // Build 269 takes a block whatever the last line holds, while 250 and 268 send single lines when
  // it is empty. Build 243 sends single lines even with it filled. Sent singly, the lines stop at
  // the last one with text: three for ONE, TWO, THREE, but fifteen when the fifteenth is filled,
  // since the empty ones between keep their place.
  const stCase kCases[] = {
      {250, false, {"0E02/0000", "0E02/0000", "0E02/0000"}},
      {250, true, {"0E32/0000"}},
      {243, true, std::vector<std::string>(15, "0E02/0000")},
      {268, false, {"0E02/0000", "0E02/0000", "0E02/0000"}},
      {269, false, {"0E32/0000"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iBuild);
    App().iFirmwareBuild = c.iBuild;
    const char* aszLines[15] = {"ONE", "", "THREE", "", "", "", "", "", "", "", "", "",
                                "", "", c.bLastFilled ? "FIFTEEN" : ""};
    aszLines[1] = "TWO";
    EXPECT_EQ(App().iImprimir15Linhas(aszLines, 0), 0);
    EXPECT_EQ(Requests(), c.sent);
  }
  // All empty below the block builds: nothing to print.
  App().iFirmwareBuild = 250;
  const char* aszEmpty[15] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
  EXPECT_EQ(App().iImprimir15Linhas(aszEmpty, 0), 0);
  EXPECT_TRUE(Requests().empty());
  // An absent line is not an empty one: it has the whole call refused, where the empty text just
  // before was simply skipped.
  aszEmpty[9] = nullptr;
  EXPECT_EQ(App().iImprimir15Linhas(aszEmpty, 0), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101) << "argument 1 whichever line is absent";
}

TEST_F(VoucherLinesTest, BelowBuild298TheTwentiethBlankLineInARowIsADot) {
  for (int iBuild : {297, 298}) {
    SCOPED_TRACE(iBuild);
    App().iFirmwareBuild = iBuild;
    // The run is kept between calls, so each build has to start from zero for its twentieth blank
    // to be the twentieth printed here.
    App().iBlankLineRun = 0;
    std::vector<std::string> printed;
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(App().iImprimirLinha("   ", 0), 0);
      printed.push_back(LastParams(0x0E02).at(0));
    }
    std::vector<std::string> expected(20, "   ");
    if (iBuild == 297) expected.back() = ".";
    EXPECT_EQ(printed, expected);
  }
  // A line with text starts the run over; the run goes on across calls.
  App().iFirmwareBuild = 297;
  App().iBlankLineRun = 18;
  EXPECT_EQ(App().iImprimirLinha("TEXT", 0), 0);
  EXPECT_EQ(App().iBlankLineRun, 0);
  // Nineteen blanks already counted make this one the twentieth, and a single space is blank just
  // as three are.
  App().iBlankLineRun = 19;
  EXPECT_EQ(App().iImprimirLinha(" ", 0), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{"."});
}

TEST_F(VoucherLinesTest, ALineIsCutTo150CharactersAndConvertedUnlessSaid) {
  const std::string s200(200, 'y');
  EXPECT_EQ(App().iImprimirLinha(s200.c_str(), 0), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{std::string(150, 'y')});
  // An absent text is an error here, although iImprimirLinhaEX takes one and prints an empty line.
  EXPECT_EQ(App().iImprimirLinha(nullptr, 0), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  m_sim.SetReply(0x0E02, 0x0000, Reply({}, 0x0E20));
  EXPECT_EQ(App().iImprimirLinha("A", 0), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E20);
}

TEST_F(VoucherLinesTest, LinesGoInThePrintersCodePageOnCopiesUnlessAlreadyConverted) {
  const std::string sPrinter(1, static_cast<char>(App().codePage.ConvertByte(0xE7)));
  // The checks below mean something only if the code page changes this byte; were it left alone,
  // converted and unconverted text would look the same.
  ASSERT_NE(sPrinter, "\xE7");
  char szCaller[] = "A\xE7";
  EXPECT_EQ(App().iImprimirLinha(szCaller, 0), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{"A" + sPrinter});
  EXPECT_STREQ(szCaller, "A\xE7") << "the caller's text is left as it was";
  EXPECT_EQ(App().iImprimirLinha(szCaller, 1), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{"A\xE7"});
  // A long text is translated once, before its lines are cut.
  EXPECT_EQ(App().iImprimirLinhaEX("A\xE7\r\nB\xE7"), 0);
  EXPECT_EQ(LastParams(0x0E32), Block({"A" + sPrinter, "B" + sPrinter}));
  const char* aszLines[15] = {"\xE7", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
  EXPECT_EQ(App().iImprimir15Linhas(aszLines, 0), 0);
  EXPECT_EQ(LastParams(0x0E32), Block({sPrinter}));
}

TEST_F(VoucherLinesTest, RawBarCodesAreSentWithTheirCountOrRefused) {
  // The third byte is zero, so the data has to travel by its count; read as a C string it would
  // end after two bytes.
  const uint8_t abData[] = {0x1B, 0x80, 0x00, 0x41};
  EXPECT_EQ(App().iImprimirCodigoBarras(abData, 4), 0);
  const auto sent = m_sim.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Params(), std::vector<std::string>{std::string("\x1B\x80\x00\x41", 4)});
  Requests();
  for (int iCount : {-1, 4097}) {
    EXPECT_EQ(App().iImprimirCodigoBarras(abData, iCount), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0702);
  }
  EXPECT_EQ(App().iImprimirCodigoBarras(nullptr, 4), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_TRUE(Requests().empty());
}

class VoucherLinesExportTest : public VoucherLinesTest {
 protected:
  void SetUp() override {
    VoucherLinesTest::SetUp();
    LogOn();
    NewLogLines();
  }
};

TEST_F(VoucherLinesExportTest, TheBarCodeExportSendsTheBuiltCommandOrRefusesWhatWouldBeCut) {
  // Empty data goes to the bar-code line, which refuses it.
  EXPECT_EQ(KORVA_NFiscalImprimirCodBar(0x41, 50, 2, 0, 1, ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0601);
  EXPECT_EQ(KORVA_NonFiscal_Print_Barcode(0x41, 50, 2, 0, 1, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0601);
  EXPECT_TRUE(Requests().empty());

  // Data that fits: one command of the built length (seven bytes before the data).
  struct stCase {
    std::string sData;
    bool bFits;
  };
  // Seven bytes go before the data, so 93 characters make a command of 100 bytes and are sent,
  // while 94 would make 101 and are refused as argument 6 too long. In the command the 50 and the
  // 2 travel as byte values, the 0 and the 1 after them as the characters '0' and '1'.
  const stCase kCases[] = {{"789123", true}, {std::string(93, '7'), true},
                           {std::string(94, '7'), false}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.sData.size());
    EXPECT_EQ(KORVA_NaoFiscal_Imprimir_Codigo_Barras(0x43, 50, 2, 0, 1, c.sData.c_str()),
              c.bFits ? 0 : 1);
    const auto sent = m_sim.Requests();
    if (c.bFits) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(RequestName(sent[0]), "0E02/0000");
      EXPECT_EQ(sent[0].Params(),
                std::vector<std::string>{std::string("\x1B\x80\x43\x32\x02\x30\x31", 7) + c.sData});
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(App().LastStatus().iParamError, 0x0706);
    }
    // m_sim.Requests() leaves the trace in place, so without this the next case would count this
    // one's command too.
    m_sim.ClearTrace();
  }
  EXPECT_EQ(CallLines().back(), "HLO {\"1\"}");
}

TEST_F(VoucherLinesExportTest, ALongTextLogsItsFirst1500CharactersAndPrintsAll) {
  // At 56 characters a line this is 36 lines, sent as blocks of 15, 15 and 6. The cut at 1500
  // touches the log alone.
  const std::string sText(2000, 'L');
  EXPECT_EQ(KORVA_NonFiscal_Print_LineEX(sText.c_str()), 0);
  size_t nPrinted = 0;
  for (const auto& block : AllParams(0x0E32)) {
    for (const std::string& sLine : block) nPrinted += sLine.size();
  }
  EXPECT_EQ(nPrinted, 2000u);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0E32/0000", "0E32/0000", "0E32/0000"}));
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_NaoFiscal_Imprimir_LinhaEX",
                                                   "HLI {\"" + std::string(1500, 'L') + "\"}",
                                                   "HLO {\"0\"}"}));
}

TEST_F(VoucherLinesTest, AMarkerInState3PrintsItsStoredLineAtTheFirstCall) {
  // The marker is looked for in the printer's own folder, so that path has to be known before the
  // file is written.
  ASSERT_EQ(App().iBuildPrinterPath(), 0);
  // The first character is the state and the rest is the line to print. Once printed, the file is
  // removed, so a later call does not print the line again.
  WriteFileBytes(m_env.Host(kMarker), "3VIA DO CLIENTE");
  App().bFirstCommand = 1;
  Requests();
  EXPECT_EQ(App().iBeginOperation(1), 0);
  EXPECT_EQ(LastParams(0x0E02), std::vector<std::string>{"VIA DO CLIENTE"});
  EXPECT_FALSE(std::filesystem::exists(m_env.Host(kMarker)));
}

}  // namespace
}  // namespace norvane::test
