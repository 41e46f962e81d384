// The fiscal-memory reading through a real file generator with the mirror selected: a small dump
// of each generation split and mirror-run over ranges by date and by CRZ, simplified or not, and
// the reading in the mirror file line for line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/day_numbers.h"
#include "mf_mirror_fixture.h"
#include "mirror/mirror_lmf.h"
#include "mirror/mirror_writer.h"
#include "support/mf_mirror_ledger.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Lines = std::vector<std::string>;

// Turns a civil date into a count of days from 1 January 2000, which is day 0. 1 March 2024 gives
// 8766 + 31 + 29 = 8826. The test uses the same numbers for record dates and for the limits of a
// date range, so both sides have to keep this epoch.
uint32_t Day(int iYear, int iMonth, int iDay) {
  // The subtraction happens before the cast, so a date before 2000 would wrap to a very large
  // unsigned number; the dates used here are all in 2024.
  return static_cast<uint32_t>(llDaysFromCivil(iYear, iMonth, iDay) - llDaysFromCivil(2000, 1, 1));
}

// One user with a detail tape, two restarts, three reductions over March and April 2024 (CRZ 1
// to 3) with an ICMS and an ISSQN rate, a version, a currency, a detail-tape memory; generation 4
// also its counters, an intervention and a replacement attempt.
CMfScenario SmallDump(BGen eGen) {
  // Generation 4 differs from the others in two places below: the extra fields of the restart, and
  // the counters with the replacement attempt. All other records go in alike, so differences
  // between the expected texts of the other two generations come from the reading and not from the
  // data.
  const bool b4 = eGen == BGen::Gen4;
  CMfScenario s(eGen);
  // Neither the serial nor the model appears in the expected lines, so changing them does not call
  // for new golden text.
  stMfIdentification id;
  id.sSerial = "KO0123456789";
  id.sModel = "FS-2100";
  // The last argument is the time of day in seconds. Each time is distinct enough to be recognised
  // in the output: 3600 prints as 01:00:00 with the version, 3700 as 01:01:40 with the currency
  // and 7200 as 02:00:00 with the user's data.
  s.Add(id, Day(2024, 3, 1), 3600);
  s.Add(stMfVersion{0, 1, 2, 3}, Day(2024, 3, 1), 3600);
  s.Add(stMfCurrency{0, "R$"}, Day(2024, 3, 1), 3700);
  // Layouts A and B print this name on the MFD line of the general data; the layout C text has no
  // such line.
  s.Add(stMfTapeIdentification{"MFD0001", 0}, Day(2024, 3, 1), 3800);
  stMfUser u;
  u.sCnpj = "12345678000190";
  u.sIe = "111222333444";
  u.sIm = "5555";
  // Ten letters, one for each digit in order, which the reading lists as 0=A up to 9=J. A word of
  // another length or order changes the last line of every golden text.
  u.gtWord = "ABCDEFGHIJ";
  // Two settings packed in one byte, one per hexadecimal digit: the 3 is printed as QUANTIDADE and
  // the 2 as VALOR UNITÁRIO in layouts A and B. Generation 4 prints neither.
  u.ucDecimals = 0x32;
  s.Add(u, Day(2024, 3, 1), 7200);
  // Tape 1 covers COO 1 to 40, shown as 000001 and 000040 in layouts A and B and with nine digits
  // in layout C. The 7300 seconds print as 02:01:40.
  s.Add(stMfTapeInUse{1, 0, 1, 40, "12345678000190"}, Day(2024, 3, 2), 7300);
  // The final 1 is the CRO, printed as 001 in the restart section. The middle fields stay zero for
  // the older generations, whose restart line shows only the CRO, date and time.
  stMfRestart restart{false, 0, 0, 1};
  if (b4) {
    // COO 41 follows directly on the tape that ended at 40. Together with CRZ 1 and type F it
    // fills the additional columns of layout C: 001, F, 02/03/2024, 02:13:20, 000000001,
    // 000000041.
    restart.uCoo = 41;
    restart.uCrz = 1;
    restart.cType = 'F';
  }
  s.Add(restart, Day(2024, 3, 2), 8000);
  // The dates straddle a month end on purpose of the totals: CRZ 1 and 2 fall in March and CRZ 3
  // in April. A range starting on 31 March therefore cuts March in two, while CRZ 1 to 2 holds the
  // whole of March and nothing of April.
  const uint32_t days[] = {Day(2024, 3, 30), Day(2024, 3, 31), Day(2024, 4, 1)};
  // CRZ runs from 1, so the date is taken at uCrz - 1. Raising the limit needs another entry in
  // the days array, or the index runs past its end.
  for (uint32_t uCrz = 1; uCrz <= 3; ++uCrz) {
    stMfReduction r;
    r.uCrz = uCrz;
    // COO 10, 20 and 30 for the three reductions, so a line printed with the wrong reduction's COO
    // shows up at once.
    r.uCoo = 10 * uCrz;
    r.iCooWidth = 2;
    r.uCro = 1;
    // Amounts are in hundredths: CRZ 1 to 3 gross 100,00, 200,00 and 300,00. Their sum, 600,00, is
    // the GT printed with the user in layouts A and B whatever range is asked for.
    r.llGross = 10000 * uCrz;
    // The two shares always add up to the gross. For CRZ 2 they are 12000 and 8000 out of 20000,
    // printed as T18,00%=120,00 and S5,00%=80,00. The flag selects ISSQN (S) when true and ICMS
    // (T) when false, and the rate is in hundredths of a percent.
    r.rates = {MirrorRate(eGen, false, 1800, 6000 * uCrz), MirrorRate(eGen, true, 500, 4000 * uCrz)};
    // All three share 80000 seconds, which is 22:13:20, so only the date and the numbers tell the
    // reductions apart.
    s.Add(r, days[uCrz - 1], 80000);
  }
  if (b4) {
    // These values are written by hand and have to agree with the records above: uCrz with the
    // three reductions, uCfd with the one tape in use, uCro with the restart. The layout C header
    // prints them, for example uGnf as 000000007 and uCancelled as 0002.
    stMfCounters c;
    c.uGnf = 7;
    c.uCro = 1;
    c.uCrz = 3;
    c.uCfd = 1;
    c.uCancelled = 2;
    c.uAttempts = 1;
    // The one attempt added here matches uAttempts. Its 600 seconds appear as 00:10:00 on
    // 01/04/2024 in the substitution section. The two calls are chained, so the counters are added
    // before the attempt.
    s.Add(c, Day(2024, 4, 2)).Add(stMfReplaceAttempt{0, 1}, Day(2024, 4, 1), 600);
  }
  // Marker is called after the last Add, for every generation, and the finished scenario is handed
  // back by value.
  return s.Marker();
}

