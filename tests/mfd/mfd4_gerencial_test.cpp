// The generation 4 Relatório Gerencial on the builder's dumps: the report's count and title, each
// programming line's printed lines and what it changes (or, naming no entry, leaves), the text
// lines with their count bytes and the non-fiscal notice, the re-synchronisation on an unknown
// template, and the separated text after an intervention.
#include <functional>

#include "mfd4_reports_fixture.h"
#include "mirror/mirror_blocks.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

// Begin hands a test its dump builder and RunBuilt puts the built dump through the parser. What
// follows is read back from the recorded calls, from the parser's tables and from the builder's
// ledger, which supplies expected counters without literals.
class Mfd4GerencialTest : public Mfd4ReportsFixture {};

// The accented letters are written as single Latin-1 bytes, so the bytes compared do not depend on
// the encoding of this source.
const char* const kNotice = "N\xC3O \xC9 DOCUMENTO FISCAL";

// A printed line: the label in 36 columns, the value right-aligned in 20.
std::string L(const std::string& sLabel, const std::string& sValue) {
  // L("Nro.:", "4") is 5 characters, 31 blanks, 19 blanks and the digit, 56 columns in all. The
  // subtractions are unsigned: a label over 36 or a value over 20 characters would wrap to a huge
  // count and make std::string throw.
  return sLabel + std::string(36 - sLabel.size(), ' ') + std::string(20 - sValue.size(), ' ') + sValue;
}

// A programming line and a text line (or raw bytes) of the report.
stMfd4Programming P(uint16_t usTemplate, uint8_t ucByte = 0, uint8_t ucNumber = 0, std::string sName = "",
                    uint16_t usValue = 0) {
  // The meaning of ucByte depends on the template. In the cases below it is the linked flag of a
  // means (1723), ICMS or ISSQN for a rate (1724), start or end of summer time (1725) and the kind
  // of a totalizer (1727).
  return {usTemplate, ucByte, ucNumber, std::move(sName), usValue};
}
stMfd4TextLine T(uint16_t usTemplate, uint8_t ucCount, std::string sText) {
  // The last member, the raw bytes, stays empty for an ordinary text line.
  return {usTemplate, ucCount, std::move(sText), ""};
}
// The bytes must begin with their own template number, since the 0 given here is not written in
// front of them: the address test below counts on the raw bytes following the previous line
// directly.
stMfd4TextLine Raw(Bytes sRaw) { return {0, 0, "", std::move(sRaw)}; }

stMfd4Gerencial Doc(int iReport, std::vector<stMfd4Programming> programming = {},
                       std::vector<stMfd4TextLine> lines = {}, uint8_t ucFlags = 0) {
  // Fields not set here keep the defaults of the builder's struct. Bit 0 of ucFlags decides
  // whether an operator line is printed.
  stMfd4Gerencial r;
  r.iReport = iReport;
  r.programming = std::move(programming);
  r.lines = std::move(lines);
  r.ucFlags = ucFlags;
  return r;
}

