// Where a detail-tape dump's data end, generation by generation, read by the run, the export and
// tools/mfd_files alike: a range dump whose header names its COOs across the counter's wrap is
// held to its range and to the range download's end as one that does not wrap; a text table read
// back from its length field starts behind the whole fill of its end form, never on it; and each
// damaged form that keeps the bytes of a whole dump (listed in the design notes) still reads
// whole, so that the list and the rules cannot part.
#include <string>
#include <vector>

#include "mfd/mfd_tool_agreement_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace tool_agreement;

const Bytes kPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
const Bytes kRangeEnd = kPattern + Bytes(64, '\0');
constexpr int kCooLimit = 999999;
constexpr size_t kTypeDigitAt = 107;  // of a printer header

struct stEndCase {
  std::string sName;
  Bytes dump;
  bool bWhole;
};

// The record that closes a range: the day's Z, an X reading behind its coupons, or the next
// day's opening behind the Z.
enum class eRangeLast { kZ, kX, kDayOpening };
const char* RangeLastName(eRangeLast e) {
  return e == eRangeLast::kZ ? "the Z" : e == eRangeLast::kX ? "the X reading" : "the day opening";
}

// A range of the generation (2: default): two coupons and the record that closes it, its header
// naming the first coupon's COO and the last record's, the counter started at iBefore (and
// stepping 999999 to 1). nLast: where the last record begins.
struct stRangeDay {
  Bytes data;
  size_t nLast = 0;
  int iFirst = 0, iLast = 0;
};
constexpr int kPrinterFirstCooAt = 69, kPrinterLastCooAt = 76;
constexpr int kTextFirstCooAt = 9, kTextLastCooAt = 15;  // the "MFD000C" header's 6-digit COOs

// A product of llPrice cents under Ta, as the small coupons here sell.
stMfdItem Product(int64_t llPrice) {
  stMfdItem item;
  item.sTax = "Ta";
  item.llUnitPrice = llPrice;
  item.sDescription = "PRODUTO";
  return item;
}

// A generation 4 printer dump (type '4') opened on day d: the printer's and the user's
// identification and a configuration record, the movement on that day.
void OpenDay4(CMfd4DumpBuilder& b, int d) {
  b.Header('4').EcfIdentification({d, 100}).UserIdentification({d, 110});
  b.SetMovementDay(d);
  b.ConfigurationEvent();
}

stRangeDay RangeDay(int iGeneration, int iBefore, eRangeLast last = eRangeLast::kZ) {
  const int d = kFirstDay;
  stRangeDay r;
  std::vector<int> coos;  // the range's documents, in order
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    b.Header('2').EcfIdentification({d, 100}).UserIdentification({d, 110});
    stMfd4LedgerCounters start;
    start.iCoo = iBefore;
    start.iCrz = 7;
    b.SetCounters(start);
    b.SetMovementDay(d);
    const size_t nDay = b.Size();
    for (int c = 0; c < 2; ++c) {
      b.BeginCupom({d, 30000 + 100 * c}).Item(Mfd4Sold("1001", 1000, 250 + c, 'a')).Payment(1, 250 + c);
      b.EndCupom({d, 30050 + 100 * c});
    }
    if (last == eRangeLast::kDayOpening) {
      b.ReductionZ({d, 70000}, {d, 70001});
      b.SetMovementDay(d + 1);
    }
    r.nLast = b.Size();
    if (last == eRangeLast::kZ) {
      b.ReductionZ({d, 70000}, {d, 70001});
    } else if (last == eRangeLast::kX) {
      b.XReading({d, 60000}, {d, 60001});
    } else {
      b.DayOpening({d + 1, 28800}).Item(Mfd4Sold("1001", 1000, 250, 'a')).Payment(1, 250).EndCupom({d + 1, 28801});
    }
    for (const stMfd4LedgerRecord& rec : b.Ledger().records) {
      if (rec.llOffset >= nDay && rec.iTemplate >= 1 && rec.iTemplate <= 13) coos.push_back(rec.iCoo);
    }
    r.data = b.Data();
  } else {
    CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
    if (iGeneration == 3) {
      b.Gen3Header('2');
    } else {
      b.FileHeader('M', 0, 'C');
    }
    b.EcfIdentification({d, 100}).UserIdentification({d, 110});
    stLedgerCounters start;
    start.iCoo = iBefore;
    start.iCrz = 7;
    b.SetCounters(start);
    const size_t nDocuments = b.Ledger().documents.size();
    for (int c = 0; c < 2; ++c) {
      b.BeginCupom({d, 30000 + 100 * c}).Item(Product(250 + c)).Payment(1, 250 + c).EndCupom({d, 30050 + 100 * c});
    }
    if (last == eRangeLast::kDayOpening) b.ReducaoZ({d, 70000}, {d, 70001});
    r.nLast = b.Size();
    if (last == eRangeLast::kZ) {
      b.ReducaoZ({d, 70000}, {d, 70001});
    } else if (last == eRangeLast::kX) {
      b.LeituraX({d, 60000}, {d, 60001});
    } else {
      b.DayOpening({d + 1, 28800}, {d + 1, 28801});
    }
    for (size_t i = nDocuments; i < b.Ledger().documents.size(); ++i) coos.push_back(b.Ledger().documents[i].counters.iCoo);
    r.data = b.Data();
  }
  r.iFirst = coos.front();
  r.iLast = coos.back();
  char szCoo[16];
  const bool bText = iGeneration == 2;
  const int iDigits = bText ? 6 : 7;
  std::snprintf(szCoo, sizeof szCoo, "%0*d", iDigits, r.iFirst);
  r.data.replace(bText ? kTextFirstCooAt : kPrinterFirstCooAt, iDigits, szCoo);
  std::snprintf(szCoo, sizeof szCoo, "%0*d", iDigits, r.iLast);
  r.data.replace(bText ? kTextLastCooAt : kPrinterLastCooAt, iDigits, szCoo);
  return r;
}