// Holds the path shared by both tests: split a scenario, run the mirror over a range and return
// the output as lines. The file system, the splitting and the reader come from the base fixture.
class MfMirrorRunTest : public MfMirrorFixture {
 protected:
  // Creates the two folders that Reading names as output and temporary paths, before any generator
  // is opened. The second test also writes its expected file into the output folder.
  MfMirrorRunTest() {
    m_fs.MakeFolders(m_fs.Root() + "/out");
    m_fs.MakeFolders(m_fs.Root() + "/tmp");
  }

  // The mirror file of the reading of the split dump over the range.
  Lines Reading(const CMfScenario& s, int32_t lStart, int32_t lEnd, int32_t lKind, int32_t lSimplified) {
    // Splitting comes first, since the mirror run further down works on the folder that holds the
    // split dump.
    Split(s);
    // The code given to the generator follows the scenario's own generation, so the two cannot
    // disagree: Gen3 gives 3, Gen4 gives 4 and anything else, here Default, gives 2.
    const int32_t iCode = s.Generation() == BGen::Gen3 ? 3 : s.Generation() == BGen::Gen4 ? 4 : 2;
    CFiscalFileGenerator g(iCode);
    // The range and the mask are set before the outputs are opened. With kind 0 the limits are day
    // numbers as made by Day, with kind 1 they are CRZ numbers, so 1 and 2 mean something quite
    // different in each.
    g.iSetRange(lStart, lEnd, lKind);
    g.iSetMirrorMask(0xFF);
    // The checks here are EXPECT and not ASSERT because a fatal googletest assertion can only be
    // used in a function returning void. After a failure the steps still run on, and later
    // failures may only be consequences of the first.
    EXPECT_EQ(g.iOpenOutputs("\\out\\run", "\\tmp\\"), 0);
    EXPECT_EQ(Reader().iRunMirror(&g, "\\mf\\", lSimplified), 0);
    // Closing uses the same base path as opening, and the file is read only after that, when the
    // run is complete.
    EXPECT_EQ(g.iCloseOutputs("\\out\\run", "", ""), 0);
    // The mirror's name is the base path with _ESP.txt added, and the backslash path \out\run is
    // found under the test root as /out/run. Changing the base name above requires the same change
    // here.
    return FileLines("/out/run_ESP.txt");
  }