TEST_F(Mfd4GerencialTest, TheReportCountWrapsAndANumberNamingNoReportCountsNowhere) {
  struct stCase {
    int iReport;
    int iCountBefore;  // of report 2 ("Geral")
    const char* szTitle;
    int iCountAfter;
  };
  // The count after 9999 is 1, not 0. The numbers 0, 31 and 255 name no report, so the title is
  // empty and the count of report 2 must stay at 41, which shows that such a number does not fall
  // on a neighbouring entry.
  for (const stCase& c : {stCase{2, 9999, "Geral", 1}, stCase{2, 41, "Geral", 42}, stCase{0, 41, "", 41},
                          stCase{31, 41, "", 41}, stCase{255, 41, "", 41}}) {
    SCOPED_TRACE(c.iReport);
    CMfd4DumpBuilder& b = Begin();
    // Report numbers start at 1, so index 1 is report 2. The count is set before the configuration
    // event so that the parser starts from it.
    b.Totals().reportCounts[1] = c.iCountBefore;
    b.ConfigurationEvent();
    b.Gerencial(At(500), At(600), Doc(c.iReport, {}, {T(1993, 1, "LINHA")}));
    ASSERT_EQ(RunBuilt(0).eResult, eMfdRunResult::kCompleted) << Report();
    const stMfd4LedgerRecord& r = Last(7);
    const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
    // A starts-with check that ends at the first "#", because the block number behind it is not
    // fixed. The title is the last argument, so the next check cuts the call at its last quoted
    // text.
    EXPECT_EQ(sHeader.rfind("MirrorDocHeader(8767, 1, 16, 3, #", 0), 0u) << sHeader;
    EXPECT_EQ(sHeader.substr(sHeader.rfind(", \"")), std::string(", \"") + c.szTitle + "\")");
    // Blocks are numbered from 0, so this is the third "#" of the header call.
    const auto& counters = m_fanOut->Block<stMirrorCountersBC>(BlockAt(sHeader, 2));
    EXPECT_EQ(counters.iCoo, r.iCoo);
    EXPECT_EQ(counters.iGnf, r.counters.iGnf);
    EXPECT_EQ(counters.iGrg, r.counters.iGrg);
    EXPECT_EQ(m_pParser->Accounts().aReport[1].iCount, c.iCountAfter);
    // Without a named report there is no count of its own to compare, so the header's iCer is
    // checked for report 2 alone.
    if (c.iReport == 2) {
      EXPECT_EQ(counters.iCer, c.iCountAfter);
      EXPECT_EQ(r.iReportCount, c.iCountAfter);
    }
    // The date and time are those of the end stamp: 600 seconds after midnight is "001000", while
    // the start at 500 would give "000820".
    EXPECT_EQ(CallsOf("CtpOtherDocument").at(0),
              "CtpOtherDocument(8767, 1, {\"KO000000000000000004\", 0, \"RQ-N550G\", " + std::to_string(r.iCoo) +
                  ", " + std::to_string(r.counters.iGnf) + ", " + std::to_string(r.counters.iGrg) +
                  ", 0, 0, \"RG\", \"20240102\", \"001000\"})");
  }
}

