// Replies of the newer set are outside input: whatever fields a printer sends, every builder
// and the compact download end with a link code and write only inside the record they
// are given (records are allocated to their exact size, so the sanitizer run catches a write
// past one).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "qrt_test_support.h"
#include "support/fake_serial.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Feeds random replies to the command builders and checks that each call ends with one of the
// expected link codes. Each round builds one reply for the simulator and one further block for the
// transport fake, picks a command and a record size, and runs it. The first test covers group 8
// and the compact download, the second the other groups and the raw line. Both collect the codes
// seen, so that a run in which the replies never reached the parsing fails too. The link is reset
// before and after each test, so no open link passes from one to the other.
std::string RandomField(std::mt19937& random) {
  static const char kBytes[] = {0x00, 0x02, 0x03, 0x1B, 0x1C, '0', '9', 'a', '|', '&'};
  // One field in eight may be long, up to 2999 bytes; the others have at most 11.
  size_t nLength = random() % 8 == 0 ? random() % 3000 : random() % 12;
  std::string s(nLength, '\0');
  for (char& c : s) {
    // Half of the bytes come from the list, which holds the field separator 1C and the bar of raw
    // lines; evenly drawn bytes would seldom hit them.
    c = random() % 2 ? kBytes[random() % sizeof kBytes] : static_cast<char>(random() % 256);
  }
  return s;
}

stSimQrtReply RandomReply(std::mt19937& random) {
  stSimQrtReply reply;
  // From 0 to 15 fields, so replies come both shorter and longer than a command expects.
  std::vector<std::string> fields(random() % 16);
  // Each byte counts twice, since some go out with a byte before them, plus one for the separator.
  // The sum is never lowered, so after the first field that passes the limit all later ones are
  // cleared as well.
  size_t nTotal = 0;
  for (std::string& field : fields) {
    field = RandomField(random);
    // The whole reply must fit a frame the link takes.
    if ((nTotal += 2 * field.size() + 1) > 7000) field.clear();
  }
  reply.rawFields = fields;
  return reply;
}

TEST(QrtReplyMutationTest, RandomRepliesEndWithALinkCodeInsideTheirRecords) {
  ResetPrinterLink();
  CSerialTestEnv env;
  CScopedEnv scoped(&env);
  CFakeSerialPort port;
  env.AddFakePort(1, port);
  CSimPrinter printer;
  printer.SetQrtMode(true);
  ConnectFakePort(port, printer);
  stPortParams portParams = PortParams(1);
  ASSERT_EQ(iLinkOpen(&portParams), kLinkOk);
  CQrtBlockFake fake;
  CScopedQrtTransport installed(&fake);

  // A fixed seed repeats the same rounds, so the round number in a failure message leads back to
  // the same reply.
  std::mt19937 random(20261214);
  stSimQrtReply answer;
  // The handler holds a reference, so assigning answer at the start of a round changes what the
  // printer sends next.
  printer.SetQrtHandler([&answer](const stSimRequest&) { return answer; });
  const std::set<int> kCodes = {kLinkOk, kLinkFieldNumber, kLinkFieldMissing, kLinkFieldType,
                                kLinkTimeout};
  // Full records, the version record, and records too small for what the command fills.
  const size_t kSizes[] = {sizeof(stQrtReply), sizeof(stQrtVersionReply), sizeof(stQrtHead),
                           sizeof(stQrtHead) + 3, 7};
  CCommand command;
  std::set<int> seen;
  for (int iRound = 0; iRound < 300; ++iRound) {
    answer = RandomReply(random);
    fake.QueueFurtherBlocks({RandomReply(random)});
    int32_t iCode = 1 + static_cast<int32_t>(random() % 8);
    size_t nSize = kSizes[random() % std::size(kSizes)];
    // In about one call in three the first-request flag is off, which takes the reply from the
    // queued block instead of a new request.
    stQrtParams params = QrtParams({"99", random() % 2 ? "2" : "1", "3"}, random() % 3 != 0);
    auto pRecord = std::make_unique<uint8_t[]>(nSize);
    command.SetGroup(8);
    command.SetCode(iCode);
    command.SetParams(&params);
    command.SetReply(pRecord.get(), nSize);
    int iResult = command.iExecuteQrt(0);
    // Code 8 alone may also report missing data.
    ASSERT_TRUE(kCodes.count(iResult) || (iCode == 8 && iResult == kLinkNullData))
        << "round " << iRound << " code " << iCode << " gave " << iResult;
    seen.insert(iResult);

    stQrtCompactParams compact;
    compact.iFirstRequest = static_cast<int32_t>(random() % 2);
    compact.pszKind = compact.pszStart = compact.pszEnd = "1";
    size_t nCompact = random() % 2 ? sizeof(stQrtCompactReply) : 12;
    auto pCompact = std::make_unique<uint8_t[]>(nCompact);
    stReplyArea area{pCompact.get(), nCompact, false};
    // Called directly, with the record's size carried in the area, so this path is tested without
    // CCommand.
    int iCompact = iQrtExecCompactDownload(1, stParamRef(&compact), area);
    ASSERT_TRUE(kCodes.count(iCompact)) << "round " << iRound << " gave " << iCompact;
  }
  // Without this the loop would pass even if every reply were turned away in the same manner. The
  // other allowed codes need not occur.
  for (int iCode : {kLinkOk, kLinkFieldNumber, kLinkFieldType}) {
    EXPECT_TRUE(seen.count(iCode)) << iCode;
  }
  ResetPrinterLink();
}

