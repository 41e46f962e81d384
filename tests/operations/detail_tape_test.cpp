// The detail-tape primitives (0940 to 0943) and the binary fiscal-memory reading (0911) against
// the printer simulator: the extension word of every operation and mode, the hexadecimal file,
// the buffer outputs, the out-of-range answer of the reading by date and the lengths a printer
// declares beyond what it sent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A detail-tape block: more-blocks flag, declared length, data.
stSimReply TapeBlock(const std::string& sData, const char* szMore = "N", int iDeclared = -1) {
  // A negative iDeclared stands for the true size, so TapeBlock("xyz", "S") answers with the
  // fields "S", "3", "xyz". An explicit value lets a test declare more bytes than it sends.
  return Reply({szMore, std::to_string(iDeclared < 0 ? sData.size() : iDeclared), sData});
}

enum class eOp { kReadMFD, kReadMFDEx, kByDate, kByCounter };

// The outputs are borrowed pointers to the test's own locals. The defaults, an empty file name and
// null outputs, are enough for mode 0, which delivers neither a file nor a buffer.
struct stTapeCall {
  const char* szFile = "";
  unsigned char* pbData = nullptr;
  int* piLength = nullptr;
  int* piMore = nullptr;
};

class DetailTapeTest : public COperationsTest {
 protected:
  // The tests compare exact request lists and counts, so the list is read once after Connect and
  // dropped. Build 311 is only the starting value: tests of the reading by date set their own
  // before calling.
  void SetUp() override {
    COperationsTest::SetUp();
    App().iFirmwareBuild = 311;
    Connect();
    Requests();
  }
  // Issues one block request with fixed range values, so a test varies only operation, mode,
  // first/next flag and outputs. kByCounter leaves the switch and is served by the return below
  // it, which gives every path a result. The values here must agree with the fields expected in
  // ValuesGoOutAsFieldsAndDatesAsDDMMYYYY.
  int Run(eOp eWhich, int iMode, int bFirst, const stTapeCall& call) {
    switch (eWhich) {
      case eOp::kReadMFD:
        return App().iReadMFD("1", "5", iMode, bFirst, call.szFile, call.pbData, call.piLength,
                              call.piMore);
      case eOp::kReadMFDEx:
        return App().iReadMFDEx("1", "5", iMode, bFirst, call.szFile, call.pbData,
                                call.piLength, call.piMore, "9");
      case eOp::kByDate:
        // One date has slashes and the other has none, so a single call covers both accepted
        // spellings; both go out as eight digits.
        return App().iLeituraMFDData("01/03/2024", "02032024", iMode, bFirst, call.szFile,
                                     call.pbData, call.piLength, call.piMore);
      case eOp::kByCounter:
        break;
    }
    return App().iLeituraMFDCRZ("1", "5", iMode, bFirst, call.szFile, call.pbData, call.piLength,
                                call.piMore);
  }
  std::string FileBytes(const std::string& sPath) { return ReadFileBytes(m_env.Host(sPath)); }
};

// Must stay in step with Run: replies are registered under the command returned here, so a
// mismatch would leave the simulator answering a different operation from the one called.
uint16_t CommandOf(eOp eWhich) {
  switch (eWhich) {
    case eOp::kReadMFD:
      return 0x0940;
    case eOp::kReadMFDEx:
      return 0x0941;
    case eOp::kByDate:
      return 0x0942;
    case eOp::kByCounter:
      break;
  }
  return 0x0943;
}

