// The key reader on hostile files: the first byte chooses a PEM file as given, or the rest as
// the DER of a PKCS#1 or PKCS#8 block wrapped in its PEM armour (to reach the DER reader).
// Any refusal leaves the key record cleared; an accepted key has a 1024-bit modulus.
#include <sys/stat.h>

#include <algorithm>

#include "crypto/key_file.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string Base64(const std::string& sBytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  for (size_t i = 0; i < sBytes.size(); i += 3) {
    uint32_t dw = static_cast<uint8_t>(sBytes[i]) << 16;
    if (i + 1 < sBytes.size()) dw |= static_cast<uint8_t>(sBytes[i + 1]) << 8;
    if (i + 2 < sBytes.size()) dw |= static_cast<uint8_t>(sBytes[i + 2]);
    s += kAlphabet[dw >> 18 & 63];
    s += kAlphabet[dw >> 12 & 63];
    s += i + 1 < sBytes.size() ? kAlphabet[dw >> 6 & 63] : '=';
    s += i + 2 < sBytes.size() ? kAlphabet[dw & 63] : '=';
    if (s.size() % 65 == 64) s += '\n';
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  stFuzzWorld& world = World();
  CInput input(pData, nSize);
  const uint8_t bMode = input.Byte() % 3;
  std::string sFile = input.Rest();
  if (bMode != 0) {
    const char* szLabel = bMode == 1 ? "RSA PRIVATE KEY" : "PRIVATE KEY";
    sFile = std::string("-----BEGIN ") + szLabel + "-----\n" + Base64(sFile) + "\n-----END " +
            szLabel + "-----\n";
  }
  const std::string sHost = world.env.Root() + "/fuzz_key.pem";
  test::WriteFileBytes(sHost, sFile);
  chmod(sHost.c_str(), 0600);

  static stRsaPrivateKey key;
  std::memset(&key, 0x5A, sizeof key);
  const eKeyFileStatus eStatus = eReadKeyFile("\\fuzz_key.pem", key);
  Check(KeyFileStatusText(eStatus) != nullptr, "every status has a text");
  const uint8_t* pb = reinterpret_cast<const uint8_t*>(&key);
  if (eStatus != eKeyFileStatus::kOk) {
    Check(std::all_of(pb, pb + sizeof key, [](uint8_t b) { return b == 0; }),
          "a refused key leaves the record cleared");
  } else {
    Check(key.wBits == 1024, "an accepted key has a 1024-bit modulus");
  }
  return 0;
}
