// One whole fiscal-memory reading per layout, as the mirror file holds it: the header, three
// restarts or interventions, two detail-tape prints, two users, one user's reductions over two
// months with their month totals, the period total and the general data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "mirror/mirror_lmf.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Put;

// Day numbers from 2000-01-01 and seconds of the day.
constexpr int32_t k20Nov2023 = 8724;
constexpr int32_t k15Jan2024 = 8780;
constexpr int32_t k20Jan2024 = 8785;
constexpr int32_t k01Feb2024 = 8797;
constexpr int32_t k05Feb2024 = 8801;
constexpr int32_t k10Feb2024 = 8806;
constexpr int32_t k28Feb2024 = 8824;
// 2024 is a leap year, so February counts 29 days: 8766 for 1 January, plus 31, 29 and 3, gives
// 8829.
constexpr int32_t k04Mar2024 = 8829;
constexpr int32_t k05Mar2024 = 8830;
constexpr int32_t k31Mar2024 = 8856;
constexpr int32_t k080000 = 28800;
constexpr int32_t k091500 = 33300;
constexpr int32_t k100000 = 36000;
constexpr int32_t k113000 = 41400;
constexpr int32_t k143015 = 52215;
constexpr int32_t k200000 = 72000;
constexpr int32_t k220000 = 79200;

// Everything one reading hands to the mirror, in both record families.
struct stReading {
  // Layouts A and B share this record; layout C takes the interventions below, which add the
  // document counter, reduction counter and type to the same restarts.
  stLmfRestarts restarts;
  stLmfRestartsC interventions;
  stLmfDetailTapes tapes;
  stLmfUser users[kLmfUsers];
  stLmfReduction march, february;
  // Layout C needs its own reductions because it keeps several codes at other slot numbers and
  // also prints a reduction type and a CFC number.
  stLmfReductionC marchC, februaryC;
  // March has one total for A and one for B because the month name is encoded differently.
  // February's name is plain ASCII, so a single record serves both layouts.
  stLmfMonthTotal marchTotal, marchTotalB, februaryTotal;
  stLmfMonthTotalC marchTotalC, februaryTotalC;
  stLmfPeriodTotal period;
  stLmfPeriodTotalC periodC;
  stLmfGeneralData general;
};

// Fills one totalizer slot and leaves the others alone, so a record must start zeroed for its
// unused slots to stay out of the print. The slot number matters as much as the code, since the
// reductions print their slots in ascending order.
template <typename T>
void PutSlot(T& record, int iIndex, const char* szCode, int64_t llAmount, int32_t iRate = 0) {
  Put(record.szTotalizerCode[iIndex], szCode);
  record.llAmount[iIndex] = llAmount;
  // The requires test is settled at compile time, so one helper serves record types with and
  // without a rate field. For a type without it, the rate argument is simply dropped.
  if constexpr (requires { record.iRate; }) record.iRate[iIndex] = iRate;
}

// Writes the same three restarts to both record families, so the layouts differ only in how they
// print them. Three is an odd number, which leaves the last row of the two-column A and B table
// half filled.
void FillRestarts(stReading& r) {
  const int32_t aiDay[] = {k20Nov2023, k15Jan2024, k10Feb2024};
  const int32_t aiSeconds[] = {k080000, k143015, k091500};
  // Covers the three forms of a mark: a blank, a 'V' and a zero byte. The zero byte must print as
  // a blank, so the row of CRO 003 ends in "09:15:00 ".
  const char acTimeMark[] = {' ', 'V', '\0'};
  // Layouts A and B print this mark directly after the number, as in "001#". Layout C has no place
  // for it and shows the type in that part of the row.
  const char acCroMark[] = {'#', ' ', '\0'};
  const int32_t aiCoo[] = {1, 1234, 5678};
  const int32_t aiCrz[] = {0, 12, 25};
  // The type is a character code held in an integer, and layout C prints it as the letter itself.
  const int32_t aiType[] = {'F', 'F', 'I'};
  for (int i = 0; i < 3; ++i) {
    r.restarts.iCro[i] = r.interventions.iCro[i] = i + 1;
    r.restarts.iDay[i] = r.interventions.iDay[i] = aiDay[i];
    r.restarts.iSeconds[i] = r.interventions.iSeconds[i] = aiSeconds[i];
    r.restarts.cTimeMark[i] = r.interventions.cTimeMark[i] = acTimeMark[i];
    r.restarts.cCroMark[i] = r.interventions.cCroMark[i] = acCroMark[i];
    r.interventions.iCoo[i] = aiCoo[i];
    r.interventions.iCrz[i] = aiCrz[i];
    r.interventions.iType[i] = aiType[i];
  }
}

