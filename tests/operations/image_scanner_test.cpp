// The image scanner's commands, against the simulator: bytes out, first bytes of fields back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks that the scanner commands send the low byte of each argument and turn the first byte of
// each reply field into an int, while an image block is copied whole. A test scripts the
// simulator's reply, makes the call through an exported KORVA function or the application object,
// then compares outputs, status and request. The simulator's trace is shared by all calls of a
// test: OnlyRequest empties it as it reads, so after several calls it must be cleared before the
// one that is to be looked at.
class ImageScannerTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    // Whatever connecting sent must not count as a request of the test.
    m_sim.ClearTrace();
  }
  // The one request since the last call: its name and its parameter fields.
  std::vector<std::string> OnlyRequest() {
    std::vector<stSimRequest> requests = m_sim.Requests();
    m_sim.ClearTrace();
    // No request, or several, come back as a count, so the comparison fails and its message shows
    // how many there were.
    if (requests.size() != 1) return {"requests: " + std::to_string(requests.size())};
    std::vector<std::string> row{RequestName(requests[0])};
    for (const std::string& sField : requests[0].Params()) row.push_back(sField);
    return row;
  }
};

using Row = std::vector<std::string>;

// 0x141 goes out as its low byte 0x41, the letter A. The bytes 0x80 to 0x8A come back as 128 to
// 138, where signed reading would make them negative. The reply's code 1 stays in the status while
// the call itself returns 0.
TEST_F(ImageScannerTest, StartPassesElevenUnsignedValuesAndKeepsTheReturnCode) {
  std::vector<std::string> values;
  for (int i = 0; i < 11; ++i) values.push_back(std::string(1, static_cast<char>(0x80 + i)));
  m_sim.SetReply(0x0747, 0x0000, Reply(values, 0x0001));
  int ai[11];
  // No unsigned byte gives -7, so an output that was not written shows up.
  std::fill(std::begin(ai), std::end(ai), -7);
  EXPECT_EQ(KORVA_Scanner_Iniciar(0x141, &ai[0], &ai[1], &ai[2], &ai[3], &ai[4], &ai[5], &ai[6],
                                  &ai[7], &ai[8], &ai[9], &ai[10]),
            0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(ai[i], 0x80 + i) << i;
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0001);
  EXPECT_EQ(OnlyRequest(), (Row{"0747/0000", "A"}));

  m_sim.SetReply(0x0747, 0x0000, Reply({}));
  EXPECT_EQ(App().iScannerIniciar(1, &ai[0], &ai[1], &ai[2], &ai[3], &ai[4], &ai[5], &ai[6],
                                  &ai[7], &ai[8], &ai[9], &ai[10]),
            0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(ai[i], 0) << "a short reply gives zeros";
}

// The buffer is one byte longer than a block, and its 0xEE filling shows where the writing stops.
TEST_F(ImageScannerTest, ImageBlocksCarryTheirBytesAndFlag) {
  m_sim.SetReply(0x0748, 0x0000, Reply({"IMAGE", "\x01"}));
  std::vector<unsigned char> image(kScannerImageMax + 1, 0xEE);
  int iFlag = -1;
  EXPECT_EQ(KORVA_Scanner_Continuar(image.data(), &iFlag), 0);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 5), "IMAGE");
  // Just the five bytes received are written, with no terminator or padding after them.
  EXPECT_EQ(image[5], 0xEE);
  EXPECT_EQ(iFlag, 1);
  EXPECT_EQ(OnlyRequest(), (Row{"0748/0000"}));

  std::string sLong(kScannerImageMax + 100, 'Z');
  // This literal makes an empty string, so the flag of 0 comes from an empty field.
  m_sim.SetReply(0x0748, 0x0000, Reply({sLong, "\x00"}));
  EXPECT_EQ(App().iScannerContinuar(image.data(), &iFlag), 0);
  EXPECT_EQ(image[kScannerImageMax - 1], 'Z');
  EXPECT_EQ(image[kScannerImageMax], 0xEE) << "never more than a block";
  EXPECT_EQ(iFlag, 0);
}