TEST_F(DetailTapeTest, ExtensionWordsByOperationModeAndBuild) {
  struct stCase {
    eOp eWhich;
    int iMode;
    int iBuild;
    uint16_t wFirst;
    uint16_t wNext;
    bool bBuffer;  // the block reaches the caller's buffer
  };
  // The build matters by date in modes 1 to 3: mode 2 sends 0x0001 then 0x0003 on build 284, but
  // 0x0011 then 0x0013 on 285. Mode 6 sends 0x0031 then 0x0033 on both. Rows with 0x0000 twice are
  // modes where first and next blocks look the same on the wire and the outputs stay untouched,
  // though the call still succeeds.
  const stCase kCases[] = {
      {eOp::kReadMFD, 0, 311, 0x0000, 0x0000, false},
      {eOp::kReadMFD, 1, 311, 0x0001, 0x0003, false},
      {eOp::kReadMFD, 2, 311, 0x0001, 0x0003, true},
      {eOp::kReadMFD, 3, 311, 0x0001, 0x0003, true},
      {eOp::kReadMFD, 4, 311, 0x0002, 0x0003, true},
      {eOp::kReadMFD, 6, 311, 0x0011, 0x0013, true},
      {eOp::kReadMFDEx, 0, 311, 0x0000, 0x0000, false},
      {eOp::kReadMFDEx, 2, 311, 0x0001, 0x0003, true},
      {eOp::kReadMFDEx, 3, 311, 0x0001, 0x0003, true},
      {eOp::kReadMFDEx, 4, 311, 0x0002, 0x0003, true},
      {eOp::kReadMFDEx, 6, 311, 0x0000, 0x0000, false},
      {eOp::kByDate, 0, 284, 0x0000, 0x0000, false},
      {eOp::kByDate, 1, 284, 0x0001, 0x0003, false},
      {eOp::kByDate, 2, 284, 0x0001, 0x0003, true},
      {eOp::kByDate, 3, 284, 0x0001, 0x0003, true},
      {eOp::kByDate, 1, 285, 0x0011, 0x0013, false},
      {eOp::kByDate, 2, 285, 0x0011, 0x0013, true},
      {eOp::kByDate, 3, 285, 0x0011, 0x0013, true},
      {eOp::kByDate, 4, 285, 0x0000, 0x0000, false},
      {eOp::kByDate, 6, 284, 0x0031, 0x0033, true},
      {eOp::kByDate, 6, 285, 0x0031, 0x0033, true},
      {eOp::kByCounter, 0, 311, 0x0000, 0x0000, false},
      {eOp::kByCounter, 2, 311, 0x0001, 0x0003, true},
      {eOp::kByCounter, 3, 311, 0x0001, 0x0003, true},
      {eOp::kByCounter, 4, 311, 0x0000, 0x0000, false},
      {eOp::kByCounter, 6, 311, 0x0011, 0x0013, true},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << CommandOf(c.eWhich) << " mode " << c.iMode << " build "
                                      << c.iBuild);
    App().iFirmwareBuild = c.iBuild;
    const uint16_t wCommand = CommandOf(c.eWhich);
    for (int bFirst : {1, 0}) {
      // The reply is registered for any extension, so a wrong word shows up in the wExtension
      // comparison and not as an unanswered request.
      m_sim.SetReplyAnyExtension(wCommand, TapeBlock("xyz", "S"));
      unsigned char abData[16];
      // The '#' fill and the 77s are marks: if they survive the call, the output was not written.
      std::memset(abData, '#', sizeof abData);
      int iLength = 77, iMore = 77;
      stTapeCall call{"\\fita.txt", abData, &iLength, &iMore};
      ASSERT_EQ(Run(c.eWhich, c.iMode, bFirst, call), 0);
      std::vector<stSimRequest> requests = m_sim.Requests();
      // Clearing the trace on each pass keeps the count below at one request per call.
      m_sim.ClearTrace();
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].wCommand, wCommand);
      EXPECT_EQ(requests[0].wExtension, bFirst ? c.wFirst : c.wNext);
      if (c.bBuffer) {
        // The fourth byte must still be '#': exactly three bytes are copied and no terminating
        // zero is added.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), 4), "xyz#");
        EXPECT_EQ(iLength, 3);
        // The flag field "S" becomes 1, and "N" becomes 0.
        EXPECT_EQ(iMore, 1);
      } else {
        EXPECT_EQ(abData[0], '#');
        EXPECT_EQ(iLength, 77);
        EXPECT_EQ(iMore, 77);
      }
    }
  }
}

