// Seeded scenarios of the detail-tape dump builder: a random day of documents, runs of days and
// large dumps streamed day after day. The same seed always gives the same bytes.
#include <algorithm>

#include "support/mfd_dump_builder.h"

namespace norvane::test {

namespace {

// splitmix64: small, fast and the same on every platform.
class CSeededRandom {
 public:
  explicit CSeededRandom(uint64_t llSeed) : m_llState(llSeed) {}
  uint64_t Next() {
    uint64_t z = (m_llState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  int64_t In(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(int iPercent) { return In(1, 100) <= iPercent; }

 private:
  uint64_t m_llState;
};

constexpr int kCatalog = 48;  // products of the seeded scenarios
const char* const kWords[] = {"ARROZ", "FEIJAO", "CAF\xC9", "A\xC7UCAR", "LEITE", "P\xC3O", "SERVI\xC7O",
                              "MANUTEN\xC7\xC3O", "OLEO", "SAB\xC3O"};
const char* const kFixedTaxes[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};

stMfdItem CatalogItem(const CMfdDumpBuilder& b, int iProduct, CSeededRandom& rnd) {
  stMfdItem it;
  const auto& rates = b.Config().rates;
  CSeededRandom fixed(static_cast<uint64_t>(iProduct) * 7919 + 17);
  const int iForm = static_cast<int>(fixed.In(0, 2));
  if (iForm == 0) { it.eForm = eCodeForm::Plain; it.sCode = "P" + std::to_string(1000 + iProduct); }
  else if (iForm == 1) { it.eForm = eCodeForm::Packed; it.sCode = std::to_string(10000 + iProduct * 37); }
  else { it.eForm = eCodeForm::Packed789; it.sCode = "7891000" + std::to_string(100000 + iProduct); }
  it.sDescription = std::string("PRODUTO ") + kWords[iProduct % 10] + " " + std::to_string(iProduct);
  it.bOneLine = fixed.Chance(50);
  if (fixed.Chance(60)) it.sUnit = fixed.Chance(50) ? "UN" : "KG";
  const int iTax = static_cast<int>(fixed.In(0, static_cast<int64_t>(rates.size()) + 1));
  if (iTax < static_cast<int>(rates.size())) {
    const char c = rates[static_cast<size_t>(iTax)].cLetter;
    it.sTax = (c >= 'a' && c <= 'z') ? std::string("T") + c : std::string("S") + static_cast<char>(c - 'A' + 'a');
  } else {
    it.sTax = kFixedTaxes[fixed.In(0, 5)];
  }
  it.llUnitPrice = fixed.In(1, 3) == 1 ? fixed.In(1, 255) : fixed.In(100, 99999);
  const int64_t qs = b.Config().iQuantityDecimals == 3 ? 1000 : 100;
  it.llQuantity = rnd.Chance(70) ? qs * rnd.In(1, 5) : rnd.In(1, 25 * qs);
  if (b.Generation() == eMfdGeneration::Gen3 && fixed.Chance(50)) it.iKey = 100 + iProduct;
  return it;
}

stMfdStamp At(int iDay, int& iSeconds, CSeededRandom& rnd, int iMaxStep = 120) {
  iSeconds = std::min(iSeconds + static_cast<int>(rnd.In(1, iMaxStep)), 86399);
  return {iDay, iSeconds, false};
}

// A document's opening and its closing after it: two At() in one call's arguments are evaluated
// in no set order, and may give the closing the earlier moment.
struct stSpan {
  stMfdStamp start, end;
};
stSpan Span(int iDay, int& iSeconds, CSeededRandom& rnd, int iEndStep) {
  stSpan span;
  span.start = At(iDay, iSeconds, rnd);
  span.end = At(iDay, iSeconds, rnd, iEndStep);
  return span;
}

// A coupon of random items, adjustments and payments; true when it was cancelled in itself.
bool RandomCupom(CMfdDumpBuilder& b, CSeededRandom& rnd, int iDay, int& t, const stMfdDayOptions& opt) {
  b.BeginCupom(At(iDay, t, rnd));
  if (rnd.Chance(20)) b.Consumer({"12345678909", "CONSUMIDOR", "RUA B 2", ""});
  const int nItems = static_cast<int>(rnd.In(1, opt.iMaxItems));
  // The printer cancels an item once: a second cancellation of it is never written.
  std::vector<bool> cancelled(static_cast<size_t>(nItems) + 2, false);
  for (int i = 1; i <= nItems; ++i) {
    stMfdItem it = CatalogItem(b, static_cast<int>(rnd.In(0, kCatalog - 1)), rnd);
    const int64_t llBefore = b.Subtotal();
    b.Item(it);
    const int64_t llItemValue = b.Subtotal() - llBefore;
    if (b.Generation() == eMfdGeneration::Gen3 && rnd.Chance(5)) {
      b.RepeatItem();
      ++i;
    }
    bool bAdjusted = false, bDiscounted = false;
    if (rnd.Chance(10)) {
      const int64_t llValue = rnd.Chance(50) ? rnd.In(100, 1000) : rnd.In(1, 50);
      const bool bPercent = rnd.Chance(50);
      const bool bSurcharge = rnd.Chance(30);
      // The printer refuses a discount that takes the whole item's value.
      if (bSurcharge || bPercent || llValue < llItemValue) {
        b.ItemAdjustment(bSurcharge, bPercent, llValue);
        bDiscounted = !bSurcharge;
      }
      bAdjusted = true;
    }
    // The printer cancels only a discount it gave.
    if (rnd.Chance(3) && bDiscounted) b.CancelItemAdjustment(false);
    // Adjusted items are not cut: a partial cancellation takes an ISSQN item's whole surcharge
    // out of AS (a cancellation of the coupon takes it again), and one past a discount leaves a
    // negative item; the day's totals would fall below zero, which the printer never reports and
    // the generation 3 configuration block (unsigned amounts) cannot carry.
    if (rnd.Chance(5) && it.llQuantity > 1) {
      const int64_t llQuantity = rnd.In(1, it.llQuantity - 1);
      if (!bAdjusted) b.CancelItemPart(i, llQuantity);
    }
    if (i == 3 && rnd.Chance(30)) b.Consumer({"98765432100", "CLIENTE", "", ""});
    if (rnd.Chance(4)) {
      const int iForm = static_cast<int>(rnd.In(0, 1));
      const int iItem = static_cast<int>(rnd.In(1, i));
      // Form 0 cancels the last item, whatever the number, in the default generation.
      const int iCancelled = iForm == 0 && b.Generation() == eMfdGeneration::Default ? i : iItem;
      if (!cancelled[static_cast<size_t>(iCancelled)]) b.CancelItem(iItem, iForm);
      cancelled[static_cast<size_t>(iCancelled)] = true;
    }
  }
  bool bSubtotalDiscounted = false;
  if (rnd.Chance(15)) {
    // Drawn in the order the call that wrote it drew them.
    const int64_t llValue = rnd.Chance(50) ? rnd.In(100, 1000) : rnd.In(1, 100);
    const bool bPercent = rnd.Chance(50);
    // The printer refuses a discount that takes the whole of what it falls on.
    if (bPercent || llValue < b.DiscountBase()) {
      b.SubtotalAdjustment(false, bPercent, llValue);
      bSubtotalDiscounted = true;
    }
  }
  if (rnd.Chance(8)) b.SubtotalAdjustment(true, rnd.Chance(50), rnd.Chance(50) ? rnd.In(100, 500) : rnd.In(1, 100));
  if (rnd.Chance(3) && bSubtotalDiscounted) b.CancelSubtotalAdjustment(false);
  if (rnd.Chance(5)) b.Operator("OPERADOR " + std::to_string(rnd.In(1, 9)));
  if (rnd.Chance(2)) b.PowerFailure(iDay, t, static_cast<int>(rnd.In(0, 2)));
  const bool bCancel = rnd.Chance(3);
  // Payments over up to five means; the last one covers the rest and may leave change.
  int64_t llDue = b.Subtotal();
  const int nMeans = static_cast<int>(b.Config().means.size());
  const int nPays = static_cast<int>(rnd.In(1, 5));
  for (int p = 1; p <= nPays; ++p) {
    const int iMeans = static_cast<int>(rnd.In(1, nMeans));
    int64_t a;
    if (p == nPays) a = std::max<int64_t>(llDue, 1) + (rnd.Chance(30) ? rnd.In(1, 5000) : 0);
    else a = std::max<int64_t>(llDue / (nPays - p + 1), 1);
    b.Payment(iMeans, a);
    llDue -= a;
    if (rnd.Chance(5)) b.TextLine("OBRIGADO");
  }
  if (rnd.Chance(30)) b.TextLine("VOLTE SEMPRE");
  if (bCancel) b.CancelCupom();
  b.EndCupom(At(iDay, t, rnd, 5), rnd.Chance(5));
  return bCancel;
}

void RandomVoucher(CMfdDumpBuilder& b, CSeededRandom& rnd, int iDay, int& t) {
  b.BeginNaoFiscal(At(iDay, t, rnd));
  const int nTot = static_cast<int>(b.Config().totalizers.size());
  const int nItems = static_cast<int>(rnd.In(1, 3));
  for (int i = 0; i < nItems; ++i) {
    b.NfItem(static_cast<int>(rnd.In(1, nTot)), rnd.In(100, 50000));
    if (rnd.Chance(10)) b.NfItemAdjustment(rnd.Chance(50), false, rnd.In(1, 50));
  }
  if (rnd.Chance(10)) b.SubtotalAdjustment(false, true, 1000);
  const int64_t llDue = std::max<int64_t>(b.Subtotal(), 1);
  b.Payment(static_cast<int>(rnd.In(1, 2)), llDue + (rnd.Chance(30) ? rnd.In(1, 1000) : 0));
  b.EndNaoFiscal(At(iDay, t, rnd, 5));
}

}  // namespace

void MfdRandomDay(CMfdDumpBuilder& b, uint64_t llSeed, int iDay, stMfdDayOptions opt) {
  CSeededRandom rnd(llSeed);
  int t = 7 * 3600 + static_cast<int>(rnd.In(0, 3600));
  const stSpan opening = Span(iDay, t, rnd, 3);
  b.DayOpening(opening.start, opening.end);
  const int nDocs = static_cast<int>(rnd.In(1, opt.iCoupons)) + static_cast<int>(rnd.In(0, opt.iVouchers));
  const bool bGen3 = b.Generation() == eMfdGeneration::Gen3;
  for (int d = 0; d < nDocs; ++d) {
    const int iPick = static_cast<int>(rnd.In(1, 100));
    if (iPick <= 70) {
      const bool bCancelled = RandomCupom(b, rnd, iDay, t, opt);
      const auto& linked = b.LastLinkedPayments();
      for (size_t v = 0; v < linked.size() && v < 3; ++v) {
        const stSpan voucher = Span(iDay, t, rnd, 3);
        b.CreditVoucher(voucher.start, voucher.end, static_cast<int>(v + 1), static_cast<int>(rnd.In(1, 3)),
                        {"COMPROVANTE", "VIA CLIENTE"}, rnd.Chance(20) ? 1 : 0);
      }
      // The printer does not cancel a coupon cancelled in itself again.
      if (linked.empty() && rnd.Chance(5) && !bCancelled) {
        const stSpan cancel = Span(iDay, t, rnd, 3);
        b.CancelLastCupom(cancel.start, cancel.end);
      }
      if (rnd.Chance(5) && !linked.empty()) {
        const stSpan reversal = Span(iDay, t, rnd, 3);
        b.CreditVoucherReversal(reversal.start, reversal.end, 1, 1);
      }
    } else if (iPick <= 82) {
      RandomVoucher(b, rnd, iDay, t);
      if (rnd.Chance(10)) {
        const stSpan cancel = Span(iDay, t, rnd, 3);
        b.CancelLastNaoFiscal(cancel.start, cancel.end);
      } else if (rnd.Chance(10)) {
        // The means the voucher was paid on goes over to the other one.
        const int iPaid = b.LastPayments().empty() ? 1 : b.LastPayments().front().iMeans;
        const stSpan reversal = Span(iDay, t, rnd, 3);
        b.PaymentReversal(reversal.start, reversal.end, iPaid, iPaid == 1 ? 2 : 1, -1);
      }
    } else if (iPick <= 90) {
      const stSpan report = Span(iDay, t, rnd, 5);
      b.Gerencial(report.start, report.end,
                  static_cast<int>(rnd.In(1, static_cast<int64_t>(b.Config().reports.size()))),
                  {"RELATORIO", "LINHA " + std::to_string(rnd.In(1, 99))});
    } else if (iPick <= 95) {
      const stSpan reading = Span(iDay, t, rnd, 3);
      b.LeituraX(reading.start, reading.end);
    } else if (bGen3) {
      b.Recovery(0).Recovery(1);
    } else {
      const stSpan reading = Span(iDay, t, rnd, 3);
      b.LeituraMemoriaFiscal(reading.start, reading.end);
    }
  }
  if (opt.bReduction) {
    const stSpan reduction = Span(iDay, t, rnd, 3);
    b.ReducaoZ(reduction.start, reduction.end);
  }
}

namespace {
// The dump's own header: a whole detail-tape dump (type digit 4) in generation 3, a range of
// dates (day, month, year) in the default generation.
void DumpHeader(CMfdDumpBuilder& b, int iFirstDay, int iLastDay) {
  if (b.Generation() == eMfdGeneration::Gen3) {
    b.Gen3Header('4');
    return;
  }
  auto ddmmyyyy = [](int iDay) {
    int y, m, d;
    MfdCivilDate(iDay, y, m, d);
    return d * 1000000 + m * 10000 + y;
  };
  b.FileHeader('M', 2, 'D', ddmmyyyy(iFirstDay), ddmmyyyy(iLastDay));
}
}  // namespace

void MfdRandomDump(CMfdDumpBuilder& b, uint64_t llSeed, int iDays) {
  const int iFirstDay = MfdDayNumber(2024, 1, 2) + static_cast<int>(llSeed % 365);
  DumpHeader(b, iFirstDay, iFirstDay + iDays - 1);
  b.EcfIdentification({iFirstDay, 8 * 3600});
  b.UserIdentification({iFirstDay, 8 * 3600 + 60});
  for (int d = 0; d < iDays; ++d) MfdRandomDay(b, llSeed * 1000003 + static_cast<uint64_t>(d), iFirstDay + d);
  if (b.Generation() == eMfdGeneration::Gen3) {
    b.EndErased().KeyedTextTables(false);
    if (b.Config().ucTrailerByte != 0) b.Gen3Trailer(false);
  } else {
    b.EndKO();
  }
}

void MfdRandomDumpOfSize(CMfdDumpBuilder& b, uint64_t llSeed, uint64_t llTargetBytes) {
  b.KeepLedger(false);
  const int iFirstDay = MfdDayNumber(2024, 1, 2);
  DumpHeader(b, iFirstDay, iFirstDay);
  b.EcfIdentification({iFirstDay, 8 * 3600});
  b.UserIdentification({iFirstDay, 8 * 3600 + 60});
  const uint64_t llTail = 8192;  // room kept for the end marker and the text tables
  for (int d = 0; b.Size() + llTail < llTargetBytes && iFirstDay + d < 65535; ++d)
    MfdRandomDay(b, llSeed * 1000003 + static_cast<uint64_t>(d), iFirstDay + d);
  if (b.Generation() == eMfdGeneration::Gen3) b.EndErased().KeyedTextTables(false);
  else b.EndKO();
}

}  // namespace norvane::test
