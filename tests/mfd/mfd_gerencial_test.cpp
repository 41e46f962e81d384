// The Relatório Gerencial of both detail-tape generations: its counters and header, the printed
// lines with their notice every ten lines, the programming reports and the tables they change,
// the re-synchronisation after a template its body does not know, and numbers from the stream
// that name no table entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Texts = std::vector<std::string>;
using E = eMfdCounter;

// The texts are single-byte, with Ã as C3 and É as C9. A hex escape takes in every hex digit after
// it, so the O and the space end these two, while a literal such as "D\xE9" "bito" must be split
// before its b.
const char* const kNotice = "N\xC3O \xC9 DOCUMENTO FISCAL";

// The quoted text argument of a recorded call, with its "\xNN" escapes undone.
std::string QuotedText(const std::string& sCall) {
  // The text runs from the first quote to the last, so the call must hold exactly one quoted
  // argument; a second one would be taken in with everything between them.
  const size_t nOpen = sCall.find('"');
  const size_t nClose = sCall.rfind('"');
  std::string sOut;
  for (size_t i = nOpen + 1; i < nClose; ++i) {
    if (sCall[i] == '\\' && i + 3 < nClose + 1 && sCall[i + 1] == 'x') {
      // For \xC3 the two digits behind the x give 195. The step of 3 and the loop's own increment
      // then pass all four characters of the escape.
      sOut += static_cast<char>(std::stoi(sCall.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      sOut += sCall[i];
    }
  }
  return sOut;
}

// A printed line is 56 columns wide: the label fills 36 from the left and the value 20 from the
// right. The precisions cut as well as pad, so a value of 300 characters leaves its first 20.
std::string Padded(const char* szLabel, const std::string& sValue) {
  char sz[80];
  std::snprintf(sz, sizeof sz, "%-36.36s%20.20s", szLabel, sValue.c_str());
  return sz;
}

std::string NumberLine(int iNumber) {
  char sz[80];
  std::snprintf(sz, sizeof sz, "%-36.36s%20d", "Nro.:", iNumber);
  return sz;
}

// The 17 columns, the comma and two digits make up the same 20-column value field. The rate is in
// hundredths: 1705 prints as 17,05 and 250 as 2,50; the zero padding keeps a remainder below ten
// at two digits.
std::string RateLine(int iRate) {
  char sz[80];
  std::snprintf(sz, sizeof sz, "%-36.36s%17d,%02d", "Valor da Al\xEDquota (%):", iRate / 100, iRate % 100);
  return sz;
}

class MfdGerencialTest : public ::testing::Test {
 protected:
  MfdGerencialTest() { MakeFolders(m_env.Host("\\dumps")); }

  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    // Each run gets a new recorder and a new parser, so a test that loops over generations or
    // cases never sees the calls, names or counters of the run before.
    m_fanOut = std::make_unique<CRecordingMfdFanOut>(CRecordingMfdFanOut::kCheck);
    if (eGen == eMfdGeneration::Default) {
      m_pParser = std::make_unique<CMfdParser>(m_fanOut.get());
    } else {
      m_pParser = std::make_unique<CMfdParser3>(m_fanOut.get());
    }
    return m_pParser->ParseFile("\\dumps\\mfd.bin", 1);
  }
  // A dump up to its day opening, with the configuration given.
  static void Start(CMfdDumpBuilder& b) {
    // Each pair is a day and a second of that day: 28800 is 08:00:00 and 28860 a minute later. The
    // opening is itself a recorded document, so tests that count footers or other documents must
    // allow for it.
    if (b.Generation() == eMfdGeneration::Gen3) {
      b.Gen3Header('4');
    } else {
      b.FileHeader('M', 2, 'D');
    }
    b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
  }
  // A report written by hand: head, report number, body bytes, end.
  static void RawReport(CMfdDumpBuilder& b, int iReport, const Bytes& body) {
    // Generation 3 writes the day in two bytes and the time in four, while the default generation
    // has only a two-byte time. The byte behind template 7 is the flag byte that the operator test
    // varies. The body goes in unchecked, so it can hold templates the parser does not know.
    if (b.Generation() == eMfdGeneration::Gen3) {
      b.Template(7).Le(0, 1).Le(101, 2).Le(30000, 4).Le(iReport, 1).Raw(body);
      b.Template(1155).Le(0, 1).Le(101, 2).Le(30060, 4);
    } else {
      b.Template(7).Le(0, 1).Le(30000, 2).Le(iReport, 1).Raw(body);
      b.Template(1155).Le(0, 1).Le(30060, 2);
    }
  }
  // The count byte includes the text's own line: 3 means two blank lines and then the text, while
  // 0 and 1 both mean the text alone. The zero byte at the end closes the text.
  static Bytes Line(eMfdGeneration eGen, int iCount, const Bytes& sText) {
    return MfdLe(eGen == eMfdGeneration::Gen3 ? 1993 : 1992, 2) + MfdLe(iCount, 1) + sText + Bytes(1, '\0');
  }
  std::vector<std::string> Calls(const std::string& sName) const {
    std::vector<std::string> out;
    for (const std::string& s : m_fanOut->Calls()) {
      // The opening parenthesis is part of the match, so a longer method name with the same
      // beginning is not taken.
      if (s.rfind(sName + "(", 0) == 0) out.push_back(s);
    }
    return out;
  }
  // The printed lines, each checked to have its XML twin with the same arguments.
  Texts Printed() const {
    Texts texts;
    const std::vector<std::string>& calls = m_fanOut->Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      // Dropping the six letters of Mirror and putting Xml in front turns MirrorTextBlock(...)
      // into the XmlTextBlock(...) expected as the very next call, so order and arguments are
      // checked together.
      if (calls[i].rfind("MirrorTextBlock(", 0) != 0) continue;
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // only noted here and the condition below keeps the index in range.
      EXPECT_LT(i + 1, calls.size());
      if (i + 1 < calls.size()) {
        EXPECT_EQ(calls[i + 1], "Xml" + calls[i].substr(6));
      }
      texts.push_back(QuotedText(calls[i]));
    }
    return texts;
  }
  int32_t Counter(E eCounter) const { return m_pParser->iCounter(eCounter); }
  int32_t ReportCer(int iSlot) const {
    // The counters per report lie one after another from the position the generation's layout
    // gives. The slot counts from zero, so report 3 is slot 2.
    return m_pParser->Counters().ai[m_pParser->Generation().data.counters.aiPosition[static_cast<int>(E::kReportCer)] + iSlot];
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // parser goes before the fan-out it points to, and the environment outlives the scope that
  // installed it.
  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CRecordingMfdFanOut> m_fanOut;
  std::unique_ptr<CMfdParserCore> m_pParser;
};

const eMfdGeneration kBoth[] = {eMfdGeneration::Default, eMfdGeneration::Gen3};

TEST_F(MfdGerencialTest, ReportStepsItsCountersOnceAndCarriesItsName) {
  for (eMfdGeneration eGen : kBoth) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.reports = {"Geral", "Fechamento", "Vendas"};
    CMfdDumpBuilder b(eGen, config);
    Start(b);
    // A copy taken before the report is written, because writing it steps the builder's own
    // counters. Each expected value is then one more than this.
    const stLedgerCounters before = b.Counters();
    b.Gerencial({101, 30000}, {101, 30060}, 3, {"LINHA 1"}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    EXPECT_EQ(Counter(E::kCoo), before.iCoo + 1);
    EXPECT_EQ(Counter(E::kGnf), before.iGnf + 1);
    EXPECT_EQ(Counter(E::kGrg), before.iGrg + 1);
    EXPECT_EQ(Counter(E::kCurrentCer), 1);
    // Report numbers start at 1 and the table at 0, so report 3 is entry 2. Entry 1 is checked as
    // well, to catch a count that lands on the neighbour.
    EXPECT_EQ(m_pParser->Names().aReport[2].iCount, 1);
    EXPECT_EQ(m_pParser->Names().aReport[1].iCount, 0);
    if (!bGen3) {
      EXPECT_EQ(ReportCer(2), 1);
      EXPECT_EQ(ReportCer(1), 0);
      EXPECT_EQ(ReportCer(2), b.Ledger().documents.back().counters.reportCer[2]);
    }
    const stLedgerCounters& ledger = b.Ledger().documents.back().counters;
    EXPECT_EQ(Counter(E::kCoo), ledger.iCoo);
    EXPECT_EQ(Counter(E::kGrg), ledger.iGrg);

    // The day opening also has a header, so the report's is the last one.
    const std::vector<std::string> headers = Calls("MirrorDocHeader");
    ASSERT_FALSE(headers.empty());
    EXPECT_NE(headers.back().find("\"Vendas\""), std::string::npos) << headers.back();
    EXPECT_EQ(Printed(), Texts{"LINHA 1"});
    const std::vector<std::string> others = Calls("CtpOtherDocument");
    ASSERT_FALSE(others.empty());
    EXPECT_NE(others.back().find("\"RG\""), std::string::npos);
    EXPECT_EQ(Calls("PafOtherDocument").size(), others.size());
    // The separator in front keeps a counter of 2 from matching the end of a 12.
    const std::string sCounts = ", " + std::to_string(ledger.iCoo) + ", " + std::to_string(ledger.iGnf) + ", " +
                                std::to_string(ledger.iGrg) + ", 0, 0, \"RG\"";
    EXPECT_NE(others.back().find(sCounts), std::string::npos) << others.back();
  }
}

TEST_F(MfdGerencialTest, NoticeEveryTenLinesCountingTheHeadAndBlankLines) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("L" + std::to_string(i));
    b.Gerencial({101, 30000}, {101, 30060}, 1, lines).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    Texts expected;
    for (int i = 1; i <= 20; ++i) {
      // The head counts as two lines, so L8 is the tenth and the notice comes before L9. The
      // notice does not count itself: L9 to L18 are the next ten, and it comes again before L19.
      if (i == 9 || i == 19) expected.push_back(kNotice);
      expected.push_back("L" + std::to_string(i));
    }
    EXPECT_EQ(Printed(), expected);
    for (const std::string& s : Calls("MirrorTextBlock")) {
      // Comparing the two answers checks both directions: the last argument is 1 for the notice
      // and for no other line.
      EXPECT_EQ(s.back() == ')' && s[s.size() - 2] == '1', QuotedText(s) == kNotice) << s;
    }
  }
}

