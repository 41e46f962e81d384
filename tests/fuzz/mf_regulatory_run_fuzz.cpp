// The fiscal-memory regulatory run on hostile input, on the in-memory file layer. The first byte
// picks the generation (its value modulo 3) and the input's form: with bit 7 clear the rest is a
// dump, split by the generation's reader; with bit 7 set it is raw record files as a stale or
// damaged split may leave them (a day word and a CRZ word for the reduction of interest, then one
// 16-bit length per record file, 0xFFFF for a missing file, cutting the rest into the files).
// The run goes once into the recording fan-out in its checking mode (every text inside its field,
// every record slot terminated) and once into a real file generator with every output selected.
// Properties: the run answers 0, or 1 exactly when the store cannot open the record files; after
// a 0 no record file is left; the generator closes; nothing is read or written out of bounds.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_generation.h"
#include "mf/mf_reader.h"
#include "mf/mf_records.h"
#include "mf/mf_store.h"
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

// One regulatory run of the generation's reader on the fan-out.
int Run(eMfGeneration eGen, IMfFanOut* pFanOut, bool bRange, int32_t lDay, int32_t lCrz) {
  if (eGen == eMfGeneration::Gen3) {
    CMfReader3 reader;
    if (bRange) reader.iSetRange(lDay, lCrz);
    return reader.iRun(pFanOut, "\\mf\\");
  }
  if (eGen == eMfGeneration::Gen4) {
    CMfReader4 reader;
    if (bRange) reader.iSetRange(lDay, lCrz);
    return reader.iRun(pFanOut, "\\mf\\", "\\mf\\KO0123456789_20240131_235959.MF");
  }
  CMfReader reader;
  if (bRange) reader.iSetRange(lDay, lCrz);
  return reader.iRun(pFanOut, "\\mf\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  test::CFakeFs fs;
  for (const char* sz : {"/mf", "/out", "/tmp"}) fs.MakeFolders(fs.Root() + sz);
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const uint8_t bFirst = input.Byte();
  const auto eGen = static_cast<eMfGeneration>((bFirst & 0x7F) % 3);
  const stMfGeneration& gen = MfGeneration(eGen);
  const bool bRaw = (bFirst & 0x80) != 0;

  int32_t lDay = 0, lCrz = 0;
  std::vector<std::pair<std::string, std::string>> files;
  bool bOpens = true;
  if (bRaw) {
    lDay = static_cast<int16_t>(input.Word());
    lCrz = input.Word();
    bOpens = WriteRawFiles(fs, gen, input);
  } else {
    fs.Write(fs.Root() + "/mf/dump.bin", input.Rest());
    CMfReader reader;
    CMfReader3 reader3;
    CMfReader4 reader4;
    CMfReaderBase& r = eGen == eMfGeneration::Default ? static_cast<CMfReaderBase&>(reader)
                       : eGen == eMfGeneration::Gen3  ? static_cast<CMfReaderBase&>(reader3)
                                                      : static_cast<CMfReaderBase&>(reader4);
    if (r.iSplit("\\mf\\dump.bin", "\\mf\\") != 0) return 0;  // the memory run stops there
    lDay = 0;
    lCrz = 1;
  }
  // The run deletes the record files: keep them for the second run.
  for (const std::string& s : fs.Files(fs.Root() + "/mf")) {
    files.emplace_back(s, fs.Read(fs.Root() + "/mf/" + s));
  }

  test::CRecordingMfFanOut fanOut(test::CRecordingMfFanOut::kCheck);
  const int iRecorded = Run(eGen, &fanOut, true, lDay, lCrz);
  Check(iRecorded == (bOpens ? 0 : 1), "the run answers 1 exactly when the files cannot be opened");
  Check(iRecorded == 1 || !bRecordFileLeft(fs), "a run leaves no record file");
  Check(iRecorded == 0 || fanOut.Calls().empty(), "a run that cannot open the files feeds nothing");

  for (const auto& [sName, sBytes] : files) fs.Write(fs.Root() + "/mf/" + sName, sBytes);
  CFiscalFileGenerator g(eGen == eMfGeneration::Gen3 ? 3 : eGen == eMfGeneration::Gen4 ? 4 : 2);
  g.iSetRange(0, 0x7FFF, 0);
  g.iSetCotepeType(1);
  g.iSetPafEnabled(1);
  g.iSetSintegraSpedMask(kSinAnyRegister & 0xFF);
  g.iSetMirrorMask(0xFF);
  Check(g.iOpenOutputs("\\out\\run", "\\tmp\\") == 0, "the outputs open");
  const int iResult = Run(eGen, &g, true, lDay, lCrz);
  Check(iResult == iRecorded, "the same run into the generator");
  g.iCloseOutputs("\\out\\run", "", "");
  return 0;
}