// The bytes of reading values a record closes with (operating and issuing time, vouchers not
// issued, reductions left and, in generation 4, memory left).
size_t ValuesBytes(int iGeneration) { return iGeneration == 4 ? 14 : 12; }

// The range headers of every generation, each closed by a Z (wrapping and not), an X reading or
// a day opening, whole, lost whole and cut. A printer header (generations 3 and 4) names the
// range's last COO: a dump that lost its last record whole is short of it. The default
// generation's text header is no promise of a last document: such a dump reads whole (listed).
// A record cut where erased memory and zeros follow leaves no range download's end; one that
// lost its last two bytes with the pattern behind leaves the pattern without its first word, the
// download's own end (listed), and so does one that lost two bytes of its values, but in the
// default generation, whose readings end with a short time that FF FF is not. FF FF put into the
// closing date, time or values leaves two bytes of the record in front of the pattern.
std::vector<stEndCase> RangeCases(int iGeneration) {
  std::vector<stEndCase> cases;
  const size_t nValues = ValuesBytes(iGeneration);
  // Where the closing's values end, counted from the record's end (the default generation's
  // short time follows them), and where its date begins (generations 3 and 4: a day and four
  // bytes of seconds in front of the values).
  const size_t nValuesEnd = iGeneration == 2 ? 2 : 0;
  for (const eRangeLast last : {eRangeLast::kZ, eRangeLast::kX, eRangeLast::kDayOpening}) {
    for (const bool bWrap : {false, true}) {
      if (bWrap && last != eRangeLast::kZ) continue;  // the wrap changes the range check alone
      const stRangeDay r = RangeDay(iGeneration, bWrap ? kCooLimit - 2 : 498, last);
      EXPECT_EQ(r.iFirst > r.iLast, bWrap) << r.iFirst << " to " << r.iLast;
      const std::string sRecord = RangeLastName(last);
      const std::string sRange =
          "COOs " + std::to_string(r.iFirst) + " to " + std::to_string(r.iLast) + ", " + sRecord + ": ";
      const Bytes withoutLast = r.data.substr(0, r.nLast);
      const Bytes cut2 = r.data.substr(0, r.data.size() - 2);
      cases.push_back({sRange + "whole", r.data + kRangeEnd, true});
      cases.push_back({sRange + "lost whole", withoutLast + kRangeEnd, iGeneration == 2});
      cases.push_back({sRange + "cut, erased memory and zeros behind", cut2 + Bytes("\xFF\xFF") + Bytes(64, '\0'),
                       false});
      cases.push_back({sRange + "cut, zeros behind", cut2 + Bytes(64, '\0'), false});
      cases.push_back({sRange + "cut with the pattern's first bytes", r.data.substr(0, r.data.size() - 7) +
                                                                     kRangeEnd.substr(5), false});
      cases.push_back({sRange + "its last two bytes lost, the pattern behind (listed)", cut2 + kRangeEnd,
                       iGeneration != 2});
      // Two bytes lost at the values' first bytes, at their middle and at their last.
      for (const size_t nAt : {nValuesEnd + nValues, nValuesEnd + 6, nValuesEnd + 2}) {
        Bytes valuesLost = r.data;
        valuesLost.erase(valuesLost.size() - nAt, 2);
        cases.push_back({sRange + "two bytes of its values lost " + std::to_string(nAt) +
                             " bytes from its end, the pattern behind (listed)",
                         valuesLost + kRangeEnd, iGeneration != 2});
      }
      // FF FF put in front of the closing date, into the seconds and into the values.
      const size_t kInserts[] = {nValuesEnd + nValues + (iGeneration == 2 ? 1 : 6), nValuesEnd + nValues + 2,
                                 nValuesEnd + 6};
      for (const size_t nAt : kInserts) {
        Bytes inserted = r.data;
        inserted.insert(inserted.size() - nAt, Bytes("\xFF\xFF"));
        cases.push_back({sRange + "FF FF put " + std::to_string(nAt) + " bytes from its end, the pattern behind",
                         inserted + kRangeEnd, false});
      }
    }
  }
  return cases;
}

// The last record of a dump that names no range (the default generation's text header by dates,
// a printer header of type '4'): a coupon, an X reading or a Z reduction, whose reading values
// may all be zero (no reduction left), opened and closed at the times given, the closing
// iDaysLater days on.
enum class ePlainKind { kCoupon, kX, kZ };
struct stPlainLast {
  ePlainKind kind = ePlainKind::kCoupon;
  int iOpened = 30000, iClosed = 30050;
  int iDaysLater = 0;
  bool bZeroValues = false;
};

Bytes PlainDump(int iGeneration, const stPlainLast& l = {}) {
  const int d = kFirstDay;
  const stMfdStamp start{d, l.iOpened}, end{d + l.iDaysLater, l.iClosed};
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    OpenDay4(b, d);
    stMfd4ReadingValues v;
    if (l.bZeroValues) v = {0, 0, 0, 0, 0};
    if (l.kind == ePlainKind::kX) {
      b.XReading({start.iDay, start.iSeconds}, {end.iDay, end.iSeconds}, v);
    } else if (l.kind == ePlainKind::kZ) {
      b.ReductionZ({start.iDay, start.iSeconds}, {end.iDay, end.iSeconds}, v);
    } else {
      b.BeginCupom({start.iDay, start.iSeconds}).Item(Mfd4Sold("1001", 1000, 23188, 'a')).Payment(1, 50334);
      b.EndCupom({end.iDay, end.iSeconds});
    }
    return b.Data();
  }
  CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  if (iGeneration == 3) {
    b.Gen3Header('4');
  } else {
    b.FileHeader('M', 2, 'D', 4032024, 4032024);
  }
  b.EcfIdentification({d, 100}).UserIdentification({d, 110});
  stReadingValues v;
  if (l.bZeroValues) v = {0, 0, 0, 0};
  if (l.kind == ePlainKind::kX) {
    b.LeituraX(start, end, v);
  } else if (l.kind == ePlainKind::kZ) {
    b.ReducaoZ(start, end, v);
  } else {
    b.BeginCupom(start).Item(Product(100)).Payment(1, 100).EndCupom(end);
  }
  return b.Data();
}