// Fills two tape prints and two users that share the same pair of CNPJ numbers. Layouts A and B
// print the CNPJ under each tape row; layout C leaves it out there but still prints it for the
// users.
void FillTapesAndUsers(stReading& r) {
  const int32_t aiDay[] = {k05Feb2024, k05Mar2024};
  const int32_t aiSeconds[] = {k100000, k113000};
  const char acMark[] = {' ', 'V'};
  // The document numbers are padded differently by layout: 100 becomes 000100 in A and B and
  // 000000100 in C.
  const int32_t aiFirst[] = {100, 251};
  const int32_t aiLast[] = {250, 400};
  const char* aszCnpj[] = {"12.345.678/0001-90", "98.765.432/0001-10"};
  for (int i = 0; i < 2; ++i) {
    r.tapes.iCfd[i] = i + 1;
    r.tapes.iDay[i] = aiDay[i];
    r.tapes.iSeconds[i] = aiSeconds[i];
    r.tapes.cTimeMark[i] = acMark[i];
    r.tapes.iFirstCoo[i] = aiFirst[i];
    r.tapes.iLastCoo[i] = aiLast[i];
    Put(r.tapes.szCnpj[i], aszCnpj[i]);
  }

  const int32_t aiCro[] = {1, 3};
  const int32_t aiUserDay[] = {k20Nov2023, k10Feb2024};
  const int32_t aiUserSeconds[] = {k080000, k091500};
  const char* aszIe[] = {"111.222.333.444", "555.666.777.888"};
  // The first user has no IM, which checks that the label line is still printed, with blanks up to
  // the full width.
  const char* aszIm[] = {"", "99887"};
  // Amounts are whole cents: 1234567 prints as 12345,67 and 12345 as 123,45, with a decimal comma
  // and no thousands separator.
  const int64_t allGt[] = {1234567, 12345};
  for (int i = 0; i < 2; ++i) {
    stLmfUser& user = r.users[i];
    user.iCro = aiCro[i];
    user.iDay = aiUserDay[i];
    user.iSeconds = aiUserSeconds[i];
    user.cTimeMark = ' ';
    Put(user.szCnpj, aszCnpj[i]);
    Put(user.szIe, aszIe[i]);
    Put(user.szIm, aszIm[i]);
    user.llGt = allGt[i];
  }
}

// Sets the fields that both reduction types have in common. It is a template because those types
// are separate structs; the type and CFC number that only layout C uses are set by the caller.
template <typename T>
void FillReductionLine(T& reduction, int32_t iCrz, int32_t iCoo, int32_t iDay, int32_t iSeconds,
                       char cMark, int64_t llGrossSale) {
  reduction.iCrz = iCrz;
  // Both reductions belong to CRO 3, the last restart filled in above and the number passed to the
  // header.
  reduction.iCro = 3;
  reduction.iCoo = iCoo;
  reduction.iDay = iDay;
  reduction.iSeconds = iSeconds;
  reduction.cMark = cMark;
  reduction.llGrossSale = llGrossSale;
}

