/*
 * Forwards flat calls to one shared link object, so port, request and reply functions work on the
 * same state and a caller holds no handle. A command is built with a reset and added fields, sent
 * by the transact call, then read back field by field. The newer set's hooks go to the installed
 * transport instead and fall back to fixed answers when there is none.
 */
#include "link/link_api.h"

#include "link/qrt_transport.h"

namespace norvane {

CSerialLink& PrinterLink() {
  static CSerialLink link;
  return link;
}

int iLinkOpen(const stPortParams* pParams) {
  CSerialLink& link = PrinterLink();
  // The state is tested before the pointer, so a null pParams on an open link gives
  // kLinkAlreadyOpen, and kLinkNoSuchPort only on a closed one.
  if (link.iGetState() != kLinkClosed) return kLinkAlreadyOpen;
  if (pParams == nullptr) return kLinkNoSuchPort;
  return link.iOpen(*pParams);
}

int iLinkClose() { return PrinterLink().iClose(); }

int iLinkCheckLine() { return PrinterLink().iCheckLine(); }

void SetLinkLog(const char* szFolder, uint8_t bLevel) { PrinterLink().SetLog(szFolder, bLevel); }

void SetLinkSimplifiedConfig(uint8_t bFlag) { PrinterLink().SetSimplified(bFlag); }

int iLinkReadRaw(uint8_t* pBuffer, size_t nCapacity, int* piLength) {
  return PrinterLink().iReadRaw(pBuffer, nCapacity, piLength);
}

void LinkResetCommand() { PrinterLink().ResetCommand(); }

int iLinkAddField(const void* pData, int iLength, int iType, int iSeparator) {
  return PrinterLink().iAddField(pData, iLength, iType, iSeparator);
}

int iLinkTransact() {
  // Must come before iTransact: blocks left from the previous answer are dropped before this
  // command's reply can arrive. iLinkReceiveNextBlock skips this step, since it needs those
  // blocks.
  if (CQrtTransport* pTransport = InstalledQrtTransport()) pTransport->NewRequest();
  return PrinterLink().iTransact();
}

int iLinkGetLastError() { return PrinterLink().iGetLastError(); }

int iLinkGetState() { return PrinterLink().iGetState(); }

int iLinkGetReplyField(void* pOutput, int* piLength, int iField, int iType, size_t nCapacity) {
  return PrinterLink().iGetReplyField(pOutput, piLength, iField, iType, nCapacity);
}

int iLinkCountReplyFields() { return PrinterLink().iCountReplyFields(); }

void SetLinkCommTimeout(uint8_t bEnable, int32_t iLimit1, int32_t iLimit2, int32_t iLimit3,
                        int32_t iLimit4) {
  PrinterLink().SetBusyLimits(bEnable, iLimit1, iLimit2, iLimit3, iLimit4);
}

void ArmLinkCommTimeoutOnce() { PrinterLink().ArmBusyLimitOnce(); }

// Without a transport of the newer set: no further block, and the classic set.
int iLinkReceiveNextBlock() {
  CQrtTransport* pTransport = InstalledQrtTransport();
  return pTransport != nullptr ? pTransport->iReceiveNextBlock(PrinterLink()) : kLinkOk;
}

bool bLinkHasMoreBlocks() {
  CQrtTransport* pTransport = InstalledQrtTransport();
  return pTransport != nullptr && pTransport->bHasMoreBlocks();
}

void SetLinkQrtMode(uint8_t) {}

int iLinkIsQrtProtocol() {
  CQrtTransport* pTransport = InstalledQrtTransport();
  return pTransport != nullptr ? pTransport->iIsQrtProtocol() : 0;
}

}  // namespace norvane
