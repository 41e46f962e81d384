#include "sim/sim_fiscal_day.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace norvane::test {

namespace {

// Low bits of the fiscal status word: the document the printer holds open.
constexpr uint16_t kTicketOpenState = 0x0001;
constexpr uint16_t kNonFiscalOpenState = 0x0008;
// An entry of a table that is not programmed, or a reduction the printer does not hold.
constexpr uint16_t kNoSuchEntry = 0x0908;
// A document opened over an open one, a non-fiscal close with none open, a sale with no
// document open.
constexpr uint16_t kInvalidForState = 0x0101;
// A sale in a non-fiscal document.
constexpr uint16_t kInvalidForDocument = 0x0102;
// A sale once the subtotal is adjusted; a sale or an item's discount or surcharge once a
// payment is made.
constexpr uint16_t kAfterAdjustment = 0x0A01;
constexpr uint16_t kAfterPayment = 0x0A02;
// A document closed before its payments cover its total.
constexpr uint16_t kPaymentIncomplete = 0x0A09;
// A ticket or voucher paid or closed with no item (value) left in it.
constexpr uint16_t kBeforeItems = 0x0A0F;
// A cancel of a discount or surcharge never given (in a ticket), of an item gone or never sold.
constexpr uint16_t kNoAdjustmentToCancel = 0x0A1C;
constexpr uint16_t kNoItemToCancel = 0x0A1D;
// The same in a voucher: no discount, no surcharge, no item to cancel.
constexpr uint16_t kNoVoucherDiscount = 0x0E05;
constexpr uint16_t kNoVoucherSurcharge = 0x0E06;
constexpr uint16_t kVoucherItemNotCancelled = 0x0E13;
// A voucher payment while a fiscal ticket is open.
constexpr uint16_t kNonFiscalOnly = 0x0E1A;
// A ticket cancel with no ticket open or last; a voucher cancel with no voucher open or last.
constexpr uint16_t kNoLastTicket = 0x0A13;
constexpr uint16_t kNoLastVoucher = 0x0E0A;
constexpr size_t kTableEntries = 20;

// Bits of the adjustment commands' extension word (0A04, 0E16).
constexpr uint16_t kAdjustSurcharge = 0x0001;
constexpr uint16_t kAdjustSubtotal = 0x0002;
constexpr uint16_t kAdjustAmount = 0x0004;
// Bits of the item adjustment's extension word (0A07, 0E17).
constexpr uint16_t kItemAdjustSurcharge = 0x0001;
constexpr uint16_t kItemAdjustAmount = 0x0010;
// Extension words of the cancellations (0A18, 0E18).
constexpr uint16_t kCancelItemDiscount = 0x0000;
constexpr uint16_t kCancelItemSurcharge = 0x0001;
constexpr uint16_t kCancelSubtotalDiscount = 0x0002;
constexpr uint16_t kCancelSubtotalSurcharge = 0x0003;
constexpr uint16_t kCancelItem = 0x0004;
constexpr uint16_t kCancelDocument = 0x0008;
// Extension words of the credit or debit voucher (0E30) that open it and cancel it, with and
// without the paper-control bit; the others print it again (copy, reprint) or print its next
// instalment, a whole document that leaves nothing open.
constexpr uint16_t kCreditVoucherOpen = 0x0000;
constexpr uint16_t kCreditVoucherCancel = 0x0001;
constexpr uint16_t kCreditVoucherInstalment = 0x0008;
constexpr uint16_t kCreditVoucherPaperControl = 0x0010;
// Extension words of the non-fiscal opening (0E01) and the X reading (0802).
constexpr uint16_t kOpenReport = 0x0004;
constexpr uint16_t kXReadingNextBlock = 0x0003;
// The Z reduction's extension bit for a date and time sent for the clock.
constexpr uint16_t kReductionSetsClock = 0x0001;

// Last-document kinds (0908).
constexpr const char* kKindTicket = "01";
constexpr const char* kKindReduction = "02";
constexpr const char* kKindReading = "03";
constexpr const char* kKindVoucher = "24";
constexpr const char* kKindCreditVoucher = "27";
constexpr const char* kKindCreditVoucherCancel = "28";
constexpr const char* kKindReport = "29";

int64_t llNumber(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

std::string Param(const std::vector<std::string>& params, size_t n) {
  return n < params.size() ? params[n] : std::string();
}

// A table entry named by its number ("01", "3"): its index, -1 when out of the table.
int EntryIndex(const std::string& sNumber, size_t nEntries) {
  const int64_t ll = llNumber(sNumber);
  return ll >= 1 && static_cast<size_t>(ll) <= nEntries ? static_cast<int>(ll - 1) : -1;
}

std::string Digits(int64_t ll, int iWidth) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%0*lld", iWidth, static_cast<long long>(ll));
  return sz;
}

std::string Amount(int64_t ll) { return std::to_string(ll); }

__int128 Power10(int iExponent) {
  __int128 v = 1;
  for (int i = 0; i < iExponent; ++i) v *= 10;
  return v;
}

// n / d (both positive) rounded by ABNT NBR 5891: more than half up, exactly half to the even
// quotient.
__int128 RoundedQuotient(__int128 n, __int128 d) {
  __int128 q = n / d;
  const __int128 r2 = (n % d) * 2;
  if (r2 > d || (r2 == d && q % 2 != 0)) ++q;
  return q;
}

// The fixed totaliser of a tax code (F, I, N, FS, IS, NS: 0 to 5), -1 for a rate.
int FixedIndex(const std::string& sTax) {
  if (sTax.empty()) return -1;
  const bool bIss = sTax.size() >= 2 && sTax[1] == 'S';
  switch (sTax[0]) {
    case 'F': return bIss ? 3 : 0;
    case 'I': return bIss ? 4 : 1;
    case 'N': return bIss ? 5 : 2;
    default: return -1;
  }
}

int SideOf(const std::string& sTax) {
  const int iFixed = FixedIndex(sTax);
  if (iFixed >= 0) return iFixed >= 3 ? kSimIss : kSimIcms;
  return !sTax.empty() && sTax[0] == 'S' ? kSimIss : kSimIcms;
}

// The key of a non-fiscal totaliser in a document's nets (kept apart from the tax codes).
std::string NonFiscalKey(int iIndex) { return "#" + std::to_string(iIndex); }

}  // namespace

