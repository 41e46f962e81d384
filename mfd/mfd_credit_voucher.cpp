// The Comprovante de Crédito ou Débito of both generations (template 6, and 26 with its explicit
// date in the default generation): the voucher printed for a coupon's payment on a linked means,
// its reversals and its further copies (template 1160). The default generation skips vouchers
// the dump repeats from an earlier read; the bookkeeping per means lets a reversal name the
// voucher it takes back.
#include <cstring>
#include <string_view>

#include "mfd/mfd_document_reader.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kVoucherKind = 4;
constexpr int kEnd = 1154;
constexpr int kEndWithDate = 1174;
constexpr int kCopyTemplate = 1160;
constexpr int kReversalHead = 4;    // default generation head kind
constexpr int kSameTimeHead = 1;
constexpr int kCopyKeepsCounters = 2;
// Kind numbers do not carry over between generations: 4 is a reversal head in the default one and
// a reprint copy in generation 3, where a reversal is 1.
constexpr int kGen3Reversal = 1;    // generation 3 voucher kinds
constexpr int kGen3Again = 2;
constexpr int kGen3NewCopy = 3;     // generation 3 copy kinds
constexpr int kGen3Reprint = 4;
constexpr int32_t kReversedSlot = -1;

// Bits 5 and 6 hold 0 to 3 days to add to the movement date, so flags of 0x40 put a copy's start
// two days after it.
int32_t iDayOffset(uint8_t bFlags) { return (bFlags >> 5) & 3; }

// The order is strict: equal stamps are not before each other, so a copy that starts and ends in
// the same second still passes.
bool bBefore(const stMfdStamp& a, const stMfdStamp& b) {
  return a.iDay < b.iDay || (a.iDay == b.iDay && a.iSeconds < b.iSeconds);
}

}  // namespace

// An instance holds the values of one voucher and its copies. What must outlive it, such as the
// stored lines, the COO slots, the last amounts and the newest emitted instant, sits in the
// parser's coupon state.
class CMfdCreditVoucherReader : public CMfdDocumentReader {
 public:
  using CMfdDocumentReader::CMfdDocumentReader;
  // Gives 0 when the voucher and its copies were read, 1 when the body holds a template that is no
  // event, text line or end.
  int iRead() { return m_bGen3 ? iRead3() : iReadDefault(); }

 private:
  int iReadDefault();
  int iRead3();
  // Whether a voucher with this head is new to the run (default generation).
  bool bEmissionTest(const stMfdStamp& head, int iHeadKind);
  // The linked payment v: its means (0-based, -1 for none) and amount.
  void LinkedPayment(int iLinked);
  void ClearLines();
  // The optional operator text and consumer lines after the head.
  void OptionalFields();
  void Linked(int32_t iReversal, int32_t iMirrorReprint, int32_t iXmlReprint, int32_t iLinkedCoo, int64_t llPurchase,
              int64_t llPayment, int32_t iInstalments);
  // The records of a voucher (not a reversal) for the linked payment.
  void VoucherRecords(int32_t iMirrorReprint, int32_t iXmlReprint);
  void AppendCoo();
  void ReversalHeaderAndRecords(int32_t iMirrorReprint, int32_t iXmlReprint, int32_t iLinkedCoo);
  const char* szMeansName() const;
  int64_t llLastAmount() const;
  // The body's text lines and events up to the end template: that template, or 0 at another.
  int iBody(bool bEmit);
  void StoreLine(const char* szLine, bool bEmit);
  void ResendLines();
  void TakeBackCounters();
  void SendOtherDocument(const stMfdStamp& end) {
    CMfdDocumentReader::SendOtherDocument("CC", end, iCounter(eMfdCounter::kGnf), 0, iCounter(eMfdCounter::kCdc));
  }

  // 0-based; -1 means the voucher names no usable payment, which gives an empty means name, a last
  // amount of 0 and no COO slot.
  int m_iMeans = -1;
  int64_t m_llPayment = 0;
  int32_t m_iInstalments = 0;
  int32_t m_iCopy = 1;
  // Generation 3 reads it from the dump. The default generation works it out, and copies of a
  // reversal repeat it.
  int32_t m_iReversedCoo = 0;
};