// March: the fixed codes, two ICMS rates and one ISSQN rate; February: two ICMS rates of equal
// amounts in ascending rate order. Totals hold the ISSQN rate at slot 27 in every layout.
void FillReductions(stReading& r) {
  // The gross sale agrees with the slots below: 100000 + 50000 + 2500 + 7000 = 159500. Discount,
  // cancellation and non-fiscal amounts are not part of it. The 'V' shows in layouts B and C,
  // while layout A leaves it out.
  FillReductionLine(r.march, 25, 400, k04Mar2024, k220000, 'V', 159500);
  FillReductionLine(r.marchC, 25, 400, k04Mar2024, k220000, 'V', 159500);
  r.marchC.sReductionType = 1;
  r.marchC.iCfc = 3;
  // February is the older reduction, with counter 24 against 25, and is rendered after March. Its
  // gross sale is the sum of its two rates, 30000 + 30000.
  FillReductionLine(r.february, 24, 300, k28Feb2024, k200000, ' ', 60000);
  FillReductionLine(r.februaryC, 24, 300, k28Feb2024, k200000, ' ', 60000);
  r.februaryC.sReductionType = 1;
  r.februaryC.iCfc = 2;

  // These slots print in ascending order. The five entries up to F1 take 8 + 8 + 16 + 15 + 9 = 56
  // characters, each with its trailing blank, so F1 just fits on the first line and the ISSQN rate
  // starts the next.
  PutSlot(r.march, 0, "DT", 150);
  PutSlot(r.march, 4, "CT", 200);
  PutSlot(r.march, 6, "T18,00%", 100000);
  PutSlot(r.march, 7, "T12,00%", 50000);
  PutSlot(r.march, 24, "F1", 2500);
  PutSlot(r.march, 27, "S5,00%", 7000);
  PutSlot(r.march, 49, "ON", 1000);
  PutSlot(r.marchC, 0, "DT", 150);
  PutSlot(r.marchC, 4, "CT", 200);
  PutSlot(r.marchC, 6, "T18,00%", 100000);
  PutSlot(r.marchC, 7, "T12,00%", 50000);
  // In this record F1 at slot 36 still comes before the ISSQN rate at slot 45, so the reduction
  // lines of layout C keep the order seen in A and B.
  PutSlot(r.marchC, 36, "F1", 2500);
  PutSlot(r.marchC, 45, "S5,00%", 7000);
  // Layout C splits the non-fiscal operations into ONE and ONS, where A and B have the single code
  // ON at slot 49.
  PutSlot(r.marchC, 84, "ONE", 1000);
  PutSlot(r.marchC, 85, "ONS", 500);
  // The lower rate sits in the lower slot, so the reduction prints T12 before T18. The month total
  // fed from the same order must print T18 first, and the equal amounts rule out the amount as the
  // reason for the change.
  PutSlot(r.february, 6, "T12,00%", 30000);
  PutSlot(r.february, 7, "T18,00%", 30000);
  PutSlot(r.februaryC, 6, "T12,00%", 30000);
  PutSlot(r.februaryC, 7, "T18,00%", 30000);

  // The readers of layouts B and C give the month name of March in UTF-8.
  auto month = [](auto& total, const char* szName, int64_t llGross) {
    total.iYear = 2024;
    Put(total.szMonthName, szName);
    total.llGrossSale = llGross;
  };
  // The name goes to the file byte for byte: A ends up with the single byte C7, B and C with the
  // pair C3 87, although the text around it is Latin-1 in each layout.
  month(r.marchTotal, "MAR\xC7O", 159500);
  month(r.marchTotalB, "MAR\xC3\x87O", 159500);
  month(r.marchTotalC, "MAR\xC3\x87O", 159500);
  month(r.februaryTotal, "FEVEREIRO", 60000);
  month(r.februaryTotalC, "FEVEREIRO", 60000);
  // A generic lambda, because the totals of A and B and those of C are different types. Only the
  // slots of F1 and of the non-fiscal code move between them, so only these are parameters.
  auto marchSlots = [](auto& total, int iF1, int iOn) {
    PutSlot(total, 0, "DT", 150);
    PutSlot(total, 4, "CT", 200);
    // The last argument is the rate in hundredths of a percent: 1800 stands for 18,00% and must
    // agree with the rate written in the code.
    PutSlot(total, 6, "T18,00%", 100000, 1800);
    PutSlot(total, 7, "T12,00%", 50000, 1200);
    PutSlot(total, iF1, "F1", 2500);
    PutSlot(total, 27, "S5,00%", 7000, 500);
    // The slot number also selects the code: 49 means the single ON of layouts A and B, and the
    // other value passed, 84, means ONE of layout C.
    PutSlot(total, iOn, iOn == 49 ? "ON" : "ONE", 1000);
  };
  marchSlots(r.marchTotal, 24, 49);
  marchSlots(r.marchTotalB, 24, 49);
  // With F1 at 36 and the ISSQN rate still at 27, the total of layout C prints S5,00% before F1,
  // the reverse of its own reduction. The line therefore breaks after T12,00%, since 47 characters
  // plus the 13 of S5,00% would pass the width.
  marchSlots(r.marchTotalC, 36, 84);
  PutSlot(r.marchTotalC, 85, "ONS", 500);
  // The slots repeat the reduction's order, T12 then T18, but each has its rate here, and the
  // golden text expects the total to list the higher rate first.
  PutSlot(r.februaryTotal, 6, "T12,00%", 30000, 1200);
  PutSlot(r.februaryTotal, 7, "T18,00%", 30000, 1800);
  PutSlot(r.februaryTotalC, 6, "T12,00%", 30000, 1200);
  PutSlot(r.februaryTotalC, 7, "T18,00%", 30000, 1800);

  auto periodSlots = [](auto& total, int iF1, int iOn) {
    // The period is the sum of the two months: 159500 + 60000 = 219500. This must be kept in step
    // by hand, because the renderers receive finished totals.
    total.llGrossSale = 219500;
    PutSlot(total, 0, "DT", 150);
    PutSlot(total, 4, "CT", 200);
    // March and February are added per rate: 100000 + 30000 for 18% and 50000 + 30000 for 12%. The
    // other codes occur in March only, so their amounts are unchanged.
    PutSlot(total, 6, "T18,00%", 130000, 1800);
    PutSlot(total, 7, "T12,00%", 80000, 1200);
    PutSlot(total, iF1, "F1", 2500);
    PutSlot(total, 27, "S5,00%", 7000, 500);
    PutSlot(total, iOn, iOn == 49 ? "ON" : "ONE", 1000);
  };
  periodSlots(r.period, 24, 49);
  periodSlots(r.periodC, 36, 84);
  PutSlot(r.periodC, 85, "ONS", 500);
}