TEST(QrtReplyMutationTest, EveryGroupWritesOnlyInsideItsRecord) {
  ResetPrinterLink();
  CSerialTestEnv env;
  CScopedEnv scoped(&env);
  CFakeSerialPort port;
  env.AddFakePort(1, port);
  CSimPrinter printer;
  printer.SetQrtMode(true);
  ConnectFakePort(port, printer);
  stPortParams portParams = PortParams(1);
  ASSERT_EQ(iLinkOpen(&portParams), kLinkOk);
  CQrtBlockFake fake;
  CScopedQrtTransport installed(&fake);

  std::mt19937 random(20261215);
  stSimQrtReply answer;
  printer.SetQrtHandler([&answer](const stSimRequest&) { return answer; });
  const std::set<int> kCodes = {kLinkOk, kLinkFieldNumber, kLinkFieldMissing, kLinkFieldType,
                                kLinkTimeout};
  // Each pair is a group and its highest code. The group is drawn first, so a code of group 6
  // comes up more often than one of group 5.
  const std::pair<int32_t, int32_t> kGroups[] = {{1, 14}, {2, 13}, {3, 5}, {5, 26}, {6, 4}};
  // The largest record of the groups, records of other commands, and records too small.
  const size_t kSizes[] = {sizeof(stQrtReply), sizeof(stQrtPaymentCancelReply), 441,
                           sizeof(stQrtDocumentReply), sizeof(stQrtHead), sizeof(stQrtHead) + 5,
                           7};
  CCommand command;
  std::set<int> seen;
  for (int iRound = 0; iRound < 400; ++iRound) {
    answer = RandomReply(random);
    fake.QueueFurtherBlocks({RandomReply(random)});
    auto [iGroup, iLast] = kGroups[random() % std::size(kGroups)];
    int32_t iCode = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(iLast));
    bool bFirst = random() % 3 != 0;
    const char* szText = "01";
    stQrtParams params;
    params.bFirstRequest = bFirst ? 1 : 0;
    // Every field gets a text, since a code for missing parameters is not among those allowed
    // here.
    for (stQrtField& field : params.aField) field = {szText, 2};
    // Only one of pRecord and pDest is set in a round; pDest also tells later which kind of record
    // was used.
    std::unique_ptr<uint8_t[]> pRecord;
    size_t nSize = 0;
    std::unique_ptr<char[]> pDest;
    stQrtRawReply raw;
    // The raw line writes through a pointer in its record, so it needs a real record; here the
    // destination's size varies instead.
    if (iGroup == 6 && iCode == 4) {
      params.aField[0] = {"1A|99|2|", 0};
      // From 1 to 40 bytes; with 1 there is room for the terminator alone.
      size_t nDest = 1 + random() % 40;
      pDest = std::make_unique<char[]>(nDest);
      raw.pszDest = pDest.get();
      raw.nDestSize = nDest;
    } else {
      nSize = kSizes[random() % std::size(kSizes)];
      pRecord = std::make_unique<uint8_t[]>(nSize);
    }
    command.SetGroup(iGroup);
    command.SetCode(iCode);
    command.SetParams(&params);
    if (pDest) {
      command.SetReply(&raw, sizeof raw);
    } else {
      command.SetReply(pRecord.get(), nSize);
    }
    int iResult = command.iExecuteQrt(0);
    ASSERT_TRUE(kCodes.count(iResult)) << "round " << iRound << " command " << iGroup << "/"
                                       << iCode << " gave " << iResult;
    if (pDest) {
      // The reply must not have overwritten the pointer in the record.
      ASSERT_EQ(raw.pszDest, pDest.get());
      // The destination starts zeroed, so this also holds for a call that fails before writing.
      ASSERT_LT(strnlen(pDest.get(), raw.nDestSize), raw.nDestSize) << "terminated inside";
    }
    seen.insert(iResult);
  }
  for (int iCode : {kLinkOk, kLinkFieldNumber}) EXPECT_TRUE(seen.count(iCode)) << iCode;
  ResetPrinterLink();
}

}  // namespace
}  // namespace norvane::test
