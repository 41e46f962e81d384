// The serial search of the dump identification on hostile files, on the in-memory file layer:
// the first byte picks the head laid before the rest (none, FF FF FF FF or 01 02 04 08, so that
// both the record-stream and the chip-image forms are reached), the rest is the file. Whatever
// the bytes, a result of 0 gives a serial of exactly 20 characters and a model of at most 20,
// both terminated inside their 21 bytes; a result of 1 leaves both buffers as they were; nothing
// is written.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_reader.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  test::CFakeFs fs;
  fs.MakeFolders(fs.Root() + "/in");
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  static const char* const kHeads[] = {"", "\xFF\xFF\xFF\xFF", "\x01\x02\x04\x08"};
  const std::string sHead = kHeads[input.Byte() % 3];
  fs.Write(fs.Root() + "/in/dump.bin", sHead + input.Rest());

  // Exactly 21 bytes each, as the identification gives them.
  CGuardedBuffer serial(21), model(21);
  const int iResult = CMfReader::iReadSerial("\\in\\dump.bin",
                                             *reinterpret_cast<char(*)[21]>(serial.Data()),
                                             *reinterpret_cast<char(*)[21]>(model.Data()));
  Check(serial.bGuardsIntact() && model.bGuardsIntact(), "nothing written past the outputs");
  Check(iResult == 0 || iResult == 1, "the result is 0 or 1");
  if (iResult == 0) {
    Check(strnlen(serial.Data(), 21) == 20, "a serial of exactly 20 characters");
    Check(strnlen(model.Data(), 21) <= 20, "a model of at most 20 characters, terminated");
  } else {
    const std::string sUntouched(21, CGuardedBuffer::kFill);
    Check(std::string(serial.Data(), 21) == sUntouched && std::string(model.Data(), 21) == sUntouched,
          "a failed read leaves both outputs unchanged");
  }
  Check(fs.Files(fs.Root() + "/in") == std::vector<std::string>{"dump.bin"}, "nothing written");
  return 0;
}