CSimFiscalDay::CSimFiscalDay() {
  m_day.aCounters[static_cast<int>(eSimCounter::kCro)] = 1;
  m_day.rates = {{"TA", 1800, 0}, {"TB", 700, 0}, {"SA", 500, 0}};
  SetPaymentForms({"DINHEIRO", "CHEQUE", "CARTAO"});
  SetNonFiscalTotalisers({"SANGRIA", "SUPRIMENTO"});
  SetReports({"RELATORIO GERAL"});
  m_sLastDate = m_sDate;
  m_sLastTime = m_sTime;
}

void CSimFiscalDay::SetCounter(eSimCounter eCounter, int64_t llValue) {
  m_day.aCounters[static_cast<int>(eCounter)] = llValue;
}

void CSimFiscalDay::SetGrandTotal(int64_t llCents) { m_day.llGrandTotal = llCents; }

void CSimFiscalDay::SetDecimals(int iQuantity, int iPrice) {
  m_iQuantityDecimals = iQuantity;
  m_iPriceDecimals = iPrice;
}

void CSimFiscalDay::SetRounding(bool bRounds) { m_bRounds = bRounds; }

void CSimFiscalDay::SetClock(const std::string& sDate, const std::string& sTime) {
  m_sDate = sDate;
  m_sTime = sTime;
}

void CSimFiscalDay::SetLastDocument(const std::string& sKind, const std::string& sDate,
                                    const std::string& sTime) {
  m_sLastKind = sKind;
  m_sLastDate = sDate;
  m_sLastTime = sTime;
}

void CSimFiscalDay::SetTaxRates(std::vector<stSimTaxRate> rates) { m_day.rates = std::move(rates); }

void CSimFiscalDay::SetPaymentForms(const std::vector<std::string>& names) {
  m_day.payments.clear();
  for (const std::string& s : names) m_day.payments.push_back({s, 0, 0, "0"});
}

void CSimFiscalDay::SetNonFiscalTotalisers(const std::vector<std::string>& names) {
  m_day.nonFiscal.clear();
  for (const std::string& s : names) m_day.nonFiscal.push_back({s, 0, 0, "0"});
}

void CSimFiscalDay::SetReports(const std::vector<std::string>& names) {
  m_day.reports.clear();
  for (const std::string& s : names) m_day.reports.push_back({s, 0, 0, "0"});
}

int64_t CSimFiscalDay::Apply(int64_t llBase, int64_t llAmount, bool bPercent) {
  if (!bPercent) return llAmount;
  return static_cast<int64_t>(static_cast<__int128>(llBase) * llAmount / 10000);
}

int64_t CSimFiscalDay::ItemNet(const stItem& item) const {
  return item.llValue - item.llDiscount + item.llSurcharge - item.llCancelled;
}

int64_t CSimFiscalDay::DocItems(const stDocument& doc) const {
  int64_t ll = 0;
  for (const stItem& item : doc.items) ll += ItemNet(item);
  return ll;
}

int64_t CSimFiscalDay::DocTotal(const stDocument& doc) const {
  return DocItems(doc) - doc.llDiscount + doc.llSurcharge;
}

int64_t CSimFiscalDay::Subtotal() const {
  return m_doc.eKind == eDocKind::kNone ? 0 : DocTotal(m_doc);
}

bool CSimFiscalDay::bEmptyVoucherOpen() const {
  return m_doc.eKind == eDocKind::kVoucher &&
         std::none_of(m_doc.items.begin(), m_doc.items.end(),
                      [](const stItem& item) { return !item.bCancelled; });
}

int CSimFiscalDay::NextDocument(const std::string& sKind) {
  const int iCoo = static_cast<int>(++m_day.aCounters[static_cast<int>(eSimCounter::kCoo)]);
  m_sLastKind = sKind;
  m_sLastDate = m_sDate;
  m_sLastTime = m_sTime;
  return iCoo;
}

void CSimFiscalDay::AddToTax(const std::string& sTax, int64_t llAmount) {
  m_doc.taxNet[sTax] += llAmount;
  if (sTax.starts_with("#")) {
    const int i = std::atoi(sTax.c_str() + 1);
    if (i >= 0 && static_cast<size_t>(i) < m_day.nonFiscal.size()) m_day.nonFiscal[i].llTotal += llAmount;
    m_day.llNonFiscalNet += llAmount;
    return;
  }
  if (const int iFixed = FixedIndex(sTax); iFixed >= 0) {
    m_day.aFixed[iFixed] += llAmount;
    return;
  }
  for (stSimTaxRate& rate : m_day.rates) {
    if (rate.sCode == sTax) {
      rate.llTotal += llAmount;
      return;
    }
  }
}

std::array<int64_t, 3> CSimFiscalDay::SpreadOverItems(int64_t llAmount) {
  std::array<int64_t, 3> bySide = {};
  const int64_t llBase = DocItems(m_doc);
  int iLast = -1;
  for (size_t i = 0; i < m_doc.items.size(); ++i) {
    if (ItemNet(m_doc.items[i]) > 0) iLast = static_cast<int>(i);
  }
  if (llBase <= 0 || iLast < 0) return bySide;
  int64_t llGiven = 0;
  for (int i = 0; i <= iLast; ++i) {
    const stItem& item = m_doc.items[i];
    const int64_t llShare =
        i == iLast ? llAmount - llGiven
                   : static_cast<int64_t>(static_cast<__int128>(llAmount) * ItemNet(item) / llBase);
    AddToTax(item.sTax, llShare);
    bySide[item.iSide] += llShare;
    llGiven += llShare;
  }
  return bySide;
}

