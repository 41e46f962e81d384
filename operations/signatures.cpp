#include "crypto/ds_key_block.h"
#include "crypto/ead_signature.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "platform/file_stream.h"

namespace {
// Class 8 (a file that cannot be used), argument 1: the report to sign.
constexpr int32_t kFileArgumentRefused = 8 * 256 + 1;
}  // namespace

namespace norvane {

int CNorvaneApp::iSignFile(int iMode, const char* szPath) {
  return norvane::iSignFile(iMode, szPath, stSettings_.szEadKeyFile);
}

int CNorvaneApp::iSignHeldFile(CFileStream* pHeld, const char* szName) {
  CRawFile* pFile = pHeld != nullptr ? pHeld->Raw() : nullptr;
  if (pFile == nullptr) {
    LibraryLogf("Assinatura EAD n\xE3o feita em %s: o tempor\xE1rio n\xE3o est\xE1 aberto", szName);
    return 1;
  }
  return norvane::iSignHeldFile(1, *pFile, szName, stSettings_.szEadKeyFile);
}

int CNorvaneApp::iVerifyFileSignature(int iMode, const char* szPath) {
  return norvane::iVerifyFileSignature(iMode, szPath, stSettings_.szEadKeyFile);
}

int CNorvaneApp::iSignFileWithKey(const char* szPath, const char* szModulusHex,
                                  const char* szExponentHex) {
  eCallerFileFault eFault = eCallerFileFault::kNone;
  const int iResult = norvane::iSignFileWithKey(szPath, szModulusHex, szExponentHex, &eFault);
  // A report the walk of its name refused (another user's file, folder or link on the way, a link
  // or nothing at the name) is the call's refusal of its first argument; the log says why.
  if (eFault != eCallerFileFault::kNone) SetStatusAll({.iParamError = kFileArgumentRefused});
  return iResult;
}

int CNorvaneApp::iSignBlock(const uint8_t* pbBlock, char* szOut, size_t nOutSize) {
  return norvane::iSignBlock(pbBlock, szOut, nOutSize, stSettings_.szDsKeyFile);
}

}  // namespace norvane