// The listed forms of a dump that names no range, each of which still reads whole, its bytes
// those of a whole dump:
// - a last record that lost its last n bytes where fill follows that supplies them: zeros behind
//   a coupon whose last bytes are zeros (generation 3: its extra byte and its time's high bytes);
//   a closing taken from erased memory, "KO" and zeros or "KO" and the end pattern that a
//   printer could write (a date years on, 18:12:15 from FF FF 00 00, the default generation's
//   day bits from the flags, an X reading's counters, which nothing bounds); an additional-coupon
//   byte of FF, which names no additional coupon;
// - two bytes lost inside a reading's values, the record reading the fill's first word;
// - a default-generation Z reduction that lost bytes of its closing behind any fill: its closing
//   is not held to its opening;
// - FF FF put into the closing of a record whose last two bytes are zeros (a closing at midnight,
//   an X reading with no reduction left): those zeros, pushed out, are the data's zero end word,
//   which a trailer may follow, and the record reads its closing date, time or counters from the
//   FF FF (a date years on, the default generation's day bits);
// - two bytes lost from, or FF FF put into, a text that ends at its zero byte: the item reads
//   another text.
std::vector<stEndCase> ListedPlainCases(int iGeneration) {
  const Bytes kZeros(64, '\0'), kErased(64, '\xFF');
  const Bytes kErasedAndZeros = Bytes("\xFF\xFF") + kZeros, kKoAndZeros = Bytes("KO") + kZeros;
  const Bytes kKoAndPattern = Bytes("KO") + kPattern + Bytes(404, '\0');
  const Bytes kKo("KO"), kKoAndErased = kKo + kErased;
  enum eDamage { kCut, kLostInside, kPut };
  struct stListed {
    int iGeneration;
    stPlainLast last;
    eDamage e;
    size_t n;  // bytes cut; where two bytes are lost or put, counted from the record's end
    const char* szTail;
    const Bytes& tail;
  };
  const stPlainLast kCoupon, kX{ePlainKind::kX}, kZ{ePlainKind::kZ};
  const stPlainLast kZeroX{ePlainKind::kX, 30000, 30050, 0, true};
  const stPlainLast kMidnightCoupon{ePlainKind::kCoupon, 0, 0}, kMidnightX{ePlainKind::kX, 0, 0};
  const stListed kListed[] = {
      {2, kCoupon, kCut, 3, "erased memory and zeros", kErasedAndZeros},
      {2, kCoupon, kCut, 3, "KO and zeros", kKoAndZeros},
      // A range download whose first block began with "MFD" keeps the printer's header, which
      // names no range: its end pattern is erased memory and zeros to it.
      {2, kCoupon, kCut, 3, "the end pattern", kRangeEnd},
      {2, kX, kCut, 15, "KO and zeros", kKoAndZeros},
      {2, kZ, kCut, 2, "KO and erased memory", kKoAndErased},
      {2, kZ, kCut, 5, "zeros", kZeros},
      {2, kZ, kLostInside, 8, "KO and zeros", kKoAndZeros},
      {2, kMidnightCoupon, kPut, 3, "KO", kKo},
      {2, kMidnightX, kPut, 6, "erased memory", kErased},
      {3, kCoupon, kCut, 1, "zeros", kZeros},
      {3, kCoupon, kCut, 2, "zeros", kZeros},
      {3, kCoupon, kCut, 3, "zeros", kZeros},
      {3, kCoupon, kCut, 1, "erased memory", kErased},
      {3, kCoupon, kCut, 5, "erased memory and zeros", kErasedAndZeros},
      {3, kCoupon, kCut, 6, "erased memory and zeros", kErasedAndZeros},
      {3, kCoupon, kCut, 7, "erased memory and zeros", kErasedAndZeros},
      {3, kCoupon, kCut, 6, "KO and zeros", kKoAndZeros},
      {3, kCoupon, kCut, 7, "KO and zeros", kKoAndZeros},
      {3, kCoupon, kCut, 8, "KO and the end pattern", kKoAndPattern},
      {3, kX, kCut, 4, "erased memory", kErased},
      {3, kX, kCut, 14, "zeros", kZeros},
      {3, kX, kLostInside, 6, "erased memory", kErased},
      {3, kMidnightCoupon, kPut, 5, "KO and zeros", kKoAndZeros},
      {3, kMidnightCoupon, kPut, 6, "erased memory", kErased},
      {3, kMidnightCoupon, kPut, 7, "KO", kKo},
      {3, kZeroX, kPut, 6, "KO", kKo},
      {4, kCoupon, kCut, 1, "erased memory", kErased},
      {4, kCoupon, kCut, 8, "KO and the end pattern", kKoAndPattern},
      {4, kX, kCut, 4, "erased memory", kErased},
      {4, kX, kCut, 6, "KO and erased memory", kKoAndErased},
      {4, kX, kLostInside, 6, "KO and erased memory", kKoAndErased},
  };
  std::vector<stEndCase> cases;
  for (const stListed& l : kListed) {
    if (l.iGeneration != iGeneration) continue;
    Bytes dump = PlainDump(iGeneration, l.last);
    const char* szKind = l.last.kind == ePlainKind::kX   ? "the last X reading"
                         : l.last.kind == ePlainKind::kZ ? "the last Z reduction"
                                                         : "the last coupon";
    std::string sName = std::string(szKind) +
                        (l.last.bZeroValues ? " with no reduction left" : l.last.iClosed == 0 ? " closed at midnight" : "");
    if (l.e == kCut) {
      dump.resize(dump.size() - l.n);
      sName += ": its last " + std::to_string(l.n) + " bytes lost";
    } else if (l.e == kLostInside) {
      dump.erase(dump.size() - l.n, 2);
      sName += ": two bytes lost " + std::to_string(l.n) + " bytes from its end";
    } else {
      dump.insert(dump.size() - l.n, Bytes("\xFF\xFF"));
      sName += ": FF FF put " + std::to_string(l.n) + " bytes from its end";
    }
    cases.push_back({sName + ", " + l.szTail + " behind (listed)", dump + l.tail, true});
  }
  // A text ended by its zero byte reads shorter or longer wherever it lost or took bytes.
  const Bytes dump = PlainDump(iGeneration);
  const size_t nText = dump.rfind(iGeneration == 4 ? "PRODUTO 1001" : "PRODUTO");
  EXPECT_NE(nText, Bytes::npos);
  Bytes textLost = dump, textPut = dump;
  textLost.erase(nText + 2, 2);
  textPut.insert(nText + 2, Bytes("\xFF\xFF"));
  cases.push_back({"two bytes of the last item's text lost, erased memory behind (listed)", textLost + kErased, true});
  cases.push_back({"FF FF put into the last item's text, erased memory behind (listed)", textPut + kErased, true});
  return cases;
}

