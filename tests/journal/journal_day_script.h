// A fiscal day as the printer operations record it: the day opening, a coupon with a buyer,
// items, discounts, a partial cancellation and payments, a cancelled coupon, a non-fiscal
// voucher, a pending buyer, the other documents, the Z reduction with its keyed totals, and
// the generation's flush of the document still open.
#pragma once

#include <cstdint>

#include "journal/fiscal_journal.h"
#include "support/journal_day_builder.h"

namespace norvane::test {

// Queues the day on the builder: each step is a name and a callable that gets the journal, and the
// caller then runs Record. The order of the steps is part of the data. A discount or a payment
// names no document and goes to the one that is open, so moving a step changes the walk, the
// header and the totals that journal_day_test.cpp expects.
inline void AddFiscalDay(CJournalDayBuilder& day) {
  using J = CFiscalJournal;
  // iWriteTotaliser takes its counters by position: COO, GNF, GRG, CDC, CRZ. The fourth is fixed
  // at 0 because no totaliser of this day carries a CDC, so the RG step below is stored as coo=124
  // gnf=11 grg=1 cdc=0 crz=0.
  auto totaliser = [](const char* szName, int32_t iCoo, int32_t iGnf, int32_t iGrg, int32_t iCrz,
                      const char* szTime) {
    // Captures by value because the returned step outlives this call and its parameters. For
    // szName and szTime that copies just the pointers, so callers must pass text that outlives the
    // recording, as the string literals below do.
    return [=](J& j) {
      const int32_t aiNumbers[5] = {iCoo, iGnf, iGrg, 0, iCrz};
      j.iWriteTotaliser(aiNumbers, szName, "20240315", szTime);
    };
  };
  day.Add("day date", [](J& j) { j.iSetDayDate("20240315"); })
      .Add("day header",
           [](J& j) {
             // The fields go by position, so leaving one out would shift those after it. In the
             // expected header the first is the serial, the ninth the ECF number and the
             // seventeenth the user number.
             const char* const aszFields[18] = {"KV0123456789",
                                                "0",
                                                "ECF-IF",
                                                "KORVA",
                                                "KV-9000",
                                                "01.00.05",
                                                "        ",
                                                "000000",
                                                "001",
                                                "12345678000195",
                                                "123456789",
                                                "MERCADO BOA VISTA LTDA",
                                                "RUA DAS FLORES 100 CENTRO",
                                                "20230110",
                                                "000000",
                                                "000000",
                                                "01",
                                                nullptr};
             j.iWriteDayHeader(aszFields);
           })
      .Add("expected Z counter", [](J& j) { j.iSetRzNumber(43); })
      .Add("opening counters",
           [](J& j) {
             // By position: CRZ, CRO, COO, GNF, CCF, the sixth and seventh counters, GRG, the
             // ninth, CFD, the grand total, date and time. The day continues from them: CRZ 42
             // makes the coming reduction 43, as the step before sets, CCF 80 makes the first
             // coupon 81, and GNF 10 makes the voucher 11.
             const char* const aszFields[13] = {
                 "42",     "000003",     "000120",   "000010", "000080", "000000", "000000",
                 "000005", "000000",     "000002",   "1234567890", "20240315", "080000"};
             j.iWriteCounters(aszFields);
           })
      .Add("LX", totaliser("LX", 120, 0, 0, 0, "080102"))
      .Add("PAF-ECF data",
           [](J& j) {
             const char* const aszFields[8] = {"11222333000181",
                                               "ISENTO",
                                               "ISENTO",
                                               "SOFTWARE HOUSE LTDA",
                                               "PDV NORVANE",
                                               "1.0.0",
                                               "0123456789ABCDEF0123456789ABCDEF",
                                               "0110"};
             j.iSetPafData(aszFields);
           })
      // Coupon 121 / CCF 81.
      .Add("coupon 121", [](J& j) { j.iOpenDocument(121, 81, 0, "20240315"); })
      .Add("buyer", [](J& j) { j.iSetConsumer("MARIA DA SILVA", "123.456.789-09", 121, 2); })
      .Add("item 1",
           [](J& j) {
             // Quantity is in thousandths and price in hundredths: 1500 x 1999 / 1000 = 2998.5,
             // which the expected walk holds as a net of 2998 under rounding 'A'.
             j.iAddItem(1, "7891000100103", "ARROZ TIPO 1 5KG", 1500, "KG", 1999, "01T1800", 'A',
                        '3', '2');
           })
      .Add("item 2",
           [](J& j) {
             // 2250 x 899 / 1000 = 2022.75, rounded to 2023. The partial cancellation below takes
             // 1000 thousandths off, worth 899, and leaves a net of 1124. The record keeps the
             // full quantity and gets the mark 'P'.
             j.iAddItem(2, "7891000200200", "FEIJAO CARIOCA 1KG", 2250, "KG", 899, "02T0700", 'A',
                        '3', '2');
           })
      .Add("item 3",
           [](J& j) {
             // 755 x 4590 / 1000 = 3465.45, rounded to 3465. The 10% discount names item 0 and
             // lands here, on the last item added: 346 off, net 3119. The subtotal is then 2998 +
             // 1124 + 3119 = 7241, and 5% of it, 362, comes off for the final value 6879.
             j.iAddItem(3, "7891000300307", "QUEIJO MINAS", 755, "KG", 4590, "01T1800", 'A', '3',
                        '2');
           })
      .Add("item discount 10%", [](J& j) { j.iItemDiscount(0, 1000, '%'); })
      .Add("partial cancellation", [](J& j) { j.iCancelItem(2, 1000, 3); })
      .Add("subtotal", [](J& j) { j.iSetDocSubtotal(7241); })
      .Add("subtotal discount 5%", [](J& j) { j.iSubtotalDiscount(500, 'P'); })
      .Add("subtotal surcharge", [](J& j) { j.iSubtotalSurcharge(300, 'V'); })
      .Add("surcharge cancelled", [](J& j) { j.iSubtotalSurcharge(0, 'x'); })
      .Add("payment 1", [](J& j) { j.iAddPayment("DINHEIRO", 5000); })
      .Add("payment 2", [](J& j) { j.iAddPayment("CARTAO CREDITO", 2000); })
      .Add("payment 3", [](J& j) { j.iAddPayment("CHEQUE", 1000); })
      .Add("payment 3 cancelled", [](J& j) { j.iCancelPayment("CHEQUE", 1000); })
      .Add("final value", [](J& j) { j.iSetDocFinalValue(6879); })
      .Add("close keeps the buyer", [](J& j) { j.iSetConsumer(nullptr, nullptr, 0, 4); })
      // Coupon 122 / CCF 82, cancelled.
      .Add("coupon 122", [](J& j) { j.iOpenDocument(122, 82, 0, "20240315"); })
      .Add("item 1 of 122",
           [](J& j) {
             // One unit at 789 gives the subtotal and final value that the cancellation steps set
             // before the mark. The mark belongs to the document: its record says cancelled='S'
             // while this item's still says 'N'.
             j.iAddItem(1, "7891000400405", "OLEO DE SOJA 900ML", 1000, "UN", 789, "01T1800", 'A',
                        '3', '2');
           })
      .Add("cancel: subtotal", [](J& j) { j.iSetDocSubtotal(789); })
      .Add("cancel: final value", [](J& j) { j.iSetDocFinalValue(789); })
      .Add("cancel: identity", [](J& j) { j.iCheckDocIdentity(122, 82, 0); })
      .Add("cancel: mark", [](J& j) { j.iMarkCancelled(); })
      .Add("cancel: buyer", [](J& j) { j.iSetConsumer(nullptr, nullptr, 0, 4); })
      // Non-fiscal voucher 123 / GNF 11.
      .Add("voucher 123", [](J& j) { j.iOpenDocument(123, 0, 11, "20240315"); })
      .Add("voucher item 1",
           [](J& j) { j.iAddItem(0, "", "RECEBIMENTO", 0, "", 15000, "", 'T', '0', '0'); })
      .Add("voucher item 2",
           [](J& j) { j.iAddItem(0, "", "TAXA ENTREGA", 0, "", 500, "", 'T', '0', '0'); })
      .Add("voucher subtotal", [](J& j) { j.iSetDocSubtotal(15500); })
      .Add("voucher payment", [](J& j) { j.iAddPayment("DINHEIRO", 15500); })
      .Add("voucher final value", [](J& j) { j.iSetDocFinalValue(15500); })
      .Add("pending buyer",
           [](J& j) { j.iSetConsumer2("JOAO PEREIRA", "12.345.678/0001-95", 124, 2); })
      .Add("RG", totaliser("RG", 124, 11, 1, 0, "101500"))
      .Add("CN", totaliser("CN", 125, 12, 0, 0, "103000"))
      .Add("NC", totaliser("NC", 126, 13, 0, 0, "104500"))
      // Z reduction.
      .Add("E receipts", [](J& j) { j.UpsertNonFiscalTotal(43, "RECEBIMENTO    ", 15000); })
      .Add("E delivery", [](J& j) { j.UpsertNonFiscalTotal(43, "TAXA ENTREGA   ", 500); })
      .Add("U cash", [](J& j) { j.UpsertPaymentTotal(43, "DINHEIRO       ", 20000); })
      .Add("U card", [](J& j) { j.UpsertPaymentTotal(43, "CARTAO CREDITO ", 2000); })
      .Add("U change", [](J& j) { j.UpsertPaymentTotal(43, "TROCO          ", 121); })
      .Add("U cash again", [](J& j) { j.UpsertPaymentTotal(43, "DINHEIRO       ", 20500); })
      .Add("RZ before", totaliser("RZ", 127, 0, 0, 43, "220000"))
      .Add("Z counters",
           [](J& j) {
             // Same positions as the opening counters, now with the day's last numbers, such as
             // GNF 13 from the NC and CCF 82 from the cancelled coupon. The RZ step after this one
             // repeats CRZ 43 with COO 128, and the expected walk has a single RZ record with
             // coo=128, so it replaces the one written before.
             const char* const aszFields[13] = {"000043",   "000003",   "000127",
                                                "000013",   "000082",   "000000",
                                                "000000",   "000001",   "000000",
                                                "000003",   "000000001234591521",
                                                "20240315", "220030"};
             j.iWriteCounters(aszFields);
           })
      .Add("RZ after", totaliser("RZ", 128, 0, 0, 43, "220105"))
      .Add("Z totals",
           [](J& j) { j.iWriteRzTotals("000000001234591521", "000003", "24169", "43"); })
      .Add("generation's flush", [](J& j) { j.iFlushDocument(); });
}

}  // namespace norvane::test
