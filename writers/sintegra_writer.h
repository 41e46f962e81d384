// The Sintegra file of one generation run: records 10 and 11, per reduction and day 60M, 60A,
// 60D and 60I, then 60R, 75 and 90, every one 126 characters. The day's 60I lines wait in a
// working file beside the output ("60I_temp.txt" after the output path) until the day closes;
// the products, the day's totals and the totals of each month are kept in three tables.
//
// A run: Open, SetHeader, SetCompany, Write10, Write11; per day Emit60M, Emit60A, AddDocument,
// then Write60D, Write60I, Reset60I; at the end Emit60R, Emit75, Write90, and always Close. The
// first failure is kept (Status) and logged; Close renames the output into place only when it is
// complete, and the working file never outlives the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/file_stream.h"
#include "writers/regulatory_records.h"
#include "writers/writer_output.h"

namespace norvane {

// Pages of zeros straight from the operating system, so that none is touched before it is written: calloc
// may serve a large block from the heap (once a larger block was freed, glibc raises its mmap
// threshold) and then zero-fill the whole of it. Throws std::bad_alloc when none are given.
void* ZeroedPages(size_t nBytes);
void FreePages(void* p, size_t nBytes);

// A table of entries that start as zeros, whose memory the operating system provides as the entries are
// first used: a run's tables are sized for the largest movement, most of it never touched.
template <class T>
class CZeroedTable {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  CZeroedTable() = default;
  ~CZeroedTable() { Free(); }
  CZeroedTable(const CZeroedTable&) = delete;
  CZeroedTable& operator=(const CZeroedTable&) = delete;

  // n zeroed entries; throws std::bad_alloc as a vector would.
  void Reset(size_t n) {
    Free();
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    m_p = static_cast<T*>(ZeroedPages(n * sizeof(T)));
    m_n = n;
  }
  void Free() {
    FreePages(m_p, m_n * sizeof(T));
    m_p = nullptr;
    m_n = 0;
  }
  T& operator[](size_t i) { return m_p[i]; }
  const T& operator[](size_t i) const { return m_p[i]; }
  T* begin() { return m_p; }
  size_t size() const { return m_n; }

 private:
  T* m_p = nullptr;
  size_t m_n = 0;
};

// Entry numbers of a table, found by a key the entries themselves hold: open addressing over a
// hash and the entry number, 8 bytes a place and nothing allocated per entry, so that a table
// that grows with the run (a month and product pair per month) does not carry an index many
// times its own size. Keys are unique; the caller's test settles which entry is the key's.
class CEntryIndex {
 public:
  void Clear();
  // The entry of the hash that bMatches accepts; 0 for none.
  template <class tMatches>
  int32_t iFind(uint64_t qwHash, tMatches bMatches) const {
    if (m_places.empty()) return 0;
    const uint32_t dwHash = dwHashOf(qwHash);
    for (size_t i = dwHash & (m_places.size() - 1);; i = (i + 1) & (m_places.size() - 1)) {
      const stPlace& place = m_places[i];
      if (place.iEntry == 0) return 0;
      if (place.dwHash == dwHash && bMatches(place.iEntry)) return place.iEntry;
    }
  }
  void Insert(uint64_t qwHash, int32_t iEntry);

 private:
  struct stPlace {
    uint32_t dwHash;
    int32_t iEntry;  // 0 = free
  };
  static uint32_t dwHashOf(uint64_t qwHash) { return static_cast<uint32_t>(qwHash ^ (qwHash >> 32)); }
  void Place(const stPlace& place);
  std::vector<stPlace> m_places;  // a power of two, at most half full
  size_t m_nUsed = 0;
};

// The fields of records 10, 11 and 90, cut to their widths.
struct stSinHeader {
  char szSerial[21];
  char szEcfNumber[4];
  char szCnpj[15];
  char szIe[15];
  char szCompanyName[36];
  char szStreet[35];
  char szStreetNumber[6];
  char szComplement[23];
  char szDistrict[16];
  char szCity[31];
  char szState[3];
  char szPostalCode[9];
  char szFax[11];
  char szTelephone[13];
  char szContact[29];
  char szPeriodStart[9];  // DDMMYYYY
  char szPeriodEnd[9];
};

struct stSinProduct {
  int32_t iFirstDay;  // day numbers
  int32_t iLastDay;
  char szCode[15];  // empty = free slot
  char szDescription[54];
  char szUnit[4];
  char szTaxCode[5];
  int64_t llSubstitutionBase;  // values sold under "F"
  uint8_t bMark75;             // listed by the last Emit60R
};

struct stSin60DEntry {
  int32_t iProduct;  // 0 = free entry
  int64_t llQuantity;
  int64_t llValue;
  int64_t llIcms;
  int64_t llCancelledQuantity;
  int64_t llCancelledValue;
  int64_t llCancelledIcms;
  int64_t llDiscount;
};

// A product's sales in one month: a run over two months lists each month apart.
struct stSin60REntry {
  int32_t iProduct;  // 0 = free entry
  char szMonthYear[7];  // MMYYYY
  int64_t llQuantity;
  int64_t llValue;
};

// The header texts in the order of the Sintegra data store: the state before the postal code.
struct stSinHeaderTexts {
  std::string_view sCompanyName, sStreet, sStreetNumber, sComplement, sDistrict, sCity, sState,
      sPostalCode, sFax, sTelephone, sContact, sPeriodStart, sPeriodEnd;
};

class CSintegraWriter {
 public:
  static constexpr int32_t kDefaultProducts = 250000;
  static constexpr int32_t kDefaultDayEntries = 50000;
  static constexpr int32_t kDefaultMonthEntries = 200000;

