// The serial-number probe (CMfdReader::iReadSerial) on hostile default-generation dumps: the
// input is the dump. It answers 0 or 1; on 0 the serial is terminated inside the caller's 21
// bytes with at most 20 characters, all of them bytes of the dump; on 1 the caller's buffer is
// unchanged and one report more stands in the dump's folder; nothing is written past the buffer.
#include <string>

#include "fuzz/fuzz_support.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"

namespace {

size_t Reports(const std::string& sText) {
  size_t nBlocks = 0;
  for (size_t n = sText.find("Derail information"); n != std::string::npos;
       n = sText.find("Derail information", n + 1)) {
    ++nBlocks;
  }
  return nBlocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  stFuzzWorld& world = World();
  const std::string sFolder = world.env.Root() + "/mfd_serial_fuzz";
  test::MakeFolders(sFolder);
  const std::string sPath = sFolder + "/dump.bin";
  const std::string sReport = sFolder + "/dump_mfd.txt";
  const std::string sDump(reinterpret_cast<const char*>(pData), nSize);
  test::WriteFileBytes(sPath, sDump);
  Env()->DeleteFile(sReport);

  constexpr size_t kSerialBuffer = 21;
  CGuardedBuffer serial(kSerialBuffer);
  const int iResult = CMfdReader::iReadSerial(sPath.c_str(), serial.Data(), serial.Size());
  Check(serial.bGuardsIntact(), "nothing is written past the caller's buffer");
  Check(iResult == 0 || iResult == 1, "the probe answers 0 or 1");
  const size_t nReports = Reports(test::ReadFileBytes(sReport));
  if (iResult == 0) {
    const size_t nLength = strnlen(serial.Data(), serial.Size());
    Check(nLength < serial.Size() && nLength <= 20, "the serial has at most 20 characters and its terminator");
    Check(sDump.find(std::string(serial.Data(), nLength)) != std::string::npos, "the serial comes from the dump");
    Check(nReports == 0, "a probe that answers 0 reports nothing");
  } else {
    for (size_t i = 0; i < serial.Size(); ++i) {
      Check(serial.Data()[i] == CGuardedBuffer::kFill, "a probe that answers 1 leaves the buffer as it was");
    }
    Check(nReports == 1, "a probe that answers 1 leaves one report");
  }
  return 0;
}
