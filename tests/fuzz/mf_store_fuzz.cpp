// The record store on record files that a stale or damaged split left, on the in-memory file
// layer. The first byte picks the generation; then one 16-bit length per record file of the
// generation (0xFFFF: the file is missing) cuts the rest of the input into the files, in order.
// The store is opened, every area read in every mode into buffers of exactly the record's size,
// asked the count and the three Z queries, and its files deleted. Properties: the open fails
// exactly when a file the generation needs is missing; a forward walk gives the whole records of
// the file in order and a backward walk of areas 28 and 29 the same newest first; refused areas
// answer 1; the count is the file's first four bytes; the queries answer what a walk of the
// reductions newest first gives; nothing is read or written past a buffer; no record file is
// left after the deletion.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_generation.h"
#include "mf/mf_records.h"
#include "mf/mf_store.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/recording_mf_fan_out.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;

constexpr int kAreas[] = {23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 39, 40, 47, 48, 56};
constexpr int kFiles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
constexpr uint16_t kMissing = 0xFFFF;

uint32_t Le(const std::string& s, size_t nAt, size_t nBytes) {
  uint32_t u = 0;
  for (size_t i = 0; i < nBytes; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(s[nAt + i])) << (8 * i);
  return u;
}

bool Readable(eMfGeneration eGen, int iArea, int iFile, const stMfGeneration& gen) {
  if (iFile >= gen.iFiles) return false;
  return iArea != 33 || eGen == eMfGeneration::Default;
}