// Passes a head later than the newest one passed, plus a single further head of kind 1 at that
// same instant. After day 10, second 3600, a kind 1 head with the same stamp passes once, and a
// second one or an earlier one is refused. A pass changes the state, so call it once per head.
bool CMfdCreditVoucherReader::bEmissionTest(const stMfdStamp& head, int iHeadKind) {
  stMfdCoupon& c = Coupon();
  const bool bLater = head.iDay > c.iLastVoucherDay ||
                      (head.iDay == c.iLastVoucherDay && head.iSeconds > c.iLastVoucherSeconds);
  if (bLater) {
    c.iLastVoucherDay = head.iDay;
    c.iLastVoucherSeconds = head.iSeconds;
    c.bSameTimeVoucher = 0;
    return true;
  }
  if (head.iDay == c.iLastVoucherDay && head.iSeconds == c.iLastVoucherSeconds && iHeadKind == kSameTimeHead &&
      c.bSameTimeVoucher == 0) {
    c.bSameTimeVoucher = 1;
    return true;
  }
  return false;
}

void CMfdCreditVoucherReader::LinkedPayment(int iLinked) {
  const stMfdCoupon& c = Coupon();
  m_iMeans = -1;
  m_llPayment = 0;
  // The number is 1-based. Zero, or one past the staged payments or the array, leaves no means and
  // a payment of 0.
  if (iLinked < 1 || iLinked > c.iLinked || iLinked > kMfdCouponLinkedPayments) return;
  const stMfdCouponPayment& payment = c.aLinked[iLinked - 1];
  // The per-means tables have 20 rows, and later code indexes them with m_iMeans after testing
  // only its sign, so the upper bound must be enforced here.
  if (payment.iMeans < 0 || payment.iMeans >= kMfdVoucherMeans) return;
  m_iMeans = payment.iMeans;
  m_llPayment = payment.llAmount;
}

const char* CMfdCreditVoucherReader::szMeansName() const {
  return m_iMeans >= 0 ? m_p.Names().aPayment[m_iMeans].szName : "";
}

int64_t CMfdCreditVoucherReader::llLastAmount() const {
  return m_iMeans >= 0 ? m_p.Coupon().vouchers.allLastAmount[m_iMeans] : 0;
}

void CMfdCreditVoucherReader::ClearLines() {
  stMfdCoupon& c = Coupon();
  std::memset(c.aszLines, 0, sizeof c.aszLines);
  c.iLines = 0;
  c.voucherLines.clear();
}

void CMfdCreditVoucherReader::OptionalFields() {
  if (bTake(kOperatorTemplate)) ReadOperator();
  if (bTake(kConsumerTemplate)) ReadConsumer();
}

void CMfdCreditVoucherReader::Linked(int32_t iReversal, int32_t iMirrorReprint, int32_t iXmlReprint, int32_t iLinkedCoo,
                               int64_t llPurchase, int64_t llPayment, int32_t iInstalments) {
  const int32_t iDay = m_p.iMovementDate();
  const int32_t iNumber = m_p.iDocumentNumber(kVoucherKind);
  const int32_t iBit = CMfdParserCore::iDocumentBit(kVoucherKind);
  // Both outputs get the same values except the reprint flag, which some default generation copies
  // set for the mirror alone.
  Fan().MirrorLinkedDocument(iDay, iNumber, iBit, iReversal, iMirrorReprint, m_iCopy, iLinkedCoo, llPurchase,
                             llPayment, iInstalments);
  Fan().XmlLinkedDocument(iDay, iNumber, iBit, iReversal, iXmlReprint, m_iCopy, iLinkedCoo, llPurchase, llPayment,
                          iInstalments);
}

void CMfdCreditVoucherReader::VoucherRecords(int32_t iMirrorReprint, int32_t iXmlReprint) {
  const stMfdLastDocument& last = Coupon().last;
  // The linked COO and the purchase total come from the last document kept in the coupon state;
  // the voucher itself supplies the payment and the instalments.
  Linked(0, iMirrorReprint, iXmlReprint, last.iCoo, last.llTotal, m_llPayment, m_iInstalments);
}

// Reversing a voucher overwrites its slot but does not lower the count, so the position of later
// vouchers in the row stays their issue order.
void CMfdCreditVoucherReader::AppendCoo() {
  if (m_iMeans < 0) return;
  stMfdCreditVouchers& v = Coupon().vouchers;
  // A means keeps its first 50 vouchers.
  if (v.aiCount[m_iMeans] < kMfdVoucherCoos) v.aaiCoo[m_iMeans][v.aiCount[m_iMeans]++] = iCounter(eMfdCounter::kCoo);
}

