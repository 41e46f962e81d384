// The day the after-reduction tests close: its reduction's data as the operation hands it over,
// and a small fiscal memory holding that reduction.
#pragma once

#include <cstdio>

#include "operations/reduction_data.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {

// Fills a zeroed record through one lambda that takes each field as an array reference, so sizeof
// is the field's own size and text too long for it is cut, still null-terminated.
inline stReductionData AfterReductionRecord() {
  stReductionData r{};
  auto set = [](auto& szField, const char* szText) {
    std::snprintf(szField, sizeof szField, "%s", szText);
  };
  set(r.szDayDate, "12032024");
  set(r.szReductionDate, "13032024");
  set(r.szReductionTime, "090507");
  // One text per counter, in index order: a shorter list would leave null pointers for the loop
  // below to format with %s.
  const char* aszCounters[kRecordCounters] = {"001301", "000014", "000002", "000045",
                                              "000003", "000001", "000007", "001100",
                                              "000004", "000005", "000006"};
  for (int i = 0; i < kRecordCounters; ++i) set(r.aszCounters[i], aszCounters[i]);
  set(r.szGrandTotal, "000000000012345678");
  return r;
}

// Records go in by rising day and second of day; 86399 is 23:59:59, so the reduction falls in the
// last second of day 8836.
inline CMfScenario AfterReductionMemory() {
  CMfScenario scenario(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = "KO030000000000000123";
  id.sModel = "RQ-P59 RIDI";
  stMfReduction reduction;
  reduction.uCrz = 1;
  reduction.uCoo = 7;
  reduction.uCro = 1;
  reduction.llGross = 12345;
  scenario.Add(id, 8800, 100).Add(stMfVersion{0, 1, 0, 5}, 8800, 101).Add(reduction, 8836, 86399);
  return scenario;
}

}  // namespace norvane::test