TEST_F(DetailTapeTest, ValuesGoOutAsFieldsAndDatesAsDDMMYYYY) {
  struct stCase {
    eOp eWhich;
    std::vector<std::string> params;
  };
  const stCase kCases[] = {
      {eOp::kReadMFD, {"1", "5"}},
      {eOp::kReadMFDEx, {"1", "5", "9"}},
      {eOp::kByDate, {"01032024", "02032024"}},
      {eOp::kByCounter, {"1", "5"}},
  };
  for (const stCase& c : kCases) {
    m_sim.SetReplyAnyExtension(CommandOf(c.eWhich), TapeBlock(""));
    ASSERT_EQ(Run(c.eWhich, 0, 1, {}), 0);
    std::vector<stSimRequest> requests = m_sim.Requests();
    m_sim.ClearTrace();
    ASSERT_EQ(requests.size(), 1u);
    // Mode and first/next flag are not among the fields; they travel in the extension word alone.
    // Only kReadMFDEx adds a third value, the "9" passed by Run.
    EXPECT_EQ(requests[0].Params(), c.params);
  }
}

TEST_F(DetailTapeTest, HexadecimalFileIsNewOnEveryCall) {
  m_sim.QueueReply(0x0940, 0x0001, TapeBlock("\x01\x02\x03", "S"));
  // The explicit length 4 is needed because the data holds a zero byte; built from the bare
  // literal, the string would end after 0xFF.
  m_sim.QueueReply(0x0940, 0x0003, TapeBlock(std::string("\x0A\xFF\x00 ", 4), "N"));
  ASSERT_EQ(Run(eOp::kReadMFD, 1, 1, {"\\fita.txt"}), 0);
  EXPECT_EQ(FileBytes("\\fita.txt"), "01 02 03 ");
  ASSERT_EQ(Run(eOp::kReadMFD, 1, 0, {"\\fita.txt"}), 0);
  // Only the second block's four bytes remain, not all seven, so a caller reading several blocks
  // has to collect the file between calls. Each byte is two lowercase digits and a space, the last
  // one included.
  EXPECT_EQ(FileBytes("\\fita.txt"), "0a ff 00 20 ");
}

TEST_F(DetailTapeTest, BothModeWritesTheFileAndTheBuffer) {
  // The literal is split because a hexadecimal escape takes every hex digit after it, and "b" is
  // one.
  m_sim.QueueReply(0x0943, 0x0001, TapeBlock("\x0A" "b", "S"));
  unsigned char abData[8] = {};
  int iLength = 0, iMore = 0;
  ASSERT_EQ(Run(eOp::kByCounter, 3, 1, {"\\fita.txt", abData, &iLength, &iMore}), 0);
  EXPECT_EQ(FileBytes("\\fita.txt"), "0a 62 ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), 2), "\x0A" "b");
  EXPECT_EQ(iLength, 2);
  EXPECT_EQ(iMore, 1);
}

TEST_F(DetailTapeTest, ByDateOutOfRangeGivesLengthMinusOneWithTheDataAtTheStart) {
  // These are return codes sent by the printer. The 0x0703 expected as iParamError in the refusal
  // test is a different status field, set without any request.
  for (uint16_t wCode : {0x0915, 0x0703}) {
    SCOPED_TRACE(wCode);
    stSimReply reply = TapeBlock("abc", "N");
    reply.wReturnCode = wCode;
    // 0x0011 is the first-block word of mode 2 from build 285 on, which is why the build is set to
    // 285 before Run.
    m_sim.QueueReply(0x0942, 0x0011, reply);
    unsigned char abData[8];
    std::memset(abData, '#', sizeof abData);
    int iLength = 77, iMore = 77;
    App().iFirmwareBuild = 285;
    // The call fails and still delivers: length -1 marks the out-of-range answer, while the three
    // data bytes are in the buffer and the more flag is 0.
    EXPECT_EQ(Run(eOp::kByDate, 2, 1, {"", abData, &iLength, &iMore}), 1);
    EXPECT_EQ(iLength, -1);
    EXPECT_EQ(iMore, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), 4), "abc#");
    EXPECT_EQ(App().LastStatus().iReturnCode, wCode);
  }
}