// A generation 4 coupon left open at the end of a dump, cut inside its last item or payment with
// erased memory behind: the field the cut took is never read from the fill.
std::vector<stEndCase> OpenCouponCases4() {
  const int d = kFirstDay;
  CMfd4DumpBuilder b;
  OpenDay4(b, d);
  b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 23188, 'a'));
  const size_t nItem = b.Size();
  b.Payment(1, 50334);
  const size_t nPayment = b.Size();
  std::vector<stEndCase> cases;
  for (size_t nCut : {1, 2, 4}) {
    cases.push_back({"the open coupon's item cut " + std::to_string(nCut) + " bytes short, erased memory behind",
                     b.Data().substr(0, nItem - nCut) + Bytes(64, '\xFF'), false});
    cases.push_back({"the open coupon's payment cut " + std::to_string(nCut) + " bytes short, erased memory behind",
                     b.Data().substr(0, nPayment - nCut) + Bytes(64, '\xFF'), false});
  }
  return cases;
}

// A default-generation day whose last credit voucher carries one further printed copy (1160:
// flags, then two short times, or four unread bytes for a reprint at the voucher's own time) right
// before the Z, ended by erased memory or zeros. Cut inside the copy, erased memory behind: a copy
// that reads its times takes FF FF as a time past the half day, which no printer writes, and is
// refused, also when it is not printed again (its time before its voucher's). Zeros behind: the
// copy reads a time before its voucher's, or an end before its start (a copy is printed after its
// voucher and ends after it starts), and is refused. A reprint's four bytes are never read, so a
// cut among them leaves the bytes of a whole dump behind either fill (listed).
std::vector<stEndCase> VoucherCopyCases() {
  struct stCopy {
    const char* szName;
    int iVoucherDay;  // after the movement day
    uint8_t bFlags;
    int iHead, iEnd;
  };
  const stCopy kCopies[] = {
      {"a further copy", 0, 0x00, 30120, 30125},
      {"a new copy", 0, 0x02, 30130, 30135},
      {"a copy not printed again (before its voucher)", 1, 0x00, 200, 205},
      {"a reprint", 0, 0x01, 0, 0},
  };
  const Bytes kErased(64, '\xFF'), kZeros(64, '\0');
  const int d = kFirstDay;
  std::vector<stEndCase> cases;
  for (const stCopy& c : kCopies) {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader('M', 2, 'D', 4032024, 4032024);
    b.EcfIdentification({d, 100}).UserIdentification({d, 110});
    b.BeginCupom({d, 30000}).Item(Product(100)).Payment(3, 100).EndCupom({d, 30050});
    const stMfdStamp start{d + c.iVoucherDay, 30100}, end{d + c.iVoucherDay, 30110};
    b.CreditVoucher(start, end, 1, 1, {"CARTAO 1234"}, 1);
    const size_t nCopy = b.Size() - 7;
    b.ReducaoZ({d + c.iVoucherDay, 70000}, {d + c.iVoucherDay, 70001});
    Bytes dump = b.Data();
    EXPECT_EQ(dump.substr(nCopy, 2), MfdLe(1160, 2));
    if (c.bFlags != 1) dump.replace(nCopy + 2, 5, MfdLe(c.bFlags, 1) + MfdLe(c.iHead, 2) + MfdLe(c.iEnd, 2));
    const std::string sCopy = std::string("the voucher's last record ") + c.szName;
    cases.push_back({sCopy + ", the Z and erased memory", dump + kErased, true});
    for (const Bytes* pFill : {&kErased, &kZeros}) {
      for (size_t nKept = 1; nKept < 7; ++nKept) {
        // A reprint cut behind its flags (the third byte) loses only bytes nothing reads.
        const bool bListed = c.bFlags == 1 && nKept >= 3;
        cases.push_back({sCopy + " cut after " + std::to_string(nKept) + " of its 7 bytes, " +
                             (pFill == &kErased ? "erased memory" : "zeros") + " behind" + (bListed ? " (listed)" : ""),
                         dump.substr(0, nCopy + nKept) + *pFill, bListed});
      }
    }
  }
  return cases;
}