  // Table sizes count the unused entry 0.
  explicit CSintegraWriter(int32_t iProducts = kDefaultProducts, int32_t iDayEntries = kDefaultDayEntries,
                           int32_t iMonthEntries = kDefaultMonthEntries);
  ~CSintegraWriter();
  CSintegraWriter(const CSintegraWriter&) = delete;
  CSintegraWriter& operator=(const CSintegraWriter&) = delete;

  void Open(std::string_view sOutputPath);
  void SetHeader(const stSinHeaderTexts& texts);
  void SetCompany(std::string_view sSerial, std::string_view sEcfNumber, std::string_view sCnpj,
                  std::string_view sIe);
  void Write10();
  void Write11();
  void Emit60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro,
               int64_t llGrossSales, int64_t llGrandTotal);
  void Emit60A(int32_t iDay, std::string_view sTaxCode, int64_t llValue);
  void AddDocument(const stSinItemRecord& item);
  void Write60D();
  void Write60I();
  void Reset60I();
  void Emit60R();
  void Emit75();
  void Write90();
  void Reset60R();
  void ResetItems();
  void Close();

  const CWriterStatus& Status() const { return m_status; }
  int64_t llCount60() const { return m_llCount60; }
  int64_t llCount75() const { return m_llCount75; }
  // Items left out of the totals (product table full) and products left out of 60D and 60R.
  int64_t llItemsLeftOut() const { return m_llItemsLeftOut; }
  int64_t llDayProductsLeftOut() const { return m_llDayLeftOut; }
  int64_t llMonthProductsLeftOut() const { return m_llMonthLeftOut; }
  // How the logs name the 60I working file of an output; the file itself is
  // "<output>.<tag>60I_temp.txt".
  const std::string& WorkHostPath() const { return m_sHostWork; }
  static std::string WorkFileName(std::string_view sOutputPath) {
    return std::string(sOutputPath) + "60I_temp.txt";
  }

 private:
  void WriteRecord(const std::string& sLine);
  int32_t iChooseProduct(const stSinItemRecord& item, std::string_view sTaxCode);
  void AddToDay(const stSinItemRecord& item, int32_t iProduct, bool bCancel, bool bDigitTax);
  void AddToMonth(const stSinItemRecord& item, int32_t iProduct);
  int32_t iFindMonth(uint64_t qwHash, std::string_view sMonthYear, std::string_view sCode) const;
  void CloseWorkFile(bool bDelete);
  void LogLeftOut();

  const int32_t m_iProductSize, m_iDaySize, m_iMonthSize;
  CWriterStatus m_status;
  CWriterOutput m_output{m_status};
  CFileStream m_work;  // the day's 60I lines
  std::string m_sHostWork;
  std::string m_sOutputPath;
  bool m_bOpen = false;
  stSinHeader m_header{};
  char m_szDayDate[9] = {};
  CZeroedTable<stSinProduct> m_products;
  CZeroedTable<stSin60DEntry> m_day;
  CZeroedTable<stSin60REntry> m_month;
  int32_t m_nProducts = 0, m_nDay = 0, m_nMonth = 0;  // entries in use after entry 0
  // Same first match as a scan from slot 1: slots of a product key in slot order; the day entry
  // of a product code and the month entry of a month and product code.
  std::unordered_map<std::string, std::vector<int32_t>> m_productIndex;
  std::unordered_map<std::string, int32_t> m_dayIndex;
  CEntryIndex m_monthIndex;
  int64_t m_llCount60 = 0, m_llCount75 = 0;
  int64_t m_llItemsLeftOut = 0, m_llDayLeftOut = 0, m_llMonthLeftOut = 0;
};

}  // namespace norvane
