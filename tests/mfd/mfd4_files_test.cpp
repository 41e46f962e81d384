// A generation 4 dump of identification, configuration and intervention reports through the
// detail-tape run into a real file generator: the mirror renders the reports in layout C, and
// the Ato COTEPE (type 2) and PAF-ECF files' E01, E02, E16, R01 and R06 pass the independent
// checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd4_fixture.h"
#include "mirror/mirror_notices.h"
#include "mirror/mirror_report_body.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_totals.h"
#include "mirror/mirror_writer.h"
#include "support/recording_generator.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;
using Out = CFiscalFileGenerator;

const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";
constexpr int kDay = 8966;  // 2024-07-19
constexpr int32_t kMirrorMask = 0xFF;

// Entry reports right after the user identification (untitled) and again, then the exit.
Bytes Dump(char cType) {
  const Bytes block = Counters({.iCoo = 20, .iCrz = 5, .iCro = 1, .iGnf = 3}) + Le16(1861) + Le16(0) + Le(123456, 8) +
                      Owner("EMPRESA MODELO LTDA", "002", "0001") + Le16(1951) + Text("OBRIGADO") +
                      Le16(1949) + Le16(kDay) + Le(0, 4);
  stClosing closing;
  closing.iEndDay = kDay;
  closing.iEndSeconds = 7300;  // behind every opening
  return Header(cType) +
         EcfIdentification("01.00.02", 'X', "BE0123456789012345", "MODELO 4", "MARCA", "ECF-IF", 1, 2, 3, 8036, 3661) +
         UserIdentification(8037, 7322, "11.222.333/0001-81", "123456789", "", "ABCDEFGHIJ") +
         Intervention(10, block, 0, kDay, 3600, closing) + Intervention(10, block, 0, kDay, 3700, closing) +
         Intervention(11, block, 0, kDay, 7200, closing) + "KO" + (cType == '3' ? EmptyTextTables() : Bytes());
}

// A type '3' dump: the owner's texts in code page 850 (a name longer than the E02 field), an
// entry report whose block reloads the CRO, one that does not (with text tables an entry steps
// it), and the text tables after the end of the stream.
Bytes DumpWithTables() {
  const Bytes owner = Le16(1882) + Text("COMERCIO DE ALIMENTOS E BEBIDAS DO CENTRO LTDA") + Text("FANTASIA") +
                      Text("PRA\x80" "A DA S\x90, 10") + Text("CENTRO - S\xC7O PAULO") + Text("LINHA 5") + '\x01' +
                      Text("002") + Text("0001") + Text("X3");
  const Bytes block = Counters({.iCoo = 20, .iCrz = 5, .iCro = 1}) + Le16(1861) + Le16(0) +
                      Le(98765432109876LL, 8) + owner + Le16(1949) + Le16(kDay) + Le(0, 4);
  stClosing closing;
  closing.iEndDay = kDay;
  closing.iEndSeconds = 7300;  // behind every opening
  const Bytes tables = Bytes("\xFF\xFF") + Le16(7) + Text("TEXTO LONGO") + Le(14, 4) + "\xFF\xFF" + Le16(1) +
                       Text("UM") + Le(5, 4);
  return Header('3') +
         EcfIdentification("01.00.02", 'X', "BE0123456789012345", "MODELO 4", "MARCA", "ECF-IF", 1, 2, 3, 8036, 3661) +
         UserIdentification(8037, 7322, "11.222.333/0001-81", "123456789", "", "ABCDEFGHIJ") +
         Intervention(10, block, 0, kDay, 3600, closing) + Intervention(11, block, 0, kDay, 3700, closing) +
         Intervention(10, Le16(1949) + Le16(kDay) + Le(0, 4), 0, kDay, 7200, closing) + "KO" + tables;
}

class Mfd4FilesTest : public ::testing::Test {
 protected:
  Mfd4FilesTest() { disk.fs.MakeFolders(disk.fs.Host("\\mfd")); }

