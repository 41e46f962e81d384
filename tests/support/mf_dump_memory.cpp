// The fiscal memory a printer holds for a scenario, as its binary reading returns it record by
// record: taken from the scenario's dump bytes block by block.
#include "support/mf_dump_builder.h"

namespace norvane::test {

namespace {

uint32_t Le(const Bytes& s, size_t nAt, int iBytes) {
  uint32_t u = 0;
  for (int i = iBytes - 1; i >= 0; --i) {
    u = (u << 8) | static_cast<uint8_t>(s[nAt + static_cast<size_t>(i)]);
  }
  return u;
}

}  // namespace

stMfPrinterMemory MfPrinterMemory(const CMfScenario& scenario) {
  stMfPrinterMemory memory;
  const Bytes& dump = scenario.Dump();
  if (scenario.Generation() != eMfGeneration::Default && dump.size() >= kMfHeaderBytes) {
    memory.header = dump.substr(0, kMfHeaderBytes);
  }
  for (const stMfLedgerEntry& entry : scenario.Ledger()) {
    if (!entry.bRead) continue;
    stMfReadRecord record;
    record.uArea = Le(dump, entry.nOffset, 4);
    record.uDay = Le(dump, entry.nOffset + 4, 4);
    record.uTime = Le(dump, entry.nOffset + 8, 4);
    const size_t nLength = Le(dump, entry.nOffset + 12, 2);
    record.data = dump.substr(entry.nOffset + kMfBlockHead, nLength);
    memory.records.push_back(std::move(record));
  }
  memory.closing = MfMarker(scenario.Generation());
  return memory;
}

}  // namespace norvane::test