  // Cuts a file under the test root into lines without their terminators. An empty file gives no
  // lines, and two terminators in succession give an empty string, which is what the "" entries in
  // the golden texts stand for.
  Lines FileLines(const std::string& sPath) {
    const std::string sText = m_fs.Read(m_fs.Root() + sPath);
    Lines lines;
    size_t nAt = 0;
    while (nAt < sText.size()) {
      // Only the full CR LF pair ends a line. A lone CR or LF stays inside the text and then makes
      // the comparison with the expected line fail.
      const size_t nEnd = sText.find("\r\n", nAt);
      EXPECT_NE(nEnd, std::string::npos) << "a line without CR LF";
      // Text after the last CR LF has already been recorded as a failure and is not added as a
      // line. The break is needed because going on from npos would compute a wrong length and
      // position.
      if (nEnd == std::string::npos) break;
      lines.push_back(sText.substr(nAt, nEnd - nAt));
      // Steps over both terminator bytes. For "ab\r\ncd\r\n" the first end is at 2, the next line
      // starts at 4, and the loop stops at 8, the size of the text.
      nAt = nEnd + 2;
    }
    return lines;
  }
};

// Layout A, 31/03/2024 to 30/04/2024: CRZ 3 and 2 are in range; the April total goes with CRZ 3,
// the March total with CRZ 1 (30/03), outside the range, so it is dropped.
const Lines kDefaultByDate = {
    "                 LEITURA MEM\xD3RIA FISCAL                 ",
    "             DATA: 31/03/2024 a 30/04/2024              ",
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000000",
    "Contador de Redu\xE7\xF5" "es Z:                           000003",
    "Contador de Reinicio de Opera\xE7\xE3o:                 000001",
    "Contador de Fita-detalhe:                         000001",
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    ",
    "CRO     DATA       HORA        CRO     DATA       HORA",
    "001  02/03/2024  02:13:20 ",
    "                 IMPRESS\xC3O FITA-DETALHE                 ",
    "CFD      DATA       HORA     COOi    COOf",
    "CNPJ",
    "000001 02/03/2024 02:01:40  000001  000040",
    "12345678000190",
    "                        USU\xC1RIOS                        ",
    "Usu\xE1rio:001 CRO:001                  02/03/2024 02:13:20",
    "CNPJ:                                     12345678000190",
    "IE  :                                       111222333444",
    "IM  :                                               5555",
    "GT  :                                             600,00",
    "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    ",
    "                      Usu\xE1rio:001                       ",
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                ",
    "--------------------------------------------------------",
    "0003 001 000030 01/04/2024 22:13:20               300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "Total do m\xEAs ABRIL de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "0002 001 000020 31/03/2024 22:13:20               200,00",
    "T18,00%=120,00 S5,00%=80,00 ",
    "",
    "Total do per\xEDodo:",
    "Venda Bruta(R$)                                   500,00",
    "T18,00%=300,00 S5,00%=200,00 ",
    "N\xFAmero de Redu\xE7\xF5" "es Restantes:                       2997",
    "                      DADOS GERAIS                      ",
    "SOFTWARE B\xC1SICO",
    "01.02.03 01/03/2024 01:00:00",
    "MOEDA: R$ 01/03/2024 01:01:40",
    "QUANTIDADE: 3 01/03/2024 02:00:00",
    "VALOR UNIT\xC1RIO: 2 01/03/2024 02:00:00",
    "MFD:                                MFD0001 ",
    "CODIFICA\xC7\xC3O GT:",
    "a partir de 01/03/2024 02:00:00",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
};

