// The library's own check of a journal day before any of its records goes into a file. A day file
// carries no integrity tag, and the walk passes over bytes it cannot read; so the day is made into
// files only when every record is what the recorder writes: records that fill the record area up
// to the header's end, each exactly as its encoder writes it (no bytes behind a text's end), texts
// without control bytes, indicators within their set, amounts and counters within the range of
// the fields they go to, cursors inside the file, and no fiscal coupon with a value but without
// items (an item the printer sold and the journal lost).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "journal/fiscal_journal.h"

namespace norvane {

namespace {

constexpr int64_t kWindowSize = 64 * 1024;

constexpr int64_t llTenTo(int iDigits) {
  int64_t ll = 1;
  for (int i = 0; i < iDigits; ++i) ll *= 10;
  return ll;
}

// Widths of the fields the records go to.
constexpr int kCounterDigits = 6;
constexpr int kCdcDigits = 4;
constexpr int kQuantityDigits = 7;
constexpr int kUnitPriceDigits = 8;
constexpr int kItemAdjustmentDigits = 8;
constexpr int kTotalDigits = 14;
constexpr int kAmountDigits = 13;

bool bWithin(int64_t llValue, int iDigits) { return llValue >= 0 && llValue < llTenTo(iDigits); }

bool bCleanText(const char* sz) {
  for (; *sz != '\0'; ++sz) {
    const uint8_t b = static_cast<uint8_t>(*sz);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

// Digits only, of the given length; an empty text where bEmpty allows it.
bool bDigitText(const char* sz, size_t nLength, bool bEmpty) {
  const size_t n = std::strlen(sz);
  if (n == 0) return bEmpty;
  if (nLength != 0 && n != nLength) return false;
  for (size_t i = 0; i < n; ++i) {
    if (sz[i] < '0' || sz[i] > '9') return false;
  }
  return true;
}

// Digits right-aligned in their field: blanks, then digits (the header keeps its counters so).
bool bPaddedDigits(const char* sz) {
  while (*sz == ' ') ++sz;
  return bDigitText(sz, 0, true);
}

bool bOneOf(char c, std::initializer_list<char> set) {
  for (char s : set) {
    if (c == s) return true;
  }
  return false;
}

bool bDigitChar(char c) { return c >= '0' && c <= '9'; }

// What is wrong with a record's values; empty when nothing is.
std::string DocumentFault(const stJournalDocument& d) {
  for (int32_t i : {d.iCcf, d.iGnf, d.iCoo, d.iBuyerCoo, d.iPendingCoo}) {
    if (!bWithin(i, kCounterDigits)) return "contador fora da faixa";
  }
  if (!bDigitText(d.szDate, 8, true)) return "data inv\xE1lida";
  for (int64_t ll : {d.llSubtotal, d.llNetTotal}) {
    if (!bWithin(ll, kTotalDigits)) return "total fora da faixa";
  }
  for (int64_t ll : {d.llDiscount, d.llSurcharge, d.llCancelledSurcharges}) {
    if (!bWithin(ll, kAmountDigits)) return "valor fora da faixa";
  }
  if (!bOneOf(d.cDiscountKind, {'\0', ' ', 'V', 'P'}) || !bOneOf(d.cSurchargeKind, {'\0', ' ', 'V', 'P'}) ||
      !bOneOf(d.cCancelled, {'\0', 'N', 'S'}) || !bOneOf(d.cOrder, {'\0', ' ', 'D', 'A'})) {
    return "indicador fora do conjunto";
  }
  for (const char* sz : {d.szBuyerName, d.szBuyerId, d.szPendingName, d.szPendingId}) {
    if (!bCleanText(sz)) return "texto com bytes de controle";
  }
  return {};
}

std::string ItemFault(const stJournalItem& item, bool bFiscal) {
  if (item.iNumber < 1 || item.iNumber > kJournalItemSlots) return "n\xFAmero de item fora da faixa";
  for (const char* sz : {item.szCode, item.szDescription, item.szUnit, item.szTax}) {
    if (!bCleanText(sz)) return "texto com bytes de controle";
  }
  if (item.szDescription[0] == '\0') return "item sem descri\xE7\xE3o";
  const bool bFits =
      bFiscal ? bWithin(item.iQuantity, kQuantityDigits) && bWithin(item.llUnitPrice, kUnitPriceDigits) &&
                    bWithin(item.llDiscount, kItemAdjustmentDigits) &&
                    bWithin(item.llSurcharge, kItemAdjustmentDigits) && bWithin(item.llNetTotal, kTotalDigits) &&
                    bWithin(item.iCancelledQuantity, kQuantityDigits)
              : bWithin(item.iQuantity, kQuantityDigits) && bWithin(item.llUnitPrice, kAmountDigits) &&
                    bWithin(item.llDiscount, kAmountDigits) && bWithin(item.llSurcharge, kAmountDigits) &&
                    bWithin(item.llNetTotal, kAmountDigits) && bWithin(item.iCancelledQuantity, kQuantityDigits);
  if (!bFits || !bWithin(item.llCancelledValue, kAmountDigits) ||
      !bWithin(item.llCancelledSurcharges, kAmountDigits)) {
    return "valor fora da faixa";
  }
  if (!bOneOf(item.cCancelled, {'N', 'S', 'P'}) || !bOneOf(item.cRounding, {'A', 'T'}) ||
      !bDigitChar(item.cQuantityDecimals) || !bDigitChar(item.cPriceDecimals)) {
    return "indicador fora do conjunto";
  }
  return {};
}

std::string PaymentFault(const stJournalPayment& p) {
  if (p.szName[0] == '\0' || !bCleanText(p.szName)) return "meio de pagamento inv\xE1lido";
  if (!bWithin(p.llAmount, kAmountDigits) || !bWithin(p.llCancelledAmount, kAmountDigits)) {
    return "valor fora da faixa";
  }
  if (!bOneOf(p.cCancelled, {'N', 'S', 'P'})) return "indicador fora do conjunto";
  return {};
}

std::string TotaliserFault(const stJournalTotaliser& t) {
  for (int32_t i : {t.iCoo, t.iGnf, t.iGrg, t.iCrz}) {
    if (!bWithin(i, kCounterDigits)) return "contador fora da faixa";
  }
  if (!bWithin(t.iCdc, kCdcDigits)) return "contador fora da faixa";
  if (t.szName[0] == '\0' || !bCleanText(t.szName)) return "denomina\xE7\xE3o inv\xE1lida";
  if (!bDigitText(t.szDate, 8, true) || !bDigitText(t.szTime, 6, true)) return "data ou hora inv\xE1lida";
  return {};
}

std::string KeyedTotalFault(const stJournalKeyedTotal& t) {
  if (!bWithin(t.iCrz, kCounterDigits)) return "contador fora da faixa";
  if (t.szName[0] == '\0' || !bCleanText(t.szName)) return "nome inv\xE1lido";
  if (!bWithin(t.llValue, kAmountDigits)) return "valor fora da faixa";
  return {};
}

std::string HeaderFault(const stJournalHeader& h) {
  for (const char* sz : {h.szSerial, h.szEcfType, h.szBrand, h.szModel, h.szSbVersion, h.szEcfNumber, h.szCnpj,
                         h.szIe, h.szCompanyName, h.szAddress, h.szUserNumber}) {
    if (!bCleanText(sz)) return "texto do cabe\xE7" "alho com bytes de controle";
  }
  if (!bDigitText(h.szDayDate, 8, true) || !bDigitText(h.szCountersDate, 8, true) ||
      !bDigitText(h.szCountersTime, 6, true)) {
    return "data do cabe\xE7" "alho inv\xE1lida";
  }
  struct stCounterText {
    const char* szName;
    const char* szText;
  };
  for (const stCounterText& c : {stCounterText{"GT", h.szGrandTotal}, {"CRO", h.szCro}, {"venda bruta", h.szGrossSales},
                                 {"CRZ", h.szCrz}, {"COO", h.szCoo}, {"GNF", h.szGnf}, {"CCF", h.szCcf},
                                 {"contador 6", h.szCounter6}, {"contador 7", h.szCounter7}, {"GRG", h.szGrg},
                                 {"contador 9", h.szCounter9}, {"CFD", h.szCfd}}) {
    if (!bPaddedDigits(c.szText)) return std::string(c.szName) + " do cabe\xE7" "alho inv\xE1lido";
  }
  return {};
}

static_assert(kJournalItemSize <= kJournalDocumentSize && kJournalTotaliserSize <= kJournalDocumentSize &&
              kJournalPaymentSize <= kJournalDocumentSize && kJournalKeyedTotalSize <= kJournalDocumentSize);

// A record as its encoder writes it: decoded and written again it gives the same bytes.
template <class Record>
bool bAsEncoded(const uint8_t* pb, size_t nSize, Record& record, void (*decode)(const uint8_t*, Record&),
                void (*encode)(const Record&, uint8_t*)) {
  decode(pb, record);
  uint8_t abAgain[kJournalDocumentSize];
  encode(record, abAgain);
  return std::memcmp(pb, abAgain, nSize) == 0;
}

// A fiscal coupon with a value must be followed by its items: none means one was lost.
constexpr char kCouponWithoutItems[] = "cupom fiscal com valor e sem itens";
bool bHasValue(const stJournalDocument& d) { return d.llSubtotal != 0 || d.llNetTotal != 0; }

// The fault of a record of the record area or a table, by its tag; empty when it holds.
std::string RecordFault(uint8_t bTag, const uint8_t* pb) {
  switch (bTag) {
    case 'M':
    case 'S': {
      stJournalDocument d;
      if (!bAsEncoded(pb, kJournalDocumentSize, d, DecodeJournalDocument, EncodeJournalDocument)) break;
      return DocumentFault(d);
    }
    case 'A':
    case 'P': {
      stJournalItem item;
      if (!bAsEncoded(pb, kJournalItemSize, item, DecodeJournalItem, EncodeJournalItem)) break;
      return ItemFault(item, bTag == 'A');
    }
    case 'L': {
      stJournalPayment p;
      if (!bAsEncoded(pb, kJournalPaymentSize, p, DecodeJournalPayment, EncodeJournalPayment)) break;
      return PaymentFault(p);
    }
    case 'T': {
      stJournalTotaliser t;
      if (!bAsEncoded(pb, kJournalTotaliserSize, t, DecodeJournalTotaliser, EncodeJournalTotaliser)) break;
      return TotaliserFault(t);
    }
    case 'E':
    case 'U': {
      stJournalKeyedTotal t;
      if (!bAsEncoded(pb, kJournalKeyedTotalSize, t, DecodeJournalKeyedTotal, EncodeJournalKeyedTotal)) break;
      return KeyedTotalFault(t);
    }
    default:
      return "marca de registro desconhecida";
  }
  return "bytes fora dos campos do registro";
}

std::string At(const char* szWhat, int64_t llOffset, const std::string& sFault) {
  char szWhere[96];
  std::snprintf(szWhere, sizeof szWhere, "%s no byte %" PRId64 ": ", szWhat, llOffset);
  return szWhere + sFault;
}

}  // namespace

bool CFiscalJournal::bDayPlausible(std::string& sWhy) {
  iOpenJournal();
  const bool bPlausible = bDayPlausibleOpen(sWhy);
  CloseJournal();
  return bPlausible;
}

bool CFiscalJournal::bDayPlausibleOpen(std::string& sWhy) {
  if (m_eMode == eOpenMode::kNone) {
    sWhy = "jornada ileg\xEDvel";
    return false;
  }
  uint8_t abHeader[kJournalHeaderSize];
  stJournalHeader header;
  if (!bReadAt(0, abHeader, sizeof abHeader)) {
    sWhy = "cabe\xE7" "alho ileg\xEDvel";
    return false;
  }
  DecodeJournalHeader(abHeader, header);
  uint8_t abAgain[kJournalHeaderSize];
  EncodeJournalHeader(header, abAgain);
  if (std::memcmp(abHeader, abAgain, sizeof abHeader) != 0) {
    sWhy = "cabe\xE7" "alho fora do formato";
    return false;
  }
  if (std::string sFault = HeaderFault(header); !sFault.empty()) {
    sWhy = sFault;
    return false;
  }

  // The cursors: the record-area end inside the file, the write positions inside their tables.
  stHeader = header;
  CheckCursors(false);
  if (!m_bEndUsable || !m_bItemPosUsable || !m_bPaymentPosUsable) {
    sWhy = "cursores fora do arquivo";
    return false;
  }

  // The record area: whole records, one after another, up to the header's end.
  const int64_t llEnd = header.iRecordAreaEnd;
  std::string sWindow;
  int64_t llWindowStart = -1;
  auto view = [&](int64_t llOffset, size_t nSize) -> const uint8_t* {
    const int64_t llStop = llOffset + static_cast<int64_t>(nSize);
    if (llWindowStart < 0 || llOffset < llWindowStart ||
        llStop > llWindowStart + static_cast<int64_t>(sWindow.size())) {
      sWindow.resize(static_cast<size_t>(std::max<int64_t>(static_cast<int64_t>(nSize), std::min(kWindowSize, llEnd - llOffset))));
      llWindowStart = llOffset;
      if (!bReadAt(static_cast<uint64_t>(llOffset), sWindow.data(), sWindow.size())) return nullptr;
    }
    return reinterpret_cast<const uint8_t*>(sWindow.data()) + (llOffset - llWindowStart);
  };
  int64_t llCouponDue = -1;  // a coupon with a value whose first item has not come yet
  for (int64_t llPos = kJournalRecordAreaOffset; llPos < llEnd;) {
    const uint8_t* pTag = view(llPos, 1);
    if (pTag == nullptr) {
      sWhy = At("registro", llPos, "ileg\xEDvel");
      return false;
    }
    const uint8_t bTag = *pTag;
    const size_t nBody = JournalRecordBodySize(bTag);
    if (nBody == 0) {
      sWhy = At("registro", llPos, "marca de registro desconhecida");
      return false;
    }
    if (llPos + 1 + static_cast<int64_t>(nBody) > llEnd) {
      sWhy = At("registro", llPos, "cortado pelo fim da \xE1rea");
      return false;
    }
    const uint8_t* pBody = view(llPos + 1, nBody);
    if (pBody == nullptr) {
      sWhy = At("registro", llPos, "ileg\xEDvel");
      return false;
    }
    if (std::string sFault = RecordFault(bTag, pBody); !sFault.empty()) {
      sWhy = At("registro", llPos, sFault);
      return false;
    }
    if (llCouponDue >= 0 && bTag != 'A') break;
    llCouponDue = -1;
    if (bTag == 'M') {
      stJournalDocument d;
      DecodeJournalDocument(pBody, d);
      if (bHasValue(d)) llCouponDue = llPos;
    }
    llPos += 1 + static_cast<int64_t>(nBody);
  }
  if (llCouponDue >= 0) {
    sWhy = At("registro", llCouponDue, kCouponWithoutItems);
    return false;
  }

  // The open document, its items and payments: a saved day's walk ends with them.
  uint8_t ab[kJournalDocumentSize];
  if (!bReadAt(kJournalDocumentOffset, ab, kJournalDocumentSize)) {
    sWhy = "documento corrente ileg\xEDvel";
    return false;
  }
  stJournalDocument document;
  DecodeJournalDocument(ab, document);
  if (document.iCoo != 0) {
    if (std::string sFault = RecordFault('M', ab); !sFault.empty()) {
      sWhy = At("documento corrente", kJournalDocumentOffset, sFault);
      return false;
    }
    const bool bFiscal = document.iCcf != 0;
    if (bFiscal && bHasValue(document) &&
        (header.iItemWritePos <= kJournalItemTableOffset ||
         !bReadAt(kJournalItemTableOffset, ab, kJournalItemSize) ||
         ab[kJournalItemDescriptionOffset] == 0)) {
      sWhy = At("documento corrente", kJournalDocumentOffset, kCouponWithoutItems);
      return false;
    }
    for (int64_t llSlot = kJournalItemTableOffset; llSlot < header.iItemWritePos; llSlot += kJournalItemSize) {
      if (!bReadAt(static_cast<uint64_t>(llSlot), ab, kJournalItemSize) || ab[kJournalItemDescriptionOffset] == 0) break;
      if (std::string sFault = RecordFault(bFiscal ? 'A' : 'P', ab); !sFault.empty()) {
        sWhy = At("item corrente", llSlot, sFault);
        return false;
      }
    }
    for (int64_t llSlot = kJournalPaymentTableOffset; llSlot < header.iPaymentWritePos;
         llSlot += kJournalPaymentSize) {
      if (!bReadAt(static_cast<uint64_t>(llSlot), ab, kJournalPaymentSize) || ab[0] == 0) break;
      if (std::string sFault = RecordFault('L', ab); !sFault.empty()) {
        sWhy = At("pagamento corrente", llSlot, sFault);
        return false;
      }
    }
  }

  // The keyed-total tables: their used slots, from the first.
  struct stTable {
    int32_t iStart, iEnd;
    uint8_t bTag;
  };
  for (const stTable& table : {stTable{kJournalNonFiscalTableOffset, kJournalPaymentMeansTableOffset, 'E'},
                               stTable{kJournalPaymentMeansTableOffset, kJournalRecordAreaOffset, 'U'}}) {
    for (int64_t llSlot = table.iStart; llSlot + static_cast<int64_t>(kJournalKeyedSlotSize) <= table.iEnd;
         llSlot += kJournalKeyedSlotSize) {
      if (!bReadAt(static_cast<uint64_t>(llSlot), ab, kJournalKeyedSlotSize) || ab[0] != table.bTag) break;
      if (std::string sFault = RecordFault(table.bTag, ab + 1); !sFault.empty()) {
        sWhy = At("total acumulado", llSlot, sFault);
        return false;
      }
    }
  }
  return true;
}

}  // namespace norvane