TEST_F(MfdGerencialTest, CountByteBlankLinesAndBlockCharacters) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    // Count 3: two blank lines first. The blanks count toward the notice: the head's 2, then
    // 3 + 1 lines, and the fourth of D's five blanks is the tenth.
    const Bytes body = Line(eGen, 3, "A\xDB" "B") + Line(eGen, 0, "C") + Line(eGen, 6, "D") + Line(eGen, 1, "E");
    RawReport(b, 1, body);
    b.EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    // A blank line is printed as one space, and the block character DB comes out as an asterisk. C
    // with count 0 and E with count 1 have no blank before them.
    EXPECT_EQ(Printed(), (Texts{" ", " ", "A*B", "C", " ", " ", " ", " ", kNotice, " ", "D", "E"}));
  }
}

struct stProgrammingCase {
  const char* szName;
  stProgramming prog;
  Texts printed;
  // A plain function pointer, so the lambdas in the table cannot capture anything and see only the
  // parser they are given.
  void (*check)(const CMfdParserCore& parser);
};

TEST_F(MfdGerencialTest, ProgrammingReportsPrintAndChangeTheTables) {
  const stProgrammingCase kCases[] = {
      {"payment means",
       {1723, "Cart\xE3o D\xE9" "bito", 5, 1},
       {"MEIOS DE PAGAMENTO - INCLUS\xC3O", " ", NumberLine(5), Padded("Meio de Pagamento:", "Cart\xE3o D\xE9" "bito"),
        Padded("Vinculado a CCD:", "SIM")},
       [](const CMfdParserCore& p) {
         // Programmed numbers start at 1, so number 5 is stored in entry 4.
         EXPECT_STREQ(p.Names().aPayment[4].szName, "Cart\xE3o D\xE9" "bito");
         EXPECT_EQ(p.Names().aPayment[4].bLinked, 1);
       }},
      {"unlinked means",
       {1723, "Vale", 4, 0},
       {"MEIOS DE PAGAMENTO - INCLUS\xC3O", " ", NumberLine(4), Padded("Meio de Pagamento:", "Vale"),
        Padded("Vinculado a CCD:", "N\xC3O")},
       [](const CMfdParserCore& p) {
         EXPECT_STREQ(p.Names().aPayment[3].szName, "Vale");
         EXPECT_EQ(p.Names().aPayment[3].bLinked, 0);
       }},
      {"ICMS rate after two T codes",
       {1724, "", 1, 1705},
       {"ICMS - INCLUS\xC3O", " ", std::string(Padded("S\xEDmbolo da Al\xEDquota:", "").substr(0, 36)) +
                                          std::string(18, ' ') + "Tc",
        RateLine(1705),
        Padded("Situa\xE7\xE3o Tribut\xE1ria:", "ICMS")},
       [](const CMfdParserCore& p) {
         const stMfdAccounts& a = const_cast<CMfdParserCore&>(p).Accounts();
         // The starting configuration already fills three entries, two with T codes and one with
         // an S code. The new rate takes the fourth, and its letter follows those of its own kind:
         // the third T is Tc.
         EXPECT_STREQ(a.aTax[3].szCode, "Tc");
         EXPECT_EQ(a.aTax[3].iRate, 1705);
       }},
      {"ISSQN rate after one S code",
       {1724, "", 0, 250},
       {"ISSQN - INCLUS\xC3O", " ", std::string(54 - 20, ' ').insert(0, "S\xEDmbolo da Al\xEDquota:") + "Sb",
        RateLine(250),
        Padded("Situa\xE7\xE3o Tribut\xE1ria:", "ISSQN")},
       [](const CMfdParserCore& p) {
         const stMfdAccounts& a = const_cast<CMfdParserCore&>(p).Accounts();
         // The same free entry as for ICMS, but the letter counts the S codes alone, so the second
         // one is Sb. In the expected line the 20-byte label and 34 spaces put the code in the
         // last two of the 56 columns.
         EXPECT_STREQ(a.aTax[3].szCode, "Sb");
         EXPECT_EQ(a.aTax[3].iRate, 250);
       }},
      {"summer time",
       {1725, "", 0, 1},
       {"Hor\xE1rio de Ver\xE3o - Entrada"},
       [](const CMfdParserCore& p) { EXPECT_EQ(const_cast<CMfdParserCore&>(p).DocumentState().bDaylight, 1); }},
      {"non-fiscal totalizer",
       {1727, "Troca", 4, 0},
       {"TOTALIZADORES N\xC3O FISCAIS - INCLUS\xC3O", " ", NumberLine(4), Padded("Opera\xE7\xE3o:", "Troca")},
       [](const CMfdParserCore& p) {
         EXPECT_STREQ(p.Names().aNonFiscal[3].szName, "Troca");
         EXPECT_EQ(p.Names().aNonFiscal[3].iCount, 0);
       }},
      {"report",
       {1729, "Estoque", 3, 0},
       {"RELAT\xD3RIO GERENCIAL - INCLUS\xC3O", " ", NumberLine(3), Padded("Relat\xF3rio:", "Estoque")},
       [](const CMfdParserCore& p) {
         EXPECT_STREQ(p.Names().aReport[2].szName, "Estoque");
         // The document that carries the programming is report 1, so the new report 3 has not been
         // issued and its count stays 0.
         EXPECT_EQ(p.Names().aReport[2].iCount, 0);
       }},
  };
  for (eMfdGeneration eGen : kBoth) {
    for (const stProgrammingCase& c : kCases) {
      SCOPED_TRACE(std::string(eGen == eMfdGeneration::Gen3 ? "gen3 " : "default ") + c.szName);
      CMfdDumpBuilder b(eGen);
      Start(b);
      b.Gerencial({101, 30000}, {101, 30060}, 1, {"FIM"}, c.prog).EndKO();
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      // The programming lines come before the report's own text. The longest case has five, which
      // with the head's two and FIM makes eight, so no notice falls among them.
      Texts expected = c.printed;
      expected.push_back("FIM");
      EXPECT_EQ(Printed(), expected);
      c.check(*m_pParser);
    }
  }
}

