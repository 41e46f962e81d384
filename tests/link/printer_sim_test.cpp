// The printer simulator itself: its wire behaviour, its script file, and the standalone
// program answering the library in real time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"
#include "sim/sim_script.h"
#include "support/build_paths.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Tests the simulator at three depths: bytes fed straight into a CSimPrinter, the link library
// talking to it through a simulated port, and the built norvane_sim program run as a child
// process. Request frames what Feed delivers, and several expected answers come from the same
// class's EncodeReply, so the hexadecimal dump in the first test is what pins the encoding itself.
// Replies set, the last answer and the trace persist inside a printer from one Feed to the next,
// so the in-memory tests build a fresh one.
std::string Feed(CSimPrinter& printer, const std::string& sBytes, uint32_t dwBaud = 9600) {
  std::string sAnswer;
  printer.Feed(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size(), dwBaud, sAnswer);
  return sAnswer;
}

// The explicit length keeps the zero bytes; from the bare literal the string would end at the
// first zero and come out empty.
const std::string k0001("\x00\x01", 2);
const std::string k0000("\x00\x00", 2);

// The first two fields are the command and extension words, high byte first, and the rest are
// parameters. The leading 0x06 is the ACK that goes ahead of a request frame.
std::string Request(uint8_t bSequence, const std::vector<std::string>& fields) {
  return "\x06" + CSimPrinter::EncodeFrame(bSequence, fields);
}

TEST(SimPrinterTest, AnswersWithTheRequestsSequenceAndEscapesItsWords) {
  CSimPrinter printer;
  stSimReply reply;
  reply.wPrinterStatus = 0x0203;
  reply.wReturnCode = 0x1F00;
  reply.data = {"7\x1C"};
  printer.SetReply(0x0A01, 0x0002, reply);
  std::string sAnswer = Feed(printer, Request(0x93, {"\x0A\x01", std::string("\x00\x02", 2), "P"}));
  // After the ACK, STX and sequence 93, status 0x0203 goes out as 1B 02 1B 03, since each control
  // byte gets an escape, while zero bytes go bare. A plain 1C separates fields, and the one inside
  // the data is escaped. The last four bytes are the text "0207": the bytes from STX through ETX,
  // escapes included, add up to 0x207.
  EXPECT_EQ(HexBytes(sAnswer),
            "06 02 93 1B 02 1B 03 1C 00 00 1C 00 00 1C 1B 1F 00 1C 00 00 1C 37 1B 1C 03 30 32 "
            "30 37");
  std::vector<stSimRequest> requests = printer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].wCommand, 0x0A01);
  EXPECT_EQ(requests[0].wExtension, 0x0002);
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"P"});
}

TEST(SimPrinterTest, LoneNakGetsTheLastReplyAndBadChecksumGetsNak) {
  CSimPrinter printer;
  EXPECT_EQ(Feed(printer, "\x15"), "") << "nothing to repeat yet";
  std::string sFirst = Feed(printer, Request(0x82, {k0001, k0000}));
  ASSERT_FALSE(sFirst.empty());
  EXPECT_EQ(Feed(printer, "\x15"), sFirst);
  std::string sBad = Request(0x83, {k0001, k0000});
  // Changes just the last checksum digit, to a digit that is sure to differ, so the frame is whole
  // and fails on its checksum alone.
  sBad.back() = sBad.back() == '0' ? '1' : '0';
  EXPECT_EQ(Feed(printer, sBad), "\x15");
  EXPECT_EQ(Feed(printer, "\x15"), sFirst) << "a refused frame does not replace the last reply";
  std::vector<stSimRequest> trace = printer.Trace();
  // The five receptions in order are NAK, good frame, NAK, bad frame, NAK, so the refused frame
  // sits at index 3. The size is asserted first because the indexing below depends on it.
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(trace[0].eKind, eSimReception::kLoneNak);
  EXPECT_EQ(trace[1].eKind, eSimReception::kFrame);
  EXPECT_EQ(trace[3].eKind, eSimReception::kBadChecksum);
}

TEST(SimPrinterTest, FrameMayArriveInPieces) {
  CSimPrinter printer;
  // The literal is split because "\x03B" would be read as one hexadecimal escape. The parameter
  // holds an ETX byte, which must not end the frame.
  std::string sRequest = Request(0x82, {k0001, k0000, "A\x03" "B"});
  std::string sAnswer;
  // One byte per call makes the printer keep its place between calls, even between an escape and
  // the byte it protects.
  for (char c : sRequest) sAnswer += Feed(printer, std::string(1, c));
  ASSERT_EQ(printer.Requests().size(), 1u);
  EXPECT_EQ(printer.Requests()[0].Params(), std::vector<std::string>{"A\x03" "B"});
  EXPECT_EQ(sAnswer, "\x06" + CSimPrinter::EncodeReply(0x82, stSimReply()));
}

