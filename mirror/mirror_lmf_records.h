// Section records of a fiscal-memory reading, filled by the fiscal-memory readers and handed to
// the mirror's reading renderers. Lists are parallel arrays; a list ends at its first entry whose
// key is 0, or at its capacity. Texts sit in fixed slots and may fill their slot without a
// terminator; a reader never goes past the slot.
#pragma once

#include <cstdint>
#include <type_traits>

namespace norvane {

constexpr int kLmfRestarts = 999;
constexpr int kLmfDetailTapes = 200;
constexpr int kLmfUsers = 10;
constexpr int kLmfSlots = 50;       // totaliser slots of layouts A and B
constexpr int kLmfSlotsC = 86;      // totaliser slots of layout C
constexpr int kLmfCodeSize = 8;     // bytes of a totaliser code slot, layouts A and B
constexpr int kLmfCodeSizeC = 9;    // layout C
constexpr int kLmfGeneralEntries = 10;
constexpr int kLmfSbAttempts = 20;

// Restarts of operation, layouts A and B.
struct stLmfRestarts {
  int32_t iCro[kLmfRestarts];      // 0 ends the list
  int32_t iDay[kLmfRestarts];      // day number from 2000-01-01
  int32_t iSeconds[kLmfRestarts];  // seconds of the day
  char cTimeMark[kLmfRestarts];    // after the time: "V" in daylight-saving time
  char cCroMark[kLmfRestarts];     // after the CRO: "#" or a blank
};

// Interventions of layout C, in CRO order: the entry of CRO c at position c - 1.
struct stLmfRestartsC {
  int32_t iCro[kLmfRestarts];      // 0 ends the list
  int32_t iDay[kLmfRestarts];
  int32_t iSeconds[kLmfRestarts];
  int32_t iCoo[kLmfRestarts];
  int32_t iCrz[kLmfRestarts];
  int32_t iType[kLmfRestarts];     // intervention type, one character
  char cTimeMark[kLmfRestarts];
  char cCroMark[kLmfRestarts];     // not printed
};

// Detail-tape prints, all layouts.
struct stLmfDetailTapes {
  int32_t iCfd[kLmfDetailTapes];   // 0 ends the list
  int32_t iDay[kLmfDetailTapes];
  int32_t iSeconds[kLmfDetailTapes];
  char cTimeMark[kLmfDetailTapes];
  int32_t iFirstCoo[kLmfDetailTapes];
  int32_t iLastCoo[kLmfDetailTapes];
  char szCnpj[kLmfDetailTapes][21];  // printed in layouts A and B only
};

// One user of the users list (a list of kLmfUsers), all layouts.
struct stLmfUser {
  int32_t iCro;       // CRO at which the user was registered; 0 ends the list
  int32_t iDay;       // of that restart
  int32_t iSeconds;
  char cTimeMark;     // not printed
  char szCnpj[21];
  char szIe[21];
  char szIm[21];
  int64_t llGt;       // the user's grand total, in cents
};

// One daily reduction, layouts A and B.
struct stLmfReduction {
  int32_t iCrz;
  int32_t iCro;
  int32_t iCoo;
  int32_t iDay;
  int32_t iSeconds;
  char cMark;                                     // printed after the time in layout B
  char szTotalizerCode[kLmfSlots][kLmfCodeSize];
  int64_t llGrossSale;
  int64_t llAmount[kLmfSlots];                    // a slot is used when not zero
};

// One daily reduction, layout C.
struct stLmfReductionC {
  int32_t iCrz;
  int32_t iCro;
  int32_t iCoo;
  int32_t iDay;
  int32_t iSeconds;
  char cMark;
  char szTotalizerCode[kLmfSlotsC][kLmfCodeSizeC];
  int64_t llGrossSale;
  int64_t llAmount[kLmfSlotsC];
  int16_t sReductionType;                         // the TR digit
  int32_t iCfc;                                   // CFC at the reduction
};

// Total of one month, layouts A and B; the renderer reorders its tax slots in place.
struct stLmfMonthTotal {
  int32_t iYear;
  int32_t iRate[kLmfSlots];                       // hundredths of a percent, for ordering only
  int64_t llGrossSale;
  int64_t llAmount[kLmfSlots];
  char szMonthName[20];
  char szTotalizerCode[kLmfSlots][kLmfCodeSize];
};

struct stLmfMonthTotalC {
  int32_t iYear;
  int32_t iRate[kLmfSlotsC];
  int64_t llGrossSale;
  int64_t llAmount[kLmfSlotsC];
  char szMonthName[20];
  char szTotalizerCode[kLmfSlotsC][kLmfCodeSizeC];
};

// Total of one user's period, layouts A and B; reordered in place like the month total.
struct stLmfPeriodTotal {
  int32_t iRate[kLmfSlots];
  int64_t llGrossSale;
  int64_t llAmount[kLmfSlots];
  char szTotalizerCode[kLmfSlots][kLmfCodeSize];
};

struct stLmfPeriodTotalC {
  int32_t iRate[kLmfSlotsC];
  int64_t llGrossSale;
  int64_t llAmount[kLmfSlotsC];
  char szTotalizerCode[kLmfSlotsC][kLmfCodeSizeC];
};

// General data closing a reading, all layouts (each layout reads its own fields). Its dated lists
// end at their first entry whose day and seconds are both 0.
struct stLmfGeneralData {
  int32_t iReductionsLeft;
  char szSbVersion[kLmfGeneralEntries][9];        // "NN.NN.NN"
  int32_t iSbDay[kLmfGeneralEntries];
  int32_t iSbSeconds[kLmfGeneralEntries];
  char cSbMark[kLmfGeneralEntries];               // layouts B and C
  char szCurrency[kLmfGeneralEntries][10];
  int32_t iCurrencyDay[kLmfGeneralEntries];
  int32_t iCurrencySeconds[kLmfGeneralEntries];
  char cCurrencyMark[kLmfGeneralEntries];         // layout C
  int32_t iQtyDecimals[kLmfGeneralEntries];       // layouts A and B
  int32_t iQtyDay[kLmfGeneralEntries];
  int32_t iQtySeconds[kLmfGeneralEntries];
  int32_t iUnitDecimals[kLmfGeneralEntries];      // layouts A and B
  int32_t iUnitDay[kLmfGeneralEntries];
  int32_t iUnitSeconds[kLmfGeneralEntries];
  char szMfdSerial[kLmfGeneralEntries][21];       // layouts A and B
  char cMfdLetter[kLmfGeneralEntries];            // "E", "B" or a blank
  char szGtWord[kLmfGeneralEntries][10];          // the letter of each digit 0 to 9, no terminator
  int32_t iGtWordDay[kLmfGeneralEntries];
  int32_t iGtWordSeconds[kLmfGeneralEntries];
  char cGtWordMark[kLmfGeneralEntries];           // layout C
  int32_t iSbAttemptDay[kLmfSbAttempts];          // layout C: failed software replacements
  int32_t iSbAttemptSeconds[kLmfSbAttempts];
  char cSbAttemptMark[kLmfSbAttempts];
  int32_t iSbAttemptCro[kLmfSbAttempts];
};

static_assert(std::is_trivially_copyable_v<stLmfRestarts> &&
              std::is_trivially_copyable_v<stLmfRestartsC> &&
              std::is_trivially_copyable_v<stLmfDetailTapes> &&
              std::is_trivially_copyable_v<stLmfUser> &&
              std::is_trivially_copyable_v<stLmfReduction> &&
              std::is_trivially_copyable_v<stLmfReductionC> &&
              std::is_trivially_copyable_v<stLmfMonthTotal> &&
              std::is_trivially_copyable_v<stLmfMonthTotalC> &&
              std::is_trivially_copyable_v<stLmfPeriodTotal> &&
              std::is_trivially_copyable_v<stLmfPeriodTotalC> &&
              std::is_trivially_copyable_v<stLmfGeneralData>,
              "readers clear the records to zeros and fill them field by field");

}  // namespace norvane
