// What the regulatory feeders and the reading's feeders both read from the record files: where a
// Z reduction's fields lie in each generation, its tax-rate entries, and the walk of an area in
// file order. Internal to mf/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mf/mf_store.h"

namespace norvane {

// Where the fields of a Z reduction (area 29) lie in a generation.
struct CMfStoreBase::stFeedLayout {
  size_t nCrz, nCoo, nCro, nGross, nK;
  size_t nCodes, nCodeStep;
  size_t nTypes;  // generation 4: the entries' type bytes (step 2); 0 elsewhere
  size_t nAmounts;
  int iMaxRates;
  size_t nUser;
  // Fixed totalisers: F1, I1, N1, FS1, IS1, NS1, Can-T, Can-S, AT, AS, DT, DS, OPNF.
  std::array<size_t, 13> fixed;
};

// Indices into stFeedLayout::fixed.
enum { kMfF1, kMfI1, kMfN1, kMfFS1, kMfIS1, kMfNS1, kMfCanT, kMfCanS, kMfAT, kMfAS, kMfDT, kMfDS, kMfOpnf };

// Generation 4's reduction: F1 to NS3 from 1032, six bytes apart, and the second non-fiscal amount.
constexpr size_t kMfG4Kinds = 1032, kMfG4Opnf2 = 1206;
constexpr size_t kMfAmountBytes = 6;

// A tax-rate entry of a reduction: its letter ('T' ICMS, 'S' ISSQN), its rate in hundredths of a
// percent and its amount in cents.
struct stMfRate {
  char cLetter;
  uint32_t uRate;
  int64_t llAmount;
};

// The reduction's entries in record order, as many as its count says within the record's room.
std::vector<stMfRate> MfRates(std::string_view rec, const CMfStoreBase::stFeedLayout& lay);

// Calls f(record) for every record of an area in file order, read into a buffer of its own
// cleared for the pass.
template <class F>
void MfForEachRecord(CMfStoreBase& store, int iArea, F f) {
  std::string rec(store.RecordSize(iArea), '\0');
  for (int iMode = kMfReadFirst; store.iRead(iArea, iMode, rec.data(), rec.size()) == 0; iMode = kMfReadNext) {
    f(std::string_view(rec));
  }
}

}  // namespace norvane
