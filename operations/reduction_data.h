// The Z reduction's data record: gathered around the reduction command, handed by value to the
// after-reduction run, and kept as the one line of "LReductionData.dat" that the last-reduction
// query reads back. Also the names of the fourteen counters of the counters text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// The counters text (iObterContadores): fourteen counters of six digits, in this order.
enum class eCounter : int {
  kCOO = 0,  // document number
  kCRZ,      // reduction counter
  kCRO,      // restart counter
  kGNF,      // general non-fiscal operations
  kCDC,      // credit or debit vouchers
  kNFC,      // non-fiscal vouchers
  kGRG,      // general reports
  kCCF,      // fiscal tickets
  kCFC,      // fiscal-ticket cancellations
  kCFD,      // fiscal documents
  kCounter11,
  kNotIssued,  // counter 12: credit or debit vouchers not issued
  kCounter13,
  kCounter14,
};
inline constexpr int kCounterCount = 14;
inline constexpr size_t kCounterTextWidth = 6;

// The six digits of one counter; empty when the text is too short to hold it.
std::string_view CounterText(std::string_view sCounters, eCounter counter);

// The counters the record keeps: counters 1 to 10 and 12, in that order.
inline constexpr int kRecordCounters = 11;
inline constexpr eCounter kRecordCounterOrder[kRecordCounters] = {
    eCounter::kCOO, eCounter::kCRZ, eCounter::kCRO, eCounter::kGNF,
    eCounter::kCDC, eCounter::kNFC, eCounter::kGRG, eCounter::kCCF,
    eCounter::kCFC, eCounter::kCFD, eCounter::kNotIssued};

inline constexpr int kReductionTaxEntries = 24;
inline constexpr int kReductionNonFiscalEntries = 20;

struct stReductionTaxEntry {
  char szCode[6];    // five characters
  char szValue[18];  // seventeen digits
};

struct stReductionNonFiscalEntry {
  int32_t iUsed;     // 1 when the entry holds a totaliser
  char szCount[5];   // four digits
  char szName[16];   // fifteen characters
  char szValue[14];  // thirteen digits
};

// Text fields are zero-terminated; a zeroed record is the empty record.
struct stReductionData {
  char szDayDate[9];         // the day's opening date, DDMMYYYY
  char szReductionDate[9];   // date of the last document after the reduction, DDMMYYYY
  char szReductionTime[7];   // its time, HHMMSS
  char szDayNumber[7];
  char aszCounters[kRecordCounters][7];  // kRecordCounterOrder; COO and CRZ stored plus 1
  char szGrandTotal[19];
  char aszCancellations[3][18];  // ICMS, ISSQN, non-fiscal
  char aszDiscounts[3][18];
  char aszSurcharges[3][18];
  int32_t iTaxCount;  // tax entries beyond the six fixed ones
  stReductionTaxEntry aTaxes[kReductionTaxEntries];
  stReductionNonFiscalEntry aNonFiscal[kReductionNonFiscalEntries];
};

// Where the fields sit in the last-reduction line.
inline constexpr size_t kReductionLineSize = 1487;
inline constexpr size_t kReductionShortLineSize = 1167;   // through the day date
inline constexpr size_t kReductionNoNamesLineSize = 1187;  // through the serial number
inline constexpr size_t kReductionCounterOffset = 26;      // the reduction counter, 6 digits
inline constexpr size_t kReductionSerialOffset = 1167;     // the serial number, 20 characters
inline constexpr size_t kReductionSerialWidth = 20;

// The last-reduction line of a record and the printer's serial number: always
// kReductionLineSize characters, each field at its place (a short field is padded with blanks,
// a long one cut), so that the reader finds every field where it looks for it.
std::string ReductionDataLine(const stReductionData& record, std::string_view sSerial);

}  // namespace norvane