// Fills the general data inside an existing reading, so it takes a reference instead of
// allocating. Slots it does not touch must already be zero, because the lists end at their first
// empty entry.
void FillGeneralData(stLmfGeneralData& data, int32_t iReductionsLeft) {
  data.iReductionsLeft = iReductionsLeft;
  Put(data.szSbVersion[0], "01.00.00");
  data.iSbDay[0] = k20Nov2023;
  data.iSbSeconds[0] = k080000;
  data.cSbMark[0] = ' ';
  Put(data.szSbVersion[1], "01.02.03");
  data.iSbDay[1] = k15Jan2024;
  data.iSbSeconds[1] = k143015;
  data.cSbMark[1] = 'V';
  Put(data.szCurrency[0], "R$");
  data.iCurrencyDay[0] = k20Nov2023;
  data.iCurrencySeconds[0] = k080000;
  data.cCurrencyMark[0] = 'V';
  data.iQtyDecimals[0] = 2;
  data.iQtyDay[0] = k20Nov2023;
  data.iQtySeconds[0] = k080000;
  data.iQtyDecimals[1] = 3;
  data.iQtyDay[1] = k10Feb2024;
  data.iQtySeconds[1] = k091500;
  data.iUnitDecimals[0] = 2;
  data.iUnitDay[0] = k20Nov2023;
  data.iUnitSeconds[0] = k080000;
  Put(data.szMfdSerial[0], "KV0123456789012345");
  data.cMfdLetter[0] = ' ';
  // The serials fill slots 0 and 1 without a gap, so layout B prints both, just as A does.
  Put(data.szMfdSerial[1], "KV9999999999999999");
  data.cMfdLetter[1] = 'B';
  std::memcpy(data.szGtWord[0], "ABCDEFGHIJ", 10);
  data.iGtWordDay[0] = k20Nov2023;
  data.iGtWordSeconds[0] = k080000;
  data.cGtWordMark[0] = ' ';
  std::memcpy(data.szGtWord[1], "QRSTUVWXYZ", 10);
  data.iGtWordDay[1] = k10Feb2024;
  data.iGtWordSeconds[1] = k091500;
  data.cGtWordMark[1] = 'V';
  data.iSbAttemptDay[0] = k20Jan2024;
  data.iSbAttemptSeconds[0] = k100000;
  data.cSbAttemptMark[0] = ' ';
  data.iSbAttemptCro[0] = 2;
}

// Builds the complete input for one test. The four fill functions write to separate members, so
// their order is free. Only the number of reductions left varies by layout, and each value used is
// far above 60, which keeps the warning block out of the golden texts.
std::unique_ptr<stReading> MakeReading(int32_t iReductionsLeft) {
  // Value-initialisation zeroes the whole reading, which the fill functions count on for unused
  // slots, users and list ends.
  auto reading = std::make_unique<stReading>();
  FillRestarts(*reading);
  FillTapesAndUsers(*reading);
  FillReductions(*reading);
  FillGeneralData(reading->general, iReductionsLeft);
  return reading;
}