void CMfdCreditVoucherReader::ReversalHeaderAndRecords(int32_t iMirrorReprint, int32_t iXmlReprint, int32_t iLinkedCoo) {
  // A reversal states the amount of the means' last voucher, with purchase and instalments 0, not
  // the payment staged for this read.
  Linked(1, iMirrorReprint, iXmlReprint, iLinkedCoo, 0, llLastAmount(), 0);
}

void CMfdCreditVoucherReader::StoreLine(const char* szLine, bool bEmit) {
  stMfdCoupon& c = Coupon();
  // Past 400 lines a line is neither stored nor sent, so the first printing and the copies hold
  // the same number of lines.
  if (static_cast<int>(c.voucherLines.size()) >= kMfdVoucherLines) return;
  // Zero filling supplies the terminator, as the copy below takes at most 59 of the 60 bytes.
  std::array<char, kMfdVoucherLineSlot> line{};
  // A line keeps 59 characters.
  std::memcpy(line.data(), szLine, strnlen(szLine, kMfdVoucherLineSlot - 1));
  c.voucherLines.push_back(line);
  if (bEmit) SendText(kVoucherKind, line.data());
}

void CMfdCreditVoucherReader::ResendLines() {
  for (const auto& line : Coupon().voucherLines) SendText(kVoucherKind, line.data());
}

// With bEmit false the body is still walked: lines are stored and events parsed, only the sending
// of text is left out. The cursor thus ends in the same place either way.
int CMfdCreditVoucherReader::iBody(bool bEmit) {
  for (;;) {
    const int iTemplate = m_c.iNextTemplate();
    if (iTemplate == kEnd || (!m_bGen3 && iTemplate == kEndWithDate)) return iTemplate;
    if (bEvent(iTemplate)) {
      m_p.ParseEvent(iTemplate, m_c, CMfdParserCore::iDocumentBit(kVoucherKind));
    } else if (bTextLine(iTemplate)) {
      // This byte counts the blank lines that come before the text, so 2 gives two blanks and then
      // the line.
      const int iCount = m_c.bReadByte();
      char szLine[CMfdParserCore::kMfdTextLineSize] = {};
      m_c.nReadText(szLine, sizeof szLine);
      if (m_bGen3) {
        m_p.ExpandTextReferences(szLine, sizeof szLine);
      } else {
        m_p.iConvert(szLine);
      }
      stMfdCoupon& c = Coupon();
      // Blanks count towards the same limit. With 399 lines held and a count of 3, one blank goes
      // in and the text after it is dropped.
      for (int i = 0; i < iCount && static_cast<int>(c.voucherLines.size()) < kMfdVoucherLines; ++i) {
        std::array<char, kMfdVoucherLineSlot> blank{};
        blank[0] = '\n';
        c.voucherLines.push_back(blank);
        if (bEmit) SendText(kVoucherKind, " ");
      }
      StoreLine(szLine, bEmit);
    } else {
      return 0;
    }
  }
}

// Lowers COO, GNF and CDC by one each. Callers do this before emitting the copy's header; default
// generation copies of kind 2 skip it.
void CMfdCreditVoucherReader::TakeBackCounters() {
  for (eMfdCounter e : {eMfdCounter::kCoo, eMfdCounter::kGnf, eMfdCounter::kCdc}) {
    m_p.SetCounter(e, iCounter(e) - 1);
  }
}