void CSimFiscalDay::Sell(const std::vector<std::string>& params) {
  stItem item;
  item.llQuantity = llNumber(Param(params, 2));
  item.llUnitPrice = llNumber(Param(params, 4));
  item.sTax = Param(params, 5);
  item.iSide = SideOf(item.sTax);
  int iQuantityDecimals = m_iQuantityDecimals;
  int iPriceDecimals = m_iPriceDecimals;
  bool bRounds = m_bRounds;
  if (params.size() >= 9) {  // the sale with decimals names its own
    iQuantityDecimals = std::atoi(Param(params, 6).c_str());
    iPriceDecimals = std::atoi(Param(params, 7).c_str());
    bRounds = Param(params, 8) == "S";
  }
  // Cents = quantity x price, scaled down by both decimals less the two of the cents.
  const int iScale = iQuantityDecimals + iPriceDecimals - 2;
  __int128 numerator = static_cast<__int128>(item.llQuantity) * item.llUnitPrice;
  if (iScale < 0) numerator *= Power10(-iScale);
  const __int128 denominator = iScale > 0 ? Power10(iScale) : 1;
  const __int128 value =
      bRounds ? RoundedQuotient(numerator, denominator) : numerator / denominator;
  item.llValue = static_cast<int64_t>(value);
  m_doc.items.push_back(item);
  m_day.llGross += item.llValue;
  m_day.llGrandTotal += item.llValue;
  AddToTax(item.sTax, item.llValue);
}

void CSimFiscalDay::Adjust(uint16_t wExtension, const std::vector<std::string>& params,
                           bool bItemGiven) {
  bool bSurcharge, bSubtotal, bPercent;
  int64_t llAmount;
  stItem* pItem = m_doc.items.empty() ? nullptr : &m_doc.items.back();
  if (bItemGiven) {  // 0A07, 0E17: item number, amount
    bSurcharge = (wExtension & kItemAdjustSurcharge) != 0;
    bPercent = (wExtension & kItemAdjustAmount) == 0;
    bSubtotal = false;
    const int i = EntryIndex(Param(params, 0), m_doc.items.size());
    pItem = i < 0 ? nullptr : &m_doc.items[i];
    llAmount = llNumber(Param(params, 1));
  } else {
    bSurcharge = (wExtension & kAdjustSurcharge) != 0;
    bSubtotal = (wExtension & kAdjustSubtotal) != 0;
    bPercent = (wExtension & kAdjustAmount) == 0;
    llAmount = llNumber(Param(params, 0));
  }
  const int iSide = m_doc.eKind == eDocKind::kTicket ? -1 : kSimNonFiscal;
  if (bSubtotal) {
    // On the subtotal as it stands: after a discount, a surcharge is of the subtotal less it.
    // Its value stays as given whatever is cancelled after it.
    const int64_t ll = Apply(DocTotal(m_doc), llAmount, bPercent);
    m_doc.bSubtotalAdjusted = true;
    (bSurcharge ? m_doc.llSurcharge : m_doc.llDiscount) += ll;
    // Each side's share, as the taxes (or a voucher's totalisers) of its items get it, so that
    // a cancellation of the document takes back its adjusted net.
    const std::array<int64_t, 3> bySide = SpreadOverItems(bSurcharge ? ll : -ll);
    for (int i = 0; i < 3; ++i) {
      (bSurcharge ? m_day.aSurcharges : m_day.aDiscounts)[i] += bSurcharge ? bySide[i] : -bySide[i];
    }
    if (bSurcharge && iSide != kSimNonFiscal) {
      m_day.llGross += ll;
      m_day.llGrandTotal += ll;
    }
    return;
  }
  if (pItem == nullptr) return;
  // On what the item stands at: a second adjustment takes the first into account.
  const int64_t ll = Apply(ItemNet(*pItem), llAmount, bPercent);
  (bSurcharge ? pItem->llSurcharge : pItem->llDiscount) += ll;
  const int iItemSide = iSide == kSimNonFiscal ? kSimNonFiscal : pItem->iSide;
  (bSurcharge ? m_day.aSurcharges : m_day.aDiscounts)[iItemSide] += ll;
  AddToTax(pItem->sTax, bSurcharge ? ll : -ll);
  if (bSurcharge && iSide != kSimNonFiscal) {
    m_day.llGross += ll;
    m_day.llGrandTotal += ll;
  }
}

void CSimFiscalDay::CancelInTicket(uint16_t wExtension, const std::vector<std::string>& params) {
  const bool bNonFiscal = m_doc.eKind != eDocKind::kTicket;
  const int iItem = iCancelTarget(params);
  stItem* pItem = iItem < 0 ? nullptr : &m_doc.items[iItem];
  auto side = [&](const stItem& item) { return bNonFiscal ? kSimNonFiscal : item.iSide; };
  switch (wExtension) {
    case kCancelItem:
      if (pItem == nullptr || pItem->bCancelled) return;
      {
        const int64_t ll = ItemNet(*pItem);
        pItem->llCancelled += ll;
        pItem->bCancelled = true;
        m_day.aCancelled[side(*pItem)] += ll;
        AddToTax(pItem->sTax, -ll);
      }
      return;
    case kCancelItemDiscount:
      if (pItem == nullptr || pItem->llDiscount == 0) return;
      m_day.aDiscounts[side(*pItem)] -= pItem->llDiscount;
      AddToTax(pItem->sTax, pItem->llDiscount);
      pItem->llDiscount = 0;
      return;
    case kCancelItemSurcharge:
      // The surcharge stays in the gross sales; its cancellation counts as one.
      if (pItem == nullptr || pItem->llSurcharge == 0 || pItem->bSurchargeCancelled) return;
      m_day.aCancelled[side(*pItem)] += pItem->llSurcharge;
      AddToTax(pItem->sTax, -pItem->llSurcharge);
      pItem->llCancelled += pItem->llSurcharge;
      pItem->bSurchargeCancelled = true;
      return;
    case kCancelSubtotalDiscount:
    case kCancelSubtotalSurcharge: {
      const bool bSurcharge = wExtension == kCancelSubtotalSurcharge;
      int64_t& llOn = bSurcharge ? m_doc.llSurcharge : m_doc.llDiscount;
      if (llOn == 0) return;
      const int64_t ll = llOn;
      llOn = 0;
      // A cancelled surcharge stays in the gross sales (and a voucher's surcharges) and counts
      // as a cancellation.
      const std::array<int64_t, 3> bySide = SpreadOverItems(bSurcharge ? -ll : ll);
      for (int i = 0; i < 3; ++i) {
        if (bSurcharge) {
          m_day.aCancelled[i] -= bySide[i];
        } else {
          m_day.aDiscounts[i] -= bySide[i];
        }
      }
      return;
    }
    default:
      return;
  }
}