TEST_F(MfdGerencialTest, OperatorLinePrintedByTheFlagInGeneration3) {
  for (eMfdGeneration eGen : kBoth) {
    for (uint8_t bFlags : {0, 1}) {
      const bool bGen3 = eGen == eMfdGeneration::Gen3;
      SCOPED_TRACE(std::string(bGen3 ? "gen3 " : "default ") + std::to_string(bFlags));
      CMfdDumpBuilder d(eGen);
      Start(d);
      // The head is written by hand because the flag byte has to change. Behind it come the day,
      // in generation 3 only, the time and report number 1.
      const Bytes head = bGen3 ? MfdLe(7, 2) + MfdLe(bFlags, 1) + MfdLe(101, 2) + MfdLe(30000, 4) + MfdLe(1, 1)
                               : MfdLe(7, 2) + MfdLe(bFlags, 1) + MfdLe(30000, 2) + MfdLe(1, 1);
      const Bytes end = bGen3 ? MfdLe(1155, 2) + MfdLe(0, 1) + MfdLe(101, 2) + MfdLe(30060, 4)
                              : MfdLe(1155, 2) + MfdLe(0, 1) + MfdLe(30060, 2);
      d.Raw(head + MfdLe(1883, 2) + MfdText("MARIA") + end).EndKO();
      ASSERT_EQ(Run(eGen, d.Data()).eResult, eMfdRunResult::kCompleted);
      const bool bPrinted = !bGen3 || bFlags == 1;
      EXPECT_EQ(Printed(), bPrinted ? Texts{Padded("Operador:", "MARIA")} : Texts{});
      // The operator is stored in every case, also when the flag keeps the line from being
      // printed.
      EXPECT_STREQ(m_pParser->Company().szOperator, "MARIA");
    }
  }
}

