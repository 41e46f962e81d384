/*
 * Checks, column by column, the text that the cancellation, payment-reversal and linked-document
 * renderers add to a mirror. Each test hands a lambda to Rendered, which runs it on a new
 * CMirrorWriter and returns the buffered lines for comparison with literals. Rows have 56 columns
 * in layouts A and B and 57 in layout C, where document counters also grow from six digits to
 * nine. Amounts go in as integer cents and come out with a decimal comma. Accented letters are
 * written as single-byte hex escapes, so one byte of a string is one column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirror/mirror_cancellations.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using Lines = std::vector<std::string>;

// The writer is new on each call, so the result holds just the lines of this one render and no
// test depends on another.
template <typename tRender>
Lines Rendered(tRender&& render) {
  CMirrorWriter mirror;
  render(mirror);
  return test::BufferedLines(mirror);
}

// A blank row of the 56-column layouts is a full row of spaces, not an empty string.
const std::string kBlank56(56, ' ');

// An odd remainder in a centred row goes to the right: CANCELADO has 9 characters, which leaves 47
// blanks, 23 before it and 24 after.
TEST(MirrorCancelledMarks, CouponAndVoucher) {
  // The parentheses around Lines keep the preprocessor from reading the commas between the braces
  // as further macro arguments.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderCouponCancelled(m); }),
            (Lines{
                kBlank56,
                "                 CUPOM FISCAL CANCELADO                 ",
                kBlank56,
            }));
  // A hex escape swallows all hex digits that follow it. Here \xC3 is followed by O, which is not
  // one; a letter from A to F in that place would need a split literal.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderVoucherCancelled(m); }),
            (Lines{
                kBlank56,
                "                 COMPROVANTE N\xC3O-FISCAL                 ",
                "                       CANCELADO                        ",
                kBlank56,
            }));
}

TEST(MirrorCouponCancellation, LabelRowsOfLayoutsAAndC) {
  // The COO is passed before the CCF although the CCF is printed first: 45 lands in the first row
  // and 123 in the second.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderCouponCancellation(m, 123, 45, 1500, 100, 2); }),
            (Lines{
                "Cancelamento de Cupom Fiscal (CCF):               000045",
                "COO do Cupom Fiscal cancelado:                    000123",
                "Valor total da opera\xE7\xE3o R$                         15,00",
                "Valor do desconto cancelado R$                      1,00",
                "Quantidade de CCD cancelados:                       0002",
            }));
  // The fill makes up for the wider counters: 30 columns of label, 18 blanks and 9 digits give 57.
  // The CCD count keeps its four digits.
  EXPECT_EQ(
      Rendered([](CMirrorWriter& m) { RenderCouponCancellationC(m, 123, 45, 1500, 100, 2); }),
      (Lines{
          "CCF do Cupom Fiscal cancelado:                  000000045",
          "COO do Cupom Fiscal cancelado:                  000000123",
          "Valor total da opera\xE7\xE3o R$                          15,00",
          "Valor do desconto cancelado R$                       1,00",
          "Quantidade de CCD cancelados:                        0002",
      }));
}

// Six digits are a minimum, not a limit: 1234567 takes seven columns, so the fill after the
// 30-character label falls from 20 blanks to 19 and the row stays at 56.
TEST(MirrorCouponCancellation, WideCounterIsPrintedWholeAndShortensItsFill) {
  EXPECT_EQ(
      Rendered([](CMirrorWriter& m) { RenderCouponCancellation(m, 1234567, 45, 0, 0, 0); })[1],
      "COO do Cupom Fiscal cancelado:                   1234567");
}

TEST(MirrorVoucherCancellation, FourLinesInLayoutAFiveInBAndC) {
  // The CCD count of 1 is passed here too, but layout A has no row for it.
  EXPECT_EQ(
      Rendered([](CMirrorWriter& m) { RenderVoucherCancellationA(m, 200, 31, 2000, 0, 1); }),
      (Lines{
          "GNF do comprovante cancelado:                     000031",
          "COO do comprovante cancelado:                     000200",
          "Valor total da opera\xE7\xE3o R$                         20,00",
          "Valor do desconto cancelado R$                      0,00",
      }));
  EXPECT_EQ(
      Rendered([](CMirrorWriter& m) { RenderVoucherCancellationB(m, 200, 31, 2000, 0, 1); }),
      (Lines{
          "GNF do comprovante cancelado:                     000031",
          "COO do comprovante cancelado:                     000200",
          "Valor total da opera\xE7\xE3o R$                         20,00",
          "Valor do desconto cancelado R$                      0,00",
          "Quantidade de CCD cancelados:                       0001",
      }));
  // The total has a shorter label here than in the coupon cancellation of layout C, so the two
  // label sets cannot be shared.
  EXPECT_EQ(
      Rendered([](CMirrorWriter& m) { RenderVoucherCancellationC(m, 200, 31, 2000, 0, 1); }),
      (Lines{
          "GNF do comprovante cancelado:                   000000031",
          "COO do comprovante cancelado:                   000000200",
          "Valor da opera\xE7\xE3o R$                                20,00",
          "Valor do desconto cancelado R$                       0,00",
          "Quantidade de CCD cancelados:                        0001",
      }));
}

TEST(MirrorPaymentReversal, MeansOfEightCharactersFor1000Cents) {
  // The name of the means is part of the label, so the fill depends on its length: "DINHEIRO
  // estornado R$:" takes 22 columns, which leaves 29 blanks before the 5 of the amount.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) {
              RenderPaymentReversal(m, 77, "DINHEIRO", 1000, "CARTAO DEBITO", 1000);
            }),
            (Lines{
                "COO do documento estornado:                       000077",
                "DINHEIRO estornado R$:                             10,00",
                "CARTAO DEBITO efetivado R$:                        10,00",
            }));
  EXPECT_EQ(Rendered([](CMirrorWriter& m) {
              RenderPaymentReversalC(m, 77, "DINHEIRO", 1000, "CARTAO DEBITO", 1000);
            }),
            (Lines{
                "COO do documento estornado:                     000000077",
                "DINHEIRO estornado:                                 10,00",
                "CARTAO DEBITO efetivado:                            10,00",
            }));
}

// --- Credit or debit voucher ---

const Lines kLinkedRowsA = {
    "COO do documento vinculado:                       000500",
    "Valor da compra R$                                100,00",
    "Valor do pagamento R$                              50,00",
    "N\xFAmero de Parcelas:                                    3",
};
// The rows match the arguments both linked-document tests pass: document 500, 10000 and 5000
// cents, 3 instalments. The instalment number 1 is an argument of layout C alone.
const Lines kLinkedRowsC = {
    "COO do documento vinculado:                     000000500",
    "Valor total da opera\xE7\xE3o R$                         100,00",
    "Valor do pagamento R$                               50,00",
    "Quantidade de Parcelas:                                 3",
    "N\xFAmero desta parcela:                                   1",
};

// Takes the first list by value, so appending never changes the shared row constants.
Lines Joined(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Layout A puts the reprint mark and the copy number in one row and closes with a blank row. A
// reversal adds ESTORNO on top and has two rows of its own in place of the four linked rows.
TEST(MirrorLinkedDocument, CopyAndReprintLinesOfLayoutA) {
  struct stCase {
    const char* szName;
    int32_t iReversal, iReprint, iCopy;
    Lines expected;
  } cases[] = {
      {"copy 1", 0, 0, 1,
       Joined(Joined({"                         1\xAA VIA                         "}, kLinkedRowsA),
              {kBlank56})},
      {"reprint of copy 2", 0, 1, 2,
       Joined(Joined({"                   REIMPRESS\xC3O 2\xAA VIA                   "},
                     kLinkedRowsA),
              {kBlank56})},
      {"reversal", 1, 0, 1, {
          "                        ESTORNO                         ",
          "                         1\xAA VIA                         ",
          "COO do Comprovante estornado:                     000500",
          "Valor estornado R$                                 50,00",
          kBlank56,
      }},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
                RenderLinkedDocument(m, c.iReversal, c.iReprint, c.iCopy, 500, 10000, 5000, 3);
              }),
              c.expected)
        << c.szName;
  }
}

// In layout C the reprint mark and the copy number have separate rows, with the title between
// them, and no blank row closes the block.
TEST(MirrorLinkedDocument, CopyAndReprintLinesOfLayoutC) {
  // Centred texts keep the left margin of a 56-column row and get the 57th column on the right:
  // this title of 17 characters has 19 blanks before it and 21 after, not 20 on each side.
  const char* const kTitle = "                   CARTAO DE CREDITO                     ";
  const char* const kCopy2 = "                         2\xAA VIA                          ";
  const char* const kReprint = "                      REIMPRESS\xC3O                        ";
  struct stCase {
    const char* szName;
    int32_t iReversal, iReprint, iCopy;
    const char* szTitle;
    Lines expected;
  } cases[] = {
      {"copy 1 has no copy line", 0, 0, 1, "CARTAO DE CREDITO", Joined({kTitle}, kLinkedRowsC)},
      {"copy 2", 0, 0, 2, "CARTAO DE CREDITO", Joined({kTitle, kCopy2}, kLinkedRowsC)},
      {"reprint of copy 2", 0, 1, 2, "CARTAO DE CREDITO",
       Joined({kReprint, kTitle, kCopy2}, kLinkedRowsC)},
      {"reversal of a reprinted copy 2", 1, 1, 2, "", {
          "                        ESTORNO                          ",
          kReprint,
          kCopy2,
          "COO do Comprovante estornado:                   000000500",
          "Valor estornado R$                                  50,00",
      }},
  };
  for (const stCase& c : cases) {
    // The purchase amount and the instalments are passed in the reversal case as well, where no
    // row shows them.
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
                RenderLinkedDocumentC(m, c.iReversal, c.iReprint, c.iCopy, 500, 10000, 5000, 3, 1,
                                      c.szTitle);
              }),
              c.expected)
        << c.szName;
  }
}

}  // namespace
}  // namespace norvane