TEST_F(Mfd4GerencialTest, EachProgrammingLinePrintsItsReportAndChangesItsTableOrNothing) {
  using Check = std::function<void(const stMfd4Accounts&, const CMfdParser4&)>;
  // One programming line per case, with the mirror lines it must print and a check of the table it
  // changes. A null check means that the printed lines are all the case verifies.
  struct stCase {
    const char* szName;
    int iIcmsRates;  // ICMS rates programmed before (18,00 % and up), besides the ISSQN rate 'C'
    stMfd4Programming line;
    uint8_t ucFlags;
    Calls lines;
    Check check;
  };
  const Calls kMeansLines = {" ", "MEIOS DE PAGAMENTO - INCLUS\xC3O", " ", L("Nro.:", "4"),
                             L("Meio de Pagamento:", "VALE"), L("Vinculado a CCD:", "SIM"), " "};
  // Entry 3 is where "VALE" would land as means 4. Entries 0 and 19 catch a number outside the
  // table being pulled to its first or twentieth entry.
  auto meansUnchanged = [](const stMfd4Accounts& a, const CMfdParser4&) {
    EXPECT_STREQ(a.aPayment[0].szName, "Dinheiro");
    EXPECT_STREQ(a.aPayment[3].szName, "");
    EXPECT_STREQ(a.aPayment[19].szName, "");
  };
  // A number outside its table still prints its lines exactly as given; what must not happen is a
  // change to the table. An operator's name is likewise stored with or without bit 0, which
  // governs the printing, and is cut to 20 characters.
  const stCase kCases[] = {
      {"means 4, linked", 2, P(1723, 1, 4, "VALE"), 0, kMeansLines,
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         EXPECT_STREQ(a.aPayment[3].szName, "VALE");
         EXPECT_EQ(a.aPayment[3].bLinked, 1);
       }},
      {"means 0", 2, P(1723, 1, 0, "VALE"), 0,
       {" ", "MEIOS DE PAGAMENTO - INCLUS\xC3O", " ", L("Nro.:", "0"), L("Meio de Pagamento:", "VALE"),
        L("Vinculado a CCD:", "SIM"), " "},
       meansUnchanged},
      {"means 21", 2, P(1723, 0, 21, "VALE"), 0,
       {" ", "MEIOS DE PAGAMENTO - INCLUS\xC3O", " ", L("Nro.:", "21"), L("Meio de Pagamento:", "VALE"),
        L("Vinculado a CCD:", "N\xC3O"), " "},
       meansUnchanged},
      {"means 255", 2, P(1723, 0, 255, "VALE"), 0,
       {" ", "MEIOS DE PAGAMENTO - INCLUS\xC3O", " ", L("Nro.:", "255"), L("Meio de Pagamento:", "VALE"),
        L("Vinculado a CCD:", "N\xC3O"), " "},
       meansUnchanged},
      {"a ninth ICMS rate", 8, P(1724, 1, 0, "", 1750), 0,
       {"ICMS - INCLUS\xC3O", " ", "S\xEDmbolo da Al\xEDquota:" + std::string(34, ' ') + "T9",
        "Valor da Al\xEDquota (%):" + std::string(14, ' ') + std::string(15, ' ') + "17,50",
        L("Situa\xE7\xE3o Tribut\xE1ria:", "ICMS")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         // Rates 'a' to 'h' fill entries 0 to 7 and 'C' entry 8. The letter counts the rates of
         // the same kind, not the entries: the ninth ICMS rate is "Ti", printed as T9, and the
         // second ISSQN rate is "Sb", printed as S2.
         EXPECT_STREQ(a.aTax[9].szSymbol, "Ti");  // the first empty entry, behind 'C'
         EXPECT_EQ(a.aTax[9].iRate, 1750);
       }},
      {"a tenth ICMS rate", 9, P(1724, 1, 0, "", 2500), 0,
       {"ICMS - INCLUS\xC3O", " ", "S\xEDmbolo da Al\xEDquota:" + std::string(33, ' ') + "T10",
        "Valor da Al\xEDquota (%):" + std::string(14, ' ') + std::string(15, ' ') + "25,00",
        L("Situa\xE7\xE3o Tribut\xE1ria:", "ICMS")},
       [](const stMfd4Accounts& a, const CMfdParser4&) { EXPECT_STREQ(a.aTax[10].szSymbol, "Tj"); }},
      {"a second ISSQN rate", 2, P(1724, 2, 0, "", 300), 0,
       {"ISSQN - INCLUS\xC3O", " ", "S\xEDmbolo da Al\xEDquota:" + std::string(34, ' ') + "S2",
        "Valor da Al\xEDquota (%):" + std::string(14, ' ') + std::string(16, ' ') + "3,00",
        L("Situa\xE7\xE3o Tribut\xE1ria:", "ISSQN")},
       [](const stMfd4Accounts& a, const CMfdParser4&) { EXPECT_STREQ(a.aTax[3].szSymbol, "Sb"); }},
      // What it sets is the document flag, which the report's own footer sets again.
      {"summer time", 2, P(1725, 1), 0, {"Hor\xE1rio de Ver\xE3o - Entrada"}, nullptr},
      {"summer time ends", 2, P(1725, 0), 0, {"Hor\xE1rio de Ver\xE3o - Sa\xED" "da"}, nullptr},
      {"totalizer 5", 2, P(1727, 1, 5, "ENTRADA X"), 0,
       {"TOTALIZADORES N\xC3O FISCAIS - INCLUS\xC3O", " ", L("Nro.:", "5"), L("Opera\xE7\xE3o:", "ENTRADA X")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         EXPECT_STREQ(a.aNonFiscal[4].szName, "ENTRADA X");
         EXPECT_EQ(a.aNonFiscal[4].iKind, 1);
       }},
      {"totalizer 31", 2, P(1727, 1, 31, "ENTRADA X"), 0,
       {"TOTALIZADORES N\xC3O FISCAIS - INCLUS\xC3O", " ", L("Nro.:", "31"), L("Opera\xE7\xE3o:", "ENTRADA X")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         // The whole table is searched, so a name written to a wrong entry fails as well as one
         // written to the expected place.
         for (const auto& t : a.aNonFiscal) EXPECT_STRNE(t.szName, "ENTRADA X");
       }},
      {"totalizer 0", 2, P(1727, 1, 0, "ENTRADA X"), 0,
       {"TOTALIZADORES N\xC3O FISCAIS - INCLUS\xC3O", " ", L("Nro.:", "0"), L("Opera\xE7\xE3o:", "ENTRADA X")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         for (const auto& t : a.aNonFiscal) EXPECT_STRNE(t.szName, "ENTRADA X");
       }},
      {"report 3", 2, P(1729, 0, 3, "VENDAS"), 0,
       {"RELAT\xD3RIO GERENCIAL - INCLUS\xC3O", " ", L("Nro.:", "3"), L("Relat\xF3rio:", "VENDAS")},
       [](const stMfd4Accounts& a, const CMfdParser4&) { EXPECT_STREQ(a.aReport[2].szName, "VENDAS"); }},
      {"report 0", 2, P(1729, 0, 0, "VENDAS"), 0,
       {"RELAT\xD3RIO GERENCIAL - INCLUS\xC3O", " ", L("Nro.:", "0"), L("Relat\xF3rio:", "VENDAS")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         for (const auto& r : a.aReport) EXPECT_STRNE(r.szName, "VENDAS");
       }},
      {"report 31", 2, P(1729, 0, 31, "VENDAS"), 0,
       {"RELAT\xD3RIO GERENCIAL - INCLUS\xC3O", " ", L("Nro.:", "31"), L("Relat\xF3rio:", "VENDAS")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         for (const auto& r : a.aReport) EXPECT_STRNE(r.szName, "VENDAS");
       }},
      {"report 255", 2, P(1729, 0, 255, "VENDAS"), 0,
       {"RELAT\xD3RIO GERENCIAL - INCLUS\xC3O", " ", L("Nro.:", "255"), L("Relat\xF3rio:", "VENDAS")},
       [](const stMfd4Accounts& a, const CMfdParser4&) {
         for (const auto& r : a.aReport) EXPECT_STRNE(r.szName, "VENDAS");
       }},
      {"an operator of 25 characters, printed by bit 0", 2, P(1883, 0, 0, "OPERADOR COM NOME LONGO 1"), 0x01,
       {L("Operador:", "OPERADOR COM NOME LO")},
       [](const stMfd4Accounts&, const CMfdParser4& p) { EXPECT_STREQ(p.Owner().szOperator, "OPERADOR COM NOME LO"); }},
      {"an operator without bit 0", 2, P(1883, 0, 0, "CAIXA 2"), 0, {},
       [](const stMfd4Accounts&, const CMfdParser4& p) { EXPECT_STREQ(p.Owner().szOperator, "CAIXA 2"); }},
      {"the logo", 2, P(1901, 0), 0, {"Logotipo do Usu\xE1rio - N\xE3o Imprimir"}, nullptr},
      {"totalizers F2, IS2 and N3", 2, P(1964, 0, 0, "", 0x040A), 0,
       {"TOTALIZADOR - INCLUS\xC3O", L("Simbolo do totalizador:", "F2"), L("Simbolo do totalizador:", "IS2"),
        L("Simbolo do totalizador:", "N3")},
       nullptr},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    stMfd4Config config;
    // The default rates go first, so that the positions in the tax table depend on the case alone.
    // With two ICMS rates, 'a' and 'b' take entries 0 and 1, 'C' takes entry 2, and a new rate
    // lands in entry 3.
    config.rates.clear();
    for (int i = 0; i < c.iIcmsRates; ++i) config.rates.push_back({static_cast<char>('a' + i), 1800});
    config.rates.push_back({'C', 500});
    CMfd4DumpBuilder& b = Begin('4', config);
    b.ConfigurationEvent();
    // The report holds no text lines, so the mirror texts compared below come from the programming
    // line alone.
    b.Gerencial(At(500), At(600), Doc(1, {c.line}, {}, c.ucFlags));
    ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted) << Report();
    EXPECT_EQ(MirrorTexts(), Escaped(c.lines));
    // 1964 prints in the mirror only.
    EXPECT_EQ(CallsOf("XmlTextBlock").size(), c.line.usTemplate == 1964 ? 0 : c.lines.size());
    if (c.check) c.check(m_pParser->Accounts(), *m_pParser);
  }
}