  void Run(const Bytes& dump, int32_t iCotepeType) {
    Out g(4);
    Run(g, dump, iCotepeType);
  }
  void Run(Out& g, const Bytes& dump, int32_t iCotepeType) {
    g.iSetRange(0, 999999, 0);
    g.iSetCotepeType(iCotepeType);
    g.iSetPafEnabled(1);
    g.iSetMirrorMask(kMirrorMask);
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    disk.fs.Write(disk.fs.Host("\\mfd\\dump.bin"), dump);
    stMfdRunStatus status;
    EXPECT_EQ(CMfdReader4::iRun(&g, "\\mfd\\dump.bin", 1, &status), 0)
        << "stopped at 0x" << std::hex << status.llOffset << ", template 0x" << status.wTemplate;
    // A PAF-ECF file without a reduction is the no-data notice.
    stCtpOtherDocRecord rz{};
    SetSlot(rz.szDenomination, "RZ");
    rz.iCrz = 1;
    g.PafOtherDocument(kDay, 1, rz);
    EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 0);
  }
  stCheckResult Check(Out::eOutput output, eKind kind) {
    const stCheckResult r = regcheck::CheckBytes(kind, disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, output))));
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    return r;
  }

  CWriterDisk disk;
};

TEST_F(Mfd4FilesTest, InterventionReportsReachTheMirrorTheAtoCotepeAndThePafEcfFiles) {
  // The Ato COTEPE file takes its E01 only from a source that suits its type: "MFD" type 2,
  // "RZ " (a dump with text tables) type 4.
  struct stCase {
    char cType;
    int32_t iCotepeType;
    const char* szSource;
  };
  for (stCase c : {stCase{'0', 2, "MFD"}, stCase{'3', 4, "RZ "}}) {
    SCOPED_TRACE(c.cType);
    Run(Dump(c.cType), c.iCotepeType);
    const stCheckResult ctp = Check(Out::kOutCotepe, eKind::kCotepe);
    const auto e01 = ctp.Records("E01");
    ASSERT_EQ(e01.size(), 1u);
    EXPECT_EQ(e01[0]->Trimmed("serial"), "BE0123456789012345");
    EXPECT_EQ(e01[0]->Trimmed("brand"), "MARCA");
    EXPECT_EQ(e01[0]->Trimmed("model"), "MODELO 4");
    EXPECT_EQ(e01[0]->Trimmed("basic-software version"), "01.02.03");
    EXPECT_EQ(e01[0]->Text("installation date"), "20220101");
    EXPECT_EQ(e01[0]->Text("ECF number"), "002");
    EXPECT_EQ(e01[0]->Text("user CNPJ"), "11222333000181");
    EXPECT_EQ(e01[0]->Text("source"), c.szSource);
    const auto e02 = ctp.Records("E02");
    ASSERT_EQ(e02.size(), 1u);
    EXPECT_EQ(e02[0]->Trimmed("name"), "EMPRESA MODELO LTDA");
    EXPECT_EQ(e02[0]->Text("CRO"), "000001");
    EXPECT_EQ(e02[0]->Value("grand total"), 123456);
    EXPECT_EQ(e02[0]->Text("registration date"), "20220102");
    const auto e16 = ctp.Records("E16");
    ASSERT_EQ(e16.size(), 3u);
    for (const auto* p : e16) {
      EXPECT_EQ(p->Text("denomination"), "LX");
      EXPECT_EQ(p->Value("COO"), 20);
      EXPECT_EQ(p->Value("CRZ"), 0);
      EXPECT_EQ(p->Text("date"), "20240719");
    }

    const stCheckResult paf = Check(Out::kOutPaf, eKind::kPaf);
    const auto r01 = paf.Records("R01");
    ASSERT_EQ(r01.size(), 1u);
    EXPECT_EQ(r01[0]->Text("user CNPJ"), "11222333000181");
    EXPECT_EQ(r01[0]->Trimmed("user IE"), "123456789");
    // The R06 of a reading: the PAF-ECF writer keeps no "LX" line.
    for (const auto* p : paf.Records("R06")) EXPECT_NE(p->Text("denomination"), "LX");

    const std::string sMirror = disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, Out::kOutMirror)));
    // Each report is a reading under the title of its kind, with its totals and closing lines.
    for (const char* szLine : {"LEITURA X", "ENTRADA DE INTERVEN\xC7\xC3O", "SA\xCD" "DA DE INTERVEN\xC7\xC3O",
                               "TOTALIZADOR GERAL:", "OBRIGADO", "FAB:BE0123456789012345"}) {
      EXPECT_NE(sMirror.find(szLine), std::string::npos) << szLine;
    }
    EXPECT_EQ(sMirror.find("ENTRADA DE INTERVEN"), sMirror.rfind("ENTRADA DE INTERVEN"));
  }
}