// Layout A, CRZ 1 to 2, simplified: no reduction line; the April total goes with CRZ 3 (dropped),
// the March total with CRZ 1 ("MAR\xC7O" in Windows-1252).
const Lines kDefaultByCrzSimplified = {
    "                 LEITURA MEM\xD3RIA FISCAL                 ",
    "                      SIMPLIFICADA                      ",
    "                  REDU\xC7\xC3O: 0001 a 0002                  ",
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000000",
    "Contador de Redu\xE7\xF5" "es Z:                           000003",
    "Contador de Reinicio de Opera\xE7\xE3o:                 000001",
    "Contador de Fita-detalhe:                         000001",
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    ",
    "CRO     DATA       HORA        CRO     DATA       HORA",
    "001  02/03/2024  02:13:20 ",
    "                 IMPRESS\xC3O FITA-DETALHE                 ",
    "CFD      DATA       HORA     COOi    COOf",
    "CNPJ",
    "000001 02/03/2024 02:01:40  000001  000040",
    "12345678000190",
    "                        USU\xC1RIOS                        ",
    "Usu\xE1rio:001 CRO:001                  02/03/2024 02:13:20",
    "CNPJ:                                     12345678000190",
    "IE  :                                       111222333444",
    "IM  :                                               5555",
    "GT  :                                             600,00",
    "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    ",
    "                      Usu\xE1rio:001                       ",
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                ",
    "--------------------------------------------------------",
    "Total do m\xEAs MAR\xC7O de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "Total do per\xEDodo:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "N\xFAmero de Redu\xE7\xF5" "es Restantes:                       2997",
    "                      DADOS GERAIS                      ",
    "SOFTWARE B\xC1SICO",
    "01.02.03 01/03/2024 01:00:00",
    "MOEDA: R$ 01/03/2024 01:01:40",
    "QUANTIDADE: 3 01/03/2024 02:00:00",
    "VALOR UNIT\xC1RIO: 2 01/03/2024 02:00:00",
    "MFD:                                MFD0001 ",
    "CODIFICA\xC7\xC3O GT:",
    "a partir de 01/03/2024 02:00:00",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
};

// Layout B: the marks after the version's time and the reductions left of generation 3.
const Lines kGen3ByDate = {
    "                 LEITURA MEM\xD3RIA FISCAL                 ",
    "             DATA: 31/03/2024 a 30/04/2024              ",
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000000",
    "Contador de Redu\xE7\xF5" "es Z:                           000003",
    "Contador de Reinicio de Opera\xE7\xE3o:                 000001",
    "Contador de Fita-detalhe:                         000001",
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    ",
    "CRO     DATA       HORA        CRO     DATA       HORA",
    "001  02/03/2024  02:13:20 ",
    "                 IMPRESS\xC3O FITA-DETALHE                 ",
    "CFD      DATA       HORA     COOi    COOf",
    "CNPJ",
    "000001 02/03/2024 02:01:40  000001  000040",
    "12345678000190",
    "                        USU\xC1RIOS                        ",
    "Usu\xE1rio:001 CRO:001                  02/03/2024 02:13:20",
    "CNPJ:                                     12345678000190",
    "IE  :                                       111222333444",
    "IM  :                                               5555",
    "GT  :                                             600,00",
    "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    ",
    "                      Usu\xE1rio:001                       ",
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                ",
    "--------------------------------------------------------",
    "0003 001 000030 01/04/2024 22:13:20               300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "Total do m\xEAs ABRIL de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "0002 001 000020 31/03/2024 22:13:20               200,00",
    "T18,00%=120,00 S5,00%=80,00 ",
    "",
    "Total do per\xEDodo:",
    "Venda Bruta(R$)                                   500,00",
    "T18,00%=300,00 S5,00%=200,00 ",
    "N\xFAmero de Redu\xE7\xF5" "es Restantes:                       3497",
    "                      DADOS GERAIS                      ",
    "SOFTWARE B\xC1SICO",
    "01.02.03 01/03/2024 01:00:00 ",
    "MOEDA: R$ 01/03/2024 01:01:40",
    "QUANTIDADE: 3 01/03/2024 02:00:00",
    "VALOR UNIT\xC1RIO: 2 01/03/2024 02:00:00",
    "MFD:                                MFD0001 ",
    "CODIFICA\xC7\xC3O GT:",
    "a partir de 01/03/2024 02:00:00",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
};