void CSimFiscalDay::CancelTicket() {
  // The open document is cancelled inside itself; else the last one closed, by a document of
  // its own.
  stDocument doc;
  std::vector<std::pair<int, int64_t>> payments;
  int64_t llChange = 0;
  const bool bOpen = m_doc.eKind != eDocKind::kNone;
  if (bOpen) {
    doc = m_doc;
    payments = m_closed.payments;
  } else if (m_closed.bCancellable) {
    doc = m_closed.doc;
    payments = m_closed.payments;
    llChange = m_closed.llChange;
  } else {
    return;
  }
  const bool bTicket = doc.eKind == eDocKind::kTicket;
  if (bTicket) ++m_day.aCounters[static_cast<int>(eSimCounter::kCfc)];
  // The document's net goes to the cancellations of the side of each tax code.
  const stDocument kept = m_doc;
  m_doc = doc;
  for (const auto& [sTax, llNet] : doc.taxNet) {
    if (llNet == 0) continue;
    m_day.aCancelled[sTax.starts_with("#") ? kSimNonFiscal : SideOf(sTax)] += llNet;
    AddToTax(sTax, -llNet);
  }
  m_doc = kept;
  for (const auto& [i, llPaid] : payments) m_day.payments[i].llTotal -= llPaid;
  m_day.llChange -= llChange;
  m_closed = stClosed{};
  if (bOpen) {
    m_doc = stDocument{};
  } else {
    NextDocument(kKindTicket);
  }
}

void CSimFiscalDay::Pay(const std::vector<std::string>& params) {
  const int i = EntryIndex(Param(params, 0), m_day.payments.size());
  const int64_t llAmount = llNumber(Param(params, 1));
  m_doc.llPaid += llAmount;
  m_doc.bPaid = true;
  if (i < 0) return;
  m_day.payments[i].llTotal += llAmount;
  ++m_day.payments[i].iCount;
  m_closed.payments.emplace_back(i, llAmount);
}

void CSimFiscalDay::CloseDocument() {
  const int64_t llTotal = DocTotal(m_doc);
  const int64_t llChange = m_doc.llPaid > llTotal ? m_doc.llPaid - llTotal : 0;
  m_day.llChange += llChange;
  std::vector<std::pair<int, int64_t>> payments = std::move(m_closed.payments);
  m_closed = stClosed{};
  m_closed.bCancellable = m_doc.eKind == eDocKind::kTicket || m_doc.eKind == eDocKind::kVoucher;
  m_closed.doc = m_doc;
  m_closed.payments = std::move(payments);
  m_closed.llChange = llChange;
  m_doc = stDocument{};
}

void CSimFiscalDay::Reduce() {
  // A document still open is cancelled first, and counted as cancelled.
  if (m_doc.eKind != eDocKind::kNone) CancelTicket();
  stSimReduction reduction;
  reduction.iCoo = NextDocument(kKindReduction);
  reduction.sDate = m_sDate;
  reduction.sTime = m_sTime;
  reduction.sMovementDate = m_bDayOpen ? m_sOpenedDate : m_sDate;
  ++m_day.aCounters[static_cast<int>(eSimCounter::kCrz)];
  reduction.totals = m_day;
  m_reductions.push_back(reduction);
  if (m_onReduction) m_onReduction(reduction);
  m_llLastReductionGross = m_day.llGross;
  // The day's totals start again; the counters, the grand total and the tables' names stay.
  stSimDayTotals next;
  std::copy(std::begin(m_day.aCounters), std::end(m_day.aCounters), next.aCounters);
  next.llGrandTotal = m_day.llGrandTotal;
  next.rates = m_day.rates;
  for (stSimTaxRate& rate : next.rates) rate.llTotal = 0;
  for (auto* pTable : {&m_day.payments, &m_day.nonFiscal, &m_day.reports}) {
    for (stSimTableEntry& entry : *pTable) {
      entry.llTotal = 0;
      entry.iCount = 0;
    }
  }
  next.payments = m_day.payments;
  next.nonFiscal = m_day.nonFiscal;
  next.reports = m_day.reports;
  m_day = next;
  m_doc = stDocument{};
  m_closed = stClosed{};
  m_bDayOpen = false;
}

void CSimFiscalDay::OnReduction(std::function<void(const stSimReduction&)> listener) {
  m_onReduction = std::move(listener);
}

std::optional<stSimReply> CSimFiscalDay::Step(const stSimRequest& request, bool bCarriedOut) {
  if (std::optional<stSimReply> reply = Command(request, bCarriedOut)) return reply;
  return Query(request);
}

uint16_t CSimFiscalDay::CarryOut(uint16_t wCommand, uint16_t wExtension,
                                 std::vector<std::string> params) {
  stSimRequest request;
  request.wCommand = wCommand;
  request.wExtension = wExtension;
  auto Word = [](uint16_t w) {
    return std::string{static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)};
  };
  request.fields = {Word(wCommand), Word(wExtension)};
  request.fields.insert(request.fields.end(), params.begin(), params.end());
  const std::optional<stSimReply> reply = Command(request, true);
  return reply ? reply->wReturnCode : 0;
}

