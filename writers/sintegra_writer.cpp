/*
 * Builds a fixed-width Sintegra text file of sales records. AddDocument spools each item's 60I
 * lines to a working file and adds the item to three tables: products, totals of the day and
 * totals of the month, the last two pointing into the products by slot number, with 0 for none.
 * The header texts must follow Open, which clears them, and the serial must precede the first
 * item. Write60D and Write60I come before the day's Reset60I, Emit60R before Emit75, which needs
 * its marks, and Write90 after everything it counts. Close commits the output, or abandons it
 * after a failure.
 */
#include "writers/sintegra_writer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sys/mman.h>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/fixed_fields.h"

namespace norvane {
namespace {

using F = eFieldForm;

// The widths of each layout table add up to 126, here 2+14+14+35+30+2+10+8+8+3. A field made wider
// has to be made up for in another, usually the filler, and the fields must stay in the order of
// the value list passed to FormLine.
const stFixedField k10[] = {{"register", 2, F::kFixed},     {"CNPJ", 14, F::kNumber},
                            {"IE", 14, F::kLeft},           {"company name", 35, F::kLeft},
                            {"city", 30, F::kLeft},         {"state", 2, F::kLeft},
                            {"fax", 10, F::kNumber},        {"period start", 8, F::kNumber},
                            {"period end", 8, F::kNumber},  {"codes", 3, F::kFixed}};
const stFixedField k11[] = {{"register", 2, F::kFixed},  {"street", 34, F::kLeft},
                            {"number", 5, F::kNumber},   {"complement", 22, F::kLeft},
                            {"district", 15, F::kLeft},  {"postal code", 8, F::kNumber},
                            {"contact", 28, F::kLeft},   {"telephone", 12, F::kNumber}};
const stFixedField k60M[] = {{"register", 3, F::kFixed},     {"date", 8, F::kLeft},
                             {"serial", 20, F::kLeft},       {"ECF number", 3, F::kNumber},
                             {"model", 2, F::kFixed},        {"first COO", 6, F::kNumber},
                             {"last COO", 6, F::kNumber},    {"CRZ", 6, F::kNumber},
                             {"CRO", 3, F::kNumber},         {"gross sales", 16, F::kNumber},
                             {"grand total", 16, F::kNumber}, {"filler", 37, F::kBlank}};
const stFixedField k60A[] = {{"register", 3, F::kFixed}, {"date", 8, F::kLeft},
                             {"serial", 20, F::kLeft},   {"tax code", 4, F::kLeft},
                             {"value", 12, F::kNumber},  {"filler", 79, F::kBlank}};
const stFixedField k60D[] = {{"register", 3, F::kFixed},  {"date", 8, F::kRight},
                             {"serial", 20, F::kRight},   {"code", 14, F::kLeft},
                             {"quantity", 13, F::kNumber}, {"value", 16, F::kNumber},
                             {"base", 16, F::kNumber},    {"tax code", 4, F::kLeft},
                             {"ICMS", 13, F::kNumber},    {"filler", 19, F::kBlank}};
const stFixedField k60I[] = {{"register", 3, F::kFixed},    {"date", 8, F::kLeft},
                             {"serial", 20, F::kLeft},      {"model", 2, F::kFixed},
                             {"COO", 6, F::kNumber},        {"item number", 3, F::kNumber},
                             {"code", 14, F::kLeft},        {"quantity", 13, F::kNumber},
                             {"unit value", 13, F::kNumber}, {"base", 12, F::kNumber},
                             {"tax code", 4, F::kLeft},     {"ICMS", 12, F::kNumber},
                             {"filler", 16, F::kBlank}};
const stFixedField k60R[] = {{"register", 3, F::kFixed},  {"month", 6, F::kLeft},
                             {"code", 14, F::kLeft},      {"quantity", 13, F::kNumber},
                             {"value", 16, F::kNumber},   {"base", 16, F::kNumber},
                             {"tax code", 4, F::kLeft},   {"filler", 54, F::kBlank}};
const stFixedField k75[] = {{"register", 2, F::kFixed},       {"first date", 8, F::kLeft},
                            {"last date", 8, F::kLeft},       {"code", 14, F::kLeft},
                            {"NCM", 8, F::kLeft},             {"description", 53, F::kLeft},
                            {"unit", 6, F::kLeft},            {"IPI rate", 5, F::kNumber},
                            {"ICMS rate", 4, F::kNumber},     {"base reduction", 5, F::kNumber},
                            {"substitution base", 13, F::kNumber}};
const stFixedField k90[] = {{"register", 2, F::kFixed}, {"CNPJ", 14, F::kNumber}, {"IE", 14, F::kLeft},
                            {"type 60", 2, F::kFixed},  {"count 60", 8, F::kNumber},
                            {"type 75", 2, F::kFixed},  {"count 75", 8, F::kNumber},
                            {"type 99", 2, F::kFixed},  {"count 99", 8, F::kNumber},
                            {"filler", 65, F::kBlank},  {"count of 90", 1, F::kFixed}};

// Plays two parts: as an item's tax code it says the whole item is a cancellation, and in the 60D
// and 60I lines it marks a cancelled amount.
const char kCanc[] = "CANC";

// The integer value of a text: leading blanks, an optional sign, then digits (saturating).
int64_t llTextValue(std::string_view sText) {
  size_t n = 0;
  while (n < sText.size() && sText[n] == ' ') ++n;
  bool bNegative = false;
  if (n < sText.size() && (sText[n] == '+' || sText[n] == '-')) bNegative = sText[n++] == '-';
  // The sign is taken off first and applied afterwards, so "  -12" gives -12. A saturated value
  // can be negated without overflow.
  int64_t llValue = llDigitsToInt64(sText.substr(n));
  return bNegative ? -llValue : llValue;
}

// DDMMYYYY as the number YYYYMMDD; a text too short for a date reads as it stands.
int64_t llPeriodValue(std::string_view sDmy) {
  // The length test also keeps the substr calls below within the text, since a start beyond its
  // end would throw.
  if (sDmy.size() < 8) return llTextValue(sDmy);
  // "31012024" becomes "20240131" and so the number 20240131; characters after the eighth are
  // ignored.
  std::string sYmd = std::string(sDmy.substr(4, 4)) + std::string(sDmy.substr(2, 2)) + std::string(sDmy.substr(0, 2));
  return llTextValue(sYmd);
}

// MMYYYY, the form record 60R carries: "20240131" gives "012024". It does not sort by time, which
// is why Emit60R turns it round before comparing.
std::string MonthYear(int32_t iDay) {
  std::string sYmd = DateYmd(iDay);
  return sYmd.substr(4, 2) + sYmd.substr(0, 4);
}

// Sale rule: the amount is a base when the tax code is a positive rate.
int64_t llSaleBase(std::string_view sTaxCode, int64_t llAmount) {
  // With the code "1800" an amount of 5000 is its own base; with "0000" or "CANC" the base is 0.
  return llTextValue(sTaxCode) > 0 ? llAmount : 0;
}
// Adjustment rule: also for a code of one character ("F", "I", "N"). An item without a known tax
// has the blank code: no base, as in its sale line.
int64_t llAdjustmentBase(std::string_view sTaxCode, int64_t llAmount) {
  // The length test is what lets "F" through; a code of several characters needs a value other
  // than zero.
  return llTextValue(sTaxCode) != 0 || sTaxCode.size() == 1 ? llAmount : 0;
}

// The product's key as its slot stores it: code, description and unit cut to their widths, a
// final 0x7F of the description (own production) made a blank.
std::string ProductKey(std::string_view sCode, std::string_view sDescription, std::string_view sUnit) {
  // Cutting before comparing makes two texts that differ only beyond the stored width share one
  // product, as their slots would be identical.
  sCode = sCode.substr(0, 14);
  sDescription = sDescription.substr(0, 53);
  sUnit = sUnit.substr(0, 3);
  std::string sKey;
  sKey.reserve(sCode.size() + sDescription.size() + sUnit.size() + 2);
  // The zero bytes keep the parts apart: code "AB" with description "C" must not give the same key
  // as "A" with "BC".
  sKey.append(sCode).push_back('\0');
  sKey.append(sDescription);
  // The test for an empty description is needed because back() would then be the separator and not
  // a character of the text.
  if (!sDescription.empty() && static_cast<unsigned char>(sKey.back()) == 0x7F) sKey.back() = ' ';
  sKey.push_back('\0');
  sKey.append(sUnit);
  return sKey;
}

// The factor 1000 matches a quantity in thousandths: a value of 1000 for a quantity of 2500 gives
// 400, and fractions are dropped. The product is formed in 128 bits because it can exceed 64. A
// quantity of zero would divide by zero, so the caller tests it first.
int64_t llUnitValue(int64_t llValue, int64_t llQuantity) {
  __int128 xUnit = static_cast<__int128>(llValue) * 1000 / llQuantity;
  return xUnit > INT64_MAX ? INT64_MAX : static_cast<int64_t>(xUnit);
}

}  // namespace

// Swapping with an empty vector gives the memory back, which clear() would not do. Insert starts
// again at 64 places.
void CEntryIndex::Clear() {
  std::vector<stPlace>().swap(m_places);
  m_nUsed = 0;
}

// Open addressing over a table kept at most half full. No search for an equal entry is made, so
// the caller looks first. Entry numbers start at 1, because 0 marks a free place.
void CEntryIndex::Insert(uint64_t qwHash, int32_t iEntry) {
  // With 64 places the 33rd entry makes 66 > 64 and the table doubles to 128. The size starts at
  // 64 and only doubles, so it stays the power of two that the mask in Place relies on.
  if ((m_nUsed + 1) * 2 > m_places.size()) {
    std::vector<stPlace> old;
    old.swap(m_places);
    m_places.assign(old.empty() ? 64 : old.size() * 2, stPlace{0, 0});
    // Place counts each entry again as it moves, so the count has to restart from zero.
    m_nUsed = 0;
    for (const stPlace& place : old) {
      // The stored hash is enough to find the new place; the texts behind the entry are not
      // needed.
      if (place.iEntry != 0) Place(place);
    }
  }
  Place(stPlace{dwHashOf(qwHash), iEntry});
}

void CEntryIndex::Place(const stPlace& place) {
  // The mask stands for a remainder: hash 130 in 64 places starts at 2. A taken place passes the
  // search to the next one, wrapping at the end, and the loop ends because Insert keeps free
  // places.
  size_t i = place.dwHash & (m_places.size() - 1);
  while (m_places[i].iEntry != 0) i = (i + 1) & (m_places.size() - 1);
  m_places[i] = place;
  ++m_nUsed;
}

// Anonymous pages read as zeros and get real memory only when first touched, so a large table that
// is hardly filled costs little. Failure is reported as std::bad_alloc, never as a null pointer.
void* ZeroedPages(size_t nBytes) {
  // mmap refuses a length of zero; FreePages makes the same substitution, so both must be given
  // the same size.
  if (nBytes == 0) nBytes = 1;
  void* p = mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void FreePages(void* p, size_t nBytes) {
  if (p != nullptr) munmap(p, nBytes == 0 ? 1 : nBytes);
}

// Slot 0 of each table stands for "none", so a size of n holds n - 1 entries; the minimum of 1
// keeps that slot in existence. Only the sizes are stored here, and Open prepares the tables.
CSintegraWriter::CSintegraWriter(int32_t iProducts, int32_t iDayEntries, int32_t iMonthEntries)
    : m_iProductSize(std::max(iProducts, 1)),
      m_iDaySize(std::max(iDayEntries, 1)),
      m_iMonthSize(std::max(iMonthEntries, 1)) {}

CSintegraWriter::~CSintegraWriter() {
  // An abandoned run leaves neither its working file nor a partial output.
  CloseWorkFile(true);
  m_output.Abandon();
}

// May be called while an earlier run is still open: that run's working file and output are dropped
// first. The path is cut to 1023 characters.
void CSintegraWriter::Open(std::string_view sOutputPath) {
  CloseWorkFile(true);
  m_output.Abandon();
  m_status.Clear();
  m_sOutputPath = std::string(sOutputPath.substr(0, 1023));
  m_products.Reset(static_cast<size_t>(m_iProductSize));
  m_day.Reset(static_cast<size_t>(m_iDaySize));
  m_month.Reset(static_cast<size_t>(m_iMonthSize));
  m_header = stSinHeader{};
  m_llItemsLeftOut = m_llDayLeftOut = m_llMonthLeftOut = 0;
  // Set before Reset60I, which creates the working file only for an open writer and names it after
  // the path stored above.
  m_bOpen = true;
  Reset60I();
  Reset60R();
  ResetItems();
  m_output.Open(m_sOutputPath);
}

// Texts are kept as given and turned into numbers or dates only when Write10 and Write11 form
// their lines.
void CSintegraWriter::SetHeader(const stSinHeaderTexts& t) {
  SetSlot(m_header.szCompanyName, t.sCompanyName);
  SetSlot(m_header.szStreet, t.sStreet);
  SetSlot(m_header.szStreetNumber, t.sStreetNumber);
  SetSlot(m_header.szComplement, t.sComplement);
  SetSlot(m_header.szDistrict, t.sDistrict);
  SetSlot(m_header.szCity, t.sCity);
  SetSlot(m_header.szState, t.sState);
  SetSlot(m_header.szPostalCode, t.sPostalCode);
  SetSlot(m_header.szFax, t.sFax);
  SetSlot(m_header.szTelephone, t.sTelephone);
  SetSlot(m_header.szContact, t.sContact);
  SetSlot(m_header.szPeriodStart, t.sPeriodStart);
  SetSlot(m_header.szPeriodEnd, t.sPeriodEnd);
}

// Needed before the first AddDocument, because the 60I lines are formed there and then with the
// serial held at that moment.
void CSintegraWriter::SetCompany(std::string_view sSerial, std::string_view sEcfNumber,
                                 std::string_view sCnpj, std::string_view sIe) {
  SetSlot(m_header.szSerial, sSerial);
  SetSlot(m_header.szEcfNumber, sEcfNumber);
  SetSlot(m_header.szCnpj, sCnpj);
  SetSlot(m_header.szIe, sIe);
}

void CSintegraWriter::WriteRecord(const std::string& sLine) {
  m_output.Write(sLine + "\n");
}

// Both period dates go through llPeriodValue, as the header holds them day first and the record
// wants the year first.
void CSintegraWriter::Write10() {
  const stSinHeader& h = m_header;
  WriteRecord(FormLine(k10,
                       {"10", llTextValue(SlotText(h.szCnpj)), SlotText(h.szIe), SlotText(h.szCompanyName),
                        SlotText(h.szCity), SlotText(h.szState), llTextValue(SlotText(h.szFax)),
                        llPeriodValue(SlotText(h.szPeriodStart)), llPeriodValue(SlotText(h.szPeriodEnd)), "331"},
                       false));
}

void CSintegraWriter::Write11() {
  const stSinHeader& h = m_header;
  WriteRecord(FormLine(k11,
                       {"11", SlotText(h.szStreet), llTextValue(SlotText(h.szStreetNumber)),
                        SlotText(h.szComplement), SlotText(h.szDistrict), llTextValue(SlotText(h.szPostalCode)),
                        SlotText(h.szContact), llTextValue(SlotText(h.szTelephone))},
                       false));
}

void CSintegraWriter::Emit60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro,
                              int64_t llGrossSales, int64_t llGrandTotal) {
  WriteRecord(FormLine(k60M,
                       {"60M", DateYmd(iDay), SlotText(m_header.szSerial),
                        llTextValue(SlotText(m_header.szEcfNumber)), "2D", iFirstCoo, iLastCoo, iCrz, iCro,
                        llGrossSales, llGrandTotal, ""},
                       false));
  // The 60 lines are counted where they are written, because Write90 declares their number.
  ++m_llCount60;
}

void CSintegraWriter::Emit60A(int32_t iDay, std::string_view sTaxCode, int64_t llValue) {
  // A zero total gives no line and is not counted; a negative one is still written.
  if (llValue == 0) return;
  WriteRecord(FormLine(k60A, {"60A", DateYmd(iDay), SlotText(m_header.szSerial), sTaxCode, llValue, ""}, false));
  ++m_llCount60;
}

// Finds or opens the slot for an item and returns its number, or 0 when the table is full. One key
// can own several slots, one for each tax code. A cancellation does not name the tax, so it takes
// the key's first slot, or opens one marked CANC when the key is new.
int32_t CSintegraWriter::iChooseProduct(const stSinItemRecord& item, std::string_view sTaxCode) {
  std::string sKey =
      ProductKey(SlotText(item.szProductCode), SlotText(item.szDescription), SlotText(item.szUnit));
  bool bCancel = sTaxCode == kCanc;
  auto it = m_productIndex.find(sKey);
  if (it != m_productIndex.end()) {
    for (int32_t iSlot : it->second) {
      stSinProduct& p = m_products[iSlot];
      std::string_view sSlotTax = SlotText(p.szTaxCode);
      // The first sale takes over a slot opened by a cancellation, with its own tax and first day.
      // So a cancellation followed by sales at "1800" and "1200" leaves two slots and not three.
      if (!bCancel && sSlotTax == kCanc) {
        p.iFirstDay = item.iDay;
        SetSlot(p.szTaxCode, sTaxCode);
        return iSlot;
      }
      // Only four characters are compared, the width the tax code has in the records.
      if (sSlotTax == sTaxCode.substr(0, 4) || bCancel) return iSlot;
    }
  }
  // With a size of 3, slots 1 and 2 can be used and the third product gets 0.
  if (m_nProducts + 1 >= m_iProductSize) return 0;
  int32_t iSlot = ++m_nProducts;
  stSinProduct& p = m_products[iSlot];
  p = stSinProduct{};
  p.iFirstDay = item.iDay;
  SetSlot(p.szUnit, SlotText(item.szUnit));
  SetSlot(p.szTaxCode, sTaxCode);
  SetSlot(p.szDescription, SlotText(item.szDescription));
  size_t nLength = strlen(p.szDescription);
  // Has to follow the same rule as ProductKey, so that the stored text agrees with the key it is
  // found by.
  if (nLength > 0 && static_cast<unsigned char>(p.szDescription[nLength - 1]) == 0x7F) {
    p.szDescription[nLength - 1] = ' ';
  }
  SetSlot(p.szCode, SlotText(item.szProductCode));
  if (p.szCode[0] == 0) SetSlot(p.szCode, " ");  // an empty code would end the table
  m_productIndex[sKey].push_back(iSlot);
  return iSlot;
}

// Spools up to three 60I lines for the item (sale, discount, cancelled part), then adds it to the
// totals. Items must come in date order, as each one overwrites its product's last day.
void CSintegraWriter::AddDocument(const stSinItemRecord& item) {
  if (!m_bOpen) return;
  std::string sDate = DateYmd(item.iDay);
  std::string_view sTaxCode = SlotText(item.szTaxCode);
  // Only a code that begins with a digit gives the 60I lines a base; "F" and "CANC" get 0.
  bool bDigitTax = !sTaxCode.empty() && sTaxCode[0] >= '0' && sTaxCode[0] <= '9';
  std::string_view sCode = SlotText(item.szProductCode);
  std::string_view sSerial = SlotText(m_header.szSerial);

  auto Line60I = [&](int64_t llUnit, int64_t llBase, std::string_view sTax, int64_t llIcms) {
    std::string sLine = FormLine(k60I,
                                 {"60I", sDate, sSerial, "2D", item.iCoo, item.iSequence, sCode, item.llQuantity,
                                  llUnit, llBase, sTax, llIcms, ""},
                                 false);
    // A failed write is only recorded here. The run goes on, and Close then drops the output.
    if (m_work.IsOpen() && !m_work.Puts(sLine + "\n")) m_status.Fail("Falha de grava\xE7\xE3o:", WorkFileName(m_sOutputPath));
  };
  // Both must be positive: the unit value is a division by the quantity.
  if (item.llQuantity > 0 && item.llValue > 0) {
    Line60I(llUnitValue(item.llValue, item.llQuantity), bDigitTax ? item.llValue : 0, sTaxCode, item.llIcms);
  }
  if (item.llDiscount > 0) Line60I(item.llDiscount, bDigitTax ? item.llDiscount : 0, "DESC", 0);
  if (item.llCancelledValue > 0) {
    Line60I(item.llCancelledValue, bDigitTax ? item.llCancelledValue : 0, kCanc, 0);
  }

  int32_t iProduct = iChooseProduct(item, sTaxCode);
  // The 60I lines are already written at this point, so an item without a slot is missing from the
  // day and month totals only.
  if (iProduct == 0) {
    ++m_llItemsLeftOut;
    return;
  }
  stSinProduct& p = m_products[iProduct];
  p.iLastDay = item.iDay;
  // Tested on the slot's tax code, which for a cancellation differs from the item's own. Emit75
  // writes the sum.
  if (SlotText(p.szTaxCode) == "F") p.llSubstitutionBase += item.llValue;
  // The first item fixes the date for every 60D line until Reset60I clears it, so a new day needs
  // that call before its first item.
  if (m_szDayDate[0] == 0) SetSlot(m_szDayDate, sDate);
  bool bCancel = sTaxCode == kCanc;
  AddToDay(item, iProduct, bCancel, bDigitTax);
  if (!bCancel) AddToMonth(item, iProduct);
}

// Entries are found by product code alone, so slots that differ in description, unit or tax share
// one entry. The entry names the slot of its latest sale, and Write60D takes the tax code from
// there.
void CSintegraWriter::AddToDay(const stSinItemRecord& item, int32_t iProduct, bool bCancel, bool bDigitTax) {
  std::string sCode(SlotText(m_products[iProduct].szCode));
  int32_t iEntry = 0;
  auto it = m_dayIndex.find(sCode);
  if (it != m_dayIndex.end()) {
    iEntry = it->second;
  } else if (m_nDay + 1 < m_iDaySize) {
    // A new entry takes the product at once, a cancellation's too, so that the next product of
    // the day never takes over its amounts.
    iEntry = ++m_nDay;
    m_day[iEntry] = stSin60DEntry{};
    m_day[iEntry].iProduct = iProduct;
    m_dayIndex.emplace(sCode, iEntry);
  } else {
    ++m_llDayLeftOut;
    return;
  }
  stSin60DEntry& e = m_day[iEntry];
  if (!bCancel) {
    e.llQuantity += item.llQuantity;
    e.llValue += item.llValue;
    e.llIcms += item.llIcms;
    e.iProduct = iProduct;
  } else {
    e.llCancelledQuantity += item.llQuantity;
    e.llCancelledValue += item.llValue;
    e.llCancelledIcms += item.llIcms;
    // A cancellation changes the slot only while the entry still names one without a real tax; it
    // must not displace the slot of a sale.
    if (SlotText(m_products[e.iProduct].szTaxCode) == kCanc) e.iProduct = iProduct;
  }
  // Partial cancellations and discounts inside a sale are added apart from its value: a sale of
  // 1000 with 300 cancelled leaves 1000 and 300, not 700.
  if (bDigitTax) {
    e.llCancelledValue += item.llCancelledValue;
    e.llDiscount += item.llDiscount;
  }
}

// The month table's key: the month (MMYYYY) and the product code.
uint64_t qwMonthHash(std::string_view sMonthYear, std::string_view sCode) {
  const uint64_t qwCode = std::hash<std::string_view>()(sCode);
  const uint64_t qwMonth = std::hash<std::string_view>()(sMonthYear);
  // Multiplying the month's hash before the XOR keeps equal hashes from cancelling to zero.
  // Emit60R must build the value from the same two texts, or later searches would miss their
  // entries.
  return (qwCode ^ (qwMonth * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
}

// The hash only proposes entries and the texts decide. The code is read through the product slot,
// since a month entry does not hold it.
int32_t CSintegraWriter::iFindMonth(uint64_t qwHash, std::string_view sMonthYear, std::string_view sCode) const {
  return m_monthIndex.iFind(qwHash, [&](int32_t iEntry) {
    const stSin60REntry& e = m_month[static_cast<size_t>(iEntry)];
    return SlotText(e.szMonthYear) == sMonthYear && SlotText(m_products[e.iProduct].szCode) == sCode;
  });
}

void CSintegraWriter::AddToMonth(const stSinItemRecord& item, int32_t iProduct) {
  // Each month apart: a run over two months must not declare the second month's sales as the
  // first's.
  std::string sMonthYear = MonthYear(item.iDay);
  std::string_view sCode = SlotText(m_products[iProduct].szCode);
  const uint64_t qwHash = qwMonthHash(sMonthYear, sCode);
  int32_t iEntry = iFindMonth(qwHash, sMonthYear, sCode);
  if (iEntry == 0) {
    // A full table stops only new pairs of month and code; those already present go on adding up.
    if (m_nMonth + 1 >= m_iMonthSize) {
      ++m_llMonthLeftOut;
      return;
    }
    iEntry = ++m_nMonth;
    m_month[iEntry] = stSin60REntry{};
    SetSlot(m_month[iEntry].szMonthYear, sMonthYear);
    m_monthIndex.Insert(qwHash, iEntry);
  }
  stSin60REntry& e = m_month[iEntry];
  // The latest sale's slot replaces the earlier one and lends the 60R line its tax. Both slots
  // have the same code, so the entry's place in the index stays right.
  e.iProduct = iProduct;
  e.llQuantity += item.llQuantity;
  e.llValue += item.llValue;
}

// Gives up to three lines for each entry: sales, CANC and DESC. It clears nothing, so a second
// call before Reset60I would write the day again.
void CSintegraWriter::Write60D() {
  if (!m_bOpen) return;
  std::string_view sDate = SlotText(m_szDayDate);
  std::string_view sSerial = SlotText(m_header.szSerial);
  for (int32_t i = 1; i <= m_nDay; ++i) {
    const stSin60DEntry& e = m_day[i];
    const stSinProduct& p = m_products[e.iProduct];
    std::string_view sCode = SlotText(p.szCode);
    std::string_view sTax = SlotText(p.szTaxCode);
    auto Line = [&](int64_t llQuantity, int64_t llValue, int64_t llBase, std::string_view sLineTax,
                    int64_t llIcms) {
      WriteRecord(FormLine(
          k60D, {"60D", sDate, sSerial, sCode, llQuantity, llValue, llBase, sLineTax, llIcms, ""}, false));
      ++m_llCount60;
    };
    if (e.llQuantity != 0) Line(e.llQuantity, e.llValue, llSaleBase(sTax, e.llValue), sTax, e.llIcms);
    if (e.llCancelledQuantity != 0 || e.llCancelledValue != 0) {
      // When only parts of sales were cancelled there is a value but no cancelled quantity, and
      // the line shows the quantity sold: 2000 sold with 300 cancelled gives quantity 2000 and
      // value 300.
      Line(e.llCancelledQuantity != 0 ? e.llCancelledQuantity : e.llQuantity, e.llCancelledValue,
           llAdjustmentBase(sTax, e.llCancelledValue), kCanc, e.llCancelledIcms);
    }
    if (e.llDiscount != 0) Line(e.llQuantity, e.llDiscount, llAdjustmentBase(sTax, e.llDiscount), "DESC", 0);
  }
}

// Copies the spooled lines to the output and counts them here, so the total covers only lines
// passed on to it.
void CSintegraWriter::Write60I() {
  if (!m_work.IsOpen()) return;
  // Flushed first so that a write error held back in the buffer is noticed before the lines are
  // read back.
  if (!m_work.Flush()) {
    m_status.Fail("Falha de grava\xE7\xE3o:", WorkFileName(m_sOutputPath));
    return;
  }
  if (!m_work.Seek(0, SEEK_SET)) {
    m_status.Fail("Falha de leitura:", WorkFileName(m_sOutputPath));
    return;
  }
  std::string sLine;
  while (m_work.GetLine(sLine)) {
    WriteRecord(sLine);
    ++m_llCount60;
  }
  // Returns to the end so that later items are appended; a stream open for both reading and
  // writing also needs a reposition between the two.
  m_work.Seek(0, SEEK_END);
}

// The removal comes before the close because it compares the name with the file still held open.
void CSintegraWriter::CloseWorkFile(bool bDelete) {
  // Removed only while its name is still the file held: whatever another user put there stays.
  if (bDelete) RemoveHeldWorkingFile(m_work, m_sHostWork);
  if (m_work.IsOpen()) m_work.Close();
}

// Begins a new day: empties the day's table and replaces the working file. Only used entries are
// cleared, which leaves the rest of the table untouched.
void CSintegraWriter::Reset60I() {
  m_szDayDate[0] = 0;
  for (int32_t i = 1; i <= m_nDay; ++i) m_day[i] = stSin60DEntry{};
  m_nDay = 0;
  m_dayIndex.clear();
  if (!m_bOpen) return;
  CloseWorkFile(true);
  std::string sWork = WorkFileName(m_sOutputPath);
  // On failure the totals go on without 60I lines, and the recorded status makes Close drop the
  // output.
  if (!bOpenUniqueSibling(m_work, HostPath(m_sOutputPath), "60I_temp.txt", "w+t", m_sHostWork)) {
    m_status.Fail("Arquivo de trabalho n\xE3o criado:", sWork);
  }
}

// Sorts the month table in place, writes it, and marks the products that Emit75 will list.
void CSintegraWriter::Emit60R() {
  if (!m_bOpen) return;
  auto Code = [&](const stSin60REntry& e) { return std::string_view(m_products[e.iProduct].szCode); };
  // Months in order (YYYYMM), then codes in byte order; a month and code are unique in the table,
  // so that settles every pair.
  auto Month = [](const stSin60REntry& e) {
    std::string_view s = SlotText(e.szMonthYear);
    // "122023" becomes "202312" and "012024" becomes "202401", so December comes before the
    // January after it; compared as stored, they would be the other way round.
    return s.size() == 6 ? std::string(s.substr(2, 4)) + std::string(s.substr(0, 2)) : std::string(s);
  };
  // Starts at slot 1, since slot 0 is no entry.
  std::sort(m_month.begin() + 1, m_month.begin() + 1 + m_nMonth, [&](const stSin60REntry& a, const stSin60REntry& b) {
    std::string sA = Month(a), sB = Month(b);
    return sA != sB ? sA < sB : Code(a) < Code(b);
  });
  // Sorting has changed the entry numbers, so the index is rebuilt; otherwise a later AddToMonth
  // would add to the wrong product.
  m_monthIndex.Clear();
  for (int32_t i = 1; i <= m_nMonth; ++i) {
    m_monthIndex.Insert(qwMonthHash(SlotText(m_month[i].szMonthYear), Code(m_month[i])), i);
  }
  for (int32_t i = 1; i <= m_nProducts; ++i) m_products[i].bMark75 = 0;
  // Record 75 lists a code once, with the slot its last month named.
  std::unordered_map<std::string_view, int32_t> lastSlot;
  for (int32_t i = 1; i <= m_nMonth; ++i) {
    const stSin60REntry& e = m_month[i];
    const stSinProduct& p = m_products[e.iProduct];
    std::string_view sTax = SlotText(p.szTaxCode);
    WriteRecord(FormLine(k60R,
                         {"60R", SlotText(e.szMonthYear), SlotText(p.szCode), e.llQuantity, e.llValue,
                          llAdjustmentBase(sTax, e.llValue), sTax, ""},
                         false));
    ++m_llCount60;
    // The months run in order, so a later one overwrites the slot. The map's keys point into the
    // product slots, which must not change until the marks are set.
    lastSlot[SlotText(p.szCode)] = e.iProduct;
  }
  for (const auto& [sCode, iProduct] : lastSlot) m_products[iProduct].bMark75 = 1;
}

void CSintegraWriter::Emit75() {
  if (!m_bOpen) return;
  for (int32_t i = 1; i <= m_nProducts; ++i) {
    stSinProduct& p = m_products[i];
    size_t nBlanks = strspn(p.szDescription, " ");
    // The ranges overlap, hence memmove, and the extra byte carries the terminator: for "  ABC" it
    // moves 5 - 2 + 1 = 4 bytes. Products are looked up by the index key, so later items still
    // find the trimmed slot.
    if (nBlanks > 0) memmove(p.szDescription, p.szDescription + nBlanks, strlen(p.szDescription) - nBlanks + 1);
    if (!p.bMark75) continue;
    std::string_view sTax = SlotText(p.szTaxCode);
    WriteRecord(FormLine(k75,
                         {"75", DateYmd(p.iFirstDay), DateYmd(p.iLastDay), SlotText(p.szCode), "",
                          SlotText(p.szDescription), SlotText(p.szUnit), int64_t{0}, llTextValue(sTax),
                          int64_t{0}, p.llSubstitutionBase},
                         false));
    ++m_llCount75;
  }
}

// The 3 stands for the records 10, 11 and 90 itself: with 40 lines of type 60 and 5 of type 75 the
// total is 48. It has to be written after all the lines it counts.
void CSintegraWriter::Write90() {
  WriteRecord(FormLine(k90,
                       {"90", llTextValue(SlotText(m_header.szCnpj)), SlotText(m_header.szIe), "60", m_llCount60,
                        "75", m_llCount75, "99", m_llCount60 + m_llCount75 + 3, "", "1"},
                       false));
}

void CSintegraWriter::Reset60R() {
  for (int32_t i = 1; i <= m_nMonth; ++i) m_month[i] = stSin60REntry{};
  m_nMonth = 0;
  m_monthIndex.Clear();
}

// Day and month entries refer to products by slot number, so those tables must be emptied first,
// as Open does.
void CSintegraWriter::ResetItems() {
  for (int32_t i = 1; i <= m_nProducts; ++i) m_products[i] = stSinProduct{};
  m_nProducts = 0;
  m_productIndex.clear();
}

void CSintegraWriter::LogLeftOut() {
  if (m_llItemsLeftOut > 0) {
    // The literal is split because a hex escape takes in every hex digit after it, and the "e" of
    // "es" is one.
    LibraryLogf("Sintegra: %" PRId64 " itens fora dos totais: tabela de produtos cheia (%d posi\xE7\xF5" "es)",
                m_llItemsLeftOut, m_iProductSize - 1);
  }
  if (m_llDayLeftOut > 0) {
    LibraryLogf("Sintegra: %" PRId64 " itens fora do 60D: tabela do dia cheia (%d entradas)", m_llDayLeftOut,
                m_iDaySize - 1);
  }
  if (m_llMonthLeftOut > 0) {
    LibraryLogf("Sintegra: %" PRId64 " itens fora do 60R: tabela do m\xEAs cheia (%d entradas)", m_llMonthLeftOut,
                m_iMonthSize - 1);
  }
}

// Items left out for lack of room are logged but do not stop the commit; a failure in the status
// does. Write90 must already have been called, as no record is written here.
void CSintegraWriter::Close() {
  if (!m_bOpen) return;
  LogLeftOut();
  CloseWorkFile(true);
  if (m_status.bFailed()) {
    m_output.Abandon();
  } else {
    m_output.Commit();
  }
  m_products.Free();
  m_day.Free();
  m_month.Free();
  m_productIndex.clear();
  m_dayIndex.clear();
  m_monthIndex.Clear();
  // The tables are freed, so the counts must be zero: a later Reset60I or Reset60R runs its
  // clearing loop up to them before anything else.
  m_nProducts = m_nDay = m_nMonth = 0;
  m_bOpen = false;
}

}  // namespace norvane
