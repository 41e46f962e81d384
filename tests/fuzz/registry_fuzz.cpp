// The registry stand-in's key file: whatever it holds, what the store reads from it is written
// back and read again unchanged, and a value stored under any name reads back exactly under
// that name without disturbing the others.
#include "fuzz/fuzz_support.h"
#include "platform/file_stream.h"
#include "platform/registry.h"

namespace {

bool bSameValue(const norvane::stRegValue& a, const norvane::stRegValue& b) {
  return a.eType == b.eType && (a.eType == norvane::eRegType::kDword ? a.dwValue == b.dwValue
                                                                       : a.sText == b.sText);
}

bool bSameValues(const std::map<std::string, norvane::stRegValue>& a,
                 const std::map<std::string, norvane::stRegValue>& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || !bSameValue(ia->second, ib->second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  World();
  CInput input(pData, nSize);
  const std::string sName = input.Piece('\0');
  const std::string sText = input.Piece('\0');
  const std::string sFile = input.Rest();
  const char kKey[] = "SOFTWARE\\FUZZ\\Key";
  test::MakeFolders(FolderOf(CRegistryKey::KeyFile(kKey)));
  test::WriteFileBytes(CRegistryKey::KeyFile(kKey), sFile);

  CRegistryKey key;
  Check(key.Open(kKey, false), "an existing key file opens");
  const auto values = key.Values();
  // Storing a value already there rewrites the file in the store's own form.
  if (!values.empty()) key.SetValue(values.begin()->first, values.begin()->second);
  CRegistryKey again;
  Check(again.Open(kKey, false) && bSameValues(again.Values(), values),
        "the values read are written back and read again unchanged");

  auto expected = values;
  stRegValue value;
  value.eType = eRegType::kString;
  value.sText = sText;
  expected[sName] = value;
  Check(again.SetString(sName, sText), "a value is stored");
  CRegistryKey last;
  Check(last.Open(kKey, false) && bSameValues(last.Values(), expected),
        "a value stored under any name reads back under that name alone");
  return 0;
}