// Layout B, simplified: "MAR\xC3\x87O" in UTF-8.
const Lines kGen3ByCrzSimplified = {
    "                 LEITURA MEM\xD3RIA FISCAL                 ",
    "                      SIMPLIFICADA                      ",
    "                  REDU\xC7\xC3O: 0001 a 0002                  ",
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000000",
    "Contador de Redu\xE7\xF5" "es Z:                           000003",
    "Contador de Reinicio de Opera\xE7\xE3o:                 000001",
    "Contador de Fita-detalhe:                         000001",
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    ",
    "CRO     DATA       HORA        CRO     DATA       HORA",
    "001  02/03/2024  02:13:20 ",
    "                 IMPRESS\xC3O FITA-DETALHE                 ",
    "CFD      DATA       HORA     COOi    COOf",
    "CNPJ",
    "000001 02/03/2024 02:01:40  000001  000040",
    "12345678000190",
    "                        USU\xC1RIOS                        ",
    "Usu\xE1rio:001 CRO:001                  02/03/2024 02:13:20",
    "CNPJ:                                     12345678000190",
    "IE  :                                       111222333444",
    "IM  :                                               5555",
    "GT  :                                             600,00",
    "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    ",
    "                      Usu\xE1rio:001                       ",
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                ",
    "--------------------------------------------------------",
    "Total do m\xEAs MAR\xC3\x87O de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "Total do per\xEDodo:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "N\xFAmero de Redu\xE7\xF5" "es Restantes:                       3497",
    "                      DADOS GERAIS                      ",
    "SOFTWARE B\xC1SICO",
    "01.02.03 01/03/2024 01:00:00 ",
    "MOEDA: R$ 01/03/2024 01:01:40",
    "QUANTIDADE: 3 01/03/2024 02:00:00",
    "VALOR UNIT\xC1RIO: 2 01/03/2024 02:00:00",
    "MFD:                                MFD0001 ",
    "CODIFICA\xC7\xC3O GT:",
    "a partir de 01/03/2024 02:00:00",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
};