TEST_F(MfdGerencialTest, UserLogoTogglesInTheDefaultGenerationAndIsSetInGeneration3) {
  const std::string kPrint = "Logotipo do Usu\xE1rio - Imprimir";
  const std::string kNoPrint = "Logotipo do Usu\xE1rio - N\xE3o Imprimir";
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    Start(b);
    b.Gerencial({101, 30000}, {101, 30060}, 1, {}, {1901, "", 0, 0});
    b.Gerencial({101, 31000}, {101, 31060}, 1, {}, {1901, "", 0, 0}).EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    // The value byte is 0 both times, yet the first report switches the logo on and the second
    // switches it off: the default generation goes by the state before.
    EXPECT_EQ(Printed(), (Texts{kPrint, kNoPrint}));
    EXPECT_EQ(m_pParser->DocumentState().bLogo, 0);
  }
  {
    // Generation 3: the value byte decides, also for a 1901 in the body.
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    Start(b);
    // The value 7 shows that printing is not tied to a value of exactly 1.
    b.Gerencial({101, 30000}, {101, 30060}, 1, {}, {1901, "", 0, 7});
    RawReport(b, 1, Line(eMfdGeneration::Gen3, 1, "X") + MfdLe(1901, 2) + MfdLe(0, 1));
    b.EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Printed(), (Texts{kPrint, "X", kNoPrint}));
    EXPECT_EQ(m_pParser->DocumentState().bLogo, 0);
  }
}

