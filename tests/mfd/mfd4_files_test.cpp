// A generation 4 dump of identification, configuration and intervention reports through the
// detail-tape run into a real file generator: the mirror renders the reports in layout C, and
// the Ato COTEPE (type 2) and PAF-ECF files' E01, E02, E16, R01 and R06 pass the independent
// checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd4_fixture.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane::test::mfd4 {
namespace {

using regcheck::eKind;
using regcheck::stCheckResult;
using Out = CFiscalFileGenerator;

const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";
constexpr int kDay = 8966;  // 2024-07-19

// Entry reports right after the user identification (untitled) and again, then the exit.
Bytes Dump(char cType) {
  const Bytes block = Counters({.iCoo = 20, .iCrz = 5, .iCro = 1, .iGnf = 3}) + Le16(1861) + Le16(0) + Le(123456, 8) +
                      Owner("EMPRESA MODELO LTDA", "002", "0001") + Le16(1951) + Text("OBRIGADO") +
                      Le16(1949) + Le16(kDay) + Le(0, 4);
  stClosing closing;
  closing.iEndDay = kDay;
  return Header(cType) +
         EcfIdentification("01.00.02", 'X', "BE0123456789012345", "MODELO 4", "MARCA", "ECF-IF", 1, 2, 3, 8036, 3661) +
         UserIdentification(8037, 7322, "11.222.333/0001-81", "123456789", "", "ABCDEFGHIJ") +
         Intervention(10, block, 0, kDay, 3600, closing) + Intervention(10, block, 0, kDay, 3700, closing) +
         Intervention(11, block, 0, kDay, 7200, closing) + "KO";
}

class Mfd4FilesTest : public ::testing::Test {
 protected:
  Mfd4FilesTest() { disk.fs.MakeFolders(disk.fs.Host("\\mfd")); }

  void Run(const Bytes& dump, int32_t iCotepeType) {
    Out g(4);
    g.iSetRange(0, 999999, 0);
    g.iSetCotepeType(iCotepeType);
    g.iSetPafEnabled(1);
    g.iSetMirrorMask(0xFF);
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    disk.fs.Write(disk.fs.Host("\\mfd\\dump.bin"), dump);
    stMfdRunStatus status;
    EXPECT_EQ(CMfdReader4::iRun(&g, "\\mfd\\dump.bin", 1, &status), 0);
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

}  // namespace
}  // namespace norvane::test::mfd4