// The order of the three documents matters: the first report programs the tables, the second is
// titled and counted through them, and the X reading then lists the result.
TEST_F(Mfd4GerencialTest, ProgrammedTablesServeTheDocumentsBehindTheReport) {
  CMfd4DumpBuilder& b = Begin();
  b.ConfigurationEvent();
  b.Gerencial(At(500), At(600), Doc(1, {P(1723, 1, 5, "VALE"), P(1729, 0, 4, "ESTOQUE"), P(1724, 1, 0, "", 700)}));
  b.Gerencial(At(700), At(800), Doc(4, {}, {T(1993, 1, "CONTAGEM")}));
  b.XReading(At(900), At(910));
  ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted) << Report();
  // The second report is titled by the first's programming; the X reading's block (the
  // builder's config, changed as the printer changes its tables) lists the new entries.
  EXPECT_EQ(CallsOf("MirrorDocHeader").at(1).substr(CallsOf("MirrorDocHeader").at(1).rfind(", \"")),
            ", \"ESTOQUE\")");
  // The block lists the entries in use without gaps. Means 5 therefore stands at index 3, behind
  // the three configured ones, and report 4 at index 2, with the count of 1 that the second report
  // gave it.
  const auto& x = m_fanOut->Block<stReportTotals4>(BlockAt(CallsOf("MirrorReading").at(0), 0));
  EXPECT_STREQ(x.aszPaymentName[3], "VALE");
  EXPECT_EQ(x.aiPaymentLinked[3], 1);
  EXPECT_STREQ(x.aszReportName[2], "ESTOQUE");
  EXPECT_EQ(x.aiReportCer[2], 1);
  EXPECT_EQ(x.aiIcmsRate[2], 700);
}