// The queries' answers recomputed from the reduction file: (COO, CRZ) of the newest record that
// passes, or the fallback.
template <typename Pass>
void Expected(const std::string& sReductions, size_t nRecord, size_t nCrz, Pass bPass, uint32_t& uCoo,
              uint32_t& uCrz) {
  for (size_t n = sReductions.size() / nRecord; n-- > 0;) {
    const size_t nAt = n * nRecord;
    const int32_t lDay = static_cast<int16_t>(static_cast<uint16_t>(Le(sReductions, nAt + 4, 2)));
    const uint32_t uThisCrz = Le(sReductions, nAt + nCrz, 4);
    if (bPass(lDay, uThisCrz)) {
      uCoo = Le(sReductions, nAt + nCrz + 4, 4);
      uCrz = uThisCrz;
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  test::CFakeFs fs;
  fs.MakeFolders(fs.Root() + "/mf");
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const auto eGen = static_cast<eMfGeneration>(input.Byte() % 3);
  const stMfGeneration& gen = MfGeneration(eGen);
  const int32_t lDay = static_cast<int16_t>(input.Word());
  const uint16_t uCrzWord = input.Word();
  std::vector<uint16_t> lengths;
  for (int i = 0; i < gen.iFiles; ++i) lengths.push_back(input.Word());
  const std::string sRest = input.Rest();
  std::vector<std::string> files(kMfRecordFiles);
  std::vector<bool> present(kMfRecordFiles, false);
  size_t nAt = 0;
  for (int i = 0; i < gen.iFiles; ++i) {
    if (lengths[i] == kMissing) continue;
    const size_t n = std::min<size_t>(lengths[i], sRest.size() - nAt);
    files[i] = sRest.substr(nAt, n);
    nAt += n;
    present[i] = true;
    fs.Write(fs.Root() + "/mf/" + MfFileName(i), files[i]);
  }

  test::CRecordingMfFanOut fanOut(test::CRecordingMfFanOut::kCheck);
  CMfStore store(&fanOut);
  CMfStore3 store3;
  CMfStore4 store4;
  CMfStoreBase& s = eGen == eMfGeneration::Default ? static_cast<CMfStoreBase&>(store)
                    : eGen == eMfGeneration::Gen3  ? static_cast<CMfStoreBase&>(store3)
                                                   : static_cast<CMfStoreBase&>(store4);
  s.SetFolder("\\mf\\");
  bool bNeeded = present[0];
  for (int i = 0; i < gen.iFiles && eGen == eMfGeneration::Default; ++i) bNeeded = bNeeded && present[i];
  const int iOpen = s.iOpenFiles();
  Check(iOpen == (bNeeded ? 0 : 1), "the open fails exactly when a needed file is missing");

  for (size_t k = 0; k < std::size(kAreas) && iOpen == 0; ++k) {
    const int iArea = kAreas[k], iFile = kFiles[k];
    CGuardedBuffer buffer(std::max<size_t>(gen.recordSizes[iFile], 1));
    if (!Readable(eGen, iArea, iFile, gen)) {
      for (int iMode = 0; iMode < 4; ++iMode) {
        Check(s.iRead(iArea, iMode, buffer.Data(), buffer.Size()) == 1, "a refused area answers 1");
      }
      continue;
    }
    const size_t nRecord = gen.recordSizes[iFile];
    const std::string& sFile = files[iFile];
    const size_t nWhole = sFile.size() / nRecord;
    Check(s.Count(iArea) == static_cast<int32_t>(nWhole), "the count is the whole records");
    std::string sRead;
    for (int iMode = kMfReadFirst; s.iRead(iArea, iMode, buffer.Data(), buffer.Size()) == 0; iMode = kMfReadNext) {
      sRead.append(buffer.Data(), nRecord);
      Check(sRead.size() <= nWhole * nRecord, "a forward walk ends after the last record");
    }
    Check(sRead == sFile.substr(0, nWhole * nRecord), "a forward walk gives the records in order");
    if (iArea == 28 || iArea == 29) {
      std::string sBack;
      for (int iMode = kMfReadLast; s.iRead(iArea, iMode, buffer.Data(), buffer.Size()) == 0;
           iMode = kMfReadPrevious) {
        sBack.insert(0, buffer.Data(), nRecord);
        Check(sBack.size() <= nWhole * nRecord, "a backward walk ends after the first record");
      }
      Check(sBack == sRead, "a backward walk gives the same records newest first");
    }
    Check(buffer.bGuardsIntact(), "nothing written past the buffer");
  }
  if (iOpen == 0) {
    const std::string& sCount = files[kMfCountFile];
    const uint32_t uWant = present[kMfCountFile] && sCount.size() >= 4 ? Le(sCount, 0, 4) : 0;
    Check(s.iReadMf11Count() == uWant, "the count record is the file's first four bytes");
    for (const std::string& sCall : fanOut.Calls()) {
      Check(sCall.rfind("SetMfSerialNumber(", 0) == 0, "identification reads set only the serial");
    }
    if (eGen != eMfGeneration::Default) Check(fanOut.Calls().empty(), "only the default store sets it");
  }

  // The queries: answers of a walk newest first, or the outputs untouched when the open fails.
  const size_t nReduction = gen.recordSizes[5];
  const size_t nCrz = eGen == eMfGeneration::Default ? 6 : 8;
  // An odd word asks for the CRZ of one of the reductions, an even one for its own value.
  const size_t nReductions = files[5].size() / nReduction;
  const uint32_t uCrzAsked = (uCrzWord & 1) && nReductions > 0
                                 ? Le(files[5], (uCrzWord >> 1) % nReductions * nReduction + nCrz, 4)
                                 : uCrzWord;
  uint32_t uCoo = 77, uCrz = 88, uWantCoo = 77, uWantCrz = 88;
  if (iOpen == 0) {
    uWantCoo = 1, uWantCrz = 0;
    Expected(files[5], nReduction, nCrz, [&](int32_t lAt, uint32_t) { return lAt < lDay; }, uWantCoo, uWantCrz);
  }
  s.FindFirstReducaoZ(lDay, uCoo, uCrz);
  Check(uCoo == uWantCoo && uCrz == uWantCrz, "the reduction before the day");
  uCoo = 77, uCrz = 88, uWantCoo = 77, uWantCrz = 88;
  if (iOpen == 0) {
    uWantCoo = 1, uWantCrz = 0;
    Expected(files[5], nReduction, nCrz, [&](int32_t lAt, uint32_t) { return lAt <= lDay; }, uWantCoo, uWantCrz);
  }
  s.FindLastReducaoZ(lDay, uCoo, uCrz);
  Check(uCoo == uWantCoo && uCrz == uWantCrz, "the reduction of the day");
  uCoo = 77, uWantCoo = 77, uWantCrz = 0;
  if (iOpen == 0) {
    uWantCoo = kMfCooOfAbsentCrz;
    Expected(files[5], nReduction, nCrz, [&](int32_t, uint32_t uAt) { return uAt == uCrzAsked; }, uWantCoo,
             uWantCrz);
  }
  s.iCooOfCrz(uCrzAsked, uCoo);
  Check(uCoo == uWantCoo, "the COO of a CRZ");

  s.iCloseAndDeleteFiles();
  Check(fs.Files(fs.Root() + "/mf").empty(), "no record file is left");
  return 0;
}
