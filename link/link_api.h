// The printer link as the rest of the library reaches it: flat functions over the one
// printer link object. Link error codes pass through unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/serial_link.h"

namespace norvane {

// The printer link: built at its first use, so the application object that uses it while it
// is built is destroyed before it.
CSerialLink& PrinterLink();

// Port.
int iLinkOpen(const stPortParams* pParams);
int iLinkClose();
int iLinkCheckLine();
void SetLinkLog(const char* szFolder, uint8_t bLevel);
void SetLinkSimplifiedConfig(uint8_t bFlag);
// Every pending byte without framing, at most nCapacity.
int iLinkReadRaw(uint8_t* pBuffer, size_t nCapacity, int* piLength);

// Request, transaction and reply.
void LinkResetCommand();
int iLinkAddField(const void* pData, int iLength, int iType, int iSeparator);
int iLinkTransact();
int iLinkGetLastError();
int iLinkGetState();
// Field iField (from 1) of the last reply converted by iType into pOutput of nCapacity bytes:
// types 0 and 1 one byte; 2 a 16-bit word (binary in fields 1 to 5, decimal digits after);
// 4 to 7 a signed 32-bit value of decimal digits; 8 the text, cut to nCapacity - 1, with a
// zero byte. 13 when the output cannot hold the value.
int iLinkGetReplyField(void* pOutput, int* piLength, int iField, int iType, size_t nCapacity);
int iLinkCountReplyFields();

// Busy frames: limits per command class and the one-shot use of limit 1.
void SetLinkCommTimeout(uint8_t bEnable, int32_t iLimit1, int32_t iLimit2, int32_t iLimit3,
                        int32_t iLimit4);
void ArmLinkCommTimeoutOnce();

// Transport hooks of the newer command set, answered by the installed transport
// (link/qrt_transport.h); the library installs none: 0, false and 0. SetLinkQrtMode does nothing.
int iLinkReceiveNextBlock();
bool bLinkHasMoreBlocks();
void SetLinkQrtMode(uint8_t bFlag);
int iLinkIsQrtProtocol();

}  // namespace norvane