// Worked out line by line from the layouts of each section.
const char kGoldenA[] =
    "                 LEITURA MEM\xD3RIA FISCAL                 \r\n"
    "             DATA: 01/02/2024 a 31/03/2024              \r\n"
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000000\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                           000025\r\n"
    "Contador de Reinicio de Opera\xE7\xE3o:                 000003\r\n"
    "Contador de Fita-detalhe:                         000002\r\n"
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    \r\n"
    "CRO     DATA       HORA        CRO     DATA       HORA\r\n"
    "001# 20/11/2023  08:00:00      002  15/01/2024  14:30:15V\r\n"
    "003  10/02/2024  09:15:00 \r\n"
    "                 IMPRESS\xC3O FITA-DETALHE                 \r\n"
    "CFD      DATA       HORA     COOi    COOf\r\n"
    "CNPJ\r\n"
    "000001 05/02/2024 10:00:00  000100  000250\r\n"
    "12.345.678/0001-90\r\n"
    "000002 05/03/2024 11:30:00V 000251  000400\r\n"
    "98.765.432/0001-10\r\n"
    "                        USU\xC1RIOS                        \r\n"
    "Usu\xE1rio:001 CRO:001                  20/11/2023 08:00:00\r\n"
    "CNPJ:                                 12.345.678/0001-90\r\n"
    "IE  :                                    111.222.333.444\r\n"
    "IM  :                                                   \r\n"
    "GT  :                                           12345,67\r\n"
    "\r\n"
    "Usu\xE1rio:002 CRO:003                  10/02/2024 09:15:00\r\n"
    "CNPJ:                                 98.765.432/0001-10\r\n"
    "IE  :                                    555.666.777.888\r\n"
    "IM  :                                              99887\r\n"
    "GT  :                                             123,45\r\n"
    "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    \r\n"
    "                      Usu\xE1rio:001                       \r\n"
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)\r\n"
    "DT = desconto ICMS                   DS = desconto ISSQN\r\n"
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN\r\n"
    "CT = canc. ICMS                         CS = canc. ISSQN\r\n"
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                \r\n"
    "--------------------------------------------------------\r\n"
    "0025 003 000400 04/03/2024 22:00:00              1595,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1000,00 T12,00%=500,00 F1=25,00 \r\n"
    "S5,00%=70,00 ON=10,00 \r\n"
    "\r\n"
    "Total do m\xEAs MAR\xC7O de 2024:\r\n"
    "Venda Bruta(R$)                                  1595,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1000,00 T12,00%=500,00 F1=25,00 \r\n"
    "S5,00%=70,00 ON=10,00 \r\n"
    "\r\n"
    "0024 003 000300 28/02/2024 20:00:00               600,00\r\n"
    "T12,00%=300,00 T18,00%=300,00 \r\n"
    "\r\n"
    "Total do m\xEAs FEVEREIRO de 2024:\r\n"
    "Venda Bruta(R$)                                   600,00\r\n"
    "T18,00%=300,00 T12,00%=300,00 \r\n"
    "\r\n"
    "Total do per\xEDodo:\r\n"
    "Venda Bruta(R$)                                  2195,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1300,00 T12,00%=800,00 F1=25,00 \r\n"
    "S5,00%=70,00 ON=10,00 \r\n"
    "N\xFAmero de Redu\xE7\xF5" "es Restantes:                       2998\r\n"
    "                      DADOS GERAIS                      \r\n"
    "SOFTWARE B\xC1SICO\r\n"
    "01.00.00 20/11/2023 08:00:00\r\n"
    "01.02.03 15/01/2024 14:30:15\r\n"
    "MOEDA: R$ 20/11/2023 08:00:00\r\n"
    "QUANTIDADE: 2 20/11/2023 08:00:00\r\n"
    "QUANTIDADE: 3 10/02/2024 09:15:00\r\n"
    "VALOR UNIT\xC1RIO: 2 20/11/2023 08:00:00\r\n"
    "MFD:                                KV0123456789012345 \r\n"
    "                                    KV9999999999999999B\r\n"
    "CODIFICA\xC7\xC3O GT:\r\n"
    "a partir de 20/11/2023 08:00:00\r\n"
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J\r\n"
    "a partir de 10/02/2024 09:15:00\r\n"
    "0=Q, 1=R, 2=S, 3=T, 4=U, 5=V, 6=W, 7=X, 8=Y, 9=Z\r\n"
    ;