TEST_F(Mfd4FilesTest, TheTaxpayerOfADumpWithTextTablesFieldByField) {
  Run(DumpWithTables(), 4);
  const stCheckResult ctp = Check(Out::kOutCotepe, eKind::kCotepe);
  ASSERT_EQ(ctp.Records("E01").size(), 1u);
  EXPECT_EQ(ctp.Records("E01")[0]->Text("source"), "RZ ");
  const auto e02 = ctp.Records("E02");
  ASSERT_EQ(e02.size(), 1u);
  const auto& r = *e02[0];
  EXPECT_EQ(r.Text("register"), "E02");
  EXPECT_EQ(r.Text("serial"), "BE0123456789012345  ");
  EXPECT_EQ(r.Text("model"), "MODELO 4" + std::string(12, ' '));
  EXPECT_EQ(r.Text("CNPJ"), "11222333000181");
  EXPECT_EQ(r.Text("IE"), "123456789     ");
  EXPECT_EQ(r.Text("name"), "COMERCIO DE ALIMENTOS E BEBIDAS DO CENTR");
  // Read from code page 850 once, written in Windows-1252: two lines of 56 and eight blanks.
  const std::string sLine1 = "PRA\xC7" "A DA S\xC9, 10";
  const std::string sLine2 = "CENTRO - S\xC3O PAULO";
  EXPECT_EQ(r.Text("address"),
            sLine1 + std::string(56 - sLine1.size(), ' ') + sLine2 + std::string(56 - sLine2.size() + 8, ' '));
  EXPECT_EQ(r.Text("registration date"), "20220102");
  EXPECT_EQ(r.Text("registration time"), "020202");
  EXPECT_EQ(r.Text("CRO"), "000002");  // the last entry report kept its own step
  EXPECT_EQ(r.Text("grand total"), "000098765432109876");
  EXPECT_EQ(r.Value("grand total"), 98765432109876LL);
  EXPECT_EQ(r.Text("user number"), "01");
}

using Lines = std::vector<std::string>;

