#include "crypto/ds_key_block.h"
#include "crypto/ead_signature.h"
#include "frame/norvane_app.h"

namespace norvane {

int CNorvaneApp::iSignFile(int iMode, const char* szPath) {
  return norvane::iSignFile(iMode, szPath, stSettings_.szEadKeyFile);
}

int CNorvaneApp::iVerifyFileSignature(int iMode, const char* szPath) {
  return norvane::iVerifyFileSignature(iMode, szPath, stSettings_.szEadKeyFile);
}

int CNorvaneApp::iSignFileWithKey(const char* szPath, const char* szModulusHex,
                                  const char* szExponentHex) {
  return norvane::iSignFileWithKey(szPath, szModulusHex, szExponentHex);
}

int CNorvaneApp::iSignBlock(const uint8_t* pbBlock, char* szOut, size_t nOutSize) {
  return norvane::iSignBlock(pbBlock, szOut, nOutSize, stSettings_.szDsKeyFile);
}

}  // namespace norvane