// A coupon or voucher of 5,00 that lost its whole payment record in front of its end, behind
// each fill of its generation (5 bytes in the default generation: the payment's template, means
// and amount). Its layout does not tie its end to its payments (a coupon closed with no payment
// read sends no Sum and no Change, a voucher that saw none its Total), so it reads whole without
// its E21 (listed). The vouchers book a withdrawal (totalizer 1), whose layout carries no
// payment, and a receipt (totalizer 3).
std::vector<stEndCase> LostPaymentCases(int iGeneration) {
  const int d = kFirstDay;
  const bool b4 = iGeneration == 4;
  // Generation 4 has no zero end word.
  const Bytes kTails[] = {Bytes("KO") + Bytes(64, b4 ? '\xFF' : '\0'), Bytes(64, '\xFF')};
  const char* const kTailNames[] = {b4 ? "KO and erased memory" : "KO and zeros", "erased memory"};
  std::vector<stEndCase> cases;
  for (const int iDocument : {0, 1, 3}) {  // 0: a coupon; else a voucher's totalizer
    size_t nPayment = 0, nEnd = 0;
    Bytes lost;
    if (b4) {
      CMfd4DumpBuilder b;
      OpenDay4(b, d);
      if (iDocument == 0) {
        b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 500, 'a'));
        nPayment = b.Size();
        b.Payment(1, 500);
        nEnd = b.Size();
        b.EndCupom({d, 30050});
      } else {
        b.BeginVoucher({d, 30000}).VoucherItem(iDocument, 500);
        nPayment = b.Size();
        b.VoucherPayment(1, 500);
        nEnd = b.Size();
        b.EndVoucher({d, 30050});
      }
      lost = b.Data();
    } else {
      CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
      if (iGeneration == 3) {
        b.Gen3Header('4');
      } else {
        b.FileHeader('M', 2, 'D', 4032024, 4032024);
      }
      b.EcfIdentification({d, 100}).UserIdentification({d, 110});
      if (iDocument == 0) {
        b.BeginCupom({d, 30000}).Item(Product(500));
        nPayment = b.Size();
        b.Payment(1, 500);
        nEnd = b.Size();
        b.EndCupom({d, 30050});
      } else {
        b.BeginNaoFiscal({d, 30000}).NfItem(iDocument, 500);
        nPayment = b.Size();
        b.Payment(1, 500);
        nEnd = b.Size();
        b.EndNaoFiscal({d, 30050});
      }
      lost = b.Data();
    }
    if (iGeneration == 2) {
      EXPECT_EQ(nEnd - nPayment, 5u);  // template, means and a two-byte amount
    }
    lost.erase(nPayment, nEnd - nPayment);
    const std::string sName =
        iDocument == 0 ? "the last coupon" : "the last voucher on totalizer " + std::to_string(iDocument);
    for (size_t t = 0; t < std::size(kTails); ++t) {
      cases.push_back({sName + " of 5,00 without its payment, " + kTailNames[t] + " behind (listed)", lost + kTails[t],
                       true});
    }
    if (!b4) {
      cases.push_back({sName + " of 5,00 without its payment, zeros behind (listed)", lost + Bytes(64, '\0'), true});
    }
  }
  return cases;
}

// A default-generation range download whose last Z closes at 05:38:19, its short time the bytes
// "KO", the end pattern behind. FF FF put into its closing (its flags, its values, its time's
// first byte) pushes the "KO" out, where it reads as the marker, which a range download's tail may
// carry in front of the pattern; the Z reads its flags (day bits, the afternoon) or its values
// from the FF FF and its time from its reductions left, none of which a rule bounds, and its
// closing is not held to its opening: it reads whole with its E16 "RZ" at another time (listed).
// FF FF put in front of its end template or at its time's second byte leaves bytes of the record
// in front of the marker, and is refused.
std::vector<stEndCase> KoClosingZCases() {
  stRangeDay r = RangeDay(2, 498);
  constexpr size_t kClosing = 15;  // flags, values and the short time
  const size_t nFlags = r.data.size() - kClosing;
  r.data[nFlags] = static_cast<char>(static_cast<uint8_t>(r.data[nFlags]) & 0x7F);  // the morning
  r.data.replace(r.data.size() - 2, 2, "KO");
  std::vector<stEndCase> cases;
  cases.push_back({"the Z closed at 05:38:19 (its time KO), the pattern behind", r.data + kRangeEnd, true});
  for (const size_t nFromEnd : {size_t{17}, size_t{16}, size_t{15}, size_t{14}, size_t{8}, size_t{3}, size_t{1}}) {
    Bytes put = r.data;
    put.insert(put.size() - nFromEnd, Bytes("\xFF\xFF"));
    const bool bListed = nFromEnd >= 3 && nFromEnd <= kClosing;
    cases.push_back({"the Z closed at 05:38:19, FF FF put " + std::to_string(nFromEnd) +
                         " bytes from its end, the pattern behind" + (bListed ? " (listed)" : ""),
                     put + kRangeEnd, bListed});
  }
  return cases;
}

// A default-generation Z that lost bytes of its head (its flags, its time) or of its end template,
// zeros or "KO" and zeros behind: its end template is not where its layout puts it, and the run
// stops; bytes lost from its closing fields are listed (ListedPlainCases).
std::vector<stEndCase> ZHeadCases() {
  const int d = kFirstDay;
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('M', 2, 'D', 4032024, 4032024);
  b.EcfIdentification({d, 100}).UserIdentification({d, 110});
  b.BeginCupom({d, 30000}).Item(Product(500)).Payment(1, 500).EndCupom({d, 30050});
  const size_t nZ = b.Size();
  b.ReducaoZ({d, 70000}, {d, 70001});
  const Bytes dump = b.Data();
  const size_t nEnd = dump.size() - 17;  // 1151, then the 15 bytes of its closing
  EXPECT_EQ(dump.substr(nEnd, 2), MfdLe(1151, 2));
  struct stLost {
    const char* szWhat;
    size_t nAt, nBytes;
  };
  const stLost kLost[] = {{"its flags", nZ + 2, 1},      {"its flags and time", nZ + 2, 2},
                          {"its time", nZ + 3, 2},       {"its end template", nEnd, 2},
                          {"a byte of its end template", nEnd + 1, 1}};
  std::vector<stEndCase> cases;
  for (const stLost& l : kLost) {
    Bytes lost = dump;
    lost.erase(l.nAt, l.nBytes);
    for (const Bytes& sTail : {Bytes(64, '\0'), Bytes("KO") + Bytes(64, '\0')}) {
      cases.push_back({std::string("the last Z without ") + l.szWhat + (sTail[0] == 0 ? ", zeros" : ", KO and zeros") +
                           " behind",
                       lost + sTail, false});
    }
  }
  return cases;
}