// Same sections and widths as layout A. The differences are the 'V' after the March reduction's
// time, the UTF-8 month name, the marks after the version times and the number of reductions left.
// A blank mark still takes its column, so the first version line ends in a space.
const char kGoldenB[] =
    "                 LEITURA MEM\xD3RIA FISCAL                 \r\n"
    "             DATA: 01/02/2024 a 31/03/2024              \r\n"
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000000\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                           000025\r\n"
    "Contador de Reinicio de Opera\xE7\xE3o:                 000003\r\n"
    "Contador de Fita-detalhe:                         000002\r\n"
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    \r\n"
    "CRO     DATA       HORA        CRO     DATA       HORA\r\n"
    "001# 20/11/2023  08:00:00      002  15/01/2024  14:30:15V\r\n"
    "003  10/02/2024  09:15:00 \r\n"
    "                 IMPRESS\xC3O FITA-DETALHE                 \r\n"
    "CFD      DATA       HORA     COOi    COOf\r\n"
    "CNPJ\r\n"
    "000001 05/02/2024 10:00:00  000100  000250\r\n"
    "12.345.678/0001-90\r\n"
    "000002 05/03/2024 11:30:00V 000251  000400\r\n"
    "98.765.432/0001-10\r\n"
    "                        USU\xC1RIOS                        \r\n"
    "Usu\xE1rio:001 CRO:001                  20/11/2023 08:00:00\r\n"
    "CNPJ:                                 12.345.678/0001-90\r\n"
    "IE  :                                    111.222.333.444\r\n"
    "IM  :                                                   \r\n"
    "GT  :                                           12345,67\r\n"
    "\r\n"
    "Usu\xE1rio:002 CRO:003                  10/02/2024 09:15:00\r\n"
    "CNPJ:                                 98.765.432/0001-10\r\n"
    "IE  :                                    555.666.777.888\r\n"
    "IM  :                                              99887\r\n"
    "GT  :                                             123,45\r\n"
    "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    \r\n"
    "                      Usu\xE1rio:001                       \r\n"
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)\r\n"
    "DT = desconto ICMS                   DS = desconto ISSQN\r\n"
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN\r\n"
    "CT = canc. ICMS                         CS = canc. ISSQN\r\n"
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                \r\n"
    "--------------------------------------------------------\r\n"
    "0025 003 000400 04/03/2024 22:00:00V             1595,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1000,00 T12,00%=500,00 F1=25,00 \r\n"
    "S5,00%=70,00 ON=10,00 \r\n"
    "\r\n"
    "Total do m\xEAs MAR\xC3\x87O de 2024:\r\n"
    "Venda Bruta(R$)                                  1595,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1000,00 T12,00%=500,00 F1=25,00 \r\n"
    "S5,00%=70,00 ON=10,00 \r\n"
    "\r\n"
    "0024 003 000300 28/02/2024 20:00:00               600,00\r\n"
    "T12,00%=300,00 T18,00%=300,00 \r\n"
    "\r\n"
    "Total do m\xEAs FEVEREIRO de 2024:\r\n"
    "Venda Bruta(R$)                                   600,00\r\n"
    "T18,00%=300,00 T12,00%=300,00 \r\n"
    "\r\n"
    "Total do per\xEDodo:\r\n"
    "Venda Bruta(R$)                                  2195,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1300,00 T12,00%=800,00 F1=25,00 \r\n"
    "S5,00%=70,00 ON=10,00 \r\n"
    "N\xFAmero de Redu\xE7\xF5" "es Restantes:                       3498\r\n"
    "                      DADOS GERAIS                      \r\n"
    "SOFTWARE B\xC1SICO\r\n"
    "01.00.00 20/11/2023 08:00:00 \r\n"
    "01.02.03 15/01/2024 14:30:15V\r\n"
    "MOEDA: R$ 20/11/2023 08:00:00\r\n"
    "QUANTIDADE: 2 20/11/2023 08:00:00\r\n"
    "QUANTIDADE: 3 10/02/2024 09:15:00\r\n"
    "VALOR UNIT\xC1RIO: 2 20/11/2023 08:00:00\r\n"
    "MFD:                                KV0123456789012345 \r\n"
    "                                    KV9999999999999999B\r\n"
    "CODIFICA\xC7\xC3O GT:\r\n"
    "a partir de 20/11/2023 08:00:00\r\n"
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J\r\n"
    "a partir de 10/02/2024 09:15:00\r\n"
    "0=Q, 1=R, 2=S, 3=T, 4=U, 5=V, 6=W, 7=X, 8=Y, 9=Z\r\n"
    ;