// Every field is read whether or not the voucher is new, because the cursor must reach the next
// template. Only output and the per-means bookkeeping depend on bEmit, which is decided again for
// each copy.
int CMfdCreditVoucherReader::iReadDefault() {
  ClearLines();
  m_iCopy = 1;
  stMfdStamp head;
  const int iKind = ReadHead(head) & 7;
  bool bEmit = bEmissionTest(head, iKind);
  const int iLinked = static_cast<int>(m_c.dwReadLe(2));
  m_iInstalments = m_c.bReadByte();
  // Only a reversal head carries these two bytes; reading them for another kind would shift every
  // field after it.
  const int iDistance = iKind == kReversalHead ? static_cast<int>(m_c.dwReadLe(2)) : 0;
  OptionalFields();
  // Must come before the header and the records, which take the means name and the amount from it.
  LinkedPayment(iLinked);
  const bool bReversal = iKind == kReversalHead;
  if (bEmit) {
    stMfdCoupon& c = Coupon();
    if (bReversal) {
      m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, "");
      const int32_t iCoo = iCounter(eMfdCounter::kCoo);
      if (iDistance == 0) {
        ReversalHeaderAndRecords(0, 0, iCoo - 1);
        // The voucher taken back: the slot before the instalment count's, or the nearest lower
        // one not yet reversed; the search stops at the first slot.
        int iSlot = m_iInstalments - 1;
        // An instalment byte of 60 gives slot 59, held to 49, and 0 gives -1, which skips the
        // search. With 3 and slots 101, 102, -1, the search starts at the third, steps down to 102
        // and marks that one reversed.
        if (iSlot >= kMfdVoucherCoos) iSlot = kMfdVoucherCoos - 1;
        m_iReversedCoo = 0;
        if (iSlot >= 0 && m_iMeans >= 0) {
          int32_t* aiCoo = c.vouchers.aaiCoo[m_iMeans];
          while (iSlot > 0 && aiCoo[iSlot] == kReversedSlot) --iSlot;
          if (aiCoo[iSlot] != kReversedSlot) m_iReversedCoo = aiCoo[iSlot];
          aiCoo[iSlot] = kReversedSlot;
        }
      } else {
        ReversalHeaderAndRecords(0, 0, iCoo - iDistance);
        // A distance names the voucher directly: at COO 120 a distance of 3 gives 117. The slot
        // table is not touched.
        m_iReversedCoo = iCoo - iDistance;
      }
      ++c.vouchers.iReversals;
    } else {
      m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, szMeansName());
      VoucherRecords(0, 0);
      AppendCoo();
      // Kept for a later reversal on this means, which states this amount.
      if (m_iMeans >= 0) c.vouchers.allLastAmount[m_iMeans] = m_llPayment;
    }
  }
  const int iEnd = iBody(bEmit);
  if (iEnd == 0) return 1;
  stMfdStamp end;
  ReadEnd(iEnd, kEndWithDate, end);
  if (bEmit) {
    m_p.EmitDocumentTrailer(kVoucherKind, head.iDay, head.iSeconds, end.iDay, end.iSeconds, 0);
    SendOtherDocument(end);
  }
  if (bTake(kOperatorTemplate)) ReadOperator();
  // Copies overwrite head, but each is checked against the start of the voucher itself, not that
  // of the copy before it.
  const stMfdStamp voucherHead = head;
  while (bTake(kCopyTemplate)) {
    uint8_t bFlags = m_c.bReadByte();
    NormalizeEndFlags(bFlags);
    const int iCopyKind = bFlags & 7;
    const int iCopyMark = bFlags & 3;
    if (iCopyMark == 1) {
      // A copy with mark 1 has no times read from it: head and end stay those of the voucher or of
      // the copy before.
      m_c.Skip(4);
    } else {
      // Two bytes reach 65535 at most, short of the 86400 seconds of a day, so a flag bit adds the
      // half day.
      const int32_t iHalf = (bFlags & kAfternoonBit) ? kHalfDay : 0;
      head.iSeconds = static_cast<int32_t>(m_c.dwReadLe(2)) + iHalf;
      head.iDay = m_p.iMovementDate() + iDayOffset(bFlags);
      end.iSeconds = m_p.iEndShortTime(m_c, bFlags);
      end.iDay = m_p.iMovementDate() + ((bFlags >> 2) & 1);
    }
    // A copy is printed after its voucher and ends after it starts; one that reads otherwise,
    // printed again or not, is no copy a printer writes.
    const bool bCopySound = !bBefore(head, voucherHead) && !bBefore(end, head);
    bEmit = bEmissionTest(head, iCopyKind);
    if (bEmit) {
      if (iCopyKind != kCopyKeepsCounters) TakeBackCounters();
      // The voucher is copy 1; two copies with mark 0 become 2 and 3, and a copy with mark 2
      // starts again at 1.
      if (iCopyMark == 0) ++m_iCopy;
      if (iCopyMark == 2) m_iCopy = 1;
      // Mark 2 counts as a reprint in the mirror but not in the XML; mark 1 does in both.
      const int32_t iMirrorReprint = iCopyMark != 0 ? 1 : 0;
      const int32_t iXmlReprint = iCopyMark == 1 ? 1 : 0;
      if (bReversal) {
        m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, "");
        ReversalHeaderAndRecords(iMirrorReprint, iXmlReprint, m_iReversedCoo);
      } else {
        m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, szMeansName());
        VoucherRecords(iMirrorReprint, iXmlReprint);
        if (iCopyMark == 2) AppendCoo();
      }
      ResendLines();
      m_p.EmitDocumentTrailer(kVoucherKind, head.iDay, head.iSeconds, end.iDay, end.iSeconds, 0);
      if (iCopyMark == 2) SendOtherDocument(end);
    }
    // Applies to skipped copies too, since the check is made on the stamps and not on what was
    // emitted.
    if (!bCopySound) MarkEndUnsound();
    if (bTake(kOperatorTemplate)) ReadOperator();
  }
  return 0;
}