// A configuration record between documents (1923) or an intervention entry (10) of generation 3
// or 4 standing last, cut inside its block's fixed fields or inside a sub-template's own word,
// with fill behind: the block reads its fields from the fill and fails on a fill word before its
// end template. The loop passes over such a failure between documents; as the last record it was
// cut, and the run stops. Whole, each reads whole.
std::vector<stEndCase> CutBlockCases(int iGeneration) {
  const int d = kFirstDay;
  const bool b4 = iGeneration == 4;
  // Generation 4 has no zero end word.
  const Bytes kFills[] = {Bytes(64, '\xFF'), b4 ? Bytes("KO") + Bytes(64, '\xFF') : Bytes(64, '\0'),
                          b4 ? Bytes("KO") : Bytes("KO") + Bytes(64, '\0')};
  const char* const kFillNames[] = {"erased memory", b4 ? "KO and erased memory" : "zeros", b4 ? "KO" : "KO and zeros"};
  std::vector<stEndCase> cases;
  for (const bool bEntry : {false, true}) {
    Bytes dump;
    size_t nRecord = 0;
    if (b4) {
      CMfd4DumpBuilder b;
      b.Header('4').EcfIdentification({d, 100}).UserIdentification({d, 110});
      b.SetMovementDay(d);
      b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(1, 1000).EndCupom({d, 30050});
      nRecord = b.Size();
      if (bEntry) {
        b.InterventionEntry({d, 31000}, {d, 31010});
      } else {
        b.ConfigurationEvent();
      }
      dump = b.Data();
    } else {
      CMfdDumpBuilder b(eMfdGeneration::Gen3);
      b.Gen3Header('4').EcfIdentification({d, 100}).UserIdentification({d, 110});
      b.BeginCupom({d, 30000}).Item(Product(500)).Payment(1, 500).EndCupom({d, 30050});
      nRecord = b.Size();
      if (bEntry) {
        b.InterventionEntry({d, 31000}, {d, 31010});
      } else {
        b.ConfigurationEvent();
      }
      dump = b.Data();
    }
    const std::string sRecord = bEntry ? "the last intervention entry" : "the last configuration record";
    cases.push_back({sRecord + ", whole, " + kFillNames[1] + " behind", dump + kFills[1], true});
    // The software version (1877): inside its installation date, and inside its word; the grand
    // total (1861): inside its low part.
    const size_t nVersion = dump.find(MfdLe(1877, 2), nRecord);
    const size_t nTotal = dump.find(MfdLe(1861, 2), nRecord);
    if (nVersion == Bytes::npos || nTotal == Bytes::npos) {
      ADD_FAILURE() << sRecord << " carries no version or grand total";
      continue;
    }
    const struct {
      const char* szWhere;
      size_t nCut;
    } kCuts[] = {{"inside its version's installation date", nVersion + 2 + 3 + 1},
                 {"inside its grand total", nTotal + 2 + 2 + 3},
                 {"inside its version's word", nVersion + 1}};
    for (const auto& c : kCuts) {
      for (size_t f = 0; f < std::size(kFills); ++f) {
        cases.push_back({sRecord + " cut " + c.szWhere + ", " + kFillNames[f] + " behind",
                         dump.substr(0, c.nCut) + kFills[f], false});
      }
    }
  }
  return cases;
}