TEST_F(DetailTapeTest, ReturnCodeFailsByValuesButNotByCounter) {
  stSimReply refused = TapeBlock("abc", "N");
  refused.wReturnCode = 0x0A01;
  unsigned char abData[8] = {};
  int iLength = 77, iMore = 77;
  m_sim.SetReplyAnyExtension(0x0940, refused);
  EXPECT_EQ(Run(eOp::kReadMFD, 2, 1, {"", abData, &iLength, &iMore}), 1);
  // The length is cleared before sending and the more flag is written only on success, so after a
  // failure a caller cannot rely on iMore.
  EXPECT_EQ(iLength, 0) << "set before the request";
  EXPECT_EQ(iMore, 77) << "untouched";
  EXPECT_EQ(abData[0], 0);
  m_sim.SetReplyAnyExtension(0x0943, refused);
  // The same refused reply counts as success by counter: the block is delivered and the length
  // goes from the 0 left by the previous call to 3.
  EXPECT_EQ(Run(eOp::kByCounter, 2, 1, {"", abData, &iLength, &iMore}), 0);
  EXPECT_EQ(iLength, 3);
}

TEST_F(DetailTapeTest, UndefinedModesAndMissingOutputsAreRefusedBeforeAnythingIsSent) {
  unsigned char abData[8] = {};
  int iLength = 0, iMore = 0;
  struct stCase {
    eOp eWhich;
    int iMode;
    stTapeCall call;
    int iParamError;
  };
  // The low byte of iParamError is the argument's position: 3 mode, 5 file, 6 buffer, 7 length, 8
  // more flag. The high byte tells the kind: 0x01 for a null pointer, 0x06 for an empty string,
  // 0x07 for an undefined mode. Mode 2 writes no file and accepts an empty name, yet still refuses
  // a null one.
  const stCase kCases[] = {
      {eOp::kReadMFD, 5, {"\\fita.txt", abData, &iLength, &iMore}, 0x0703},
      {eOp::kByDate, 7, {"\\fita.txt", abData, &iLength, &iMore}, 0x0703},
      {eOp::kByCounter, -1, {"\\fita.txt", abData, &iLength, &iMore}, 0x0703},
      {eOp::kReadMFD, 1, {"", abData, &iLength, &iMore}, 0x0605},
      {eOp::kReadMFD, 2, {nullptr, abData, &iLength, &iMore}, 0x0105},
      {eOp::kReadMFD, 2, {"", nullptr, &iLength, &iMore}, 0x0106},
      {eOp::kReadMFDEx, 4, {"", abData, nullptr, &iMore}, 0x0107},
      {eOp::kByCounter, 6, {"", abData, &iLength, nullptr}, 0x0108},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iParamError);
    EXPECT_EQ(Run(c.eWhich, c.iMode, 1, c.call), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
  }
  // Called directly because Run's dates are fixed. 32 January gives kind 0x02 on argument 1.
  EXPECT_EQ(App().iLeituraMFDData("32012024", "02032024", 2, 1, "", abData, &iLength, &iMore), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0201);
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(Env()->Exists(m_env.Host("\\fita.txt")));
}

TEST_F(DetailTapeTest, DeclaredLengthBeyondTheDataCopiesNothing) {
  struct stCase {
    eOp eWhich;
    int iMode;
    int iDeclared;
  };
  // Three bytes are sent each time, so even a declared 4 is one too many. The declared length is
  // checked against the data received before any output is written; copying 60000 bytes would run
  // far past the 8-byte buffer.
  const stCase kCases[] = {
      {eOp::kReadMFD, 2, 4},      {eOp::kReadMFD, 1, 4},
      {eOp::kByCounter, 2, 4514}, {eOp::kByDate, 6, 60000},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iDeclared);
    m_sim.SetReplyAnyExtension(CommandOf(c.eWhich), TapeBlock("abc", "S", c.iDeclared));
    unsigned char abData[8];
    std::memset(abData, '#', sizeof abData);
    int iLength = 77, iMore = 77;
    EXPECT_EQ(Run(c.eWhich, c.iMode, 1, {"\\fita.txt", abData, &iLength, &iMore}), 1);
    EXPECT_EQ(abData[0], '#');
    EXPECT_EQ(iMore, 77);
    EXPECT_FALSE(Env()->Exists(m_env.Host("\\fita.txt")));
  }
}