TEST_F(MfdGerencialTest, UnknownBodyTemplateFindsTheEndWithinFourteenBytes) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    // A default-generation 1901 in the body, then junk up to the end 13 bytes further.
    const Bytes unknown = eGen == eMfdGeneration::Gen3 ? MfdLe(1000, 2) : MfdLe(1901, 2);
    // The template's two bytes and eleven more put the end 13 bytes after the template's start,
    // inside the search. Two junk bytes read as 257, which cannot be taken for the end template
    // 1155.
    RawReport(b, 1, Line(eGen, 1, "A") + unknown + Bytes(11, '\x01'));
    b.Gerencial({101, 31000}, {101, 31060}, 2, {"B"}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Printed(), (Texts{"A", "B"}));
    // The second report can only be read if the first one's end was found at the right byte, so
    // its footer proves that the parser is in step again.
    EXPECT_EQ(Calls("MirrorDocFooter").size(), 3u);  // the day opening and both reports
    EXPECT_NE(ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")), "");
  }
}

TEST_F(MfdGerencialTest, NoEndWithinFourteenBytesStopsAtTheUnknownTemplate) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "gen3" : "default");
    // The end stands 15 bytes after the unknown template: one byte too far.
    CMfdDumpBuilder c(eGen);
    Start(c);
    const Bytes head = eGen == eMfdGeneration::Gen3 ? MfdLe(7, 2) + MfdLe(0, 1) + MfdLe(101, 2) + MfdLe(30000, 4)
                                                    : MfdLe(7, 2) + MfdLe(0, 1) + MfdLe(30000, 2);
    // The head stops before the report number, so one byte more gives the offset of template 1000,
    // where the run is expected to stop.
    const uint64_t llAt = c.Size() + head.size() + 1;
    // Nine zero bytes are enough for the end's fields in both generations, at most seven bytes, so
    // the distance alone decides the result.
    c.Raw(head + MfdLe(1, 1) + MfdLe(1000, 2) + Bytes(13, '\x01') + MfdLe(1155, 2) + Bytes(9, '\0')).EndKO();
    const stMfdRunStatus status = Run(eGen, c.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(llAt));
    EXPECT_EQ(status.wTemplate, 1000);
    EXPECT_EQ(Calls("CtpOtherDocument").size(), 1u);  // the day opening's only
  }
}