TEST_F(Mfd4GerencialTest, TextLinesTakeTheirCountBytesAndTheNoticeEveryTenLines) {
  std::vector<stMfd4TextLine> lines;
  // With the two lines of the head these seven make nine, so the notice falls due inside the next
  // text line, between the two blanks its count byte of 3 puts before "OITAVA".
  for (int i = 1; i <= 7; ++i) lines.push_back(T(1993, 1, "L" + std::to_string(i)));
  // The head counts as two lines: the second blank of a count byte of 3 is the tenth line.
  lines.push_back(T(2000, 3, "OITAVA"));
  lines.push_back(Raw(Le16(1902) + Le16(kDay) + Le(4000, 4) + '\0'));  // a power failure inside
  lines.push_back(Raw(Le16(7) + Bytes(8, 'X')));  // eight bytes skipped
  // Each block byte becomes an asterisk and the carriage return is dropped, giving "A**B". The
  // literal is split because B is a hexadecimal digit and would otherwise be read as part of the
  // escape.
  lines.push_back(T(2145, 1, "A\xDB\xDB" "B\r"));  // blocks and a carriage return
  CMfd4DumpBuilder& b = Begin();
  b.Gerencial(At(500), At(600), Doc(1, {}, lines));
  ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted) << Report();
  // Neither the power failure nor the skipped template leaves a text line between "OITAVA" and
  // "A**B".
  EXPECT_EQ(MirrorTexts(), Escaped(Calls{"L1", "L2", "L3", "L4", "L5", "L6", "L7", " ", kNotice, " ", "OITAVA",
                                         "A**B"}));
  const Calls texts = CallsOf("MirrorTextBlock");
  // Index 8 is the notice, behind seven texts and one blank.
  EXPECT_EQ(texts.at(8).substr(texts.at(8).rfind(", ")), ", 1)");  // the notice is centred
  EXPECT_EQ(CallsOf("XmlTextBlock").size(), texts.size());
  EXPECT_EQ(CallsOf("MirrorPowerFail"), Calls{"MirrorPowerFail(8767, 1, 16, 8767, 4000)"});
}