uint16_t CSimFiscalDay::wRefusal(const stSimRequest& request) const {
  const bool bNone = m_doc.eKind == eDocKind::kNone;
  const bool bTicket = m_doc.eKind == eDocKind::kTicket;
  const bool bVoucher = m_doc.eKind == eDocKind::kVoucher;
  const bool bExtension = request.fields.size() > 1 && request.fields[1].size() == 2;
  const bool bCancelsDocument = bExtension && request.wExtension == kCancelDocument;
  const bool bLiveItem = std::any_of(m_doc.items.begin(), m_doc.items.end(),
                                     [](const stItem& item) { return !item.bCancelled; });
  switch (request.wCommand) {
    // Every opening: a ticket, a non-fiscal voucher or managerial report, a credit or debit
    // voucher (opened, cancelled or printed again, each a document of its own).
    case 0x0A01:
    case 0x0E01:
    case 0x0E30:
      return bNone ? 0 : kInvalidForState;
    case 0x0A02:  // item sale
    case 0x0A12:
      if (bNone) return kInvalidForState;
      if (!bTicket) return kInvalidForDocument;
      if (m_doc.bPaid) return kAfterPayment;
      return m_doc.bSubtotalAdjusted ? kAfterAdjustment : 0;
    case 0x0A05:  // ticket payment: an open ticket with an item left in it
      if (bNone) return kInvalidForState;
      if (!bTicket) return kInvalidForDocument;
      return bLiveItem ? 0 : kBeforeItems;
    case 0x0A06:  // ticket closing: an item left in it, fully paid
      if (bNone) return kInvalidForState;
      if (!bTicket) return kInvalidForDocument;
      if (!bLiveItem) return kBeforeItems;
      return m_doc.llPaid < DocTotal(m_doc) ? kPaymentIncomplete : 0;
    case 0x0E1A:  // voucher payment: an open voucher with a value left in it
      if (bNone) return kInvalidForState;
      if (bTicket) return kNonFiscalOnly;
      if (!bVoucher) return kInvalidForDocument;
      return bLiveItem ? 0 : kBeforeItems;
    case 0x0E06:  // non-fiscal document closing: a voucher's value left, its payments cover it
      if (bNone || bTicket) return kInvalidForState;
      if (bVoucher && !bLiveItem) return kBeforeItems;
      return bVoucher && m_doc.bPaid && m_doc.llPaid < DocTotal(m_doc) ? kPaymentIncomplete : 0;
    case 0x0A04:  // a discount or surcharge on the last item or the subtotal of the ticket
    case 0x0A07:  // on an item of the ticket
      if (bNone) return kInvalidForState;
      if (!bTicket) return kInvalidForDocument;
      return bItemAdjustment(request) && m_doc.bPaid ? kAfterPayment : 0;
    case 0x0E16:  // the same in a voucher
    case 0x0E17:
      if (bNone) return kInvalidForState;
      if (bTicket) return kNonFiscalOnly;
      if (!bVoucher) return kInvalidForDocument;
      return bItemAdjustment(request) && m_doc.bPaid ? kAfterPayment : 0;
    case 0x0E15:  // a non-fiscal value: inside a voucher alone
      if (bNone) return kInvalidForState;
      if (bTicket) return kNonFiscalOnly;
      return bVoucher ? 0 : kInvalidForDocument;
    case 0x0E02:  // a printed line: inside a managerial report or a credit or debit voucher
      if (bNone) return kInvalidForState;
      return m_doc.eKind == eDocKind::kReport || m_doc.eKind == eDocKind::kCreditVoucher
                 ? 0
                 : kInvalidForDocument;
    case 0x0802:  // an X reading, printed or in blocks: no ticket open
      return bTicket ? kInvalidForState : 0;
    case 0x0A18:  // the ticket's cancel takes the open ticket or the last one, nothing else
      if (!bCancelsDocument) return bExtension ? wInDocumentCancelRefusal(request) : 0;
      if (bTicket) return 0;
      return bNone && m_closed.bCancellable && m_closed.doc.eKind == eDocKind::kTicket
                 ? 0
                 : kNoLastTicket;
    case 0x0E18:  // the voucher's cancel takes the open non-fiscal document or the last voucher
      if (!bCancelsDocument) return bExtension ? wInDocumentCancelRefusal(request) : 0;
      if (!bNone && !bTicket) return 0;
      return bNone && m_closed.bCancellable && m_closed.doc.eKind == eDocKind::kVoucher
                 ? 0
                 : kNoLastVoucher;
    default:
      return 0;
  }
}

bool CSimFiscalDay::bItemAdjustment(const stSimRequest& request) {
  const bool bExtension = request.fields.size() > 1 && request.fields[1].size() == 2;
  if (request.wCommand == 0x0A07 || request.wCommand == 0x0E17) return true;
  return !bExtension || (request.wExtension & kAdjustSubtotal) == 0;
}

int CSimFiscalDay::iCancelTarget(const std::vector<std::string>& params) const {
  // An empty item number, or 0 ("000"), names the current (last) item.
  if (Param(params, 0).empty() || llNumber(Param(params, 0)) == 0) {
    return static_cast<int>(m_doc.items.size()) - 1;
  }
  return EntryIndex(Param(params, 0), m_doc.items.size());
}