// Lines reach 57 characters here, one more than in A and B, and most section titles are set in
// hyphens. The header has two more counters, the tape rows carry no CNPJ, no user line stands
// above the reductions, and the reductions-left line follows the general data title. Literals are
// split after a hex escape wherever the next letter is a hex digit, as in "sa\xED" "da".
const char kGoldenC[] =
    "                 LEITURA MEM\xD3RIA FISCAL                  \r\n"
    "             DATA: 01/02/2024 a 31/03/2024               \r\n"
    "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          000000000\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                              0025\r\n"
    "Contador de Reinicio de Opera\xE7\xE3o:                     003\r\n"
    "Contador de Fita-detalhe:                          000002\r\n"
    "Contador Geral de CF Cancelado:                      0007\r\n"
    "Tentativas Mal Suced. de Sub. SB:                    0001\r\n"
    "----------------------INTERVEN\xC7\xD5" "ES-----------------------\r\n"
    "CRO  TIPO     DATA        HOR          CRZ        COO\r\n"
    "001   F    20/11/2023   08:00:00    000000000   000000001\r\n"
    "002   F    15/01/2024   14:30:15V   000000012   000001234\r\n"
    "003   I    10/02/2024   09:15:00    000000025   000005678\r\n"
    "-----------------IMPRESS\xC3O FITA-DETALHE------------------\r\n"
    "CFD      DATA       HORA     COOi    COOf\r\n"
    "000001 05/02/2024 10:00:00  000000100  000000250\r\n"
    "000002 05/03/2024 11:30:00V 000000251  000000400\r\n"
    "                        USU\xC1RIOS                         \r\n"
    "Usu\xE1rio:001 CRO:001                   20/11/2023 08:00:00\r\n"
    "CNPJ:                                  12.345.678/0001-90\r\n"
    "IE  :                                     111.222.333.444\r\n"
    "IM  :                                                    \r\n"
    "GT  :                                            12345,67\r\n"
    "\r\n"
    "Usu\xE1rio:002 CRO:003                   10/02/2024 09:15:00\r\n"
    "CNPJ:                                  98.765.432/0001-10\r\n"
    "IE  :                                     555.666.777.888\r\n"
    "IM  :                                               99887\r\n"
    "GT  :                                              123,45\r\n"
    "-------------------REDU\xC7\xD5" "ES Z DI\xC1RIAS--------------------\r\n"
    "CRZ      TR        CRO      COO        DATA      HORA\r\n"
    "CFC                               VENDA BRUTA DI\xC1RIA(R$)\r\n"
    "DT = desconto ICMS                   DS = desconto ISSQN\r\n"
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN\r\n"
    "CT = canc. ICMS                         CS = canc. ISSQN\r\n"
    "ONE = opera\xE7\xE3o n\xE3o-fiscal de entrada\r\n"
    "ONS = opera\xE7\xE3o n\xE3o-fiscal de sa\xED" "da\r\n"
    "---------------------------------------------------------\r\n"
    "0025     1         003   000000400  04/03/2024 22:00:00V\r\n"
    "0003                                             1595,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1000,00 T12,00%=500,00 F1=25,00 \r\n"
    "S5,00%=70,00 ONE=10,00 ONS=5,00 \r\n"
    "\r\n"
    "Total do m\xEAs MAR\xC3\x87O de 2024:\r\n"
    "Venda Bruta(R$)                                  1595,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1000,00 T12,00%=500,00 \r\n"
    "S5,00%=70,00 F1=25,00 ONE=10,00 ONS=5,00 \r\n"
    "\r\n"
    "0024     1         003   000000300  28/02/2024 20:00:00 \r\n"
    "0002                                              600,00\r\n"
    "T12,00%=300,00 T18,00%=300,00 \r\n"
    "\r\n"
    "Total do m\xEAs FEVEREIRO de 2024:\r\n"
    "Venda Bruta(R$)                                   600,00\r\n"
    "T18,00%=300,00 T12,00%=300,00 \r\n"
    "\r\n"
    "TOTAL DO PER\xCDODO DA LEITURA:\r\n"
    "Venda Bruta(R$)                                  2195,00\r\n"
    "DT=1,50 CT=2,00 T18,00%=1300,00 T12,00%=800,00 \r\n"
    "S5,00%=70,00 F1=25,00 ONE=10,00 ONS=5,00 \r\n"
    "----------------------DADOS GERAIS-----------------------\r\n"
    "Qtde Redu\xE7\xF5" "es Restantes:                             3648\r\n"
    "MOEDA: R$              20/11/2023               08:00:00V\r\n"
    "--------------------SOFTWARE B\xC1SICO----------------------\r\n"
    "01.00.00               20/11/2023               08:00:00 \r\n"
    "01.02.03               15/01/2024               14:30:15V\r\n"
    "------------TENTATIVAS DE SUBSTITUI\xC7\xC3O DO SB-------------\r\n"
    "20/01/2024             10:00:00                  CRO:002\r\n"
    "---------------------CODIFICA\xC7\xC3O GT----------------------\r\n"
    "a partir de            20/11/2023               08:00:00 \r\n"
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J\r\n"
    "a partir de            10/02/2024               09:15:00V\r\n"
    "0=Q, 1=R, 2=S, 3=T, 4=U, 5=V, 6=W, 7=X, 8=Y, 9=Z\r\n"
    ;

// Gives each layout test a host folder standing in for the device's mirror folder and a way to
// read the finished file back. Unlike a look at buffered lines, this also covers the line endings
// and the flush to the file.
class LmfGoldenTest : public ::testing::Test {
 protected:
  // The folder is made before the test body runs, so that it is there when the test creates its
  // mirror file. Host turns the device path into the path on the test machine.
  LmfGoldenTest() : m_scoped(&m_env) { test::MakeFolders(m_env.Host("\\CF\\Mirror")); }

  // The file after the run's last flush; no line of it may pass 57 characters.
  std::string Written(CMirrorWriter& mirror) {
    // The flush has to come before the read, or lines still in the buffer would be absent from the
    // file. EXPECT is used because the fatal ASSERT macros cannot appear in a function that
    // returns a value.
    EXPECT_TRUE(mirror.FlushMirror(true));
    EXPECT_TRUE(mirror.bMirrorComplete());
    std::string sFile = test::ReadFileBytes(m_env.Host(kPath));
    // Start of the current line. The first line of layout A has 56 characters, so its CR LF is
    // found at 56 and the next line starts at 58.
    size_t nAt = 0;
    for (size_t nEnd = sFile.find("\r\n"); nEnd != std::string::npos;
         nEnd = sFile.find("\r\n", nAt)) {
      // The width leaves out the CR LF, and the text of a line that is too long is added to the
      // message. UTF-8 letters count as two here, because the measure is bytes.
      EXPECT_LE(nEnd - nAt, 57u) << sFile.substr(nAt, nEnd - nAt);
      nAt = nEnd + 2;
    }
    // After the loop nAt stands just past the last CR LF, so it equals the file size only when no
    // unfinished text follows. An empty file would pass here and is caught by the caller's
    // comparison.
    EXPECT_EQ(nAt, sFile.size()) << "every line ends with CR LF";
    return sFile;
  }

