// The exported operations against a printer that answers from the input. The input names a
// family of the export table whose operation is built (its first name, ending at 0xFF; a name
// that is none picks one by the sum of its bytes), gives its int and text arguments,
// then one reply per request the printer receives (return code, two status words, data fields
// split at 0xFF, each reply ending at 0xFE). Every output is exactly its documented minimum
// size and unterminated: nothing may be written past it (guard bytes) or read past it (the
// sanitizers).
#include <memory>
#include <optional>
#include <vector>

#include "exports/export_arguments.h"
#include "frame/norvane_app.h"
#include "fuzz/fuzz_support.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"

namespace {

// A text argument that stays under the run's root: no host path, no way up.
std::string UnderRoot(std::string s) {
  if (!s.empty() && s[0] == '/') s[0] = 'x';
  for (size_t n = s.find(".."); n != std::string::npos; n = s.find("..", n)) s[n + 1] = '_';
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  static const std::vector<const test::stExportFamily*> kBound = [] {
    std::vector<const test::stExportFamily*> bound;
    for (const test::stExportFamily& family : test::ExportFamilies()) {
      bound.push_back(&family);
    }
    return bound;
  }();
  stFuzzWorld& world = World();
  CInput input(pData, nSize);
  const std::string sName = input.Piece('\xFF');
  size_t nPick = 0;
  for (unsigned char c : sName) nPick += c;
  const test::stExportFamily* pFamily = kBound[nPick % kBound.size()];
  for (const test::stExportFamily* pBound : kBound) {
    const std::string sNames = pBound->szNames;
    if (sNames.compare(1, sName.size(), sName) == 0 && !sName.empty() &&
        (sNames[1 + sName.size()] == ',' || sNames[1 + sName.size()] == ')')) {
      pFamily = pBound;
    }
  }
  const test::stExportFamily& family = *pFamily;

  test::ResetPrinterLink();
  test::CSimPrinter printer;
  printer.SetHandler([&input](const test::stSimRequest&) -> std::optional<test::stSimReply> {
    test::stSimReply reply;
    reply.wReturnCode = input.Word();
    reply.wPrinterStatus = input.Word();
    reply.wFiscalStatus = input.Word();
    const std::string sReply = input.Piece('\xFE');
    CInput fields(reinterpret_cast<const uint8_t*>(sReply.data()), sReply.size());
    while (!fields.bEmpty()) reply.data.push_back(fields.Piece('\xFF'));
    return reply;
  });
  test::ConnectFakePort(world.port, printer);

  auto pApp = std::make_unique<CNorvaneApp>();
  SetAppInstance(pApp.get());
  pApp->bFirstCommand = input.Byte() % 2;
  pApp->iOpenPort(1, 9600, "n", 8, 1);
  test::CExportArguments arguments(
      family.szParams, family.szSizes,
      [&input] { return static_cast<int>(static_cast<int8_t>(input.Byte())); },
      [&input] { return UnderRoot(input.Piece('\xFF').substr(0, 300)); });
  family.pfnCall(arguments);
  Check(arguments.bGuardsIntact(), "nothing is written past an output");
  Check(arguments.Undocumented().empty(), "every byte output has a documented size");
  pApp.reset();
  SetAppInstance(nullptr);
  test::ResetPrinterLink();
  world.port.printer = nullptr;
  return 0;
}
