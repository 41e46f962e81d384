// The generation 4 cancellation document (template 9): the cancellation of the last coupon, of
// the last voucher, and the reversal of a payment of the last coupon from one means to another,
// with the cancellation data block 1955, the values, free text and the printer's configuration
// snapshot it may carry; each booked on the day as the reader must book it. Widths and template
// numbers are typed from the format.
#include <algorithm>
#include <random>

#include "support/mfd4_dump_coupon_internal.h"

namespace norvane::test {

using namespace mfd4_coupon;

namespace {

constexpr uint16_t kCancellation = 9, kOperator = 1883, kData = 1955, kValue1953 = 1953, kValue1954 = 1954,
                   kValue1956 = 1956, kReversalHead = 1866, kAmountFirst = 1867;
constexpr uint8_t kTypeCoupon = 0x00, kTypeVoucher = 0x08, kTypeReversal = 0x18, kTypeBits = 0x18;
constexpr int kCounterLimit = 999999;
constexpr size_t kOperatorRoom = 47, kHexBytes = 22, kHexTail = 3, kValueBytes = 32;
constexpr int kVoucherSlots = 499;  // slots 1 to 499 of the voucher share table
constexpr int kNonFiscalCancellations = 8, kNonFiscalDiscounts = 9, kNonFiscalSurcharges = 10;

void Step(int& iCounter, int iLimit) { iCounter = iCounter >= iLimit ? 1 : iCounter + 1; }

bool NamesMeans(int iMeans) { return iMeans >= 1 && iMeans <= kMfd4PaymentMeans; }

Bytes Sized(const Bytes& s, size_t n) {
  Bytes v = s.substr(0, n);
  v.resize(n, '\0');
  return v;
}

// The recorded payments (the first 51) lead the coupon's list of every payment shown.
size_t RecordedCount(const std::vector<stMfd4LedgerPayment>& payments) {
  size_t n = 0;
  while (n < payments.size() && payments[n].bRecorded) ++n;
  return n;
}

}  // namespace

CMfd4DumpBuilder& CMfd4DumpBuilder::CancelLastCoupon(stMfd4Stamp start, stMfd4Stamp end,
                                                     const stMfd4CancellationForm& form) {
  stMfd4CancellationLedger cancel;
  cancel.ucType = kTypeCoupon;
  Cancellation(kTypeCoupon, start, end, form, cancel, 0, 0, {}, nullptr);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::CancelLastVoucher(stMfd4Stamp start, stMfd4Stamp end,
                                                      const stMfd4CancelledVoucher& voucher,
                                                      const stMfd4CancellationForm& form) {
  stMfd4CancellationLedger cancel;
  cancel.ucType = kTypeVoucher;
  Cancellation(kTypeVoucher, start, end, form, cancel, 0, 0, {}, &voucher);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::ReversePayment(stMfd4Stamp start, stMfd4Stamp end, int iFrom, int iTo,
                                                   std::optional<int64_t> amount,
                                                   const stMfd4CancellationForm& form) {
  stMfd4CancellationLedger cancel;
  cancel.ucType = kTypeReversal;
  cancel.iFrom = iFrom;
  cancel.iTo = iTo;
  cancel.bAmountWritten = amount.has_value();
  Cancellation(kTypeReversal, start, end, form, cancel, iFrom, iTo, amount, nullptr);
  return *this;
}

void CMfd4DumpBuilder::Cancellation(uint8_t ucType, stMfd4Stamp start, stMfd4Stamp end,
                                    const stMfd4CancellationForm& form, stMfd4CancellationLedger cancel, int iFrom,
                                    int iTo, std::optional<int64_t> amount, const stMfd4CancelledVoucher* pVoucher) {
  const stMfd4Coupon& last = Work().c;
  // The document it names: the voucher described, or the last coupon with its counters.
  if (pVoucher != nullptr) {
    cancel.iCoo = pVoucher->iCoo;
    cancel.iGnf = pVoucher->iGnf;
    cancel.llTotal = pVoucher->llTotal;
    cancel.llDiscount = pVoucher->llDiscount;
  } else {
    cancel.iCoo = m_counters.iCoo;
    cancel.iCcf = m_counters.iCcf;
    for (auto it = m_ledger.records.rbegin(); it != m_ledger.records.rend(); ++it) {
      if (!it->coupon) continue;
      cancel.iCoo = it->counters.iCoo;
      cancel.iCcf = it->counters.iCcf;
      break;
    }
    cancel.llTotal = last.llTotal;
    cancel.llDiscount = last.llDocDiscount;
  }
  cancel.bSnapshot = form.bSnapshot;
  const bool bVoucher = ucType == kTypeVoucher;
  auto dataBlock = [&]() {
    cancel.iReprints = form.iReprints;
    const uint64_t llBlock = Size();
    Template(kData).Le(static_cast<uint32_t>(bVoucher ? cancel.iGnf : cancel.iCcf), 3);
    Le(static_cast<uint32_t>(cancel.iCoo), 3).Le(static_cast<uint64_t>(cancel.llTotal), 6);
    Le(static_cast<uint64_t>(cancel.llDiscount), 6).Le(0, 6).Le(static_cast<uint16_t>(form.iReprints), 2).Le(0, 2);
    AddSpan(eMfdSpan::kCancellationBlock, llBlock);
  };
  auto value1956 = [&]() {
    const Bytes v = Sized(form.sValue1956, kValueBytes);
    Template(kValue1956).Raw(v);
    std::copy(v.begin(), v.end(), reinterpret_cast<char*>(m_config.docValue.data()));
  };

  const int iKind = ucType == kTypeCoupon ? kKind4CancelCupom : kKind4CancelNaoFiscal;
  OpenRecord(kCancellation, iKind, start);
  Template(kCancellation);
  WriteStart(static_cast<uint8_t>((form.ucFlags & ~kTypeBits) | ucType), start);
  bool bDataWritten = false, bValueWritten = false;
  switch (form.usLead) {
    case kOperator:
      Template(kOperator).Text(form.sOperator);
      m_config.sOperator = Cut(form.sOperator, kOperatorRoom);  // the next block carries it
      break;
    case kData:
      if (form.bDataBlock) dataBlock();
      bDataWritten = true;
      break;
    case kValue1956:
      value1956();
      bValueWritten = true;
      break;
    default: break;
  }

  // The header: a reversal steps the GNF and takes back the NCN its kind steps.
  if (ucType == kTypeReversal) Step(m_counters.iGnf, kCounterLimit);
  StepDocumentCounters(iKind);
  if (ucType == kTypeReversal) --m_counters.iNcn;
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
  }

  if (ucType == kTypeReversal && !TextTablesType()) {
    Template(kReversalHead).Le(static_cast<uint8_t>(iFrom), 1).Le(static_cast<uint8_t>(iTo), 1);
    if (amount) {
      const int n = std::clamp(BytesFor(static_cast<uint64_t>(*amount)), 1, 6);
      Template(static_cast<uint16_t>(kAmountFirst + n - 1)).Le(0, 1).Le(static_cast<uint64_t>(*amount), n);
    }
    cancel.llMoved = MoveReversedPayment(iFrom, iTo, amount);
    cancel.bBooked = NamesMeans(iFrom) && NamesMeans(iTo);
  }
  // The printer's snapshot holds the totals as the cancellation left them, so the day is booked
  // before it is written; the reader then books nothing.
  if (ucType == kTypeCoupon) {
    Step(m_counters.iCcf, kCounterLimit);
    Step(m_counters.iCfCancellations, kCounterLimit);
    TakeBackLastCoupon();
    cancel.bBooked = !form.bSnapshot;
  } else if (ucType == kTypeVoucher) {
    TakeBackVoucher(*pVoucher);
    cancel.bBooked = !form.bSnapshot;
  }

  if (form.bDataBlock && !bDataWritten) dataBlock();
  if (!form.sValue1953.empty()) {
    Template(form.b1954 ? kValue1954 : kValue1953).Raw(Sized(form.sValue1953, kHexBytes));
    if (form.b1954) Raw(Bytes(kHexTail, '\0'));
  }
  if (!form.sValue1956.empty() && !bValueWritten) value1956();
  for (const std::string& sLine : form.freeText) Template(form.usFreeTextTemplate).Text(sLine);
  if (form.bSnapshot) {
    // It starts with the counters, which the reader knows it by; the COO it gives is this
    // document's, one past the one the block writes for a document that follows it.
    const int iCoo = m_counters.iCoo;
    m_counters.iCoo = iCoo - 1;
    SubTemplate(kMfd4SubCounters);
    m_counters.iCoo = iCoo;
    for (uint16_t usSub : m_config.subTemplates) {
      if (usSub != kMfd4SubCounters) SubTemplate(usSub);
    }
  }
  WriteEnd(kCancellation, form.ucEndFlags, end);
  CBook(Work(), m_totals, m_config.bIssDiscount).ClearDocumentFields();
  if (stMfd4LedgerRecord* p = Current()) p->cancellation = cancel;
  CloseRecord(end);
}

void CMfd4DumpBuilder::TakeBackLastCoupon() {
  stCouponWork& w = Work();
  CBook book(w, m_totals, m_config.bIssDiscount);
  for (int e = 0; e < kMfd4TaxEntries; ++e) {
    stMfd4TaxEntry& r = w.rates[static_cast<size_t>(e)];
    if (IsIss(r.sSymbol)) {
      book.Day(kDay4IssNet, -r.llDocTotal);
      book.Day(kDay4IssDiscounts, -r.llDocDiscounts);
      book.Day(kDay4IssSurcharges, -r.llDocSurcharges);
      book.Day(kDay4IssCancellations, r.llDocTotal + r.llDocDiscounts);
    } else {
      book.Day(kDay4IcmsDiscounts, -r.llDocDiscounts);
      book.Day(kDay4IcmsSurcharges, -r.llDocSurcharges);
      book.Day(kDay4IcmsCancellations, r.llDocTotal + r.llDocDiscounts);
    }
    book.AddDayTotal(e, -r.llDocTotal);
    r.llDocDiscounts = r.llDocSurcharges = 0;
  }
  const size_t n = RecordedCount(w.c.payments);
  for (size_t i = 0; i < n; ++i) {
    const stMfd4LedgerPayment& pay = w.c.payments[i];
    if (NamesMeans(pay.iMeans)) m_totals.means[static_cast<size_t>(pay.iMeans - 1)] -= pay.llAmount;
  }
  book.Day(kDay4Change, -w.c.llChange);
}

void CMfd4DumpBuilder::TakeBackVoucher(const stMfd4CancelledVoucher& v) {
  const size_t nSlots = std::min(v.slots.size(), static_cast<size_t>(kVoucherSlots));
  for (size_t i = 0; i < nSlots; ++i) {
    const stMfd4CancelledVoucherSlot& s = v.slots[i];
    const int64_t llDiscounts = s.llItemDiscount + s.llShareDiscount;
    m_totals.day[kNonFiscalCancellations] += s.llAmount + llDiscounts;
    m_totals.day[kNonFiscalDiscounts] -= llDiscounts;
    m_totals.day[kNonFiscalSurcharges] -= s.llItemSurcharge + s.llShareSurcharge;
    if (s.iTotalizer >= 0 && s.iTotalizer < kMfd4Totalizers) m_totals.totalizers[static_cast<size_t>(s.iTotalizer)] -= s.llAmount;
  }
  size_t nRecorded = 0;
  for (const stMfd4LedgerPayment& pay : v.payments) {
    if (!pay.bRecorded || nRecorded++ >= static_cast<size_t>(kMfd4RecordedPayments)) continue;
    if (NamesMeans(pay.iMeans)) m_totals.means[static_cast<size_t>(pay.iMeans - 1)] -= pay.llAmount;
  }
  m_totals.day[kDay4Change] -= v.llChange;
}

int64_t CMfd4DumpBuilder::MoveReversedPayment(int iFrom, int iTo, std::optional<int64_t> amount) {
  std::vector<stMfd4LedgerPayment>& pays = Work().c.payments;
  const size_t n = RecordedCount(pays);
  int64_t llMoved = amount.value_or(0);
  if (!amount && NamesMeans(iFrom)) {
    for (size_t i = 0; i < n; ++i) {
      if (pays[i].iMeans == iFrom) llMoved += pays[i].llAmount;
    }
  }
  // A means that names no entry books nothing, on either side.
  if (!NamesMeans(iFrom) || !NamesMeans(iTo)) return llMoved;
  m_totals.means[static_cast<size_t>(iFrom - 1)] -= llMoved;
  m_totals.means[static_cast<size_t>(iTo - 1)] += llMoved;
  if (!amount) {
    for (size_t i = 0; i < n; ++i) {
      if (pays[i].iMeans == iFrom) pays[i].iMeans = iTo;
    }
    return llMoved;
  }
  // The first payment of the one means gives the amount, the first of the other takes it; when
  // none has it, the place after the last payment with an amount does, while the list has room.
  std::optional<size_t> giver, taker;
  for (size_t i = 0; i < n; ++i) {
    if (!giver && pays[i].iMeans == iFrom) giver = i;
    if (!taker && pays[i].iMeans == iTo) taker = i;
  }
  if (giver) pays[*giver].llAmount -= llMoved;
  if (!taker) {
    size_t nPlace = 0;
    for (size_t i = 0; i < n; ++i) {
      if (pays[i].llAmount != 0) nPlace = i + 1;
    }
    if (nPlace >= static_cast<size_t>(kMfd4RecordedPayments)) return llMoved;
    if (nPlace == n) pays.insert(pays.begin() + static_cast<std::ptrdiff_t>(n), stMfd4LedgerPayment{iTo, 0, true});
    pays[nPlace].iMeans = iTo;
    pays[nPlace].llAmount = 0;
    taker = nPlace;
  }
  pays[*taker].llAmount += llMoved;
  return llMoved;
}

void Mfd4CancellationForms(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  auto coupon = [&](int iSeconds) {
    stMfd4Item item = Mfd4Item(std::to_string(iSeconds), "PRODUTO", 2000, 1250);
    b.BeginCupom(t(iSeconds)).Item(item).ItemAdjustment(false, false, 100);
    stMfd4Item service = Mfd4Item("S" + std::to_string(iSeconds), "SERVICO", 1000, 990);
    service.cRate = 'C';
    b.Item(service).Payment(1, 1000).Payment(3, 1000).Payment(2, 2000).EndCupom(t(iSeconds + 10));
  };
  coupon(1000);
  b.CancelLastCoupon(t(1100), t(1110));
  coupon(1200);
  b.ReversePayment(t(1300), t(1310), 1, 2, 400);
  b.ReversePayment(t(1320), t(1330), 3, 1);
  stMfd4CancellationForm form;
  form.usLead = 1883;
  form.sOperator = "OPERADORA";
  form.iReprints = 1;
  form.sValue1953 = Bytes(22, '\x5A');
  form.b1954 = true;
  form.sValue1956 = Bytes(32, '\x11');
  form.freeText = {"MOTIVO: DESISTENCIA", "LINHA DOIS"};
  b.CancelLastCoupon(t(1340), t(1350), form);
  coupon(1400);
  b.ReversePayment(t(1500), t(1510), 1, 21, 100);
  if (!b.TextTablesType()) {
    coupon(1600);
    stMfd4CancellationForm snapshot;
    snapshot.bSnapshot = true;
    b.ReversePayment(t(1700), t(1710), 2, 1, 500, snapshot);
    b.CancelLastCoupon(t(1720), t(1730), snapshot);
  }
}

stMfd4Stamp Mfd4RandomCancellation(CMfd4DumpBuilder& b, uint64_t llSeed, stMfd4Stamp after) {
  std::mt19937_64 random(llSeed);
  int iSeconds = after.iSeconds;
  auto next = [&]() {
    iSeconds += 1 + static_cast<int>(random() % 60);
    return stMfd4Stamp{after.iDay, iSeconds};
  };
  const stMfd4Coupon& c = b.Coupon();
  const int iWhat = static_cast<int>(random() % 8);
  // A coupon that ended at once or cancelled itself leaves nothing to act on.
  if (iWhat >= 3 || !c.bHeaderSent || c.bCancelled) return after;
  stMfd4CancellationForm form;
  auto drawForm = [&]() {
    form = stMfd4CancellationForm{};
    form.ucFlags = static_cast<uint8_t>(random() & 0x42);
    static const uint16_t kLeads[] = {0, 1883, 1955, 1956};
    form.usLead = kLeads[random() % 4];
    form.sOperator = "OPERADOR " + std::to_string(random() % 10);
    // A printer names the document it cancels in the data block; the draw keeps each seed's later
    // draws.
    static_cast<void>(random());
    form.bDataBlock = true;
    form.iReprints = static_cast<int>(random() % 3);
    if (form.usLead == 1956 || random() % 4 == 0) form.sValue1956 = Bytes(32, static_cast<char>(random()));
    if (random() % 4 == 0) {
      form.sValue1953 = Bytes(22, static_cast<char>(random()));
      form.b1954 = random() % 2 == 0;
    }
    const int iLines = static_cast<int>(random() % 3);
    for (int i = 0; i < iLines; ++i) form.freeText.push_back("MOTIVO " + std::to_string(i));
    form.usFreeTextTemplate = static_cast<uint16_t>(1993 + random() % 153);
    form.bSnapshot = !b.TextTablesType() && random() % 5 == 0;
  };
  if (iWhat >= 1) {
    // A means of the coupon's payments given up, another taken; now and then one naming none.
    // Both unlinked: the builder keeps no list of linked payments, and a credit voucher behind
    // the reversal reads the coupon's linked payments as they were.
    auto linked = [&](int iMeans) {
      const size_t i = static_cast<size_t>(iMeans - 1);
      return iMeans >= 1 && i < b.Config().meansLinked.size() && b.Config().meansLinked[i];
    };
    const int iFrom = c.payments.empty() ? 1 : c.payments[random() % c.payments.size()].iMeans;
    const int iMeans = std::max<int>(1, static_cast<int>(b.Config().means.size()));
    const int iTo = 1 + static_cast<int>(random() % static_cast<uint64_t>(iMeans));
    // Draws that once named no means, kept for the seed's later draws: the printer moves an
    // amount between two of its means.
    if (random() % 10 == 0) {
      static_cast<void>(random());
      static_cast<void>(random());
    }
    if (linked(iFrom) || linked(iTo) || iFrom == iTo) return after;
    // An amount the means was paid, from a cent up to all of it.
    int64_t llPaid = 0;
    for (const stMfd4LedgerPayment& pay : c.payments) {
      if (pay.iMeans == iFrom && pay.bRecorded) llPaid += pay.llAmount;
    }
    if (llPaid <= 0) return after;
    std::optional<int64_t> amount;
    if (random() % 3 != 0) amount = 1 + static_cast<int64_t>(random() % 5000) % llPaid;
    drawForm();
    const stMfd4Stamp start = next();
    b.ReversePayment(start, next(), iFrom, iTo, amount, form);
  }
  if (iWhat != 1) {
    drawForm();
    const stMfd4Stamp start = next();
    b.CancelLastCoupon(start, next(), form);
  }
  return {after.iDay, iSeconds};
}

}  // namespace norvane::test