  static constexpr const char* kPath = "\\CF\\Mirror\\LMF_ESP.txt";
  // Must stay above m_scoped: members are built in declaration order and destroyed in reverse, so
  // the environment exists before the scope object takes its address and outlives it.
  test::CFakeEnv m_env;
  test::CScopedEnv m_scoped;
};

// The order of the render calls is the order of the sections in the file. Each reduction comes
// just before its month's total, the newer month first, and the period total and general data
// close the reading.
TEST_F(LmfGoldenTest, LayoutA) {
  auto r = MakeReading(2998);
  CMirrorWriter mirror;
  // An ASSERT, because without a created file the comparison at the end would have nothing to
  // read.
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  // The values after the two dates fill the header's counters in order: 0 non-fiscal operations,
  // 25 reductions, 3 restarts and 2 tape prints.
  RenderLmfHeader(mirror, k01Feb2024, k31Mar2024, 0, 25, 3, 2, 0, 0);
  RenderLmfRestartsA(mirror, &r->restarts);
  RenderLmfDetailTapesA(mirror, &r->tapes);
  RenderLmfUsersA(mirror, &r->users);
  // The 1 is the user number that appears as "001" above the column headings.
  RenderLmfReductionsHeader(mirror, 1, 0);
  RenderLmfReductionA(mirror, &r->march);
  RenderLmfMonthTotalA(mirror, &r->marchTotal);
  RenderLmfReductionA(mirror, &r->february);
  RenderLmfMonthTotalA(mirror, &r->februaryTotal);
  RenderLmfPeriodTotalA(mirror, &r->period);
  RenderLmfGeneralDataA(mirror, &r->general);
  EXPECT_EQ(Written(mirror), kGoldenA);
}

// Layout B shares the header, the reductions header and all input records with layout A except the
// March total, so the differences in the golden text come from the B renderers and that one
// record.
TEST_F(LmfGoldenTest, LayoutB) {
  auto r = MakeReading(3498);
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  RenderLmfHeader(mirror, k01Feb2024, k31Mar2024, 0, 25, 3, 2, 0, 0);
  RenderLmfRestartsB(mirror, &r->restarts);
  RenderLmfDetailTapesB(mirror, &r->tapes);
  RenderLmfUsersB(mirror, &r->users);
  RenderLmfReductionsHeader(mirror, 1, 0);
  RenderLmfReductionB(mirror, &r->march);
  // The record with the UTF-8 month name; the one made for layout A would put a single byte C7 in
  // the file and fail the comparison.
  RenderLmfMonthTotalB(mirror, &r->marchTotalB);
  RenderLmfReductionB(mirror, &r->february);
  RenderLmfMonthTotalB(mirror, &r->februaryTotal);
  RenderLmfPeriodTotalB(mirror, &r->period);
  RenderLmfGeneralDataB(mirror, &r->general);
  EXPECT_EQ(Written(mirror), kGoldenB);
}

// Layout C has its own renderer for each section, and only the tapes, users and general data come
// from records the other layouts also use.
TEST_F(LmfGoldenTest, LayoutC) {
  auto r = MakeReading(3648);
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  // The 7 and the 1 are the two extra counters of this layout: cancelled receipts, printed as
  // 0007, and failed software replacements, printed as 0001.
  RenderLmfHeaderC(mirror, k01Feb2024, k31Mar2024, 0, 25, 3, 2, 7, 1, 0, 0);
  RenderLmfRestartsC(mirror, &r->interventions);
  RenderLmfDetailTapesC(mirror, &r->tapes);
  RenderLmfUsersC(mirror, &r->users);
  // Takes the same arguments as the header of A and B, but the golden text has no line with the
  // user number here.
  RenderLmfReductionsHeaderC(mirror, 1, 0);
  RenderLmfReductionC(mirror, &r->marchC);
  RenderLmfMonthTotalC(mirror, &r->marchTotalC);
  RenderLmfReductionC(mirror, &r->februaryC);
  RenderLmfMonthTotalC(mirror, &r->februaryTotalC);
  // The period total takes the C record, whose slot numbers match those of the C month totals, so
  // both list S5,00% before F1.
  RenderLmfPeriodTotalC(mirror, &r->periodC);
  RenderLmfGeneralDataC(mirror, &r->general);
  EXPECT_EQ(Written(mirror), kGoldenC);
}

}  // namespace
}  // namespace norvane