uint16_t CSimFiscalDay::wInDocumentCancelRefusal(const stSimRequest& request) const {
  const bool bTicketCommand = request.wCommand == 0x0A18;
  if (m_doc.eKind == eDocKind::kNone) return kInvalidForState;
  if (bTicketCommand != (m_doc.eKind == eDocKind::kTicket)) {
    return bTicketCommand ? kInvalidForDocument : kNonFiscalOnly;
  }
  const int i = iCancelTarget(request.Params());
  const stItem* pItem = i < 0 ? nullptr : &m_doc.items[i];
  bool bNothing = false;
  uint16_t wNothing = 0;
  switch (request.wExtension) {
    case kCancelItemDiscount:
      bNothing = pItem == nullptr || pItem->llDiscount == 0;
      wNothing = bTicketCommand ? kNoAdjustmentToCancel : kNoVoucherDiscount;
      break;
    case kCancelItemSurcharge:
      bNothing = pItem == nullptr || pItem->llSurcharge == 0 || pItem->bSurchargeCancelled;
      wNothing = bTicketCommand ? kNoAdjustmentToCancel : kNoVoucherSurcharge;
      break;
    case kCancelSubtotalDiscount:
      bNothing = m_doc.llDiscount == 0;
      wNothing = bTicketCommand ? kNoAdjustmentToCancel : kNoVoucherDiscount;
      break;
    case kCancelSubtotalSurcharge:
      bNothing = m_doc.llSurcharge == 0;
      wNothing = bTicketCommand ? kNoAdjustmentToCancel : kNoVoucherSurcharge;
      break;
    case kCancelItem:
      bNothing = pItem == nullptr || pItem->bCancelled;
      wNothing = bTicketCommand ? kNoItemToCancel : kVoucherItemNotCancelled;
      break;
    default:
      break;
  }
  return bNothing ? wNothing : 0;
}

std::optional<stSimReply> CSimFiscalDay::Command(const stSimRequest& request, bool bCarriedOut) {
  if (const uint16_t wCode = wRefusal(request); wCode != 0) {
    stSimReply refused = Reply({});
    refused.wReturnCode = wCode;
    return refused;
  }
  const std::vector<std::string> params = request.Params();
  const uint16_t wExtension = request.wExtension;
  const bool bExtension = request.fields.size() > 1 && request.fields[1].size() == 2;
  auto counter = [this](eSimCounter e) -> int64_t& { return m_day.aCounters[static_cast<int>(e)]; };
  switch (request.wCommand) {
    case 0x0A01:  // ticket opening
      if (bCarriedOut) {
        m_doc = stDocument{};
        m_doc.eKind = eDocKind::kTicket;
        m_closed = stClosed{};
        m_doc.iCoo = NextDocument(kKindTicket);
        ++counter(eSimCounter::kCcf);
      }
      return Reply({});
    case 0x0A02:  // item sale
    case 0x0A12:  // item sale with its decimals
      if (bCarriedOut) Sell(params);
      return Reply({std::to_string(m_doc.items.size())});
    case 0x0A04:  // discount or surcharge on the last item or the subtotal
    case 0x0E16:
      if (bCarriedOut && bExtension) Adjust(wExtension, params, false);
      return Reply({Amount(Subtotal())});
    case 0x0A07:  // discount or surcharge on an item
    case 0x0E17:
      if (bCarriedOut && bExtension) Adjust(wExtension, params, true);
      return Reply({Amount(Subtotal())});
    case 0x0A18:  // cancellations in the ticket, or of the ticket
    case 0x0E18:
      if (bCarriedOut && bExtension) {
        if (wExtension == kCancelDocument) {
          CancelTicket();
        } else {
          CancelInTicket(wExtension, params);
        }
      }
      return Reply({Amount(Subtotal())});
    case 0x0A15: {  // part of an item's quantity cancelled
      const int i = EntryIndex(Param(params, 0), m_doc.items.size());
      if (bCarriedOut && i >= 0 && !m_doc.items[i].bCancelled) {
        stItem& item = m_doc.items[i];
        const int64_t llQuantity = std::min(llNumber(Param(params, 1)), item.llQuantity);
        // The part of the item's net that the quantity is of its whole quantity, truncated.
        const int64_t ll =
            item.llQuantity <= 0
                ? 0
                : static_cast<int64_t>(static_cast<__int128>(llQuantity) * ItemNet(item) /
                                       item.llQuantity);
        item.llCancelled += ll;
        m_day.aCancelled[item.iSide] += ll;
        AddToTax(item.sTax, -ll);
      }
      return Reply({});
    }
    case 0x0A03:  // totalising
      return Reply({Amount(Subtotal())});
    case 0x0A05:  // payment
    case 0x0E1A:
      if (bCarriedOut) Pay(params);
      return Reply({Amount(Subtotal() - m_doc.llPaid), Amount(m_doc.llPaid)});
    case 0x0A06:  // ticket closing
    case 0x0E06: {  // non-fiscal document closing
      const int iCoo = m_doc.iCoo != 0 ? m_doc.iCoo : static_cast<int>(counter(eSimCounter::kCoo));
      const int64_t llTotal = Subtotal();
      const int64_t llChange = m_doc.llPaid > llTotal ? m_doc.llPaid - llTotal : 0;
      if (bCarriedOut && m_doc.eKind != eDocKind::kNone) CloseDocument();
      if (request.wCommand == 0x0E06) return Reply({});
      return Reply({std::to_string(iCoo), Amount(llTotal), Amount(llChange)});
    }
    case 0x0E01:  // non-fiscal voucher or managerial report opening
      if (bCarriedOut) {
        const bool bReport = bExtension && wExtension == kOpenReport;
        m_doc = stDocument{};
        m_closed = stClosed{};
        m_doc.eKind = bReport ? eDocKind::kReport : eDocKind::kVoucher;
        m_doc.iCoo = NextDocument(bReport ? kKindReport : kKindVoucher);
        ++counter(eSimCounter::kGnf);
        if (bReport) {
          ++counter(eSimCounter::kGrg);
          const int i = EntryIndex(Param(params, 0), m_day.reports.size());
          if (i >= 0) ++m_day.reports[i].iCount;
        } else {
          ++counter(eSimCounter::kNfc);
        }
      }
      return Reply({});
    case 0x0E15: {  // non-fiscal item: totaliser and value
      if (bCarriedOut) {
        const int i = EntryIndex(Param(params, 0), m_day.nonFiscal.size());
        stItem item;
        item.sTax = NonFiscalKey(i < 0 ? 0 : i);
        item.iSide = kSimNonFiscal;
        item.llValue = llNumber(Param(params, 1));
        m_doc.items.push_back(item);
        if (i >= 0) ++m_day.nonFiscal[i].iCount;
        AddToTax(item.sTax, item.llValue);
      }
      return Reply({});
    }
    case 0x0E30:  // credit or debit voucher: opened, cancelled or printed again
      if (bCarriedOut) {
        const uint16_t wAction = bExtension ? wExtension & ~kCreditVoucherPaperControl : 0;
        m_doc = stDocument{};
        m_closed = stClosed{};
        const int iCoo = NextDocument(wAction == kCreditVoucherCancel ? kKindCreditVoucherCancel
                                                                      : kKindCreditVoucher);
        ++counter(eSimCounter::kGnf);
        if (wAction == kCreditVoucherOpen) ++counter(eSimCounter::kCdc);
        // The instalment is printed whole: nothing is left open for a close.
        if (wAction != kCreditVoucherInstalment) {
          m_doc.eKind = eDocKind::kCreditVoucher;
          m_doc.iCoo = iCoo;
        }
      }
      return Reply({});
    case 0x0E03:  // non-fiscal subtotal
      return Reply({Amount(Subtotal())});
    case 0x0802:  // X reading, printed or returned in blocks
      if (bCarriedOut && !(bExtension && wExtension == kXReadingNextBlock)) {
        NextDocument(kKindReading);
      }
      // Printed, it answers the words alone; returned, its text in one block.
      if (!bExtension || wExtension == 0x0000) return Reply({});
      return Reply({"", "N", "LEITURA X"});
    case 0x0805:  // day opening: the day's first X reading
      if (bCarriedOut) {
        NextDocument(kKindReading);
        if (!m_bDayOpen) {
          m_bDayOpen = true;
          m_sOpenedDate = m_sDate;
          m_sOpenedTime = m_sTime;
        }
      }
      return Reply({});
    case 0x0801:  // Z reduction
      if (bCarriedOut) {
        if (bExtension && (wExtension & kReductionSetsClock) != 0 && Param(params, 0).size() == 8 &&
            Param(params, 1).size() == 6) {
          m_sDate = Param(params, 0);
          m_sTime = Param(params, 1);
        }
        Reduce();
      }
      return Reply({Digits(m_day.aCounters[static_cast<int>(eSimCounter::kCrz)] % 10000, 4)});
    default:
      return std::nullopt;
  }
}