TEST(SimPrinterTest, RepliesComeFromHandlerQueueFixedAnyExtensionThenDefault) {
  CSimPrinter printer;
  auto reply = [](uint16_t wCode) {
    stSimReply r;
    r.wReturnCode = wCode;
    return r;
  };
  // Codes 1 to 6 tell which source answered. They are set up from the weakest source to the
  // strongest, so a printer that let the latest setting win would fail here.
  printer.SetDefaultReply(reply(1));
  printer.SetReplyAnyExtension(0x0602, reply(2));
  printer.SetReply(0x0602, 0x0005, reply(3));
  printer.QueueReply(0x0602, 0x0005, reply(4));
  printer.QueueReply(0x0602, 0x0005, reply(5));
  // An empty optional passes the request on to the queue and the fixed replies.
  printer.SetHandler([&](const stSimRequest& r) -> std::optional<stSimReply> {
    if (r.Params() == std::vector<std::string>{"H"}) return reply(6);
    return std::nullopt;
  });
  const std::string k0602("\x06\x02", 2);
  struct stCase {
    std::vector<std::string> fields;
    uint16_t wExpected;
  };
  // The handler's answer to "H" uses up nothing queued, so the next two requests still get 4 and
  // then 5. With the queue empty the fixed reply 3 takes over, extension 0x0009 falls to 2, and
  // command 0x0603 falls to the default, 1.
  const stCase cases[] = {
      {{k0602, std::string("\x00\x05", 2), "H"}, 6}, {{k0602, std::string("\x00\x05", 2)}, 4},
      {{k0602, std::string("\x00\x05", 2)}, 5},      {{k0602, std::string("\x00\x05", 2)}, 3},
      {{k0602, std::string("\x00\x09", 2)}, 2},      {{std::string("\x06\x03", 2), ""}, 1},
  };
  uint8_t bSequence = 0x82;
  for (const stCase& c : cases) {
    stSimReply expected = reply(c.wExpected);
    EXPECT_EQ(Feed(printer, Request(bSequence, c.fields)),
              "\x06" + CSimPrinter::EncodeReply(bSequence, expected))
        << c.wExpected;
    ++bSequence;
  }
}

TEST(SimPrinterTest, AtAnotherSpeedItHearsOnlyNoise) {
  CSimPrinter printer;
  printer.SetOnlySpeed(115200);
  std::string sRequest = Request(0x82, {k0001, k0000});
  // At the wrong speed the bytes do not even count as a bad frame: no NAK comes back and the trace
  // stays empty. The same bytes at 115200 are then answered, so the noise does not spoil the next
  // request.
  EXPECT_EQ(Feed(printer, sRequest, 9600), "");
  EXPECT_TRUE(printer.Trace().empty());
  EXPECT_EQ(printer.Received(), sRequest) << "the bytes still arrived";
  EXPECT_NE(Feed(printer, sRequest, 115200), "");
}

TEST(SimScriptTest, ScriptLinesBecomeReplies) {
  CSimPrinter printer;
  std::string sError;
  // A line gives command, extension, printer status, fiscal status and return code, then quoted
  // data fields; "default" stands in place of the first two and * matches any extension. The C++
  // compiler removes one level of backslashes, so the script itself reads "\x1B\\", which becomes
  // an escape byte and one backslash.
  ASSERT_TRUE(LoadSimScript("# a printer\r\n"
                            "\n"
                            "default 0000 0000 0101\n"
                            "0602 0005 8000 0001 0000 \"RQ-P59 \\\"X\\\"\" \"\\x1B\\\\\"\n"
                            "0A01 * 0000 0000 0002 \"\"\n",
                            printer, sError))
      << sError;
  auto answer = [&](uint8_t bSequence, const std::string& sCode, const std::string& sExtension) {
    return Feed(printer, Request(bSequence, {sCode, sExtension}));
  };
  stSimReply expected;
  expected.wPrinterStatus = 0x8000;
  expected.wFiscalStatus = 0x0001;
  expected.data = {"RQ-P59 \"X\"", "\x1B\\"};
  EXPECT_EQ(answer(0x82, "\x06\x02", std::string("\x00\x05", 2)),
            "\x06" + CSimPrinter::EncodeReply(0x82, expected));
  stSimReply any;
  any.wReturnCode = 2;
  // A quoted empty text is one empty data field, which is not the same as having no data fields.
  any.data = {""};
  EXPECT_EQ(answer(0x83, "\x0A\x01", "\x12\x34"), "\x06" + CSimPrinter::EncodeReply(0x83, any));
  stSimReply fallback;
  fallback.wReturnCode = 0x0101;
  EXPECT_EQ(answer(0x84, "\x0E\x01", std::string("\x00\x00", 2)),
            "\x06" + CSimPrinter::EncodeReply(0x84, fallback));
}

