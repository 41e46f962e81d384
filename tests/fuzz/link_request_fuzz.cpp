// Building a request from hostile fields, against a model of the rules: a field is refused
// whole when its source bytes would pass the 4096-byte total, when its type is unknown or its
// hexadecimal is bad, or when its encoded bytes would pass the frame buffer; a refused field
// leaves the request and the total as they were. Each field: a control byte (type in bits 0-1,
// separator in bit 2), a 16-bit length, and bytes repeated up to that length.
#include "fuzz/fuzz_support.h"
#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "sim/link_harness.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendEncoded(std::string& sOut, uint8_t b) {
  if (norvane::bNeedsEscape(b)) sOut += static_cast<char>(norvane::kEsc);
  sOut += static_cast<char>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  World();
  test::ResetPrinterLink();
  CInput input(pData, nSize);
  std::string sModel;
  int iTotal = 0;
  while (!input.bEmpty()) {
    const uint8_t bControl = input.Byte();
    const int iType = bControl & 3;
    const int iSeparator = bControl >> 2 & 1;
    const int iLength = input.Word() % 5000;
    std::string sPattern = input.Piece('\xFF');
    if (sPattern.empty()) sPattern.push_back('0');
    std::string sField(static_cast<size_t>(iLength), '\0');
    for (int i = 0; i < iLength; ++i) sField[i] = sPattern[i % sPattern.size()];

    int iExpected = kLinkOk;
    std::string sEncoded;
    if (iLength > CSerialLink::kFieldTotalMax - iTotal) {
      iExpected = kLinkOverflow;
    } else if (iType == kFieldHex) {
      if (iLength % 2 != 0) iExpected = kLinkBadHexField;
      for (int i = 0; iExpected == kLinkOk && i < iLength; i += 2) {
        const int iHigh = HexValue(sField[i]);
        const int iLow = HexValue(sField[i + 1]);
        if (iHigh < 0 || iLow < 0) iExpected = kLinkBadHexField;
        else AppendEncoded(sEncoded, static_cast<uint8_t>(iHigh << 4 | iLow));
      }
    } else if (iType == kFieldRaw) {
      for (char c : sField) AppendEncoded(sEncoded, static_cast<uint8_t>(c));
    } else {
      iExpected = kLinkFieldType;
    }
    if (iExpected == kLinkOk) {
      if (iSeparator != 0) sEncoded += static_cast<char>(kFs);
      if (sModel.size() + sEncoded.size() > CSerialLink::kBufferSize) iExpected = kLinkOverflow;
    }
    const int iResult = iLinkAddField(sField.data(), iLength, iType, iSeparator);
    Check(iResult == iExpected, "a field is taken or refused as the rules say");
    if (iExpected == kLinkOk) {
      sModel += sEncoded;
      iTotal += iLength;
    }
    const std::string sRequest(reinterpret_cast<const char*>(PrinterLink().RequestData()),
                               PrinterLink().RequestLength());
    Check(sRequest == sModel, "the request holds exactly the fields taken");
  }
  test::ResetPrinterLink();
  return 0;
}