std::vector<std::string> CSimFiscalDay::TotalsFields(const stSimDayTotals& t) const {
  int64_t llIcms = t.aFixed[0] + t.aFixed[1] + t.aFixed[2];
  int64_t llIss = t.aFixed[3] + t.aFixed[4] + t.aFixed[5];
  for (const stSimTaxRate& rate : t.rates) {
    (SideOf(rate.sCode) == kSimIss ? llIss : llIcms) += rate.llTotal;
  }
  std::vector<std::string> f(21, "0");
  f[0] = Digits(t.llGrandTotal, 18);
  f[1] = Amount(t.llGross);
  f[2] = Amount(t.aCancelled[kSimIcms]);
  f[5] = Amount(t.aCancelled[kSimIss]);
  f[11] = Amount(t.aCancelled[kSimNonFiscal]);
  f[3] = Amount(t.aDiscounts[kSimIcms]);
  f[6] = Amount(t.aDiscounts[kSimIss]);
  f[12] = Amount(t.aDiscounts[kSimNonFiscal]);
  f[7] = Amount(llIcms);
  f[4] = Amount(llIss);
  f[10] = Amount(t.llNonFiscalNet);
  f[8] = Amount(t.aSurcharges[kSimIcms]);
  f[9] = Amount(t.aSurcharges[kSimIss]);
  f[13] = Amount(t.aSurcharges[kSimNonFiscal]);
  f[14] = Amount(t.llChange);
  for (int i = 0; i < 6; ++i) f[15 + i] = Amount(t.aFixed[i]);
  return f;
}

// The open ticket's figures in the day's form: its items, adjustments and taxes alone.
stSimDayTotals CSimFiscalDay::TicketTotals() const {
  stSimDayTotals t;
  t.rates = m_day.rates;
  for (stSimTaxRate& rate : t.rates) rate.llTotal = 0;
  for (const stItem& item : m_doc.items) {
    t.llGross += item.llValue + item.llSurcharge;
    t.aDiscounts[item.iSide] += item.llDiscount;
    t.aSurcharges[item.iSide] += item.llSurcharge;
    t.aCancelled[item.iSide] += item.llCancelled;
  }
  t.llGross += m_doc.llSurcharge;
  t.aDiscounts[kSimIcms] += m_doc.llDiscount;
  t.aSurcharges[kSimIcms] += m_doc.llSurcharge;
  for (const auto& [sTax, llNet] : m_doc.taxNet) {
    if (sTax.starts_with("#")) continue;
    if (const int iFixed = FixedIndex(sTax); iFixed >= 0) {
      t.aFixed[iFixed] += llNet;
      continue;
    }
    for (stSimTaxRate& rate : t.rates) {
      if (rate.sCode == sTax) rate.llTotal += llNet;
    }
  }
  t.llGrandTotal = m_day.llGrandTotal;
  return t;
}

stSimReply CSimFiscalDay::Reply(std::vector<std::string> data) const {
  stSimReply reply;
  switch (m_doc.eKind) {
    case eDocKind::kTicket: reply.wFiscalStatus = kTicketOpenState; break;
    case eDocKind::kNone: break;
    default: reply.wFiscalStatus = kNonFiscalOpenState; break;
  }
  reply.data = std::move(data);
  return reply;
}