TEST(SimScriptTest, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"0001 0000 0000 0000\n", "line 1: status words"},
      {"# ok\n001 0000 0000 0000 0000\n", "line 2: command"},
      {"0001 00G0 0000 0000 0000\n", "line 1: extension"},
      {"0001 0000 0000 0000 0000 abc\n", "line 1: data field must be a quoted text"},
      {"0001 0000 0000 0000 0000 \"abc\n", "line 1: unterminated"},
      {"0001 0000 0000 0000 0000 \"\\q\"\n", "line 1: unknown escape"},
      {"0001 0000 0000 0000 0000 \"\\x4\"\n", "line 1: unknown escape"},
  };
  for (auto [szText, szError] : cases) {
    CSimPrinter printer;
    std::string sError;
    EXPECT_FALSE(LoadSimScript(szText, printer, sError)) << szText;
    // Matches only the start of the message, so its wording may go on after the part given here.
    EXPECT_EQ(sError.rfind(szError, 0), 0u) << szText << " gave " << sError;
  }
  CSimPrinter printer;
  std::string sError;
  EXPECT_FALSE(LoadSimScriptFile("/nonexistent/script.txt", printer, sError));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SimulatorOnPtyTest : public CSimulatedPrinterTest {};

TEST_F(SimulatorOnPtyTest, PublishesItsPortAndRemovesItWhenStopped) {
  std::string sLink = m_env.Root() + "/dev/COM1";
  ASSERT_TRUE(std::filesystem::is_symlink(sLink));
  EXPECT_EQ(std::filesystem::read_symlink(sLink).string(), m_sim.SlavePath());
  EXPECT_EQ(SerialDevicePath(1), sLink);
  m_sim.Stop();
  // symlink_status looks at the link itself. Following it would also report a leftover link as
  // gone once its terminal had closed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sLink)));
}

TEST_F(SimulatorOnPtyTest, ScriptedReplyReachesTheLink) {
  std::string sError;
  ASSERT_TRUE(LoadSimScript("0602 0005 0000 0000 0000 \"RQ-P59\" \"000123\"\n", m_sim, sError));
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  ASSERT_EQ(SendClassic(0x0602, 0x0005, {"x"}), kLinkOk);
  // Reply fields count from 1 and five fixed ones come first, so the script's first data field is
  // number 6.
  EXPECT_EQ(ReplyText(6), "RQ-P59");
  int32_t iValue = 0;
  int iLength = 0;
  // Type 4 converts the text to a four-byte integer, so "000123" is read as 123.
  EXPECT_EQ(iLinkGetReplyField(&iValue, &iLength, 7, 4, sizeof iValue), kLinkOk);
  EXPECT_EQ(iValue, 123);
  EXPECT_EQ(m_sim.LineSpeed(), 9600u);
}

// Reads what the child writes until a line ends, waiting for it at most iTimeoutMs.
std::string ReadLine(int fd, int iTimeoutMs) {
  std::string sLine;
  char c;
  while (sLine.empty() || sLine.back() != '\n') {
    pollfd p{fd, POLLIN, 0};
    // Reads one byte at a time so that a following line stays in the pipe for the next call. On a
    // timeout, end of stream or error, what was read so far is returned without its newline.
    if (poll(&p, 1, iTimeoutMs) <= 0) break;
    if (read(fd, &c, 1) != 1) break;
    sLine += c;
  }
  return sLine;
}

// The one test on the real clock: the standalone program answers the library through a
// pseudo-terminal, in real time.
TEST(SimulatorProgramTest, AnswersFromAScriptFileInRealTime) {
  std::string sProgram = BinaryPath("tools/norvane_sim");
  ASSERT_EQ(access(sProgram.c_str(), X_OK), 0) << "build the norvane_sim target first";
  CFakeEnv scratch;  // only for its temporary root
  std::string sRoot = scratch.Root();
  WriteFileBytes(sRoot + "/printer.txt", "0001 0000 0000 0000 0000 \"READY\"\n");

  int afdOut[2];
  ASSERT_EQ(pipe(afdOut), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(afdOut[1], 1);
    close(afdOut[0]);
    execl(sProgram.c_str(), sProgram.c_str(), "--root", sRoot.c_str(), "--port", "3",
          (sRoot + "/printer.txt").c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the forked copy without running the test program's
    // exit handlers or flushing its buffered output a second time.
    _exit(127);
  }
  // With the parent's write end closed, the pipe can reach its end once the child exits.
  close(afdOut[1]);
  // The banner serves as the ready signal: the library opens the port only after it has been read.
  std::string sBanner = ReadLine(afdOut[0], 10000);
  EXPECT_EQ(sBanner.rfind("norvane_sim: COM3 is " + sRoot + "/dev/COM3", 0), 0u) << sBanner;

  {
    CPosixEnv real;
    real.SetRoot(sRoot);
    // Declared after real, so it is destroyed first and the environment outlives its use. The link
    // is reset on both sides of the exchange while this environment is in place.
    CScopedEnv scoped(&real);
    ResetPrinterLink();
    stPortParams params = PortParams(3);
    EXPECT_EQ(iLinkOpen(&params), kLinkOk);
    EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
    EXPECT_EQ(ReplyText(6), "READY");
    ResetPrinterLink();
  }

  kill(pid, SIGTERM);
  int iStatus = 0;
  waitpid(pid, &iStatus, 0);
  // WIFEXITED rules out a child killed by the signal: the program must catch SIGTERM and end with
  // status 0.
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
  // The pipe keeps this last line after the child is gone, so it can be read after waitpid.
  EXPECT_EQ(ReadLine(afdOut[0], 1000), "norvane_sim: 1 requests answered\n");
  close(afdOut[0]);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sRoot + "/dev/COM3")));
}