// ---- Binary reading ----

TEST_F(DetailTapeTest, BinaryReadingSelectorsAndTheThreeNumbersInArgumentOrder) {
  // Selector 0 answers three numbers, the length and the data. 90000 does not fit in 16 bits, so
  // it shows that the numbers keep their full int range, unlike the unsigned short length.
  m_sim.SetReply(0x0911, 0x0000, Reply({"7", "8", "90000", "3", "x\x0Az"}));
  m_sim.SetReply(0x0911, 0x0001, Reply({}));
  m_sim.SetReply(0x0911, 0x0002, Reply({"2", "ab"}));
  int iFirst = -1, iSecond = -1, iThird = -1;
  unsigned short wLength = 0;
  unsigned char abData[8] = {};

  // Selector 1 delivers nothing, so all outputs may be null and an empty reply is a success.
  ASSERT_EQ(App().iReadMFBinaryEx("0", nullptr, nullptr, nullptr, nullptr, nullptr, 1), 0);
  ASSERT_EQ(App().iReadMFBinary("12", &iFirst, &iSecond, &iThird, &wLength, abData), 0);
  EXPECT_EQ(iFirst, 7);
  EXPECT_EQ(iSecond, 8);
  EXPECT_EQ(iThird, 90000);
  EXPECT_EQ(wLength, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), 3), "x\x0Az");
  ASSERT_EQ(App().iReadMFBinaryEx("0", &iFirst, &iSecond, &iThird, &wLength, abData, 2), 0);
  // Selector 2 answers only length and data. The three numbers are set to 0, replacing the 7, 8
  // and 90000 of the previous call.
  EXPECT_EQ(iFirst, 0);
  EXPECT_EQ(iSecond, 0);
  EXPECT_EQ(iThird, 0);
  EXPECT_EQ(wLength, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), 2), "ab");

  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0911/0001", "0911/0000", "0911/0002"}));
  EXPECT_EQ(requests[1].Params(), std::vector<std::string>{"12"});
}

TEST_F(DetailTapeTest, BinaryReadingRefusesMissingOutputsAndDistrustsTheDeclaredLength) {
  int iNumber = 0;
  unsigned short wLength = 0;
  unsigned char abData[8];
  std::memset(abData, '#', sizeof abData);
  EXPECT_EQ(App().iReadMFBinary("", &iNumber, &iNumber, &iNumber, &wLength, abData), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0601);
  EXPECT_EQ(App().iReadMFBinary("1", &iNumber, &iNumber, nullptr, &wLength, abData), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0104);
  // Selector 2 does require its outputs, in contrast to selector 1, which takes nulls throughout.
  EXPECT_EQ(App().iReadMFBinaryEx("1", &iNumber, &iNumber, &iNumber, &wLength, nullptr, 2), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0106);
  EXPECT_TRUE(Requests().empty());

  m_sim.SetReply(0x0911, 0x0000, Reply({"7", "8", "9", "10", "xyz"}));
  // The reply declares 10 bytes and carries 3. The 55 must survive although the three numbers are
  // well formed: nothing is stored until the length has been checked. One variable serves for all
  // three, so a write to any of them would show.
  iNumber = 55;
  EXPECT_EQ(App().iReadMFBinary("1", &iNumber, &iNumber, &iNumber, &wLength, abData), 1);
  EXPECT_EQ(iNumber, 55);
  EXPECT_EQ(abData[0], '#');
}

}  // namespace
}  // namespace norvane::test