// The second pre-scan value is its signed byte times 65793 (0x010101): 0x20 gives 32 x 65793 =
// 2105376, and 0x90, which is -112, gives a negative product. The other values are the plain
// signed byte, so 0xF0 is -16 and 0x80 is -128.
TEST_F(ImageScannerTest, PreScanAreaAndCropReadSignedBytes) {
  int iFirst = 0;
  int iSecond = 0;
  m_sim.SetReply(0x0746, 0x0000, Reply({"\x05", "\x20"}));
  EXPECT_EQ(KORVA_Scanner_Pre_Scan(&iFirst, &iSecond), 0);
  EXPECT_EQ(iFirst, 5);
  EXPECT_EQ(iSecond, 2105376);
  m_sim.SetReply(0x0746, 0x0000, Reply({"\xF0", "\x90"}));
  EXPECT_EQ(App().iScannerPreScan(&iFirst, &iSecond), 0);
  EXPECT_EQ(iFirst, -16);
  EXPECT_LT(iSecond, 0);
  EXPECT_EQ(iSecond, -112 * 65793);

  int a[4] = {};
  m_sim.SetReply(0x0742, 0x0000, Reply({"\x01", "\x7F", "\x80", "\xFF"}));
  EXPECT_EQ(KORVA_Scanner_Obter_Area(&a[0], &a[1], &a[2], &a[3]), 0);
  EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{1, 127, -128, -1}));
  m_sim.SetReply(0x0744, 0x0000, Reply({"\x02", "\x03", "\x04", "\xFE"}));
  // The calls above are still in the trace, and OnlyRequest accepts just one.
  m_sim.ClearTrace();
  EXPECT_EQ(KORVA_Scanner_Obter_Recorte(0x103, &a[0], &a[1], &a[2], &a[3]), 0);
  EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{2, 3, 4, -2}));
  EXPECT_EQ(OnlyRequest(), (Row{"0744/0000", "\x03"}));
}

// 300 is 0x12C and goes out as 0x2C, and -1 goes out as 0xFF: the higher bytes are dropped and the
// call still returns 0.
TEST_F(ImageScannerTest, SettingsSendTheLowBytesInOrder) {
  EXPECT_EQ(KORVA_Scanner_Configurar_Area(300, 1, 2, 3), 0);
  EXPECT_EQ(OnlyRequest(), (Row{"0741/0000", "\x2C", "\x01", "\x02", "\x03"}));
  EXPECT_EQ(KORVA_Scanner_Configurar_Recorte(1, 2, 3, 4, -1), 0);
  EXPECT_EQ(OnlyRequest(), (Row{"0743/0000", "\x01", "\x02", "\x03", "\x04", "\xFF"}));
  EXPECT_EQ(KORVA_Scanner_Apagar_Recorte(7), 0);
  EXPECT_EQ(OnlyRequest(), (Row{"0745/0000", "\x07"}));
  EXPECT_EQ(KORVA_Scanner_Finalizar(), 0);
  EXPECT_EQ(OnlyRequest(), (Row{"0749/0000"}));
  m_sim.SetReply(0x074A, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_Scanner_Cancelar(), 0) << "a return code is not a failure";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  EXPECT_EQ(OnlyRequest(), (Row{"074A/0000"}));
}

TEST_F(ImageScannerTest, ALinkFailureLeavesEveryOutputUntouched) {
  // None of these bytes is 9, so an output filled from a reply after all would differ from its
  // starting value.
  m_sim.SetDefaultReply(Reply({"\x11", "\x22", "\x33", "\x44", "\x55"}));
  // Far more faults than calls, because one call may use up several.
  m_sim.QueueFault(eSimFault::kSilence, 100);
  int a[11] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  unsigned char image[kScannerImageMax];
  std::fill(std::begin(image), std::end(image), 0xEE);
  EXPECT_EQ(App().iScannerIniciar(0, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7],
                                  &a[8], &a[9], &a[10]),
            1);
  EXPECT_EQ(App().iScannerContinuar(image, &a[0]), 1);
  EXPECT_EQ(App().iScannerPreScan(&a[0], &a[1]), 1);
  EXPECT_EQ(App().iScannerGetArea(&a[0], &a[1], &a[2], &a[3]), 1);
  EXPECT_EQ(App().iScannerGetCrop(1, &a[0], &a[1], &a[2], &a[3]), 1);
  EXPECT_EQ(App().iScannerEnd(), 1);
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
  for (int i : a) EXPECT_EQ(i, 9);
  EXPECT_EQ(image[0], 0xEE);
  m_sim.ClearFaults();
}

// The position in iParamError counts inputs as well as outputs: the third output of
// iScannerGetCrop is argument 4, and the last of the eleven outputs of iScannerIniciar is argument
// 12, hence 0x0C.
TEST_F(ImageScannerTest, MissingOutputsAreRefusedBeforeAnythingIsSent) {
  int a[4] = {};
  EXPECT_EQ(App().iScannerPreScan(&a[0], nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  EXPECT_EQ(App().iScannerGetCrop(1, &a[0], &a[1], nullptr, &a[3]), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0104);
  EXPECT_EQ(KORVA_Scanner_Continuar(nullptr, &a[0]), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_EQ(App().iScannerIniciar(0, &a[0], &a[0], &a[0], &a[0], &a[0], &a[0], &a[0], &a[0],
                                  &a[0], &a[0], nullptr),
            1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x010C);
  // The trace has not been emptied since SetUp, so this one check covers all four calls.
  EXPECT_TRUE(m_sim.Requests().empty());
}

}  // namespace
}  // namespace norvane::test