// Layout C: the counters of area 56, the interventions, no users; a date range takes every
// reduction in generation 4 (the generator's rule).
const Lines kGen4ByDate = {
    "                 LEITURA MEM\xD3RIA FISCAL                  ",
    "             DATA: 31/03/2024 a 30/04/2024               ",
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          000000007",
    "Contador de Redu\xE7\xF5" "es Z:                              0003",
    "Contador de Reinicio de Opera\xE7\xE3o:                     001",
    "Contador de Fita-detalhe:                          000001",
    "Contador Geral de CF Cancelado:                      0002",
    "Tentativas Mal Suced. de Sub. SB:                    0001",
    "----------------------INTERVEN\xC7\xD5" "ES-----------------------",
    "CRO  TIPO     DATA        HOR          CRZ        COO",
    "001   F    02/03/2024   02:13:20    000000001   000000041",
    "-----------------IMPRESS\xC3O FITA-DETALHE------------------",
    "CFD      DATA       HORA     COOi    COOf",
    "000001 02/03/2024 02:01:40  000000001  000000040",
    "-------------------REDU\xC7\xD5" "ES Z DI\xC1RIAS--------------------",
    "CRZ      TR        CRO      COO        DATA      HORA",
    "CFC                               VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ONE = opera\xE7\xE3o n\xE3o-fiscal de entrada",
    "ONS = opera\xE7\xE3o n\xE3o-fiscal de sa\xED" "da",
    "---------------------------------------------------------",
    "0003     0         001   000000030  01/04/2024 22:13:20 ",
    "0000                                              300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "Total do m\xEAs ABRIL de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "0002     0         001   000000020  31/03/2024 22:13:20 ",
    "0000                                              200,00",
    "T18,00%=120,00 S5,00%=80,00 ",
    "",
    "0001     0         001   000000010  30/03/2024 22:13:20 ",
    "0000                                              100,00",
    "T18,00%=60,00 S5,00%=40,00 ",
    "",
    "Total do m\xEAs MAR\xC3\x87O de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "TOTAL DO PER\xCDODO DA LEITURA:",
    "Venda Bruta(R$)                                   600,00",
    "T18,00%=360,00 S5,00%=240,00 ",
    "----------------------DADOS GERAIS-----------------------",
    "Qtde Redu\xE7\xF5" "es Restantes:                             3647",
    "MOEDA: R$              01/03/2024               01:01:40 ",
    "--------------------SOFTWARE B\xC1SICO----------------------",
    "01.02.03               01/03/2024               01:00:00 ",
    "------------TENTATIVAS DE SUBSTITUI\xC7\xC3O DO SB-------------",
    "01/04/2024             00:10:00                  CRO:001",
    "---------------------CODIFICA\xC7\xC3O GT----------------------",
    "a partir de            01/03/2024               02:00:00 ",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
};

// Layout C, CRZ 1 to 2, simplified.
const Lines kGen4ByCrzSimplified = {
    "                 LEITURA MEM\xD3RIA FISCAL                  ",
    "                      SIMPLIFICADA                       ",
    "                  REDU\xC7\xC3O: 0001 a 0002                   ",
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          000000007",
    "Contador de Redu\xE7\xF5" "es Z:                              0003",
    "Contador de Reinicio de Opera\xE7\xE3o:                     001",
    "Contador de Fita-detalhe:                          000001",
    "Contador Geral de CF Cancelado:                      0002",
    "Tentativas Mal Suced. de Sub. SB:                    0001",
    "----------------------INTERVEN\xC7\xD5" "ES-----------------------",
    "CRO  TIPO     DATA        HOR          CRZ        COO",
    "001   F    02/03/2024   02:13:20    000000001   000000041",
    "-----------------IMPRESS\xC3O FITA-DETALHE------------------",
    "CFD      DATA       HORA     COOi    COOf",
    "000001 02/03/2024 02:01:40  000000001  000000040",
    "-------------------REDU\xC7\xD5" "ES Z DI\xC1RIAS--------------------",
    "CRZ      TR        CRO      COO        DATA      HORA",
    "CFC                               VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ONE = opera\xE7\xE3o n\xE3o-fiscal de entrada",
    "ONS = opera\xE7\xE3o n\xE3o-fiscal de sa\xED" "da",
    "---------------------------------------------------------",
    "Total do m\xEAs MAR\xC3\x87O de 2024:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "",
    "TOTAL DO PER\xCDODO DA LEITURA:",
    "Venda Bruta(R$)                                   300,00",
    "T18,00%=180,00 S5,00%=120,00 ",
    "----------------------DADOS GERAIS-----------------------",
    "Qtde Redu\xE7\xF5" "es Restantes:                             3647",
    "MOEDA: R$              01/03/2024               01:01:40 ",
    "--------------------SOFTWARE B\xC1SICO----------------------",
    "01.02.03               01/03/2024               01:00:00 ",
    "------------TENTATIVAS DE SUBSTITUI\xC7\xC3O DO SB-------------",
    "01/04/2024             00:10:00                  CRO:001",
    "---------------------CODIFICA\xC7\xC3O GT----------------------",
    "a partir de            01/03/2024               02:00:00 ",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
};

