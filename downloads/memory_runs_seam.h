// What the frame and the printer operations use of the memory downloads and generation runs.
// The base classes answer as a disabled cache does (every call does nothing and returns 0) and
// as a run that is not available (1); the application builds the real ones at load
// (CMfdSpreadCache, CMemoryRuns) and tests replace them with recording ones.
#pragma once

#include <cstdint>

#include "operations/reduction_data.h"

namespace norvane {

class CNorvaneApp;

class IMfdSpreadCache {
 public:
  virtual ~IMfdSpreadCache() = default;
  virtual void Attach(CNorvaneApp* /*pApp*/) {}
  virtual int SetEnabled(int /*iEnabled*/) { return 0; }
  virtual int iAdjustSpreadBinary() { return 0; }
  virtual int iUpdateAfterDocument() { return 0; }
  virtual int iUpdateAfterDocumentB() { return 0; }
  virtual int iUpdateAfterCommand() { return 0; }
  virtual int iUpdateBeforeLeituraX() { return 0; }
  virtual int iCloseDay() { return 0; }
  virtual int iDeleteCache() { return 0; }
};

// The memory-run entry points the exports and the Z reduction call.
class IMemoryRuns {
 public:
  virtual ~IMemoryRuns() = default;
  virtual int iObterDadosMFMFD(const char* /*szStart*/, const char* /*szEnd*/, int /*iRangeType*/,
                               int /*iMirror*/, int /*iCotepe*/, int /*iSintegraSped*/,
                               const char* /*szPrefix*/, char* /*szProgress*/) {
    return 1;
  }
  virtual int iObterArquivoMFD(const char* /*szStart*/, const char* /*szEnd*/, int /*iKind*/,
                               const char* /*szPrefix*/) {
    return 1;
  }
  virtual int iObterDadosArquivosMFMFD(const char* /*szStart*/, const char* /*szEnd*/,
                                       int /*iRangeType*/, int /*iMirror*/, int /*iCotepe*/,
                                       int /*iSintegraSped*/, const char* /*szPrefix*/,
                                       const char* /*szMfFile*/, const char* /*szMfdFile*/) {
    return 1;
  }
  virtual int iObterArquivosBinarios(const char* /*szStart*/, const char* /*szEnd*/,
                                     int /*iRangeType*/, const char* /*szMfFile*/,
                                     const char* /*szMfdFile*/) {
    return 1;
  }
  virtual int iObterEspelhoLMF(const char* const (&/*aszArgs*/)[6]) { return 1; }
  virtual int iSalvarBinarioMF(const char* /*szFile*/) { return 1; }
  virtual int iObterQuantidadeRegistrosMF(char* /*szOut*/) { return 1; }
  virtual int iObterArquivoBinarioMFD(const char* /*szFile*/, char* /*szProgress*/) { return 1; }
  // One block of the whole detail-tape dump: position text in and out, the block, its size and
  // the continuation character.
  virtual int iGetDumpMFD(char* /*szPosition*/, unsigned char* /*pbData*/, int* /*piBlockSize*/,
                          char* /*pcMore*/) {
    return 1;
  }
  virtual int iDownloadMFIncrement(const char* /*szFile*/) { return 1; }
  virtual int iWriteReductionDataFromMirror(const char* /*szCounter*/) { return 1; }
  // The after-reduction run (journal record and the day's files), given the reduction's record.
  virtual int iGenerateFilesAfterReducaoZ(stReductionData /*record*/) { return 1; }
};

}  // namespace norvane