std::optional<stSimReply> CSimFiscalDay::Query(const stSimRequest& request) const {
  const std::vector<std::string> params = request.Params();
  const uint16_t wExtension = request.wExtension;
  switch (request.wCommand) {
    case 0x0001:  // printer state: the words alone
      return Reply({});
    case 0x0907: {  // counters
      std::vector<std::string> data;
      for (int64_t ll : m_day.aCounters) data.push_back(Digits(ll, 6));
      return Reply(data);
    }
    case 0x0906:  // fiscal totals of the day (0000) or of the open ticket (0001)
      return Reply(TotalsFields(wExtension == 0x0001 ? TicketTotals() : m_day));
    case 0x0542: {  // tax rates: code, rate, total
      const stSimDayTotals t = wExtension == 0x0001 ? TicketTotals() : m_day;
      std::vector<std::string> data;
      for (const stSimTaxRate& rate : t.rates) {
        data.insert(data.end(), {rate.sCode, Digits(rate.iHundredths, 4), Amount(rate.llTotal)});
      }
      return Reply(data);
    }
    case 0x090C:  // gross sales of the day and of the last reduction, the open subtotal
      return Reply({Amount(m_day.llGross), Amount(m_llLastReductionGross), Amount(Subtotal())});
    case 0x0902: {  // table entry: payment forms, non-fiscal totalisers, reports
      const std::vector<stSimTableEntry>& table =
          wExtension == 0x0001 ? m_day.nonFiscal : wExtension == 0x0002 ? m_day.reports : m_day.payments;
      const int i = EntryIndex(Param(params, 0), std::min(table.size(), kTableEntries));
      if (i < 0) {
        stSimReply refused = Reply({});
        refused.wReturnCode = kNoSuchEntry;
        return refused;
      }
      const stSimTableEntry& e = table[i];
      if (wExtension == 0x0001) return Reply({e.sName, Amount(e.llTotal), std::to_string(e.iCount)});
      if (wExtension == 0x0002) return Reply({e.sName, std::to_string(e.iCount)});
      return Reply({e.sName, Amount(e.llTotal), "0", e.sFlag});
    }
    case 0x0A0A: {  // the open ticket: COO, subtotal, paid, items
      if (m_doc.eKind != eDocKind::kTicket) return Reply({});
      return Reply({std::to_string(m_doc.iCoo), Amount(Subtotal()), Amount(m_doc.llPaid),
                    std::to_string(m_doc.items.size()), "0", "0", "0", "0", "0", "0", "0"});
    }
    case 0x0E0B: {  // the open non-fiscal document
      if (m_doc.eKind == eDocKind::kNone || m_doc.eKind == eDocKind::kTicket) return Reply({});
      return Reply({std::to_string(m_doc.iCoo), Amount(Subtotal()), Amount(m_doc.llPaid),
                    std::to_string(m_doc.items.size()), "0", "0", "0", "0", "0"});
    }
    case 0x0903:  // the open document's last item number; 0 with none open
      return Reply({std::to_string(m_doc.eKind == eDocKind::kNone ? 0 : m_doc.items.size())});
    case 0x0908:  // the last document: kind, date, time and its COO (every document steps it)
      return Reply({m_sLastKind, m_sLastDate, m_sLastTime,
                    std::to_string(m_day.aCounters[static_cast<int>(eSimCounter::kCoo)])});
    case 0x0502:  // clock
      return Reply({m_sDate, m_sTime});
    case 0x080A: {  // the day: opening date and time, its number, three flags
      const int64_t llDay = m_day.aCounters[static_cast<int>(eSimCounter::kCrz)] + 1;
      return Reply({m_bDayOpen ? m_sOpenedDate : "00000000", m_bDayOpen ? m_sOpenedTime : "000000",
                    "", "", Digits(llDay, 6), "0", "0", "0", "0", "0", "N", "N", "N"});
    }
    case 0x0585:  // decimal places of the quantity and the unit price
      return Reply({std::to_string(m_iQuantityDecimals), std::to_string(m_iPriceDecimals)});
    case 0x0586:  // rounding ('S') or truncation
      return Reply({m_bRounds ? "S" : "N", "N"});
    case 0x090D: {  // the day totals of a reduction, ICMS (0000) or ISS (0001) side
      const int64_t llCrz = llNumber(Param(params, 0));
      const stSimReduction* pFound = nullptr;
      for (const stSimReduction& r : m_reductions) {
        if (r.totals.aCounters[static_cast<int>(eSimCounter::kCrz)] % 10000 == llCrz % 10000) pFound = &r;
      }
      if (pFound == nullptr) {
        stSimReply refused = Reply({});
        refused.wReturnCode = kNoSuchEntry;
        return refused;
      }
      const stSimDayTotals& t = pFound->totals;
      const int iSide = wExtension == 0x0000 ? kSimIcms : kSimIss;
      std::vector<std::string> data = {
          Digits(t.aCounters[static_cast<int>(eSimCounter::kCrz)] % 10000, 4),
          Digits(t.aCounters[static_cast<int>(eSimCounter::kCoo)], 6),
          Digits(t.aCounters[static_cast<int>(eSimCounter::kCro)], 6), Amount(t.llGross)};
      for (int i = 0; i < 6; ++i) data.push_back(Amount(t.aFixed[i]));
      for (const int64_t* pThree : {t.aCancelled, t.aDiscounts, t.aSurcharges}) {
        for (int i = 0; i < 3; ++i) data.push_back(Amount(pThree[i]));
      }
      data.insert(data.end(), {"0", "0", "0", pFound->sDate, pFound->sTime, Amount(t.llGrandTotal)});
      for (const stSimTaxRate& rate : t.rates) {
        if (SideOf(rate.sCode) != iSide) continue;
        data.push_back(Digits(rate.iHundredths, 4));
        data.push_back(Amount(rate.llTotal));
      }
      return Reply(data);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace norvane::test
