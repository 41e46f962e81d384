// The fiscal-memory reading's mirror run on hostile input, on the in-memory file layer. The first
// byte picks the generation (bits 0 to 4, modulo 3), the range's kind (bit 6: CRZ, else dates),
// the simplified flag (bit 5) and the input's form: with bit 7 clear the rest is a dump, split by
// the generation's reader; with bit 7 set it is raw record files as a stale or damaged split may
// leave them (the range's first and last value, then one 16-bit length per record file, 0xFFFF
// for a missing file, cutting the rest into the files).
// The run goes once into the recording fan-out in its checking mode and once into a real file
// generator with the mirror selected. Properties: the run answers 0, or 1 exactly when the store
// cannot open the record files; a 1 feeds nothing; after a 0 no record file is left, every
// section came once with its XML twin right after it; the generator closes; nothing is read or
// written out of bounds.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_generation.h"
#include "mf/mf_reader.h"
#include "mf/mf_records.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/recording_mf_fan_out.h"
#include "writers/fiscal_file_generator.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;

constexpr uint16_t kMissing = 0xFFFF;

bool bRecordFileLeft(test::CFakeFs& fs) {
  for (const std::string& s : fs.Files(fs.Root() + "/mf")) {
    if (s.size() == 8 && s.rfind("mf", 0) == 0 && s.find(".tmp") == 4) return true;
  }
  return false;
}

// Writes the record files; whether the generation's store can open them.
bool WriteRawFiles(test::CFakeFs& fs, const stMfGeneration& gen, CInput& input) {
  std::vector<uint16_t> lengths;
  for (int i = 0; i < gen.iFiles; ++i) lengths.push_back(input.Word());
  const std::string sRest = input.Rest();
  size_t nAt = 0;
  bool bOpens = true;
  for (int i = 0; i < gen.iFiles; ++i) {
    if (lengths[i] == kMissing) {
      if (i == 0 || gen.eGen == eMfGeneration::Default) bOpens = false;
      continue;
    }
    const size_t n = std::min<size_t>(lengths[i], sRest.size() - nAt);
    fs.Write(fs.Root() + "/mf/" + MfFileName(i), sRest.substr(nAt, n));
    nAt += n;
  }
  return bOpens;
}

CMfReaderBase& ReaderOf(eMfGeneration eGen, CMfReader& r, CMfReader3& r3, CMfReader4& r4) {
  if (eGen == eMfGeneration::Gen3) return r3;
  if (eGen == eMfGeneration::Gen4) return r4;
  return r;
}

// Every reading operation is followed by its XML twin, and the once-only sections come once.
void CheckSections(const std::vector<std::string>& calls, eMfGeneration eGen) {
  int iGeneral = 0, iHeaders = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::string& s = calls[i];
    if (s.rfind("MirrorLmf", 0) != 0) continue;
    Check(i + 1 < calls.size(), "a section's XML twin follows it");
    const std::string sName = s.substr(0, s.find('('));
    const std::string sTwin = sName == "MirrorLmfHeaderC" ? "XmlLmfHeader" : "Xml" + sName.substr(6);
    Check(calls[i + 1].rfind(sTwin + "(", 0) == 0, "a section's XML twin follows it");
    if (sName == "MirrorLmfGeneralData") ++iGeneral;
    if (sName == "MirrorLmfHeader" || sName == "MirrorLmfHeaderC") ++iHeaders;
    if (sName == "MirrorLmfUsers") Check(eGen != eMfGeneration::Gen4, "no users section in generation 4");
  }
  Check(iGeneral == 1 && iHeaders == 1, "one header and one general data");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  test::CFakeFs fs;
  for (const char* sz : {"/mf", "/out", "/tmp"}) fs.MakeFolders(fs.Root() + sz);
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const uint8_t bFirst = input.Byte();
  const auto eGen = static_cast<eMfGeneration>((bFirst & 0x1F) % 3);
  const stMfGeneration& gen = MfGeneration(eGen);
  const bool bRaw = (bFirst & 0x80) != 0;
  const int32_t lKind = (bFirst & 0x40) != 0 ? 1 : 0;
  const int32_t lSimplified = (bFirst & 0x20) != 0 ? 1 : 0;

  CMfReader reader;
  CMfReader3 reader3;
  CMfReader4 reader4;
  CMfReaderBase& r = ReaderOf(eGen, reader, reader3, reader4);
  int32_t lStart = 0, lEnd = 0x7FFF;
  bool bOpens = true;
  if (bRaw) {
    lStart = input.Word();
    lEnd = input.Word();
    bOpens = WriteRawFiles(fs, gen, input);
  } else {
    fs.Write(fs.Root() + "/mf/dump.bin", input.Rest());
    // The reading goes on whatever the split answers, over the record files it left.
    r.iSplit("\\mf\\dump.bin", "\\mf\\");
    for (int i = 0; i < gen.iFiles; ++i) {
      const bool bNeeded = i == 0 || eGen == eMfGeneration::Default;
      if (bNeeded && !fs.Exists(fs.Root() + "/mf/" + MfFileName(i))) bOpens = false;
    }
  }
  // The run deletes the record files: keep them for the second run.
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& s : fs.Files(fs.Root() + "/mf")) {
    files.emplace_back(s, fs.Read(fs.Root() + "/mf/" + s));
  }

  test::CRecordingMfFanOut fanOut(test::CRecordingMfFanOut::kCheck);
  fanOut.mirrorAccepts = [&](int32_t lDay, int32_t lCrz, int32_t) {
    const int32_t l = lKind == 0 ? lDay : lCrz;
    return l >= lStart && l <= lEnd ? 1 : 0;
  };
  const int iRecorded = r.iRunMirror(&fanOut, "\\mf\\", lSimplified);
  Check(iRecorded == (bOpens ? 0 : 1), "the run answers 1 exactly when the files cannot be opened");
  Check(iRecorded == 1 || !bRecordFileLeft(fs), "a run leaves no record file");
  Check(iRecorded == 0 || fanOut.Calls().empty(), "a run that cannot open the files feeds nothing");
  if (iRecorded == 0) CheckSections(fanOut.Calls(), eGen);

  for (const auto& [sName, sBytes] : files) fs.Write(fs.Root() + "/mf/" + sName, sBytes);
  CFiscalFileGenerator g(eGen == eMfGeneration::Gen3 ? 3 : eGen == eMfGeneration::Gen4 ? 4 : 2);
  g.iSetRange(lStart, lEnd, lKind);
  g.iSetMirrorMask(0xFF);
  Check(g.iOpenOutputs("\\out\\run", "\\tmp\\") == 0, "the outputs open");
  const int iResult = r.iRunMirror(&g, "\\mf\\", lSimplified);
  Check(iResult == iRecorded, "the same run into the generator");
  g.iCloseOutputs("\\out\\run", "", "");
  return 0;
}