TEST_F(Mfd4GerencialTest, AnUnknownTemplateIsPassedOverOnlyWhenTheEndFollowsWithinFourteenBytes) {
  struct stCase {
    size_t nJunk;
    bool bEndsNormally;
  };
  // The two bytes of the template count towards the distance: with 12 bytes of junk the end lies
  // 14 bytes from the unknown template and is found, with 13 it lies 15 bytes away and the run
  // stops.
  for (const stCase& c : {stCase{12, true}, stCase{13, false}, stCase{40, false}}) {
    SCOPED_TRACE(c.nJunk);
    CMfd4DumpBuilder& b = Begin();
    // Taken before the report is written, so it is the offset at which the report begins.
    const uint64_t llReport = b.Size();
    // Head 10 bytes, a text line of 7, then the unknown template and junk before the end.
    b.Gerencial(At(500), At(600), Doc(1, {}, {T(1993, 1, "ABC"), Raw(Le16(0x0BAD) + Bytes(c.nJunk, 'J'))}));
    const stMfdRunStatus status = RunBuilt();
    // The text line's 7 bytes are the template (2), the count byte (1) and "ABC" with its
    // terminating zero (4).
    const int64_t llUnknown = static_cast<int64_t>(llReport) + 10 + 7;
    char szAddress[32];
    std::snprintf(szAddress, sizeof szAddress, "Address:0x%08X", static_cast<unsigned>(llUnknown));
    // The address and the template are reported in either case, even when the run goes on to
    // complete.
    EXPECT_NE(Report().find(szAddress), std::string::npos) << Report();
    EXPECT_NE(Report().find("Template:0x0BAD"), std::string::npos);
    if (c.bEndsNormally) {
      EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 1u);
      EXPECT_EQ(CallsOf("CtpOtherDocument").size(), 1u);
    } else {
      EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      // The status points at the unknown template itself, not at the place where the search for
      // the end gave up.
      EXPECT_EQ(status.llOffset, llUnknown);
      EXPECT_EQ(status.wTemplate, 0x0BAD);
      EXPECT_TRUE(CallsOf("MirrorDocFooter").empty());
    }
  }
}

TEST_F(Mfd4GerencialTest, TheReportRightAfterAnInterventionLeavesOutTheSeparatedText) {
  stMfd4Config config;
  config.sSeparatedText = "SEPARADO";
  CMfd4DumpBuilder& b = Begin('4', config);
  b.InterventionExit(At(300), At(310));
  b.Gerencial(At(500), At(600), Doc(1));
  b.Gerencial(At(700), At(800), Doc(1));
  ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted) << Report();
  // The separated text may also be written for other documents, so the calls are filtered by 16,
  // the value that report headers carry as their third argument.
  Calls reportTexts;
  for (const std::string& sCall : CallsOf("MirrorSeparatedTextC")) {
    if (sCall.find(", 16, ") != std::string::npos) reportTexts.push_back(sCall);
  }
  // Two reports but one text: the report behind the intervention goes without it and the next one
  // has it again.
  EXPECT_EQ(reportTexts.size(), 1u);
  // The intervention and both reports have their headers, so the missing text is not due to a
  // missing document.
  EXPECT_EQ(CallsOf("MirrorDocHeader").size(), 3u);
}

}  // namespace
}  // namespace norvane::test::mfd4