// The nth argument of a recorded call (n from 0), as printed; texts hold no ", ".
std::string Arg(const std::string& sCall, int n) {
  size_t nAt = sCall.find('(') + 1;
  for (int i = 0; i < n; ++i) nAt = sCall.find(", ", nAt) + 2;
  const size_t nEnd = sCall.find(", ", nAt);
  return sCall.substr(nAt, (nEnd == std::string::npos ? sCall.size() - 1 : nEnd) - nAt);
}
int32_t IntArg(const std::string& sCall, int n) { return std::stoi(Arg(sCall, n)); }
// A quoted text argument with its \xNN bytes restored.
std::string TextArg(const std::string& sCall, int n) {
  const std::string sQuoted = Arg(sCall, n);
  std::string sText;
  for (size_t i = 1; i + 1 < sQuoted.size(); ++i) {
    if (sQuoted[i] == '\\') {
      sText += static_cast<char>(std::stoi(sQuoted.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      sText += sQuoted[i];
    }
  }
  return sText;
}

// The lines the mirror's own renderers write for the mirror records a run sent, in their order.
Lines RenderedRecords(const CRecordingGenerator& g, Lines& names) {
  CMirrorWriter m;
  for (const std::string& sCall : g.Calls()) {
    const std::string sName = sCall.substr(0, sCall.find('('));
    if (sName.rfind("Mirror", 0) != 0) continue;
    names.push_back(sName);
    // The events come with selection bit 0, which no mirror mask selects; only the blocking
    // notice passes without the mask test.
    if (sName != "MirrorBlockedNoticeC" && (IntArg(sCall, 2) & kMirrorMask) == 0) continue;
    if (sName == "MirrorDocHeader") {
      m.RenderDocHeaderC(IntArg(sCall, 3), &g.Block<stMirrorDocIdC>(BlockAt(sCall, 0)),
                         &g.Block<stMirrorConsumerC>(BlockAt(sCall, 1)),
                         &g.Block<stMirrorCountersBC>(BlockAt(sCall, 2)), IntArg(sCall, 7), IntArg(sCall, 8),
                         IntArg(sCall, 9), TextArg(sCall, 10).c_str());
    } else if (sName == "MirrorReading") {
      RenderReadingC(m, g.Block<stReportTotals4>(BlockAt(sCall, 0)));
    } else if (sName == "MirrorMemoryLow") {
      RenderMemoryLowC(m, IntArg(sCall, 3), IntArg(sCall, 4));
    } else if (sName == "MirrorSeparatedTextC") {
      RenderSeparatedTextC(m, TextArg(sCall, 3).c_str());
    } else if (sName == "MirrorDocFooter") {
      m.RenderDocFooterC(IntArg(sCall, 3), &g.Block<stMirrorFooterId>(BlockAt(sCall, 0)),
                         &g.Block<stMirrorConsumerC>(BlockAt(sCall, 1)), IntArg(sCall, 6), IntArg(sCall, 7),
                         IntArg(sCall, 8), TextArg(sCall, 9).c_str(), TextArg(sCall, 10).c_str(),
                         TextArg(sCall, 11).c_str());
    } else if (sName == "MirrorBlockedNoticeC") {
      RenderBlockedNoticeC(m, IntArg(sCall, 3));
    } else {
      ADD_FAILURE() << "a mirror record the test does not render: " << sCall;
    }
  }
  return BufferedLines(m);
}

Lines FileLines(const std::string& sFile) {
  Lines lines;
  for (size_t nAt = 0; nAt < sFile.size();) {
    size_t nEnd = sFile.find("\r\n", nAt);
    if (nEnd == std::string::npos) nEnd = sFile.size();
    lines.push_back(sFile.substr(nAt, nEnd - nAt));
    nAt = nEnd + 2;
  }
  return lines;
}

TEST_F(Mfd4FilesTest, TheMirrorHoldsTheRecordsAsTheirRenderersWriteThem) {
  // The reports, then a power failure and its recovery, a hardware block and the blocking notice
  // that ends the stream.
  Bytes dump = Dump('0');
  dump.resize(dump.size() - 2);
  dump += Le16(1902) + Le16(kDay) + Le(100, 4) + '\0' + Le16(1904) + '\x01' + Le16(1903) + Le(11, 4) +
          Le(0x1234, 4) + "E0A1" + Le(7, 4) + Le16(1952) + "\x07";
  CRecordingGenerator g(4);
  Run(g, dump, 2);
  Lines names;
  const Lines expected = RenderedRecords(g, names);
  const Lines kReport = {"MirrorDocHeader", "MirrorReading", "MirrorMemoryLow", "MirrorSeparatedTextC",
                         "MirrorDocFooter"};
  Lines kAll;
  for (int i = 0; i < 3; ++i) kAll.insert(kAll.end(), kReport.begin(), kReport.end());
  kAll.insert(kAll.end(), {"MirrorPowerFail", "MirrorRecovery", "MirrorHardwareBlockC", "MirrorBlockedNoticeC"});
  EXPECT_EQ(names, kAll);

  // The file is those lines and nothing else.
  const Lines file = FileLines(disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, Out::kOutMirror))));
  ASSERT_EQ(file.size(), expected.size());
  for (size_t i = 0; i < file.size(); ++i) EXPECT_EQ(file[i], expected[i]) << "line " << i;

  // The second report's head, worked out from the layout C rules: the registration lines (no IM:
  // CNPJ and IE right-aligned in 20 columns) and the titles centred on 57 columns with
  // left = 28 - ceil(n / 2), the rule, then date and time with the COO at the right edge.
  const std::string sCoo = std::string(25, ' ') + "COO:000000020";
  const std::string sReading = std::string(23, ' ') + "LEITURA X" + std::string(25, ' ');
  const Lines kHead = {std::string(15, ' ') + "CNPJ:  11.222.333/0001-81" + std::string(17, ' '),
                       std::string(15, ' ') + "IE  :           123456789" + std::string(17, ' '),
                       std::string(57, '-'),
                       "19/07/2024 01:01:40" + sCoo,
                       sReading,
                       std::string(17, ' ') + "ENTRADA DE INTERVEN\xC7\xC3O" + std::string(18, ' ')};
  EXPECT_NE(std::search(file.begin(), file.end(), kHead.begin(), kHead.end()), file.end());
  // The untitled first report has a blank line in place of its title.
  const Lines kUntitled = {"19/07/2024 01:00:00" + sCoo, sReading, std::string(57, ' ')};
  EXPECT_NE(std::search(file.begin(), file.end(), kUntitled.begin(), kUntitled.end()), file.end());
  // The blocking notice closes the file: its title centred with dashes, its code in hexadecimal.
  const Lines kBlocked = {std::string(24, '-') + "ATEN\xC7\xC3O" + std::string(26, '-'),
                          "IMPRESSORA EM MODO BLOQUEIO DEFINITIVO(MDB)", "C\xF3" "digo do Bloqueio(hex): 07",
                          std::string(57, '-')};
  EXPECT_EQ(Lines(file.end() - 4, file.end()), kBlocked);
}

}  // namespace
}  // namespace norvane::test::mfd4