// The program's exit status and standard output for these arguments.
std::pair<int, std::string> RunProgram(const std::string& sArgs) {
  // The command goes through a shell, which splits sArgs at spaces, so a path in it must not
  // contain one. Standard error is dropped and stays out of the returned text.
  const std::string sCommand = BinaryPath("tools/norvane_sim") + " " + sArgs + " 2>/dev/null";
  std::FILE* pPipe = popen(sCommand.c_str(), "r");
  if (pPipe == nullptr) return {-1, ""};
  std::string sOut;
  char ab[4096];
  for (size_t n; (n = std::fread(ab, 1, sizeof ab, pPipe)) > 0;) sOut.append(ab, n);
  const int iStatus = pclose(pPipe);
  // -1 means the pipe could not be opened or the command did not exit normally; a missing program
  // shows up as the shell's own 127.
  return {WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1, sOut};
}

TEST(SimulatorProgramTest, AnswersVersionAndWritesAMemoryIntoAFolderItMakes) {
  const auto [iVersionExit, sVersion] = RunProgram("--version");
  EXPECT_EQ(iVersionExit, 0);
  EXPECT_TRUE(std::regex_match(sVersion, std::regex("norvane_sim \\(norvane\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << sVersion;
  const auto [iHelpExit, sHelp] = RunProgram("--help");
  EXPECT_EQ(iHelpExit, 0);
  EXPECT_NE(sHelp.find("--version"), std::string::npos) << sHelp;

  CFakeEnv scratch;  // only for its temporary root
  const std::string sFolder = scratch.Root() + "/not/yet/there";
  const auto [iWriteExit, sWrite] = RunProgram("--write-memory " + sFolder + " --gen default");
  EXPECT_EQ(iWriteExit, 0) << sWrite;
  for (const char* szName : {"memory.txt", "mf.bin", "range.txt", "range.bin"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(sFolder + "/" + szName)) << szName;
  }
  // A folder that cannot be made is named, with exit 1 and nothing written.
  const std::string sBlocked = scratch.Root() + "/file";
  // A regular file in the path makes creating the folder fail for every user, where a permission
  // check would not stop root.
  WriteFileBytes(sBlocked, "a file, not a folder");
  EXPECT_EQ(RunProgram("--write-memory " + sBlocked + "/memory --gen default").first, 1);
}

// Without --gen the memory written is generation 3's, byte for byte, and the help says so.
TEST(SimulatorProgramTest, WritesGenerationThreeWhenNoGenerationIsGiven) {
  const auto [iHelpExit, sHelp] = RunProgram("--help");
  EXPECT_EQ(iHelpExit, 0);
  EXPECT_NE(sHelp.find("with 3 (the\n           generation when --gen is not given)"),
            std::string::npos)
      << sHelp;
  CFakeEnv scratch;  // only for its temporary root
  const std::string sBare = scratch.Root() + "/bare";
  const std::string sThree = scratch.Root() + "/three";
  EXPECT_EQ(RunProgram("--write-memory " + sBare + " --blocks 2").first, 0);
  // Both runs ask for two blocks, which leaves the generation argument as the only difference
  // besides the folder.
  EXPECT_EQ(RunProgram("--write-memory " + sThree + " --gen 3 --blocks 2").first, 0);
  for (const char* szName : {"memory.txt", "mf.bin", "mfd.bin"}) {
    SCOPED_TRACE(szName);
    const std::string sWritten = ReadFileBytes(sBare + "/" + szName);
    // Without this, two empty files would pass as equal.
    EXPECT_FALSE(sWritten.empty());
    EXPECT_EQ(sWritten, ReadFileBytes(sThree + "/" + szName));
  }
  EXPECT_FALSE(std::filesystem::exists(sBare + "/range.txt")) << "no days of documents";
}

}  // namespace
}  // namespace norvane::test
