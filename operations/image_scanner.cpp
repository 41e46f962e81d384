// The printer's image scanner: start, image blocks, end and cancel, pre-scan, scan area and
// crop areas. Only a link failure gives 1; the printer's return code is left in the status
// record for the caller.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "operations/operation_support.h"

namespace norvane {

namespace {

// The second number of command 12, as iScannerCommand sends it.
constexpr int32_t kStartCase = 1;
constexpr int32_t kImageCase = 2;
constexpr int32_t kEndCase = 3;
constexpr int32_t kCancelCase = 4;
constexpr int32_t kPreScanCase = 5;
constexpr int32_t kSetAreaCase = 6;
constexpr int32_t kGetAreaCase = 7;
constexpr int32_t kSetCropCase = 8;
constexpr int32_t kGetCropCase = 9;
constexpr int32_t kDeleteCropCase = 10;
// The second pre-scan value repeats its byte in the three low bytes.
constexpr int32_t kThreeBytes = 0x010101;
// Where the eleven start values lie in the reply's data area.
constexpr size_t kStartOffsets[] = {0, 1, 2, 4, 6, 9, 12, 15, 18, 22, 26};

// The arguments' low eight bits, in order.
stByteParams Bytes(std::initializer_list<int> values) {
  // Values beyond the size of abByte are dropped, since writing them would run past the array.
  // Negative and large arguments wrap: -1 is sent as 255 and 300 as 44.
  stByteParams params;
  size_t i = 0;
  for (int iValue : values) {
    if (i == sizeof params.abByte) break;
    params.abByte[i++] = static_cast<uint8_t>(iValue);
  }
  return params;
}

template <class R>
int iScannerCommand(CNorvaneApp& app, int32_t iCase, const stByteParams& params, R& reply) {
  // Under this policy a refusal by the printer also gives 0, so a caller must look at the status
  // record before it relies on the values it got.
  return iRunJudged(app, 12, iCase, params, reply, eResultPolicy::kLinkFailureOnly);
}

// For commands whose reply data is of no use to the caller; it still needs a reply to receive
// into.
int iScannerCommand(CNorvaneApp& app, int32_t iCase, const stByteParams& params) {
  stScannerReply reply{};
  return iScannerCommand(app, iCase, params, reply);
}

// Reads the byte as two's complement: 0xFB gives -5, where a plain conversion would give 251.
int32_t Signed(uint8_t bValue) { return static_cast<int8_t>(bValue); }

// The reply's values go to the caller's pointers unchecked: each pointer must be there.
bool bAllPresent(CNorvaneApp& app, std::initializer_list<const void*> outputs, int iFirstArg) {
  // iFirstArg is the position of the first pointer in the export's argument list, so that the
  // check names the right argument: 2 where an input value comes first. It runs before a command
  // is sent, so a missing pointer costs no scanner action.
  CArgumentCheck check(app);
  int iArg = iFirstArg;
  for (const void* pOut : outputs) {
    if (!check.bPresent(iArg++, pOut)) return false;
  }
  return true;
}

// 12/7 and 12/9: four signed values.
int iReadFour(CNorvaneApp& app, int32_t iCase, const stByteParams& params, int* piA, int* piB,
              int* piC, int* piD) {
  stScannerReply reply{};
  // On a link failure the four outputs keep their old values; they are written together or not at
  // all.
  if (iScannerCommand(app, iCase, params, reply) != 0) return 1;
  int* apiOut[] = {piA, piB, piC, piD};
  for (size_t i = 0; i < 4; ++i) *apiOut[i] = Signed(reply.abData[i]);
  return 0;
}

}  // namespace

int CNorvaneApp::iScannerIniciar(int iMode, int* piValue1, int* piValue2, int* piValue3,
                                 int* piValue4, int* piValue5, int* piValue6, int* piValue7,
                                 int* piValue8, int* piValue9, int* piValue10, int* piValue11) {
  // The order must match kStartOffsets, since both are walked by the same index: piValue4 takes
  // byte 4, piValue5 byte 6. The two lists need the same length, eleven.
  int* apiOut[] = {piValue1, piValue2, piValue3, piValue4,  piValue5, piValue6,
                   piValue7, piValue8, piValue9, piValue10, piValue11};
  if (!bAllPresent(*this, {piValue1, piValue2, piValue3, piValue4, piValue5, piValue6, piValue7,
                           piValue8, piValue9, piValue10, piValue11},
                   2)) {
    return 1;
  }
  stScannerReply reply{};
  if (iScannerCommand(*this, kStartCase, Bytes({iMode}), reply) != 0) return 1;
  // These bytes are taken as unsigned, 0 to 255, unlike the area, crop and pre-scan values, which
  // pass through Signed.
  for (size_t i = 0; i < std::size(apiOut); ++i) *apiOut[i] = reply.abData[kStartOffsets[i]];
  return 0;
}

int CNorvaneApp::iScannerContinuar(unsigned char* pbImage, int* piFlag) {
  if (!bAllPresent(*this, {pbImage, piFlag}, 1)) return 1;
  // The reply holds a whole image block, so it is put on the heap instead of the stack.
  auto pReply = std::make_unique<stScannerImageReply>();
  if (iScannerCommand(*this, kImageCase, Bytes({}), *pReply) != 0) return 1;
  int32_t iLength = pReply->iLength;
  // Tested before the cast, because a negative length would become a huge size_t. With nothing to
  // copy, pbImage stays as it was and the flag is still given.
  if (iLength > 0) {
    // The copy is capped at kScannerImageMax whatever length the printer reports, so the caller's
    // buffer needs room for that many bytes.
    size_t nCopy = std::min(static_cast<size_t>(iLength), kScannerImageMax);
    std::memcpy(pbImage, pReply->abImage, nCopy);
  }
  *piFlag = pReply->bFlag;
  return 0;
}

int CNorvaneApp::iScannerEnd() { return iScannerCommand(*this, kEndCase, Bytes({})); }

int CNorvaneApp::iScannerCancelar() { return iScannerCommand(*this, kCancelCase, Bytes({})); }

// Both values are signed bytes. A second byte of 0x10 comes out as 0x101010, which is 1052688.
int CNorvaneApp::iScannerPreScan(int* piFirst, int* piSecond) {
  if (!bAllPresent(*this, {piFirst, piSecond}, 1)) return 1;
  stScannerReply reply{};
  if (iScannerCommand(*this, kPreScanCase, Bytes({}), reply) != 0) return 1;
  *piFirst = Signed(reply.abData[0]);
  *piSecond = Signed(reply.abData[1]) * kThreeBytes;
  return 0;
}

// Values from -128 to 127 survive the trip to the printer and back through iReadFour: -5 leaves as
// 0xFB and reads as -5. Others lose their high bits.
int CNorvaneApp::iScannerConfigArea(int iA, int iB, int iC, int iD) {
  return iScannerCommand(*this, kSetAreaCase, Bytes({iA, iB, iC, iD}));
}

int CNorvaneApp::iScannerGetArea(int* piA, int* piB, int* piC, int* piD) {
  if (!bAllPresent(*this, {piA, piB, piC, piD}, 1)) return 1;
  return iReadFour(*this, kGetAreaCase, Bytes({}), piA, piB, piC, piD);
}

int CNorvaneApp::iScannerConfigRecorte(int iA, int iB, int iC, int iD, int iE) {
  return iScannerCommand(*this, kSetCropCase, Bytes({iA, iB, iC, iD, iE}));
}

int CNorvaneApp::iScannerGetCrop(int iCrop, int* piA, int* piB, int* piC, int* piD) {
  if (!bAllPresent(*this, {piA, piB, piC, piD}, 2)) return 1;
  return iReadFour(*this, kGetCropCase, Bytes({iCrop}), piA, piB, piC, piD);
}

// The low eight bits alone are sent, so 256 would address crop 0.
int CNorvaneApp::iScannerApagarRecorte(int iCrop) {
  return iScannerCommand(*this, kDeleteCropCase, Bytes({iCrop}));
}

}  // namespace norvane