// Compares each generation with fixed text, once by date in full and once by CRZ simplified. The
// totals show the selection: by date, layouts A and B add CRZ 3 and 2 to 500,00, while layout C
// adds all three to 600,00; CRZ 1 to 2 gives 300,00 everywhere.
TEST_F(MfMirrorRunTest, SmallDumpOfEachGeneration) {
  // Day numbers 8856 and 8886. The start falls on the date of CRZ 2, so the test also shows that
  // the first day of the range is included.
  const int32_t lMar31 = static_cast<int32_t>(Day(2024, 3, 31)), lApr30 = static_cast<int32_t>(Day(2024, 4, 30));
  const struct {
    BGen eGen;
    int32_t lStart, lEnd, lKind, lSimplified;
    // A reference to one of the vectors above, which live as long as the program, so the table
    // copies no text. A new case needs its range, its kind and its golden text to belong together.
    const Lines& golden;
  } cases[] = {
      {BGen::Default, lMar31, lApr30, 0, 0, kDefaultByDate}, {BGen::Default, 1, 2, 1, 1, kDefaultByCrzSimplified},
      {BGen::Gen3, lMar31, lApr30, 0, 0, kGen3ByDate},       {BGen::Gen3, 1, 2, 1, 1, kGen3ByCrzSimplified},
      {BGen::Gen4, lMar31, lApr30, 0, 0, kGen4ByDate},       {BGen::Gen4, 1, 2, 1, 1, kGen4ByCrzSimplified},
  };
  for (const auto& c : cases) {
    // Names the generation and the sort of range in each failure message, since the cases share
    // the same assertions. The wording depends on the kind alone and assumes that kind 1 goes with
    // the simplified form, as it does in the table.
    SCOPED_TRACE(std::string(GenName(c.eGen)) + (c.lKind == 0 ? ", by date" : ", by CRZ, simplified"));
    const Lines lines = Reading(SmallDump(c.eGen), c.lStart, c.lEnd, c.lKind, c.lSimplified);
    // Has to be fatal, because the loop below indexes the golden text by the position in the
    // output. A different count ends the whole test, including the cases still to come.
    ASSERT_EQ(lines.size(), c.golden.size());
    // Not fatal, so one run reports every differing line of these short texts. The reported number
    // counts from 1, as an editor does.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.golden[i]) << "line " << i + 1;
    // After the run the folder holds no record file.
    EXPECT_EQ(m_fs.Files(Folder()), std::vector<std::string>{"dump.bin"});
  }
}