TEST_F(MfdGerencialTest, NumbersThatNameNoEntryPrintAndStoreNothing) {
  for (eMfdGeneration eGen : kBoth) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.rates.clear();
    // Twenty rates, coded a to t with values 100 to 119, so that the default generation has no
    // free entry left.
    for (int i = 0; i < 20; ++i) config.rates.push_back({static_cast<char>('a' + i), 100 + i});
    CMfdDumpBuilder b(eGen, config);
    Start(b);
    // The three reports have numbers outside the table of 20: 0, 200 and 21. Two of them also
    // programme a number outside it, a payment means 0 and a report 21.
    b.Gerencial({101, 30000}, {101, 30060}, 0, {}, {1723, std::string(300, 'N'), 0, 1});
    b.Gerencial({101, 31000}, {101, 31060}, 200, {}, {1724, "", 1, 900});
    b.Gerencial({101, 32000}, {101, 32060}, 21, {}, {1729, "R", 21, 0}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    const Texts printed = Printed();
    // A payment means and a rate print five lines each, a report name four. The fourteen lines
    // hold no notice, so the count of ten starts again with each report.
    ASSERT_EQ(printed.size(), 5u + 5u + 4u);
    EXPECT_EQ(printed[2], NumberLine(0));
    EXPECT_EQ(printed[3], Padded("Meio de Pagamento:", std::string(20, 'N')));
    for (const stMfdPaymentMeans& means : m_pParser->Names().aPayment) {
      EXPECT_EQ(std::string(means.szName).find('N'), std::string::npos);
    }
    // Generation 3's configuration keeps 18 rates: the new one takes the first empty entry.
    const int iKept = bGen3 ? 18 : kMfdProgrammedRates;
    // Entry 7 is the third line of the second report, the one with the symbol. After the 18
    // letters a to r comes s; after all 20, a to t, comes u, which is printed although no entry
    // can take it.
    EXPECT_EQ(printed[7].substr(printed[7].size() - 2), bGen3 ? "Ts" : "Tu");
    for (int i = 0; i < iKept; ++i) EXPECT_EQ(m_pParser->Accounts().aTax[i].iRate, 100 + i);
    if (bGen3) {
      EXPECT_STREQ(m_pParser->Accounts().aTax[18].szCode, "Ts");
      EXPECT_EQ(m_pParser->Accounts().aTax[18].iRate, 900);
    }
    // No entry may change: neither the counts, for the three reports issued, nor the names, for
    // the R programmed as number 21.
    for (const stMfdReportName& report : m_pParser->Names().aReport) {
      EXPECT_EQ(report.iCount, 0);
      EXPECT_STRNE(report.szName, "R");
    }
    for (const std::string& header : Calls("MirrorDocHeader")) {
      if (header.find(", 16, 3, ") != std::string::npos) {
        // A number without an entry has no name to show, so the header's last argument is an empty
        // text.
        EXPECT_NE(header.find("\"\")"), std::string::npos) << header;
      }
    }
    if (!bGen3) {
      // The printer's slot formula: |0 - 1| mod 20, |200 - 1| mod 20 and |21 - 1| mod 20.
      EXPECT_EQ(ReportCer(1), 1);
      EXPECT_EQ(ReportCer(19), 1);
      EXPECT_EQ(ReportCer(0), 1);
    }
  }
}

}  // namespace
}  // namespace norvane::test