// There is no emission test here, so each voucher read is emitted. Kind and reversed COO stand in
// the dump, which makes the slot search of the default generation unnecessary.
int CMfdCreditVoucherReader::iRead3() {
  m_iCopy = 1;
  stMfdStamp head;
  ReadHead(head);
  const int iKind = m_c.bReadByte();
  const int iLinked = static_cast<int>(m_c.dwReadLe(2));
  m_iInstalments = m_c.bReadByte();
  m_iReversedCoo = static_cast<int32_t>(m_c.dwReadLe(4));
  OptionalFields();
  LinkedPayment(iLinked);
  const int32_t iConfigured = m_p.Setup().iConfigured;
  stMfdCoupon& c = Coupon();
  if (iKind == kGen3Reversal) {
    ClearLines();
    ++c.vouchers.iReversals;
    m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, "", iConfigured);
    ReversalHeaderAndRecords(0, 0, m_iReversedCoo);
  } else {
    // Kind 2 prints the preceding voucher's lines again, so they must survive until they are
    // resent below; lines of its own body are then added after them.
    if (iKind != kGen3Again) ClearLines();
    m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, szMeansName(), iConfigured);
    VoucherRecords(0, 0);
    AppendCoo();
    if (m_iMeans >= 0) c.vouchers.allLastAmount[m_iMeans] = m_llPayment;
    if (iKind == kGen3Again) ResendLines();
  }
  const int iEnd = iBody(true);
  if (iEnd == 0) return 1;
  stMfdStamp end;
  ReadEnd(iEnd, kEndWithDate, end);
  m_p.EmitDocumentTrailer(kVoucherKind, head.iDay, head.iSeconds, end.iDay, end.iSeconds, 0);
  SendOtherDocument(end);
  if (bTake(kOperatorTemplate)) ReadOperator();
  for (;;) {
    const int iTemplate = m_c.iNextTemplate();
    if (!bEvent(iTemplate)) {
      // Reading a template number moves the cursor two bytes on. The first one that is no event is
      // handed back, so the copy loop or the caller can read it.
      m_c.Skip(-2);
      break;
    }
    m_p.ParseEvent(iTemplate, m_c, CMfdParserCore::iDocumentBit(kVoucherKind));
  }
  while (bTake(kCopyTemplate)) {
    m_c.Skip(1);  // the copy's flag byte
    stMfdStamp copyHead;
    stMfdStamp copyEnd;
    copyHead.iDay = static_cast<int32_t>(m_c.dwReadLe(2));
    copyHead.iSeconds = static_cast<int32_t>(m_c.dwReadLe(4));
    copyEnd.iDay = static_cast<int32_t>(m_c.dwReadLe(2));
    copyEnd.iSeconds = static_cast<int32_t>(m_c.dwReadLe(4));
    const int iCopyKind = m_c.bReadByte();
    TakeBackCounters();
    // The stamps are read for each copy kind to keep the cursor in step, but only kind 3 takes
    // them over and raises the copy number. Other kinds repeat the times and number in force.
    if (iCopyKind == kGen3NewCopy) {
      head = copyHead;
      end = copyEnd;
      ++m_iCopy;
    }
    m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, szMeansName(), iConfigured);
    const int32_t iReprint = iCopyKind == kGen3Reprint ? 1 : 0;
    VoucherRecords(iReprint, iReprint);
    ResendLines();
    m_p.EmitDocumentTrailer(kVoucherKind, head.iDay, head.iSeconds, end.iDay, end.iSeconds, 0);
    if (bTake(kOperatorTemplate)) ReadOperator();
  }
  return 0;
}

int CMfdParserCore::iParseComprovanteCredito(CMfdCursor& cursor, int iTemplate) {
  // A fresh reader per call resets the means, payment and copy number, while the coupon state
  // carries on from voucher to voucher.
  return CMfdCreditVoucherReader(*this, cursor, iTemplate).iRead();
}

}  // namespace norvane
