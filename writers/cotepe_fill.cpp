// The fill step of the Ato COTEPE writer: every register of the letter's groups that received no
// line gets a placeholder, formed through the ordinary register operations so that it follows
// the register's layout, with the filler serial and model and the user number "00".
#include <cstring>

#include "writers/cotepe_writer.h"

namespace norvane {
namespace {

// Blanks of a field's width.
constexpr const char* kBlanks4 = "    ";
// The literal's length has to match the number in its name, since callers choose it by the width
// of the column or slot it is to cover.
constexpr const char* kBlanks6 = "      ";
constexpr const char* kBlanks7 = "       ";
constexpr const char* kBlanks8 = "        ";
constexpr const char* kBlanks10 = "          ";
constexpr const char* kBlanks14 = "              ";
constexpr const char* kBlanks15 = "               ";
constexpr const char* kBlanks20 = "                    ";
constexpr const char* kZeros6 = "000000";
constexpr const char* kZeros13 = "0000000000000";
constexpr const char* kZeros14 = "00000000000000";
constexpr const char* kZeros18 = "000000000000000000";

// Serial, letter and model of a placeholder record.
template <typename TRecord>
void FillerHead(TRecord& record, const char (&szSerial)[21], uint8_t bLetter, const char (&szModel)[21]) {
  SetSlot(record.szSerial, SlotText(szSerial));
  record.bLetter = bLetter;
  SetSlot(record.szModel, SlotText(szModel));
}

}  // namespace

// 'T' fills both groups, 'F' the fiscal memory alone, 'M' and 'Z' the detail tape alone. The
// bWritten marks decide what is missing, so this must run after the letter's real lines have been
// written.
void CCotepeWriter::FillMissingRegisters(char cLetter) {
  char szKept[sizeof m_szUserNumber];
  memcpy(szKept, m_szUserNumber, sizeof szKept);
  // The detail-tape placeholders set no user number in their records, so the writer's own number
  // is switched to "00" for the length of the fill and put back at the end.
  SetUserNumber("00");
  if (cLetter == 'T' || cLetter == 'F') FillFiscalMemory();
  if (cLetter == 'T' || cLetter == 'M' || cLetter == 'Z') FillDetailTape();
  // E22 belongs to neither group: in the later layout it is filled whatever the letter is.
  if (bLater() && !bWritten(22)) PutE22(m_szFillerSerial, m_szFillerModel, kBlanks4, kBlanks8);
  // Cleared after the last bWritten test, because the next letter must start with no register
  // marked; clearing sooner would bring placeholders for registers that do have lines.
  for (int32_t& bFlag : m_abWritten) bFlag = 0;
  memcpy(m_szUserNumber, szKept, sizeof szKept);
}

// Covers E04 to E13 in register order. Mode 4 gets no placeholder for E04 and E07.
void CCotepeWriter::FillFiscalMemory() {
  const char* s = m_szFillerSerial;
  const char* m = m_szFillerModel;
  uint8_t b = m_bFillerLetter;
  if (!bWritten(4) && m_iMode != 4) {
    // WriteE04 drops the first six characters of the IE, so of these fourteen blanks eight reach
    // the column.
    WriteE04(s, b, m, "00", kBlanks8, kBlanks6, kZeros14, kBlanks14, kZeros6, kZeros18);
  }
  if (!bWritten(5)) WriteE05(s, b, m, kZeros14, kBlanks8, kBlanks6, kBlanks10);
  if (!bWritten(6)) WriteE06(s, b, m, kZeros14, kBlanks8, kBlanks6, kBlanks4);
  if (!bWritten(7) && m_iMode != 4) WriteE07(s, b, m, kBlanks10, kBlanks8);
  if (!bWritten(8)) WriteE08(s, b, m, kZeros14, kBlanks20);
  if (!bWritten(9)) WriteE09(s, b, m, kZeros6, kBlanks8, kBlanks6, ' ');
  if (!bWritten(10)) WriteE10(s, b, m, kZeros6, kBlanks8, "0", "0", kZeros14);
  if (!bWritten(11)) {
    // Zero-initialised, so setting the first character to '0' further down already makes the
    // terminated text "0".
    stCtpCounters counters{};
    for (char* sz : {counters.szCro, counters.szCrz, counters.szSixthCounter,
                     counters.szSeventhCounter, counters.szNinthCounter, counters.szCfd}) {
      // Seven bytes are the six zeros and the terminator.
      memcpy(sz, kZeros6, 7);
    }
    // COO, GNF, CCF and GRG are numbers of the layout's counter width.
    for (char* sz : {counters.szCoo, counters.szGnf, counters.szCcf, counters.szGrg}) sz[0] = '0';
    SetSlot(counters.szGrandTotal, kZeros18);
    SetSlot(counters.szDate, kBlanks8);
    SetSlot(counters.szTime, kBlanks6);
    // No serial or model is set here: PutE11 takes both from the identification, and WriteE11
    // holds the line back while E01 is unwritten.
    WriteE11(counters);
  }
  if (m_bSummaryOnly) return;
  // A local slot handed straight to PutE12 and PutE13 leaves the reduction table untouched and
  // passes by bSelected, which would turn down its blank movement date.
  stCtpReduction slot{};
  SetSlot(slot.szSerial, SlotText(m_szFillerSerial));
  SetSlot(slot.szModel, SlotText(m_szFillerModel));
  SetSlot(slot.szUserNumber, "00");
  SetSlot(slot.szCrz, kZeros6);
  SetSlot(slot.szCoo, "0");
  SetSlot(slot.szCro, kZeros6);
  SetSlot(slot.szMovementDate, kBlanks8);
  SetSlot(slot.szEmissionDate, kBlanks8);
  SetSlot(slot.szEmissionTime, kBlanks6);
  SetSlot(slot.szGrossSales, kZeros14);
  slot.cIssqnDiscount = ' ';
  if (!bWritten(12)) PutE12(slot);
  if (!bWritten(13)) {
    stCtpTotaliser totaliser{};
    SetSlot(totaliser.szCode, kBlanks7);
    SetSlot(totaliser.szValue, kZeros13);
    PutE13(slot, totaliser);
  }
}

void CCotepeWriter::FillDetailTape() {
  // Leaves out E14 to E21; E22 is still filled by the caller.
  if (m_bNoDocumentFill) return;
  // The placeholder document of E14 and E19: counters and amounts 0, indicators blank.
  stCtpCouponRecord document{};
  FillerHead(document, m_szFillerSerial, m_bFillerLetter, m_szFillerModel);
  SetSlot(document.szDate, kBlanks8);
  document.cDiscountKind = document.cSurchargeKind = document.cCancel = document.cOrder = ' ';

  if (!bWritten(14) && !m_bSummaryOnly) {
    if (bLater()) {
      // The layout decides which staging pair forms E14, and the flush must match the stage call
      // before it.
      StageCouponExt(document, "", "", "");
      FlushCouponExt(1);
    } else {
      StageCoupon(document);
      FlushCoupon(1);
    }
  }
  if (!bWritten(15) && !m_bSummaryOnly) {
    for (bool& b : m_abItemStaged) b = false;  // one placeholder line, nothing left pending
    stCtpItemRecord item{};
    FillerHead(item, m_szFillerSerial, m_bFillerLetter, m_szFillerModel);
    // Numbers are given as "0" or "001" and absent texts as blanks, so the line has content in
    // these columns.
    SetSlot(item.szCoo, "0");
    SetSlot(item.szCcf, "0");
    SetSlot(item.szItemNumber, "001");
    SetSlot(item.szProductCode, kBlanks14);
    SetSlot(item.szDescription, " ");
    SetSlot(item.szUnit, "   ");
    SetSlot(item.szTaxCode, "     ");
    item.cCancel = ' ';
    SetSlot(item.szCancelledQuantity, "0000000");
    SetSlot(item.szCancelledValue, kZeros13);
    SetSlot(item.szCancelledSurcharge, kZeros13);
    item.cRounding = ' ';
    item.cQuantityDecimals = item.cPriceDecimals = '0';
    StageItem(item);
    UncancelAllItems();
    FlushItems();
  }
  if (!bWritten(16) && !m_bSummaryOnly) {
    stCtpOtherDocRecord other{};
    FillerHead(other, m_szFillerSerial, m_bFillerLetter, m_szFillerModel);
    SetSlot(other.szDenomination, "  ");
    SetSlot(other.szDate, kBlanks8);
    SetSlot(other.szTime, kBlanks6);
    OtherDocument(other);
  }
  if (!bWritten(17) && !m_bSummaryOnly) {
    WriteE17(m_szFillerSerial, m_bFillerLetter, m_szFillerModel, kZeros6, kBlanks15, kZeros13);
  }
  if (!bWritten(18) && !m_bSummaryOnly) {
    WriteE18(m_szFillerSerial, m_bFillerLetter, m_szFillerModel, kZeros6, kBlanks15, kZeros13);
  }
  if (!bWritten(19) && !m_bSummaryOnly) {
    m_iVoucherCount = 0;  // one placeholder line, whatever was left unflushed
    StageVoucher(document);
    FlushVoucher(1);
  }
  // E20 and E21 are not tied to m_bSummaryOnly, so a summary-only run gets these two placeholders
  // as well.
  if (!bWritten(20)) {
    for (bool& b : m_abVoucherItemStaged) b = false;
    // Restarts the numbering along with the cleared staging flags, in step with the item number
    // "1" below.
    m_iVoucherItemNumber = 1;
    stCtpVoucherItemRecord item{};
    FillerHead(item, m_szFillerSerial, m_bFillerLetter, m_szFillerModel);
    SetSlot(item.szFirstCounter, "0");
    SetSlot(item.szSecondCounter, "0");
    SetSlot(item.szItemNumber, "1");
    SetSlot(item.szTotaliser, "  ");
    item.cCancel = ' ';
    StageVoucherItem(item);
    FlushVoucherItems();
  }
  if (!bWritten(21)) {
    stCtpPaymentRecord payment{};
    FillerHead(payment, m_szFillerSerial, m_bFillerLetter, m_szFillerModel);
    SetSlot(payment.szMeans, " ");
    payment.cReversal = ' ';
    StagePayment(payment);
    FlushPayments();
  }
}

}  // namespace norvane
