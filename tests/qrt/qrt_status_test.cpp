// The classic words mapped from a QRT/ECF reply head, and the two compact status bytes.
#include <gtest/gtest.h>

#include "qrt/qrt_status.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// Leaves the third word at its default, as no case here depends on it.
stQrtHead Head(uint16_t wType, uint16_t wDetail, uint16_t wFourth, uint16_t wState) {
  stQrtHead head;
  head.wReplyType = wType;
  head.wDetail = wDetail;
  head.wFourthWord = wFourth;
  head.wStateFlags = wState;
  return head;
}

TEST(QrtStatusTest, HeadMapsToTheThreeClassicWords) {
  struct stCase {
    const char* szName;
    stQrtHead head;
    uint16_t wFiscal, wPrinter, wReturn;
  };
  // In these cases the fiscal word starts from 0xC000 and state bits add to it: 0x00FF gives
  // 0xD083. For type 16 the return code takes its high byte from the fourth word's low byte and
  // its low byte from the detail, so 0x0108 and 0x04 give 0x0804.
  const stCase cases[] = {
      {"every low state bit", Head(0, 0, 0, 0x00FF), 0xD083, 0x3001, 0x0000},
      {"state bits 0x0004 and 0x0100 up leave no mark", Head(0, 0, 0, 0xFF04), 0xC000, 0, 0},
      {"paper type", Head(12, 5, 0, 0), 0xC000, 0x0002, 0xFFFF},
      {"invalid command", Head(1, 7, 0, 0), 0xC000, 0, 0x0202},
      {"binary field", Head(2, 1, 0, 0), 0xC000, 0, 0x0209},
      {"fields missing", Head(2, 2, 0, 0), 0xC000, 0, 0x0204},
      {"too many fields", Head(2, 3, 0, 0), 0xC000, 0, 0x0203},
      {"type 2 unknown detail", Head(2, 9, 0, 0), 0xC000, 0, 0xFFFF},
      {"value too large", Head(3, 0, 0, 0), 0xC000, 0, 0x0901},
      {"invalid frame", Head(15, 1, 0, 0), 0xC000, 0, 0x0201},
      {"type 15 detail 2", Head(15, 2, 0, 0), 0xC000, 0, 0x0218},
      {"type 15 other detail", Head(15, 3, 0, 0), 0xC000, 0, 0xFFFF},
      {"classic code split in two", Head(16, 0x07, 0x09, 0), 0xC000, 0, 0x0907},
      {"fourth word's high byte falls out", Head(16, 0x04, 0x0108, 0), 0xC000, 0, 0x0804},
      {"types 4 to 14 are unknown", Head(4, 0, 0, 0), 0xC000, 0, 0xFFFF},
      {"types from 17 are unknown", Head(17, 0, 0, 0), 0xC000, 0, 0xFFFF},
      {"state 160", Head(0, 0, 0, 0x00A0), 0xC000, 0x1001, 0x0000},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // QrtMapHead writes its three words into the head it reads, so it works on a copy of the const
    // case.
    stQrtHead head = c.head;
    QrtMapHead(head);
    EXPECT_EQ(head.wFiscalStatus, c.wFiscal);
    EXPECT_EQ(head.wPrinterStatus, c.wPrinter);
    EXPECT_EQ(head.wReturnCode, c.wReturn);
  }
}

TEST(QrtStatusTest, CompactStatusBytes) {
  struct stCase {
    uint16_t wStatus, wReturn;
    uint8_t bFirst, bSecond;
  };
  // The first byte follows the status word and the second the return code. Among the codes 0x02xx
  // here, 0x0205 and 0x0211 set bit 0x80 of the second byte, while 0x0203, 0x0204 and 0x0212 do
  // not, which pins both ends of that range.
  const stCase cases[] = {
      {0xC001, 0x0204, 0x51, 0x01},
      {0x0000, 0x0000, 0x00, 0x00},
      {0x0004, 0x0000, 0x40, 0x00},
      {0x000A, 0x0203, 0x81, 0x01},
      {0x0000, 0x0205, 0x00, 0x81},
      {0x0000, 0x0211, 0x00, 0x81},
      {0x0000, 0x0212, 0x00, 0x01},
      {0x0000, 0x0910, 0x00, 0x11},
      {0x0000, 0x0521, 0x00, 0x11},
      {0x0000, 0x0803, 0x00, 0x41},
      {0x0000, 0x0A12, 0x00, 0x05},
  };
  for (const stCase& c : cases) {
    // Both extremes of the third word must give the same two bytes, so a change that lets it
    // influence the result fails here.
    for (uint16_t wSecond : {0x0000, 0xFFFF}) {
      // No case expects 0xEE, so an output byte left unwritten shows up as a mismatch. This
      // matters for the rows that expect zero.
      uint8_t bFirst = 0xEE;
      uint8_t bSecond = 0xEE;
      vStatusWordsToBytes(c.wStatus, c.wReturn, wSecond, &bFirst, &bSecond);
      EXPECT_EQ(bFirst, c.bFirst) << std::hex << c.wStatus << " " << c.wReturn;
      EXPECT_EQ(bSecond, c.bSecond) << std::hex << c.wStatus << " " << c.wReturn;
    }
  }
}

}  // namespace
}  // namespace norvane
