// A signed dump of type '3' keeps its text tables: the end rule and the table loaders measure
// from one end, the end of the dump's own bytes before the EAD line, so the signed dump sends
// exactly the records of the unsigned one, item texts and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the same dump twice, bare and with a signature line appended, and requires identical
// fan-out calls from both. Each test builds a type '3' dump whose item description is stored in
// the text tables, varying what stands between those tables and the end. The shared helper then
// does both runs through the reader of the requested generation and compares the recorded calls in
// order.
constexpr int kDay = 8800;

// The line is 259 bytes long: the three-letter tag and 16 times 16 hexadecimal digits.
Bytes EadLine() {
  Bytes s = "EAD";
  for (int i = 0; i < 16; ++i) s += "0123456789ABCDEF";
  return s;
}

class MfdSignedTextTablesTest : public ::testing::Test {
 protected:
  MfdSignedTextTablesTest() { MakeFolders(m_env.Host("\\dumps")); }

  // The fan-out's calls of a whole run.
  std::vector<std::string> Calls(int iGeneration, const Bytes& dump) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kRecord, iGeneration == 4 ? 1000 : 1001);
    stMfdRunStatus status;
    const int iResult = iGeneration == 4 ? CMfdReader4::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status)
                                         : CMfdReader3::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status);
    EXPECT_EQ(iResult, 0) << "stopped at 0x" << std::hex << status.llOffset;
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
    return fanOut.Calls();
  }

  void ExpectSameRecordsSigned(int iGeneration, const Bytes& dump, const std::string& sItemText) {
    const std::vector<std::string> unsigned_ = Calls(iGeneration, dump);
    size_t nWithText = 0;
    for (const std::string& sCall : unsigned_) nWithText += sCall.find(sItemText) != std::string::npos ? 1 : 0;
    // Without this check, two runs that both lost the item's text would still compare equal and
    // the test would prove nothing.
    ASSERT_GT(nWithText, 0u) << "the item's text comes from the tables";
    EXPECT_EQ(Calls(iGeneration, dump + EadLine()), unsigned_);
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
};

TEST_F(MfdSignedTextTablesTest, Generation4SignedDumpGivesTheUnsignedOnesItems) {
  // Without the information block the signature directly follows the tables; with it, the block
  // lies between them, so both layouts of the dump's end are covered.
  for (bool bInfoBlock : {false, true}) {
    SCOPED_TRACE(bInfoBlock ? "with the information block" : "tables at the end");
    CMfd4DumpBuilder b;
    b.Header('3').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110}).ConfigurationEvent();
    stMfd4Item item = Mfd4Item("7891", "TEXTO DA TABELA", 1000, 500);
    item.iKey = 300;
    b.BeginCupom({kDay, 30000}).Item(item).Payment(1, 500).EndCupom({kDay, 30100});
    Mfd4CouponForms(b, kDay);
    b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    if (bInfoBlock) b.InfoBlock();
    ExpectSameRecordsSigned(4, b.Data(), item.sDescription);
  }
}

TEST_F(MfdSignedTextTablesTest, Generation3SignedDumpGivesTheUnsignedOnesItems) {
  for (bool bTrailer : {false, true}) {
    SCOPED_TRACE(bTrailer ? "tables and the whole dump's trailer" : "tables at the end");
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header('3').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    stMfdItem item;
    item.sDescription = "TEXTO DA TABELA";
    item.iKey = 120;
    b.BeginCupom({kDay, 30000}).Item(item).Payment(1, 100).EndCupom({kDay, 30100});
    // The tables come after the zero end marking, and the optional trailer goes last, so the
    // signature follows either the tables or the trailer.
    b.EndZeros().KeyedTextTables(true);
    if (bTrailer) b.Gen3Trailer(true);
    ExpectSameRecordsSigned(3, b.Data(), item.sDescription);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
