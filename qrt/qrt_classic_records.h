// Records the classic queries fill from QRT/ECF answers: the current ticket's tax table, and
// the data of one Z reduction as the reduction query spreads it (stQrtDadosRZ). Text fields are
// zero-terminated; a field of n bytes holds at most n - 1 characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// One rate of the current ticket: kind and rate letter ("Ta"), the rate as four digits and the
// ticket's amount for it as 17 digits.
struct stQrtTaxEntry {
  char szKey[3] = {};
  char szRate[5] = {};
  char szValue[18] = {};
};

struct stQrtTicketTaxTable {
  static constexpr size_t kMaxEntries = 60;
  stQrtTaxEntry aEntries[kMaxEntries] = {};
  int32_t iCount = 0;
};

// The data of one Z reduction. The meaning of the values is the printer's; the record keeps them
// as text, numbered after the order of the reduction query's answer.
struct stQrtDadosRZ {
  static constexpr size_t kListItems = 30;
  static constexpr size_t kTotaliserItems = 38;

  struct stListAItem {  // group 2
    char szSecond[2];
    char szFirst[21];
    char szThird[14];
  };
  struct stNonFiscalItem {  // groups 3 ("E") and 4 ("S")
    char szKind[2];
    char szSecondA[5];
    char szFirst[16];
    char szSecondB[14];
  };
  struct stListBItem {  // group 5
    char szFirst[31];
    char szSecond[5];
  };
  struct stTotaliserItem {  // groups 7, 8, 10 and 11
    char szLetter[2];
    char szCode[5];
    char szValue1[18];
    char szValue2[18];
  };

  char szHead1[9];
  char szHead2[7];
  char szHead3[2];
  char szDate[9];        // DDMMYYYY
  char szTime[7];        // HHMMSS
  char szDateSource[2];  // "V": the reduction-date query gives the date and time
  stListAItem aListA[kListItems];
  stNonFiscalItem aNonFiscal[kListItems];
  stListBItem aListB[kListItems];
  stTotaliserItem aTotalisers[kTotaliserItems];
  char szField11[9];
  char szField12[7];
  char szField13[10];
  char szField14[7];
  char szField15[7];
  char szField16[10];
  char szField17[7];
  char szField18[7];
  char szField19[10];
  char szField20[10];
  char szField21[7];
  char szField22[7];
  char szField23[7];
  char szField24[7];
  char szField25[7];
  char szField26[7];
  char szField27[19];
  char szField28[19];
  char szField29[18];
  char szField30[18];
  char szField31[18];
  char szField32[18];
  char szField33[18];
  char szField34[18];
  char szField35[18];
  char szField36[18];
  char szField37[18];
  char szField38[18];
  char szField39[18];
  int32_t iTotaliserCount;  // field 40: the items of groups 7 and 8
  char szField41[18];
  char szField42[18];
  char szField43[18];
  char szField44[18];
  char szField45[7];
  char szField46[7];
  char szField47[7];
  char szField48[7];
  char szField49[18];  // group 10: sums of the F, I and N values
  char szField50[18];
  char szField51[18];
  char szField52[18];  // group 11: the same
  char szField53[18];
  char szField54[18];
};

}  // namespace norvane