// The maximal dump over every date: the mirror file equals what the landed renderers make of the
// records worked out from the builder's ledger, line for line.
TEST_F(MfMirrorRunTest, MaximalDumpEqualsTheRenderersOfTheLedger) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    const CMfScenario s = MfMaximalScenario(eGen);
    // From day 0 to 32767, which by Day's count is 17 September 2089, by date and not simplified.
    // The same limits go to the header renderers below, as they are printed at the top of the
    // reading.
    const Lines lines = Reading(s, 0, 0x7FFF, 0, 0);

    // The expected values are worked out from the scenario and not from the split files, so a
    // mistake in splitting or reading cannot appear on both sides. The renderers below receive
    // pointers into this object, which lives until the end of the loop pass.
    const auto e = std::make_unique<stLedgerSections>(LedgerSections(s));
    CMirrorWriter mirror;
    // Goes next to the file from Reading under another base name. Every generation uses this same
    // name, so the comparison relies on the file starting empty each time; lines kept from an
    // earlier pass would change the count.
    ASSERT_EQ(mirror.iCreateMirrorFile("\\out\\expected_ESP.txt"), 0);
    // The calls in each branch are made in the order of the sections in the reading, because every
    // renderer writes to the same mirror. Generation 4 has its own set of renderers and record
    // types and no users section; moving a call moves the text and breaks the comparison.
    if (eGen == BGen::Gen4) {
      RenderLmfHeaderC(mirror, 0, 0x7FFF, e->lGnf, e->lCrz, e->lCro, e->lCfd, e->lCancelled, e->lAttempts, 0, 0);
      RenderLmfRestartsC(mirror, &e->interventions);
      RenderLmfDetailTapesC(mirror, &e->tapes);
      // A set of callbacks through which LedgerReductions hands over headers, reductions, month
      // totals and period totals. The order in which it calls them is the order of the lines, so
      // no sorting or totalling is done here.
      stLedgerReductionCalls<stLmfReductionC, stLmfMonthTotalC, stLmfPeriodTotalC> calls;
      calls.header = [&](int32_t iUser, int32_t iContinued) { RenderLmfReductionsHeaderC(mirror, iUser, iContinued); };
      // The two leading integers are not needed by the renderer and are left unnamed.
      calls.line = [&](int32_t, int32_t, const stLmfReductionC& r) { RenderLmfReductionC(mirror, &r); };
      calls.month = [&](int32_t, int32_t, stLmfMonthTotalC& t) { RenderLmfMonthTotalC(mirror, &t); };
      calls.period = [&](stLmfPeriodTotalC& t) { RenderLmfPeriodTotalC(mirror, &t); };
      // The callbacks hold references to the local mirror, so they have to be used within this
      // block. Everything they print has to be written before the general data that follows.
      LedgerReductions(s, calls);
      RenderLmfGeneralDataC(mirror, &e->general);
    } else {
      // Picks between two families of renderers for the layouts that share record types: B for
      // generation 3, A for whatever else reaches this branch. The header and the reductions
      // header have a single version used by both.
      const bool bB = eGen == BGen::Gen3;
      // The fourth argument is a plain 0 where the generation 4 call passes lGnf. These layouts
      // print the non-fiscal counter as 000000, as the golden texts also show.
      RenderLmfHeader(mirror, 0, 0x7FFF, 0, e->lCrz, e->lCro, e->lCfd, 0, 0);
      (bB ? RenderLmfRestartsB : RenderLmfRestartsA)(mirror, &e->restarts);
      (bB ? RenderLmfDetailTapesB : RenderLmfDetailTapesA)(mirror, &e->tapes);
      (bB ? RenderLmfUsersB : RenderLmfUsersA)(mirror, &e->users);
      stLedgerReductionCalls<stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal> calls;
      calls.header = [&](int32_t iUser, int32_t iContinued) { RenderLmfReductionsHeader(mirror, iUser, iContinued); };
      // Captures bB by reference along with the mirror, so the choice of layout made above holds
      // for every reduction line.
      calls.line = [&](int32_t, int32_t, const stLmfReduction& r) {
        (bB ? RenderLmfReductionB : RenderLmfReductionA)(mirror, &r);
      };
      calls.month = [&](int32_t, int32_t, stLmfMonthTotal& t) {
        (bB ? RenderLmfMonthTotalB : RenderLmfMonthTotalA)(mirror, &t);
      };
      calls.period = [&](stLmfPeriodTotal& t) { (bB ? RenderLmfPeriodTotalB : RenderLmfPeriodTotalA)(mirror, &t); };
      LedgerReductions(s, calls);
      (bB ? RenderLmfGeneralDataB : RenderLmfGeneralDataA)(mirror, &e->general);
    }
    // The expected file is read back through the file system, so what the mirror has written must
    // be flushed first. The check is fatal, as a failed flush would leave nothing useful to
    // compare.
    ASSERT_TRUE(mirror.FlushMirror(true));
    const Lines expected = FileLines("/out/expected_ESP.txt");
    // Keeps the test from passing on two empty or very short files: equal counts alone would be
    // satisfied if both sides had produced next to nothing.
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_EQ(lines.size(), expected.size());
    // Fatal here, unlike in the small test. With more than a thousand lines, one missing or extra
    // piece could shift everything after it, so only the first difference is reported, and the
    // remaining generations are not run.
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace norvane::test