// A generation 4 cancellation of the last coupon, its data block 1955 right behind its head, the
// marker and erased memory behind. FF FF or two zeros put into its head make a start time past the
// day, which no printer writes, and are refused. Put into the block (28 bytes: the CCF and COO of
// the document cancelled, its total, its discount sum, an amount not used, the reprint count, a
// value not used), they push its last two bytes out, which the cancellation passes over as a
// template it does not know, as it passes over every such template. FF FF behind a counter's
// first byte makes it pass six digits, which no counter does, and is refused; elsewhere the
// block's fields read other values the layout does not bound (listed).
std::vector<stEndCase> CancellationBlockCases4() {
  const int d = kFirstDay;
  CMfd4DumpBuilder b;
  OpenDay4(b, d);
  b.BeginCupom({d, 30000}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(2, 1000).EndCupom({d, 30050});
  const size_t nCancel = b.Size();
  b.CancelLastCoupon({d, 31000}, {d, 31050});
  const Bytes dump = b.Data();
  const size_t nBlock = nCancel + 9;  // behind the template, the flags, the day and the time
  EXPECT_EQ(dump.substr(nBlock, 2), MfdLe(1955, 2));
  const Bytes kTail = Bytes("KO") + Bytes(64, '\xFF');
  struct stAt {
    const char* szWhere;
    size_t nAt;
    bool bErasedListed, bZerosListed;  // whole with other values, else refused
  };
  const stAt kAt[] = {{"in front of its flags", nCancel + 2, false, false},
                      {"in front of its day", nCancel + 3, false, false},
                      {"in front of its time", nCancel + 5, false, false},
                      {"in front of its block's CCF", nBlock + 2, true, true},
                      {"behind its block's CCF's first byte", nBlock + 3, false, true},
                      {"in front of its block's COO", nBlock + 5, true, true},
                      {"behind its block's COO's first byte", nBlock + 6, false, true},
                      {"in front of its block's total", nBlock + 8, true, true},
                      {"in front of its block's discount sum", nBlock + 14, true, true},
                      {"in front of its block's reprint count", nBlock + 26, true, true}};
  std::vector<stEndCase> cases;
  cases.push_back({"the last cancellation, whole", dump + kTail, true});
  for (const stAt& a : kAt) {
    for (const bool bZeros : {false, true}) {
      Bytes put = dump;
      put.insert(a.nAt, bZeros ? Bytes(2, '\0') : Bytes("\xFF\xFF"));
      const bool bListed = bZeros ? a.bZerosListed : a.bErasedListed;
      cases.push_back({std::string("the last cancellation, ") + (bZeros ? "two zeros" : "FF FF") + " put " + a.szWhere +
                           (bListed ? " (listed)" : ""),
                       put + kTail, bListed});
    }
  }
  return cases;
}

class MfdEndFormsTest : public MfdToolHereTest {
 protected:
  // Each case is read whole or refused by the run, and side by side by the export and the tool.
  void ExpectCases(int iGeneration, const std::vector<stEndCase>& cases) {
    m_sLast = kFirst;
    Serve(kPrinters[iGeneration - 2].days());
    for (const stEndCase& c : cases) {
      SCOPED_TRACE(c.sName);
      const stRecords r = Records(iGeneration, c.dump);
      EXPECT_EQ(r.status.eResult == eMfdRunResult::kCompleted, c.bWhole)
          << "result " << static_cast<int>(r.status.eResult) << " at " << r.status.llOffset;
      // The export downloads a whole dump (type '4') of generation 3 or 4 again from the printer
      // in place of the caller's file: the tool alone reads it.
      const bool bToolOnly = iGeneration != 2 && c.dump[kTypeDigitAt] == '4';
      if (bToolOnly && c.bWhole) {
        ExpectToolReadsWhole(iGeneration, c.dump, "whole");
      } else if (bToolOnly) {
        WriteFile("\\out\\refused.bin", c.dump);
        std::string sOut;
        EXPECT_EQ(ToolHere(iGeneration, "\\out\\refused.bin", "\\tool\\refused", sOut), 1) << sOut;
      } else if (c.bWhole) {
        ExpectSameFiles(iGeneration, c.dump, "whole");
      } else {
        ExpectBothRefuseHere(iGeneration, c.dump);
      }
    }
  }
};

// A generation 3 dump of type '3' whose long table stands behind "KO" and the fill of its form
// (none, an erased word, the zero word, two erased words): whole, it reads whole; its table that
// lost one or two bytes, or whose length field was raised by one or two, puts the counted start
// on the fill or the end word, and is refused; one that took one or two bytes, or whose length
// field was lowered by as many, puts it inside its first entry, and is refused too. Two erased
// words that lost a word of the table's first entry used to read whole.
std::vector<stEndCase> TableCases3() {
  std::vector<stEndCase> cases;
  const Bytes kFills[] = {Bytes(), Bytes("\xFF\xFF"), Bytes(2, '\0'), Bytes(4, '\xFF')};
  for (const Bytes& sFill : kFills) {
    const std::string sForm = "KO and " + std::to_string(sFill.size()) + " bytes of fill (" +
                              (sFill.empty() ? "none" : sFill[0] == 0 ? "zeros" : "erased") + "): ";
    stKeyedDay d = KeyedDay3(kFirstDay, 2, '3', false);
    d.dump.replace(d.nEndWord, 2, Bytes("KO") + sFill);
    const size_t nText = d.dump.find("PRODUTO 1", d.nEndWord + 2 + sFill.size());
    cases.push_back({sForm + "whole", d.dump, true});
    for (size_t nLost : {1, 2}) {
      Bytes lost = d.dump;
      lost.erase(nText + 3, nLost);
      cases.push_back({sForm + std::to_string(nLost) + " bytes of a text lost", lost, false});
      Bytes raised = d.dump;
      const size_t nField = raised.size() - 4;
      raised[nField] = static_cast<char>(static_cast<uint8_t>(raised[nField]) + nLost);
      cases.push_back({sForm + "the length raised by " + std::to_string(nLost), raised, false});
      Bytes put = d.dump;
      put.insert(nText + 3, Bytes(nLost, 'X'));
      cases.push_back({sForm + std::to_string(nLost) + " bytes put into a text", put, false});
      Bytes lowered = d.dump;
      lowered[nField] = static_cast<char>(static_cast<uint8_t>(lowered[nField]) - nLost);
      cases.push_back({sForm + "the length lowered by " + std::to_string(nLost), lowered, false});
    }
  }
  return cases;
}

// A generation 4 dump of type '3' whose tables stand behind "KO" or erased memory reads whole;
// one, two or three erased words put in front of its "KO" are refused (the marker read as the
// long table's first key, its filler the table's own FF FF).
std::vector<stEndCase> TableCases4() {
  std::vector<stEndCase> cases;
  for (const Bytes& sEnd : {Bytes("KO"), Bytes("\xFF\xFF")}) {
    const stTables4Day d = Tables4Day(sEnd);
    const bool bKo = sEnd[0] == 'K';
    cases.push_back({std::string(bKo ? "KO" : "erased memory") + " and the tables", d.dump, true});
    if (!bKo) continue;
    for (size_t nWords = 1; nWords <= 3; ++nWords) {
      Bytes inserted = d.dump;
      inserted.insert(d.nEnd, Bytes(2 * nWords, '\xFF'));
      cases.push_back({std::to_string(nWords) + " erased words put in front of KO", inserted, false});
    }
  }
  return cases;
}

// A generation 3 dump of type '3' whose two coupons sell an item each by the long keys given,
// the table holding their item blocks (a product code ending at 0x1B: bytes below a blank) in
// that order behind the end form sEnd. Key 0 is a key like any other (only FFFF is reserved, and
// keys need not be unique): a table that begins with it reads whole behind every end form, its
// first text read as the item block it is, as the same entries in the other order do, while a
// table that lost a text's bytes behind the zero word still puts its counted start on the fill.
Bytes KeyOrderDay3(uint16_t usFirst, uint16_t usSecond, const Bytes& sEnd) {
  const int d = kFirstDay;
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Gen3Header('3').EcfIdentification({d, 100}).UserIdentification({d, 110});
  int iSecond = 30000;
  for (uint16_t usKey : {usFirst, usSecond}) {
    stMfdItem item = Product(100);
    item.iKey = usKey;
    item.sDescription = "PRODUTO " + std::to_string(usKey);
    b.BeginCupom({d, iSecond}).Item(item).Payment(1, 100).EndCupom({d, iSecond + 50});
    iSecond += 100;
  }
  b.ReducaoZ({d, 70000}, {d, 70001});
  b.Raw(sEnd).TextTables(b.KeyedLongTexts(), {}, true);
  return b.Data();
}

std::vector<stEndCase> KeyZeroCases3() {
  std::vector<stEndCase> cases;
  const Bytes kEnds[] = {Bytes("KO"), Bytes("\xFF\xFF"), Bytes("KO") + Bytes(2, '\0'), Bytes("KO\xFF\xFF")};
  for (const Bytes& sEnd : kEnds) {
    const std::string sForm = "behind " + std::to_string(sEnd.size()) + " bytes of end form (" +
                              (sEnd[0] == 'K' ? "KO" : "erased") + (sEnd.size() > 2 ? (sEnd[2] == 0 ? ", zeros" : ", erased") : "") + "): ";
    cases.push_back({sForm + "keys 5, 0", KeyOrderDay3(5, 0, sEnd), true});
    const Bytes dump = KeyOrderDay3(0, 5, sEnd);
    cases.push_back({sForm + "keys 0, 5", dump, true});
    const size_t nText = dump.find("PRODUTO 5", dump.size() - 40);
    for (size_t nLost : {1, 2}) {
      Bytes lost = dump;
      lost.erase(nText + 3, nLost);
      cases.push_back({sForm + "keys 0, 5, " + std::to_string(nLost) + " bytes of a text lost", lost, false});
    }
  }
  // The zero word's own start: a table whose first key is 1 that lost two bytes of a text reads
  // key 0 with the key's byte as its text, and is refused.
  const Bytes one = KeyOrderDay3(1, 5, Bytes("KO") + Bytes(2, '\0'));
  Bytes lost = one;
  lost.erase(one.find("PRODUTO 5", one.size() - 40) + 3, 2);
  cases.push_back({"behind KO and zeros: keys 1, 5, two bytes of a text lost", lost, false});
  return cases;
}

// A generation 4 dump of type '3' like Tables4Day's whose first long entry carries the 4-byte
// filler, its stream ended by sEnd (nothing: the data end on the long table's own FF FF).
Bytes FillerTables4Day(const Bytes& sEnd, uint16_t usFirstKey = 0) {
  CMfd4DumpBuilder b;
  b.Header('3').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110}).ConfigurationEvent();
  b.SetMovementDay(kFirstDay);
  stMfd4Item item = Mfd4Item("1001", "PAO", 2000, 250);
  item.iKey = 7;
  b.DayOpening({kFirstDay, 28800}).Item(item).Payment(1, 500);
  b.EndCupom({kFirstDay, 28810});
  std::vector<stMfd4TextEntry> texts = b.ItemTexts();
  texts.front().bFiller = true;
  if (usFirstKey != 0) texts.insert(texts.begin(), {usFirstKey, "OUTRO", true});
  b.Raw(sEnd).TextTables(texts, {{1, "CURTO"}});
  return b.Data();
}

// A first long entry with its filler is a layout the tables allow: the data that end on the
// table's own FF FF, on "KO" or on erased memory read whole. An entry keyed "KO" with a filler
// right behind the data's end is byte for byte an erased word put in front of the marker of a
// table without one (the marker read as the key, the table's FF FF and first key as the filler),
// and stays refused; so do erased words put in front of "KO" of a table with a filler.
std::vector<stEndCase> FillerCases4() {
  std::vector<stEndCase> cases;
  cases.push_back({"the data end on the long table's FF FF, a filler in its first entry", FillerTables4Day(Bytes()),
                   true});
  cases.push_back({"KO, a filler in the long table's first entry", FillerTables4Day(Bytes("KO")), true});
  cases.push_back({"erased memory, a filler in the long table's first entry", FillerTables4Day(Bytes("\xFF\xFF")),
                   true});
  for (size_t nWords = 1; nWords <= 2; ++nWords) {
    cases.push_back({std::to_string(nWords) + " erased words put in front of KO, a filler in the first entry",
                     FillerTables4Day(Bytes(2 * nWords, '\xFF') + Bytes("KO")), false});
  }
  cases.push_back({"the data end on the long table's FF FF, its first entry keyed KO with a filler",
                   FillerTables4Day(Bytes(), 0x4F4B), false});
  return cases;
}

TEST_F(MfdEndFormsTest, DefaultGenerationEnds) {
  std::vector<stEndCase> cases = RangeCases(2);
  for (stEndCase& c : ListedPlainCases(2)) cases.push_back(std::move(c));
  for (stEndCase& c : VoucherCopyCases()) cases.push_back(std::move(c));
  for (stEndCase& c : LostPaymentCases(2)) cases.push_back(std::move(c));
  for (stEndCase& c : KoClosingZCases()) cases.push_back(std::move(c));
  for (stEndCase& c : ZHeadCases()) cases.push_back(std::move(c));
  ExpectCases(2, cases);
}

TEST_F(MfdEndFormsTest, Generation3Ends) {
  std::vector<stEndCase> cases = RangeCases(3);
  for (stEndCase& c : TableCases3()) cases.push_back(std::move(c));
  for (stEndCase& c : KeyZeroCases3()) cases.push_back(std::move(c));
  for (stEndCase& c : ListedPlainCases(3)) cases.push_back(std::move(c));
  for (stEndCase& c : CutBlockCases(3)) cases.push_back(std::move(c));
  for (stEndCase& c : LostPaymentCases(3)) cases.push_back(std::move(c));
  ExpectCases(3, cases);
}

TEST_F(MfdEndFormsTest, Generation4Ends) {
  std::vector<stEndCase> cases = RangeCases(4);
  for (stEndCase& c : TableCases4()) cases.push_back(std::move(c));
  for (stEndCase& c : FillerCases4()) cases.push_back(std::move(c));
  for (stEndCase& c : OpenCouponCases4()) cases.push_back(std::move(c));
  for (stEndCase& c : ListedPlainCases(4)) cases.push_back(std::move(c));
  for (stEndCase& c : CutBlockCases(4)) cases.push_back(std::move(c));
  for (stEndCase& c : CancellationBlockCases4()) cases.push_back(std::move(c));
  for (stEndCase& c : LostPaymentCases(4)) cases.push_back(std::move(c));
  ExpectCases(4, cases);
}
}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test

